// The files compiled into the program through Qt's resource system.
#include <QFile>

#include "platform/Backend.h"

// The files live in resources/design.qrc under their own names.
bool Backend::ReadResource(const std::string& Name, std::string& Bytes)
{
    QFile File(QStringLiteral(":/") + QString::fromStdString(Name));
    if (!File.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Data = File.readAll();
    Bytes.assign(Data.constData(), static_cast<size_t>(Data.size()));
    return true;
}
