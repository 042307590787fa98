#pragma once

#include <QDialog>

namespace tickvane::shared {

// The About box: the program's name, version and copyright from the build, and the account that it is registered
// to. Run it modally; it ends on OK or the close box.
class CVerAbout : public QDialog {
    Q_OBJECT

public:
    explicit CVerAbout(QWidget* parent = nullptr);
};

}  // namespace tickvane::shared
