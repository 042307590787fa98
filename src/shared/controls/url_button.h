#pragma once

#include <QPushButton>
#include <QUrl>

namespace tickvane::shared {

// A link: its caption drawn underlined in blue, with the pointing hand over it. A click opens the address in the
// desktop's mail program or browser; a failure to open it is not reported.
class URLButton : public QPushButton {
    Q_OBJECT

public:
    URLButton(const QString& caption, QUrl address, QWidget* parent = nullptr);

    [[nodiscard]] const QUrl& Address() const { return address_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl address_;
};

}  // namespace tickvane::shared
