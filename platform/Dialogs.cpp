// The modal message box.
#include "Dialogs.h"

#include <QMessageBox>

#include "Forms.h"
#include "Hooks.h"

void ShowMessage(const std::string& Msg)
{
    if (const auto& Handler = Hooks::MessageHandler()) {
        Handler(TestHooks::TMessageKind::Message, Application->Title(), Msg);
        return;
    }
    QString Text = QString::fromStdString(Msg);
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Without a parent the box is centred on the screen and blocks every other window.
    QMessageBox Box(QMessageBox::NoIcon, QString::fromStdString(Application->Title()), Text,
                    QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    Box.setEscapeButton(QMessageBox::Ok);
    Box.setDefaultButton(QMessageBox::Ok);
    Box.exec();
}
