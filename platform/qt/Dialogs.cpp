// The modal boxes as Qt's message boxes.
#include <QMessageBox>

#include "NormalState.h"
#include "platform/Backend.h"

// The back end's own helpers, by their plain names.
using namespace QtBackend;

void Backend::ShowMessageBox(const std::string& Caption, const std::string& Text)
{
    QString Shown = QString::fromStdString(Text);
    Shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Without a parent the box is centred on the screen and blocks every other window.
    QMessageBox Box(QMessageBox::NoIcon, QString::fromStdString(Caption), Shown, QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    Box.setEscapeButton(QMessageBox::Ok);
    Box.setDefaultButton(QMessageBox::Ok);
    StayOutOfMaximised(Box);
    Box.exec();
}

void Backend::ShowErrorBox(const std::string& Caption, const std::string& Text)
{
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(Caption),
                    QString::fromStdString(Text), QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    StayOutOfMaximised(Box);
    Box.exec();
}
