#pragma once

#include <string_view>

class QWidget;

// The program's message boxes, each preceded by the beep of its kind.
namespace tickvane::correlation {

void ErrorBox(QWidget* parent, std::string_view text);
void InformationBox(QWidget* parent, std::string_view text);
[[nodiscard]] bool QuestionBox(QWidget* parent, std::string_view text);
// Starts or shows a program; says so when it cannot be started.
void StartOrShow(QWidget* parent, std::string_view program);

}  // namespace tickvane::correlation
