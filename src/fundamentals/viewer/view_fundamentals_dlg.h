#pragma once

#include <QDialog>
#include <string>

#include "fundamentals/data/displayed_fields.h"

class QWidget;

// The fundamentals viewer: one ticker's fundamental data, read only.
namespace tickvane::fundamentals {

class ViewFundamentalsDlg : public QDialog {
    Q_OBJECT

public:
    ViewFundamentalsDlg(const DisplayedFields& fields, QWidget* parent);
};

// Reads the ticker's fundamentals and shows them in a modal viewer.
void ShowFundamentals(QWidget* parent, const std::string& ticker);

}  // namespace tickvane::fundamentals
