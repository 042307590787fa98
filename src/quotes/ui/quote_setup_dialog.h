#pragma once

#include <QDialog>

#include "quotes/quote_service.h"

class QLineEdit;
class QSpinBox;

namespace tickvane::quotes::ui {

// Where the quote service is reached: its host, its port and how long a connection may take. OK saves them to
// quotes.ini and hands them to the service, or keeps the dialog open on the field that is refused.
class QuoteSetupDialog : public QDialog {
public:
    // `service` must outlive the dialog.
    explicit QuoteSetupDialog(QuoteService& service, QWidget* parent = nullptr);

    void accept() override;

    [[nodiscard]] ServiceSetup Edited() const;

private:
    QuoteService& service_;
    QLineEdit* host_;
    QSpinBox* port_;
    QSpinBox* connectSeconds_;
};

// Shows the setup; true when the user accepted it.
bool RTServiceSetup(QWidget* parent, QuoteService& service);

}  // namespace tickvane::quotes::ui
