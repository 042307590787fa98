#pragma once

class QWidget;

// Window captions: the window manager shows a window's title followed by the program's name and its frame buttons,
// and clips what does not fit.
namespace tickvane::shared {

// The width that shows the caption of `window` whole: its title, " — " and the program's name in the bold caption
// font, with room for the frame's icon and buttons.
[[nodiscard]] int CaptionWidth(const QWidget& window);

// Widens the minimum width of `window` to its caption width, if it is narrower.
void FitCaption(QWidget& window);

// Has every message box of the application, as it shows, widened to its caption width and kept centred where it
// was placed. Qt sizes a box by its text and its own title alone. Call once, after the application is made.
void FitMessageBoxCaptions();

}  // namespace tickvane::shared
