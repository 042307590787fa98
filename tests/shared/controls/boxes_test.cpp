/*
 * Exercises the shared boxes and controls: where a box is placed, the progress box that can cancel
 * long work, the about and support boxes, caption widths, property sheets and toolbars. Most tests
 * build a real widget, act on it with key presses, clicks or events, and read the outcome from its
 * labels, flags and geometry. The progress box is created, polled for a cancel while the work runs
 * and then destroyed. A property sheet passes OK, Apply and Cancel on to its pages. Some tests
 * change the application's display name, which all windows share.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/cprocessing_dlg.h"
#include "shared/controls/cqor_gauge.h"
#include "shared/controls/ctech_support.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/controls/cver_about.h"
#include "shared/controls/modeless_dlg_util.h"
#include "shared/controls/product_info.h"
#include "shared/controls/property_sheet.h"
#include "shared/controls/range_error.h"
#include "shared/controls/url_button.h"

namespace tickvane::shared {
namespace {

// Searches the whole widget tree, so the tests do not depend on how the labels are nested.
QStringList Texts(const QWidget& box) {
    QStringList texts;
    for (const QLabel* label : box.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

TEST(BoxPlacement, CentresOnTheOwnerAndStaysOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        QRect owner;
        QPoint topLeft;
    };
    // For a box of 100 by 50 the first case gives x = 100 + (400 - 100) / 2 = 250 and y = 100 +
    // (300 - 50) / 2 = 225. In the third, centring gives 1050 and 825, which are pulled back to
    // 1000 - 100 = 900 and 800 - 50 = 750.
    const Case cases[] = {
        {QRect(100, 100, 400, 300), QPoint(250, 225)},  // centred
        {QRect(-300, -200, 400, 300), QPoint(0, 0)},    // owner partly off to the top left
        {QRect(900, 700, 400, 300), QPoint(900, 750)},  // off to the bottom right
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentredWithin(QRect(0, 0, 100, 50), c.owner, screen).topLeft(), c.topLeft) << c.owner.x();
    }
    // QRect::right() is the last column inside the rectangle, so 999 means flush with the edge of
    // a screen 1000 wide.
    EXPECT_EQ(CentredWithin(QRect(0, 0, 100, 50), QRect(980, 100, 400, 300), screen).right(), 999);
}

TEST(ModelessDlgUtil, EscapeCancelsAndCreateClearsTheFlag) {
    ModelessDlgUtil box;
    box.Create();
    box.SetTitle("Composites");
    box.SetLine4("Result");
    EXPECT_TRUE(Texts(*box.Box()).contains(QStringLiteral("Result")));
    QApplication::setActiveWindow(box.Box());
    EXPECT_FALSE(box.Canceled());
    QTest::keyClick(box.Box(), Qt::Key_Escape);
    EXPECT_TRUE(box.Canceled());
    EXPECT_TRUE(box.Box()->isVisible());  // Escape does not close the box: the work ends it
    box.ResetCancel();
    EXPECT_FALSE(box.Canceled());
    // Sets the flag once more, so that the next check shows Create clearing it and not the
    // ResetCancel above.
    QTest::keyClick(box.Box(), Qt::Key_Escape);
    box.Create();
    EXPECT_FALSE(box.Canceled());
    EXPECT_FALSE(Texts(*box.Box()).contains(QStringLiteral("Result")));  // a new box starts empty
}

TEST(ModelessDlgUtil, EachBoxHasItsOwnCancel) {
    ModelessDlgUtil first;
    ModelessDlgUtil second;
    first.Create();
    second.Create();
    // The button found in the box is its cancel button.
    first.Box()->findChild<QPushButton*>()->click();
    EXPECT_TRUE(first.Canceled());
    // The flag belongs to one box; a shared one would stop unrelated work.
    EXPECT_FALSE(second.Canceled());
}

TEST(ModelessDlgUtil, ARequestToQuitCancelsTheWork) {
    ModelessDlgUtil box;
    box.Create();
    QEvent quit(QEvent::Quit);
    // sendEvent delivers at once, so the flag can be checked without running an event loop.
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_TRUE(box.Canceled());
}

TEST(ModelessDlgUtil, TheProgramStillEndsWhenAskedToQuitDuringTheWork) {
    ModelessDlgUtil box;
    bool canceled = false;
    // The work has to run inside exec(), as it would in the program, so it is started from a
    // timer.
    QTimer::singleShot(0, [&] {
        box.Create();
        // Queued now, but handled only once something processes events during the work.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        // The loop below does nothing but call Canceled(), so the queued quit can arrive only if
        // that call processes events. The limit of five seconds keeps a failure from hanging the
        // test.
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!canceled && std::chrono::steady_clock::now() < patience) canceled = box.Canceled();
        box.Destroy();
    });
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(99); });  // the quit was lost
    // The box takes the quit as a cancel, yet the program must still end by it: exec() returns 0
    // after a quit and 99 if only the fallback timer ended it.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(canceled);
}

TEST(ModelessDlgUtil, ShowsFourLinesAndAGaugeOnceATotalIsKnown) {
    ModelessDlgUtil box;
    box.Create();
    for (int line = 1; line <= 4; ++line) box.SetLine(line, fmt::format("line {}", line));
    const QStringList texts = Texts(*box.Box());
    for (int line = 1; line <= 4; ++line) EXPECT_TRUE(texts.contains(QStringLiteral("line %1").arg(line)));
    const auto* gauge = box.Box()->findChild<CQORGauge*>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(gauge->isVisible());
    // A total of 0 means that it is not known yet, so there is nothing to draw a gauge from.
    box.SetPosition(5, 0);
    EXPECT_FALSE(gauge->isVisible());
    box.SetPosition(30, 120);
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_EQ(std::pair(gauge->Pos(), gauge->Range()), std::pair(30, 120));
    // Both numbers exceed the largest int, 2,147,483,647, so the gauge gets the share instead: 3
    // of 6 thousand million is 500 of 1000.
    box.SetPosition(3'000'000'000LL, 6'000'000'000LL);  // beyond 32 bits: counted in per mille
    EXPECT_EQ(std::pair(gauge->Pos(), gauge->Range()), std::pair(500, 1000));
    box.SetLine2({});
    EXPECT_FALSE(Texts(*box.Box()).contains(QStringLiteral("line 2")));
}

TEST(ModelessDlgUtil, OutlivesItsOwnersWindow) {
    ModelessDlgUtil box;
    auto owner = std::make_unique<QWidget>();
    owner->show();
    box.Create(owner.get());
    ASSERT_TRUE(box.IsCreated());
    // Qt deletes child widgets with their parent. The object must notice this, because the calls
    // below still reach it and have to do nothing instead of using the deleted box.
    owner.reset();  // takes the box along
    EXPECT_FALSE(box.IsCreated());
    box.SetLine1("after");
    EXPECT_FALSE(box.Canceled());
    box.Destroy();
}

TEST(CProcessingDlg, EscapeAndClosingLeaveItShowing) {
    QWidget owner;
    owner.show();
    CProcessingDlg box("Importing", &owner);
    ASSERT_TRUE(box.isVisible());
    QApplication::setActiveWindow(&box);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    // close() returns false when the widget ignores the close event, so neither Escape nor the
    // window's close button ends this box.
    EXPECT_FALSE(box.close());
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(Texts(box).contains(QStringLiteral("Processing...")));
}

TEST(CVerAbout, ShowsTheBuildsVersionAndTheAccountsOwner) {
    // Set before the box is built, because its product line includes the name.
    QApplication::setApplicationDisplayName(QStringLiteral("Charts"));
    const CVerAbout about;
    const QStringList texts = Texts(about);
    EXPECT_TRUE(texts.contains(QStringLiteral("Tickvane Charts")));
    // fromUtf8 gets a bare pointer and reads up to the terminating null, so the version text must
    // have one.
    EXPECT_TRUE(texts.contains(QStringLiteral("Version %1").arg(QString::fromUtf8(GetProductInfo().version.data()))));
    EXPECT_TRUE(texts.contains(QString::fromStdString(platform::UserFullName())));
    EXPECT_TRUE(texts.contains(QStringLiteral("Product Registered To:")));
}

TEST(CTechSupport, LinksGoToTheBuildsAddresses) {
    const CTechSupport support;
    const ProductInfo& info = GetProductInfo();
    // The tests below rely on the order: mail first, then the home page, with the updates page
    // last.
    ASSERT_EQ(support.Links().size(), 4U);
    EXPECT_EQ(support.Links()[0]->Address().toString().toStdString(), "mailto:" + std::string(info.supportMail));
    EXPECT_EQ(support.Links()[1]->text(), QStringLiteral("QOR Home Page"));
    EXPECT_EQ(support.Links()[3]->Address().toString().toStdString(), info.updatesPage);
    EXPECT_EQ(support.Links()[2]->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(Texts(support).contains(QString::fromUtf8(info.phone.data())));
}

TEST(CTechSupport, ShowsItsWholeCaption) {
    // The display name belongs to the whole application, so it is put back at the end for the
    // tests that follow.
    const QString program = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Report Generator"));
    CTechSupport support;
    // The box is not shown, so its layout is activated by hand to settle the size before the width
    // is read.
    support.layout()->activate();
    QFont bold = support.font();
    bold.setBold(true);
    // On some platforms Qt appends the application's display name to a window's title, so the
    // width has to cover both parts.
    const QString caption = support.windowTitle() + QStringLiteral(" \u2014 Report Generator");
    EXPECT_GT(support.width(), QFontMetrics(bold).horizontalAdvance(caption));
    QGuiApplication::setApplicationDisplayName(program);
}

TEST(MessageBoxes, AreWidenedToTheirWholeCaptionOverTheirOwner) {
    const QString program = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Report Generator"));
    // Takes no box, and is called before there is one: it applies to message boxes shown later.
    FitMessageBoxCaptions();
    QWidget owner;
    owner.setGeometry(100, 100, 900, 600);
    owner.show();
    // A long title over a very short text: sized by its text alone, the box could cut the caption
    // off.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Options for Data Export to MetaStock"),
                    QStringLiteral("Short."), QMessageBox::Ok, &owner);
    box.show();
    QApplication::processEvents();  // the box sizes itself again when its layout asks
    EXPECT_GE(box.width(), CaptionWidth(box));
    // Widening must not push the box off centre; two pixels are allowed for rounding.
    EXPECT_NEAR(box.frameGeometry().center().x(), owner.frameGeometry().center().x(), 2);
    QGuiApplication::setApplicationDisplayName(program);
}

TEST(RangeError, NamesTheFieldAndItsBounds) {
    EXPECT_EQ(RangeErrorText("Spacing", 1, 20), "Spacing must be between 1 and 20");
    // A whole bound is written without decimals even when the bounds are floating point numbers.
    EXPECT_EQ(RangeErrorText("Factor", 0.5, 2), "Factor must be between 0.5 and 2");
}

// A page whose answer to Apply is fixed in advance and which counts its calls, so a test can see
// what the sheet asked of it.
class CheckedPage : public PropertyPage {
public:
    explicit CheckedPage(bool accepts) : PropertyPage(QStringLiteral("Page")), accepts_(accepts) {}
    bool Apply() override {
        // Counted before the answer, so a refused Apply counts too.
        ++applied;
        return accepts_;
    }
    void Cancel() override { ++canceled; }
    int applied = 0;
    int canceled = 0;

private:
    bool accepts_;
};

TEST(PropertySheet, OkAppliesEveryPageAndStaysOpenOnARefusal) {
    PropertySheet sheet(QStringLiteral("Settings"));
    auto* good = new CheckedPage(true);
    auto* bad = new CheckedPage(false);
    sheet.AddPage(good);
    sheet.AddPage(bad);
    QPushButton* apply = nullptr;
    for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
        // Matches a part of the text, since a button's text may carry a shortcut mark.
        if (button->text().contains(QStringLiteral("Apply"))) apply = button;
    }
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->isEnabled());
    good->SetModified();
    EXPECT_TRUE(apply->isEnabled());
    sheet.show();
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    // The sheet brings the refusing page to the front, so the user sees where the trouble is.
    EXPECT_EQ(sheet.CurrentPage(), bad);
    // The first page had accepted before the second refused, and what it applied stays applied.
    EXPECT_FALSE(good->IsModified());
    sheet.reject();
    // Cancel goes out to the pages even after one of them was applied: two calls for two pages.
    EXPECT_EQ(good->canceled + bad->canceled, 2);
    EXPECT_FALSE(sheet.isVisible());
}

// Returns null when the sheet has no such button, so callers assert on the result first.
QPushButton* ApplyButton(const PropertySheet& sheet) {
    for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
        if (button->text().contains(QStringLiteral("Apply"))) return button;
    }
    return nullptr;
}

// A page's fields filled from stored values leave Apply off; the person's typing, choosing or ticking turns it on.
TEST(PropertySheet, AnEditOfAFieldMakesApplyAvailable) {
    struct Field {
        const char* name;
        // Makes the change as a person would, not through a setter.
        std::function<void(QWidget&)> edit;
    };
    const std::vector<Field> fields{
        {"line edit", [](QWidget& page) { QTest::keyClicks(page.findChild<QLineEdit*>(), QStringLiteral("7")); }},
        {"combo box",
         [](QWidget& page) {
             auto* box = page.findChild<QComboBox*>();
             // Qt sends activated only for a choice made by the user, so the test emits it itself.
             emit box->activated(1);
         }},
        {"check box", [](QWidget& page) { page.findChild<QCheckBox*>()->click(); }},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        PropertySheet sheet(QStringLiteral("Settings"));
        auto* page = new CheckedPage(true);
        auto* layout = new QVBoxLayout(page);
        auto* edit = new QLineEdit(page);
        auto* box = new QComboBox(page);
        box->addItems({QStringLiteral("one"), QStringLiteral("two")});
        auto* check = new QCheckBox(QStringLiteral("Tick"), page);
        for (QWidget* widget : std::initializer_list<QWidget*>{edit, box, check}) layout->addWidget(widget);
        sheet.AddPage(page);
        // Filled in after AddPage, when the sheet may already be listening. Setters such as these
        // send textChanged, currentIndexChanged and toggled, but not textEdited, activated or
        // clicked, which is how stored values can be told from a person's edits.
        edit->setText(QStringLiteral("stored"));
        box->setCurrentIndex(1);
        check->setChecked(true);
        QPushButton* apply = ApplyButton(sheet);
        ASSERT_NE(apply, nullptr);
        EXPECT_FALSE(apply->isEnabled());
        field.edit(*page);
        EXPECT_TRUE(apply->isEnabled());
        apply->click();
        EXPECT_EQ(page->applied, 1);
        // A successful Apply clears the page's change, and with it the button.
        EXPECT_FALSE(apply->isEnabled());
    }
}

TEST(CToolBarEx, EveryButtonHasATipAndAStatusText) {
    CToolBarEx toolbar(QStringLiteral("Toolbar"));
    // With no tip of its own, the action gets one from its text, without the '&' and the trailing
    // dots.
    QAction* print = toolbar.addAction(QStringLiteral("&Print..."));
    QAction* tipped = new QAction(QStringLiteral("&Erase"), &toolbar);
    // Given before the action is added; the toolbar must keep it and use it for the status text as
    // well.
    tipped->setToolTip(QStringLiteral("Erase the log"));
    toolbar.addAction(tipped);
    EXPECT_EQ(print->toolTip(), QStringLiteral("Print"));
    EXPECT_EQ(print->statusTip(), QStringLiteral("Print"));
    EXPECT_EQ(tipped->toolTip(), QStringLiteral("Erase the log"));
    EXPECT_EQ(tipped->statusTip(), QStringLiteral("Erase the log"));
}

}  // namespace
}  // namespace tickvane::shared
