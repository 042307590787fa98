#include "chart/app/chart_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tickvane::chart {
namespace {

constexpr int kMaxOverlayTicker = 8;

QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

CInputDialog::CInputDialog(QWidget* parent, const QString& history, int chartCount, OpenAs openAs,
                           std::optional<ChartType> activeKind, bool realtimeAvailable)
    : QDialog(parent),
      symbols_(new QComboBox(this)),
      newChart_(new QRadioButton(tr("&New Chart"), this)),
      replace_(new QRadioButton(tr("&Replace Current"), this)),
      historical_(new QRadioButton(tr("&Historical"), this)),
      realtime_(new QRadioButton(tr("Real-&time"), this)),
      openAs_(openAs),
      chartCount_(chartCount),
      activeKind_(activeKind),
      realtimeAvailable_(realtimeAvailable) {
    setWindowTitle(tr("Chart Ticker"));
    symbols_->setEditable(true);
    symbols_->setInsertPolicy(QComboBox::NoInsert);
    symbols_->setMinimumWidth(220);
    for (const QString& line : history.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) symbols_->addItem(line);
    symbols_->setCurrentIndex(-1);
    symbols_->setEditText({});

    auto* openGroup = new QGroupBox(tr("Open As"), this);
    auto* openLayout = new QVBoxLayout(openGroup);
    openLayout->addWidget(newChart_);
    openLayout->addWidget(replace_);
    auto* typeGroup = new QGroupBox(tr("Chart Type"), this);
    auto* typeLayout = new QVBoxLayout(typeGroup);
    typeLayout->addWidget(historical_);
    typeLayout->addWidget(realtime_);
    // Clicks only: the buttons' state also changes when the dialog sets it.
    connect(newChart_, &QRadioButton::clicked, this, [this] { ChooseOpenAs(OpenAs::NewChart); });
    connect(replace_, &QRadioButton::clicked, this, [this] { ChooseOpenAs(OpenAs::ReplaceCurrent); });
    connect(historical_, &QRadioButton::clicked, this, [this] { ChooseType(ChartType::Historical); });
    connect(realtime_, &QRadioButton::clicked, this, [this] { ChooseType(ChartType::Realtime); });

    auto* label = new QLabel(tr("&Enter Symbol(s):"), this);
    label->setBuddy(symbols_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(symbols_);
    auto* groups = new QHBoxLayout;
    groups->addWidget(openGroup);
    groups->addWidget(typeGroup);
    layout->addLayout(groups);
    layout->addWidget(OkCancel(this));
    if (chartCount_ == 0) openAs_ = OpenAs::NewChart;
    if (activeKind_ && openAs_ == OpenAs::ReplaceCurrent) type_ = *activeKind_;
    UpdateButtons();
    symbols_->setFocus();
}

void CInputDialog::ChooseOpenAs(OpenAs openAs) {
    openAs_ = openAs;
    if (openAs == OpenAs::ReplaceCurrent && activeKind_) type_ = *activeKind_;
    UpdateButtons();
}

void CInputDialog::ChooseType(ChartType type) {
    type_ = type;
    if (chartCount_ > 0 && activeKind_ != type) openAs_ = OpenAs::NewChart;
    UpdateButtons();
}

void CInputDialog::UpdateButtons() {
    const bool charts = chartCount_ > 0;
    newChart_->setChecked(openAs_ == OpenAs::NewChart);
    replace_->setChecked(openAs_ == OpenAs::ReplaceCurrent);
    newChart_->setEnabled(charts);
    replace_->setEnabled(charts && activeKind_ == type_);
    historical_->setChecked(type_ == ChartType::Historical);
    realtime_->setChecked(type_ == ChartType::Realtime);
    const bool replacing = openAs_ == OpenAs::ReplaceCurrent && activeKind_;
    historical_->setEnabled(!replacing || *activeKind_ == ChartType::Historical);
    // Until realtime charts exist, every chart is historical.
    realtime_->setEnabled(realtimeAvailable_ && (!replacing || *activeKind_ == ChartType::Realtime));
}

CInputDialog::Choice CInputDialog::Result() const {
    return {symbols_->currentText().trimmed(), openAs_, type_};
}

CPreferences::CPreferences(QWidget* parent, ChartSettings& settings, bool newsAvailable)
    : QDialog(parent), settings_(settings), font_(new QComboBox(this)), spacing_(new QComboBox(this)) {
    setWindowTitle(tr("Chart Settings"));
    const std::array<std::pair<QString, bool*>, 5> flags{{{tr("&Vertical Scale"), &settings.vScale},
                                                          {tr("&Horizontal Scale"), &settings.hScale},
                                                          {tr("&Opens"), &settings.opens},
                                                          {tr("&Grids"), &settings.grids},
                                                          {tr("&Events"), &settings.eventBar}}};
    auto* switches = new QGroupBox(tr("Show"), this);
    auto* switchLayout = new QVBoxLayout(switches);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        switches_[i] = new QCheckBox(flags[i].first, switches);
        switches_[i]->setChecked(*flags[i].second);
        switchLayout->addWidget(switches_[i]);
    }
    switches_[4]->setEnabled(newsAvailable);
    for (int size = kMinFont; size <= kMaxFont; ++size) font_->addItem(QString::number(size));
    for (int step = kMinSpacing; step <= kMaxSpacing; ++step) spacing_->addItem(QString::number(step));
    font_->setCurrentText(QString::number(settings.font));
    spacing_->setCurrentText(QString::number(settings.spacing));
    auto* sizes = new QFormLayout;
    sizes->addRow(tr("&Font size:"), font_);
    sizes->addRow(tr("&Spacing:"), spacing_);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(switches);
    row->addLayout(sizes);
    layout->addLayout(row);
    layout->addWidget(OkCancel(this));
}

void CPreferences::accept() {
    bool ok = false;
    const uint spacing = spacing_->currentText().toUInt(&ok);
    if (!ok || spacing < kMinSpacing || spacing > kMaxSpacing) {
        QApplication::beep();
        QMessageBox::warning(this, windowTitle(),
                             tr("Spacing must be between %1 and %2").arg(kMinSpacing).arg(kMaxSpacing));
        spacing_->setFocus();
        return;
    }
    settings_.vScale = switches_[0]->isChecked();
    settings_.hScale = switches_[1]->isChecked();
    settings_.opens = switches_[2]->isChecked();
    settings_.grids = switches_[3]->isChecked();
    settings_.eventBar = switches_[4]->isEnabled() && switches_[4]->isChecked();
    settings_.spacing = static_cast<int>(spacing);
    const int font = font_->currentText().left(32).toInt(&ok);
    if (ok && font >= kMinFont && font <= kMaxFont) settings_.font = font;
    QDialog::accept();
}

COverlayDlg::COverlayDlg(QWidget* parent, std::vector<Entry> entries, const QString& ticker, OverlayScales scales,
                         const std::array<QColor, 16>& palette)
    : QDialog(parent),
      entries_(std::move(entries)),
      ticker_(new QLineEdit(ticker.left(kMaxOverlayTicker), this)),
      both_(new QRadioButton(tr("&Left and Right"), this)),
      right_(new QRadioButton(tr("&Right side only"), this)),
      list_(new QListWidget(this)) {
    setWindowTitle(tr("Overlay Ticker"));
    ticker_->setMaxLength(kMaxOverlayTicker);
    auto* tickerGroup = new QGroupBox(tr("&Ticker"), this);
    auto* tickerLayout = new QFormLayout(tickerGroup);
    tickerLayout->addRow(tr("Symbol"), ticker_);
    auto* scaleGroup = new QGroupBox(tr("Vertical Scales"), this);
    auto* scaleLayout = new QVBoxLayout(scaleGroup);
    scaleLayout->addWidget(both_);
    scaleLayout->addWidget(right_);
    (scales == OverlayScales::Shared ? right_ : both_)->setChecked(true);

    auto* colorGroup = new QGroupBox(tr("&Colors"), this);
    auto* colorLayout = new QHBoxLayout(colorGroup);
    for (const Entry& entry : entries_) list_->addItem(entry.name);
    colorLayout->addWidget(list_);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 16; ++i) {
        auto* swatch = new QToolButton(colorGroup);
        swatch->setFixedSize(22, 22);
        swatch->setCheckable(true);
        swatch->setAutoRaise(false);
        swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid black; }"
                                             "QToolButton:checked { border: 4px solid black; }")
                                  .arg(palette[static_cast<std::size_t>(i)].name()));
        swatch->setToolTip(tr("Palette colour %1").arg(i));
        connect(swatch, &QToolButton::clicked, this, [this, i] {
            const int row = list_->currentRow();
            if (row >= 0) entries_[static_cast<std::size_t>(row)].current = i;
            Highlight(i);
        });
        grid->addWidget(swatch, i / 4, i % 4);
        swatches_[static_cast<std::size_t>(i)] = swatch;
    }
    colorLayout->addLayout(grid);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) Highlight(entries_[static_cast<std::size_t>(row)].current);
    });

    auto* buttons = OkCancel(this);
    QPushButton* remove = buttons->addButton(tr("Remove &Overlay"), QDialogButtonBox::ActionRole);
    remove->setEnabled(!ticker_->text().isEmpty());
    connect(remove, &QPushButton::clicked, this, [this] {
        ticker_->clear();
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tickerGroup);
    layout->addWidget(scaleGroup);
    layout->addWidget(colorGroup);
    layout->addWidget(buttons);
    if (!entries_.empty()) list_->setCurrentRow(0);
}

OverlayScales COverlayDlg::Scales() const {
    return right_->isChecked() ? OverlayScales::Shared : OverlayScales::Separate;
}

void COverlayDlg::Highlight(int index) {
    for (int i = 0; i < 16; ++i) swatches_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

}  // namespace tickvane::chart
