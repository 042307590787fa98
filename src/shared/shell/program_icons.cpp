#include "shared/shell/program_icons.h"

#include <QFile>

#include "shared/printing/qt_text.h"

namespace tickvane::shared {

QIcon ProgramIcon(std::string_view name) {
    const QString path = QStringLiteral(":/icons/%1.svg").arg(ToQString(name));
    return QIcon(QFile::exists(path) ? path : QStringLiteral(":/icons/tickvane.svg"));
}

}  // namespace tickvane::shared
