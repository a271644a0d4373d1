// The files compiled into the program through Qt's resource system.
#include <QFile>

#include <optional>
#include <string>
#include <string_view>

#include "platform/Backend.h"

// The files live at the root of Qt's resources under their own names (add_design_resources).
std::optional<std::string_view> Backend::ReadResource(const std::string& Name, std::string& Keep)
{
    QFile File(QStringLiteral(":/") + QString::fromStdString(Name));
    if (!File.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray Data = File.readAll();
    Keep.assign(Data.constData(), static_cast<size_t>(Data.size()));
    return std::string_view(Keep);
}
