#pragma once

#include <QDialog>
#include <array>

namespace tickvane::shared {

class URLButton;

// The Technical Support box: the maker's telephone and fax numbers, and links to its support mailbox, home page,
// support page and product updates. Run it modally; it ends on OK or the close box.
class CTechSupport : public QDialog {
    Q_OBJECT

public:
    explicit CTechSupport(QWidget* parent = nullptr);

    // Mail, home page, support, updates.
    [[nodiscard]] const std::array<URLButton*, 4>& Links() const { return links_; }

private:
    std::array<URLButton*, 4> links_{};
};

}  // namespace tickvane::shared
