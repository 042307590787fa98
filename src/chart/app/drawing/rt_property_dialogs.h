#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <vector>

#include "chart/core/model/live_moments.h"
#include "drawings/attribute.h"
#include "quotes/bars/live_series.h"
#include "shared/controls/fmt_number_edit.h"

// The properties of one drawing of a realtime chart: for each point a day and a time picked from the chart's own
// bars and a price, and a trend line's auto-extend flag or a text's words. OK writes them into the drawing, which
// the caller then settles and stores; Cancel changes nothing.
namespace tickvane::chart {

class RealtimePropertyDialog : public QDialog {
    Q_OBJECT

public:
    void accept() override;

    // The fields of point `i`, for the caller that fills them as a user would.
    [[nodiscard]] QComboBox& DayList(int i) { return *points_.at(static_cast<std::size_t>(i)).day; }
    [[nodiscard]] QComboBox& TimeList(int i) { return *points_.at(static_cast<std::size_t>(i)).time; }

protected:
    // `drawing` and `series` must outlive the dialog.
    RealtimePropertyDialog(drawings::Attribute& drawing, const quotes::LiveSeries& series, const QString& caption,
                           QWidget* parent);

    [[nodiscard]] drawings::Attribute& Drawing() { return drawing_; }
    // The fields of point `i`, in a group box when `group` is given, else in the plain form.
    void AddPoint(int i, const QString& group);
    void AddRow(const QString& label, QWidget* field);
    void Finish(QWidget* extra);

private:
    struct Point {
        QComboBox* day = nullptr;
        QComboBox* time = nullptr;
        shared::CFmtNumberEdit* price = nullptr;
    };

    virtual void Apply() {}
    void FillTimes(const Point& point, std::size_t day);
    [[nodiscard]] QFormLayout& PlainForm();

    drawings::Attribute& drawing_;
    const quotes::LiveSeries& series_;
    std::vector<LiveDay> days_;
    std::vector<Point> points_;
    QFormLayout* plainForm_ = nullptr;
};

class CRTTrendEditDlg : public RealtimePropertyDialog {
    Q_OBJECT

public:
    CRTTrendEditDlg(QWidget* parent, drawings::Attribute& line, const quotes::LiveSeries& series);

private:
    void Apply() override;

    QCheckBox* extend_ = nullptr;
};

class CRTTextEditDlg : public RealtimePropertyDialog {
    Q_OBJECT

public:
    CRTTextEditDlg(QWidget* parent, drawings::Attribute& text, const quotes::LiveSeries& series);

private:
    void Apply() override;

    QLineEdit* text_ = nullptr;
};

class CRTBitmapEditDlg : public RealtimePropertyDialog {
    Q_OBJECT

public:
    CRTBitmapEditDlg(QWidget* parent, drawings::Attribute& arrow, const quotes::LiveSeries& series);
};

}  // namespace tickvane::chart
