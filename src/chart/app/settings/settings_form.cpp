/*
 * Moves display settings between the shared chart settings, a form of check boxes and lists, and
 * back. The form is filled once, in its constructor, and afterwards only reports that something
 * changed; the owner calls Read to get the values. Read collects the switches and passes the box
 * texts to ReadDisplaySettings, which holds the range rules and needs no widgets. A bad spacing
 * fails the whole read, while a bad font size falls back to the one given.
 */
#include "chart/app/settings/settings_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>
#include <charconv>

#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

constexpr int kMaxFontText = 32;

// Leading spaces are skipped here because from_chars does not skip them. Text after the digits is
// ignored, so " 8 pt" gives 8; no digits, or a number too big for int, gives nothing.
std::optional<int> ReadNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    return value;
}

}  // namespace

DisplaySettings DisplaySettings::Of(const ChartSettings& s) {
    return {s.vScale, s.hScale, s.opens, s.grids, s.eventBar, s.spacing, s.font};
}

void DisplaySettings::WriteTo(ChartSettings& s) const {
    s.vScale = vScale;
    s.hScale = hScale;
    s.opens = opens;
    s.grids = grids;
    s.eventBar = eventBar;
    s.spacing = spacing;
    s.font = font;
}

std::optional<DisplaySettings> ReadDisplaySettings(DisplaySettings values, std::string_view spacing,
                                                   std::string_view font) {
    // The spacing is unsigned: a sign makes it no number.
    const auto step = spacing.starts_with('-') ? std::nullopt : ReadNumber(spacing);
    // Spacing is judged before the font, so "2" fails whatever the font text says.
    if (!step || *step < kMinSpacing || *step > kMaxSpacing) return std::nullopt;
    values.spacing = *step;
    // The font is written only when valid: with 8 passed in, "20" leaves 8 and "10" gives 10.
    if (const auto size = ReadNumber(font.substr(0, kMaxFontText)); size && *size >= kMinFont && *size <= kMaxFont)
        values.font = *size;
    return values;
}

SettingsForm::SettingsForm(const DisplaySettings& values, bool newsAvailable, QWidget* parent)
    : QWidget(parent), font_(new QComboBox(this)), spacing_(new QComboBox(this)), fontShown_(values.font) {
    // The order here fixes the indexes in switches_; Read takes the same positions, so both must
    // change together.
    const std::array<std::pair<QString, bool>, 5> flags{{{QStringLiteral("&Vertical Scale"), values.vScale},
                                                         {QStringLiteral("&Horizontal Scale"), values.hScale},
                                                         {QStringLiteral("&Opens"), values.opens},
                                                         {QStringLiteral("&Grids"), values.grids},
                                                         {QStringLiteral("&Events"), values.eventBar}}};
    auto* group = new QGroupBox(QStringLiteral("Show"), this);
    auto* groupLayout = new QVBoxLayout(group);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        switches_[i] = new QCheckBox(flags[i].first, group);
        switches_[i]->setChecked(flags[i].second);
        groupLayout->addWidget(switches_[i]);
        // setChecked does not emit clicked, so code that sets a box does not raise changed.
        connect(switches_[i], &QCheckBox::clicked, this, &SettingsForm::changed);
    }
    switches_[4]->setEnabled(newsAvailable);
    for (int size = kMinFont; size <= kMaxFont; ++size) font_->addItem(QString::number(size));
    for (int step = kMinSpacing; step <= kMaxSpacing; ++step) spacing_->addItem(QString::number(step));
    // The boxes are not editable, so a value that is not in the list selects nothing and the first
    // item stays current.
    font_->setCurrentText(QString::number(values.font));
    spacing_->setCurrentText(QString::number(values.spacing));
    // activated comes from a user's choice and not from setCurrentText, so filling the form stays
    // silent.
    connect(font_, &QComboBox::activated, this, &SettingsForm::changed);
    connect(spacing_, &QComboBox::activated, this, &SettingsForm::changed);
    auto* sizes = new QFormLayout;
    sizes->addRow(QStringLiteral("&Spacing: "), spacing_);
    sizes->addRow(QStringLiteral("Scale &Font Size: "), font_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(sizes);
}

std::optional<DisplaySettings> SettingsForm::Read() {
    // The spacing of 0 is a placeholder: ReadDisplaySettings either replaces it or returns
    // nothing.
    DisplaySettings switches{.vScale = switches_[0]->isChecked(),
                             .hScale = switches_[1]->isChecked(),
                             .opens = switches_[2]->isChecked(),
                             .grids = switches_[3]->isChecked(),
                             .eventBar = switches_[4]->isChecked(),  // kept as stored while there is no news
                             .spacing = 0,
                             .font = fontShown_};
    const auto values = ReadDisplaySettings(switches, shared::ToStdString(spacing_->currentText()),
                                            shared::ToStdString(font_->currentText()));
    if (!values) {
        QApplication::beep();
        QMessageBox::warning(this, window()->windowTitle(),
                             QStringLiteral("Spacing must be between %1 and %2").arg(kMinSpacing).arg(kMaxSpacing));
        // The message box is modal, so the focus is set once the user has closed it.
        spacing_->setFocus();
    }
    return values;
}

}  // namespace tickvane::chart
