#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "chart/core/model/chart_settings.h"

class QCheckBox;
class QComboBox;

// The display switches, scale font and bar spacing that all charts share, as the "Chart Settings" dialog and the
// "Settings" page of the plot properties both show them.
namespace tickvane::chart {

// The part of the settings that the form edits.
struct DisplaySettings {
    bool vScale = true;
    bool hScale = true;
    bool opens = false;
    bool grids = true;
    bool eventBar = false;
    int spacing = 6;
    int font = 8;

    [[nodiscard]] static DisplaySettings Of(const ChartSettings& settings);
    void WriteTo(ChartSettings& settings) const;

    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

// Reads a spacing and a font size as the form's boxes give them. Nothing for a spacing outside 3..15; a font size
// outside 6..14 keeps `font`.
[[nodiscard]] std::optional<DisplaySettings> ReadDisplaySettings(DisplaySettings switches, std::string_view spacing,
                                                                 std::string_view font);

class SettingsForm : public QWidget {
    Q_OBJECT

public:
    // Events can be switched on only when news is available.
    SettingsForm(const DisplaySettings& values, bool newsAvailable, QWidget* parent);

    // The values shown; nothing, after the spacing's range message and with the focus on it, for a bad spacing.
    [[nodiscard]] std::optional<DisplaySettings> Read();

signals:
    // The user changed a switch, the spacing or the font size.
    void changed();

private:
    std::array<QCheckBox*, 5> switches_{};
    QComboBox* font_;
    QComboBox* spacing_;
    int fontShown_;  // kept when the box holds no valid size
};

}  // namespace tickvane::chart
