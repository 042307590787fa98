#include "shared/shell/program_icons.h"

#include <QFile>

namespace tickvane::shared {

QIcon ProgramIcon(std::string_view name) {
    const QString path =
        QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    return QIcon(QFile::exists(path) ? path : QStringLiteral(":/icons/tickvane.svg"));
}

}  // namespace tickvane::shared
