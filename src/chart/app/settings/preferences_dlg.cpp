/*
 * Wraps a SettingsForm in a dialog with OK, Cancel and Help. The form starts from a
 * DisplaySettings made of the present settings, and they change only when accept reads the form
 * and writes its values back.
 */
#include "chart/app/settings/preferences_dlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/shell/help_menu.h"

namespace tickvane::chart {
namespace {

constexpr std::string_view kHelpPage = "plotwise";  // the chart program's own page

}  // namespace

CPreferences::CPreferences(QWidget* parent, ChartSettings& settings, bool newsAvailable)
    : QDialog(parent),
      settings_(settings),
      form_(new SettingsForm(DisplaySettings::Of(settings), newsAvailable, this)) {
    setWindowTitle(QStringLiteral("Chart Settings"));
    shared::FitCaption(*this);
    auto* buttons = shared::OkCancelButtons(*this);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    // Keeps Help from becoming the default button when it has the focus, so that Enter still goes
    // to the dialog's default.
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { shared::ShowHelpPage(this, kHelpPage); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_);
    layout->addWidget(buttons);
}

void CPreferences::accept() {
    const auto values = form_->Read();
    // With no readable values the dialog stays open and the settings keep theirs.
    if (!values) return;
    values->WriteTo(settings_);
    QDialog::accept();
}

}  // namespace tickvane::chart
