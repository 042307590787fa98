#pragma once

#include <QDialog>

#include "chart/app/settings/settings_form.h"

// "Chart Settings": the settings form in a dialog; OK writes what it shows into the settings.
namespace tickvane::chart {

class CPreferences : public QDialog {
    Q_OBJECT

public:
    // `settings` must outlive the dialog.
    CPreferences(QWidget* parent, ChartSettings& settings, bool newsAvailable);

    void accept() override;

private:
    ChartSettings& settings_;
    SettingsForm* form_;
};

}  // namespace tickvane::chart
