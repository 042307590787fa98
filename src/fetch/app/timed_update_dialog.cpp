#include "fetch/app/timed_update_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include <fmt/format.h>

#include "fetch/engine/timed_start.h"
#include "shared/controls/caption_width.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fetch {

namespace {

constexpr int kTickMilliseconds = 1000;
constexpr int kIconSize = 64;

marketdb::TimeOfDay TimeOfDayOf(std::chrono::local_seconds moment) {
    return static_cast<marketdb::TimeOfDay>((moment - std::chrono::floor<std::chrono::days>(moment)).count());
}

QPointF Hand(QPointF centre, double degrees, double length) {
    const double radians = qDegreesToRadians(degrees);
    return {centre.x() + std::sin(radians) * length, centre.y() - std::cos(radians) * length};
}

// Angles run clockwise from 12 o'clock.
double MinuteAngle(marketdb::Hms time) {
    return time.minutes * 6.0;
}
double HourAngle(marketdb::Hms time) {
    return (time.hours % 12) * 30.0 + time.minutes / 2.0;
}

}  // namespace

QPixmap ClockFace(int size, marketdb::TimeOfDay now, marketdb::TimeOfDay target) {
    QPixmap face(size, size);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF round(1, 1, size - 2, size - 2);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(192, 192, 192));
    painter.drawEllipse(round);
    const QPointF centre = round.center();
    const double radius = round.width() / 2 - 1;
    painter.setBrush(Qt::black);
    for (int mark = 0; mark < 12; ++mark) painter.drawEllipse(Hand(centre, mark * 30.0, radius - 2), 1.2, 1.2);
    const marketdb::Hms start = marketdb::t_to_hms(target);
    painter.setPen(QPen(QColor(255, 0, 0), 1.5));
    painter.drawLine(centre, Hand(centre, MinuteAngle(start), radius - 3));
    painter.drawLine(centre, Hand(centre, HourAngle(start), radius * 0.6));
    const marketdb::Hms current = marketdb::t_to_hms(now);
    painter.setPen(QPen(Qt::black, 1));
    for (const auto& [angle, length] :
         {std::pair{MinuteAngle(current), radius - 3}, std::pair{HourAngle(current), radius * 0.6}}) {
        QPainterPath hand;
        hand.moveTo(centre);
        hand.lineTo(Hand(centre, angle - 15, length / 2));
        hand.lineTo(Hand(centre, angle, length));
        hand.lineTo(Hand(centre, angle + 15, length / 2));
        hand.closeSubpath();
        painter.drawPath(hand);
    }
    return face;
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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Start"));
    buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Start the update now"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        startedAt_ = clock_();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    shared::FitCaption(*this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &CTimedUpdateDlg::Tick);
    timer_->start(kTickMilliseconds);
    QTimer::singleShot(0, this, &CTimedUpdateDlg::Tick);
}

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
    remaining_->setText(shared::ToQString(fmt::format("{:02}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60)));
    const int minute = static_cast<int>(TimeOfDayOf(now) / 60);
    if (isMinimized() && minute != drawnMinute_) {
        drawnMinute_ = minute;
        setWindowIcon(QIcon(ClockFace(kIconSize, TimeOfDayOf(now), target_)));
    }
}

void CTimedUpdateDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        drawnMinute_ = -1;
        if (!isMinimized()) setWindowIcon(QIcon());
        Tick();
    }
    QDialog::changeEvent(event);
}

}  // namespace tickvane::fetch
