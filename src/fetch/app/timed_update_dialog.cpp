/*
 * Waits in a dialog until a start time and draws a clock as the window icon while minimised. The
 * constructor fixes the moment to wait for; from then on Tick compares it with the clock, either
 * accepting the dialog or refreshing the countdown and the icon. Tick runs from a one-second
 * timer, once right after construction and at each change of the window state. The drawing helpers
 * turn a time into angles and angles into pixel offsets, which ClockFace joins into the picture.
 */
#include "fetch/app/timed_update_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include <fmt/format.h>

#include "fetch/engine/timed_start.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fetch {

namespace {

constexpr int kTickMilliseconds = 1000;
constexpr int kIconSize = 64;

// Seconds since midnight: what is left after taking off the start of the day, so 09:30:00 gives
// 34200.
marketdb::TimeOfDay TimeOfDayOf(std::chrono::local_seconds moment) {
    return static_cast<marketdb::TimeOfDay>((moment - std::chrono::floor<std::chrono::days>(moment)).count());
}

// The face is drawn in whole 6-degree steps, clockwise from 12 o'clock: an angle between two steps takes the one
// below it, and each offset from the centre is cut toward zero.
constexpr int kStep = 6;
// Sines of 0 to 90 degrees with both ends included, hence 16 entries for 15 steps; StepSine
// reaches index 15 when it reads the table backwards.
constexpr std::array<double, 16> kQuarterSines{0.0,      0.104528, 0.207912, 0.309017, 0.406737, 0.5,
                                               0.587785, 0.669131, 0.743145, 0.809017, 0.866025, 0.913545,
                                               0.951057, 0.978148, 0.994522, 1.0};

// Brings the angle into 0 to 359, negative ones too, then mirrors the one stored quarter into the
// other three. For 200 degrees the step is 33, which is place 3 of the third quarter, giving
// -0.309017, the sine of 198.
double StepSine(int degrees) {
    constexpr int kQuarter = 90 / kStep;
    const int step = (degrees % 360 + 360) % 360 / kStep;
    const int inQuarter = step % kQuarter;
    const auto sine = [](int index) { return kQuarterSines[static_cast<std::size_t>(index)]; };
    switch (step / kQuarter) {
        case 0:
            return sine(inQuarter);
        case 1:
            return sine(kQuarter - inQuarter);
        case 2:
            return -sine(inQuarter);
        default:
            return -sine(kQuarter - inQuarter);
    }
}

// The sine gives x because angles start at 12 o'clock, and the sine 90 degrees further on is the
// cosine for y. It is subtracted as y grows downward: 90 degrees at length 30 lands 30 pixels to
// the right.
QPoint Hand(QPoint centre, int degrees, int length) {
    return {centre.x() + static_cast<int>(StepSine(degrees) * length),
            centre.y() - static_cast<int>(StepSine(degrees + 90) * length)};
}

int MinuteAngle(marketdb::Hms time) {
    return time.minutes * 6;
}
// The hour hand moves on a step each twelve minutes.
int HourAngle(marketdb::Hms time) {
    // At 15:40 this is 40 / 12 * 6 = 18 plus 3 * 30 = 90, so 108 degrees. Hour 12 gives 360 or
    // more, which StepSine wraps round.
    return time.minutes / 12 * 6 + (time.hours > 12 ? time.hours - 12 : time.hours) * 30;
}

}  // namespace

QPixmap ClockFace(int size, marketdb::TimeOfDay now, marketdb::TimeOfDay target) {
    const QColor face(Qt::white);
    const QColor background(192, 192, 192);
    const QColor targetColour(255, 0, 0);
    QPixmap pixmap(size, size);
    pixmap.fill(background);
    QPainter painter(&pixmap);
    const QRect round(1, 1, size - 2, size - 2);
    const QPoint centre(size / 2, size / 2);
    // For a size of 64 the circle's box is 62 wide, the radius 30 and the hour hand 26 long.
    const int radius = (round.width() + 1) / 2 - 1;
    const int hourLength = radius - 4;
    painter.setRenderHint(QPainter::Antialiasing);
    // Whole coordinates fall on the middle of a pixel, so that a line of one pixel is one pixel wide.
    painter.translate(0.5, 0.5);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(face);
    painter.drawEllipse(QRectF(round).adjusted(0, 0, -1, -1));
    // The hour marks are filled squares that need whole pixel edges; with the half-pixel shift
    // left on, antialiasing would smear them.
    painter.resetTransform();
    for (int mark = 0; mark < 12; ++mark) {
        const QPoint at = Hand(centre, mark * 30, radius);
        painter.fillRect(QRect(at.x() - 1, at.y() - 1, 2, 2), Qt::black);
    }
    painter.translate(0.5, 0.5);
    // The target's hands are plain lines drawn first, so that the current time's hands lie over
    // them.
    const marketdb::Hms start = marketdb::t_to_hms(target);
    painter.setPen(QPen(targetColour, 1));
    painter.drawLine(centre, Hand(centre, MinuteAngle(start), radius));
    painter.drawLine(centre, Hand(centre, HourAngle(start), hourLength));
    const marketdb::Hms current = marketdb::t_to_hms(now);
    painter.setPen(QPen(Qt::black, 1));
    for (const auto& [angle, length] :
         {std::pair{MinuteAngle(current), radius}, std::pair{HourAngle(current), hourLength}}) {
        // A pointed hand: from the centre out to a shoulder at half length, to the tip, and back
        // by the other shoulder. The brush is still the face's white, so the hand is filled and
        // hides what it covers.
        const std::array<QPoint, 4> hand{centre, Hand(centre, angle - 15, length / 2), Hand(centre, angle, length),
                                         Hand(centre, angle + 15, length / 2)};
        painter.drawPolygon(hand.data(), static_cast<int>(hand.size()));
    }
    return pixmap;
}

CTimedUpdateDlg::CTimedUpdateDlg(marketdb::TimeOfDay start, std::optional<std::chrono::local_seconds> lastStart,
                                 Clock clock, QWidget* parent)
    : QDialog(parent), clock_(std::move(clock)), target_(start) {
    setWindowTitle(QStringLiteral("Timed Update"));
    start_ = NextTimedStart(clock_(), start, lastStart);
    const marketdb::Hms hms = marketdb::t_to_hms(start);
    auto* at = new QLabel(shared::ToQString(fmt::format("{:02}:{:02}", hms.hours, hms.minutes)));
    remaining_ = new QLabel;
    for (QLabel* label : {at, remaining_}) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Start update at:")), 0, 0);
    grid->addWidget(at, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time remaining:")), 1, 0);
    grid->addWidget(remaining_, 1, 1);
    // Start records the present moment, whereas Tick, when the wait runs out, records the planned
    // one.
    QDialogButtonBox* buttons = shared::OkCancelButtons(*this, [this] {
        startedAt_ = clock_();
        accept();
    });
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Start"));
    buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Start the update now"));
    auto* layout = new QVBoxLayout(this);
    shared::FitCaption(*this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &CTimedUpdateDlg::Tick);
    timer_->start(kTickMilliseconds);
    // Fills in the remaining time without waiting a second. It is queued, not called, since Tick
    // may accept the dialog, which must not happen while it is still being constructed.
    QTimer::singleShot(0, this, &CTimedUpdateDlg::Tick);
    // The sheet waits minimised, and a minimised window's place says nothing: then the screen's middle.
    shared::CentreOnOwner(*this, parent != nullptr && !parent->isMinimized() ? parent : nullptr);
}

// The time left is worked out from the clock on each call instead of being counted down, so late
// or missed timer ticks add up to no error.
void CTimedUpdateDlg::Tick() {
    const std::chrono::local_seconds now = clock_();
    const std::chrono::seconds left = TimeLeft(now, start_);
    if (left.count() == 0) {
        startedAt_ = start_;
        timer_->stop();
        accept();
        return;
    }
    const auto total = left.count();
    // 3725 seconds show as 01:02:05. The hours are not wrapped at 24.
    remaining_->setText(shared::ToQString(fmt::format("{:02}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60)));
    // The hands move by whole minutes, so the icon is redrawn once a minute and not at each tick.
    const int minute = static_cast<int>(TimeOfDayOf(now) / 60);
    if (isMinimized() && minute != drawnMinute_) {
        drawnMinute_ = minute;
        setWindowIcon(QIcon(ClockFace(kIconSize, TimeOfDayOf(now), target_)));
    }
}

void CTimedUpdateDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        // No minute equals -1, so the Tick below draws the icon at once when the window has just
        // been minimised.
        drawnMinute_ = -1;
        if (!isMinimized()) setWindowIcon(QIcon());
        Tick();
    }
    QDialog::changeEvent(event);
}

}  // namespace tickvane::fetch
