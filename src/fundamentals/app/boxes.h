#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// The program's message boxes, each preceded by the beep of its kind.
namespace tickvane::fundamentals {

inline constexpr std::string_view kProgramTitle = "Fundamentals for Tickvane";
// The program's name, which names its help page.
inline constexpr std::string_view kProgramName = "balsheet";

void ErrorBox(QWidget* parent, std::string_view text);
void InformationBox(QWidget* parent, std::string_view text);
// Yes or No; `noByDefault` puts the focus on No.
[[nodiscard]] bool QuestionBox(QWidget* parent, std::string_view text, bool noByDefault = false);

// An error box, then the focus on `control`: how a dialog refuses its OK.
void Refuse(QWidget* control, std::string_view text);

// Starts or brings forward a program of the suite; says so when it cannot be started.
[[nodiscard]] bool StartOrShow(QWidget* parent, std::string_view program,
                               const std::vector<std::string>& arguments = {});

}  // namespace tickvane::fundamentals
