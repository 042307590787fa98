#pragma once

#include <QMainWindow>
#include <memory>

#include "platform/programs.h"

class QAction;
class QMenu;
class QSplitter;

namespace tickvane::reports::viewer {

class CLecternDoc;
class CRptListView;
class CRptTreeView;
class CTitleView;

// The viewer's window: the report tree beside the title pane and the report list, and the commands of the whole
// program. While a generator run that it started is under way it is busy: its commands and its closing wait.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame();
    ~CMainFrame() override;

    [[nodiscard]] bool IsBusy() const { return busy_; }
    [[nodiscard]] CLecternDoc& Document() { return *document_; }
    [[nodiscard]] CRptTreeView& Tree() { return *tree_; }
    [[nodiscard]] CRptListView& List() { return *list_; }

    // Runs the generator with `arguments` and waits for it, with the databases closed meanwhile. False, with the
    // reason shown, when it could not be started or failed.
    bool RunGenerator(const platform::Arguments& arguments);

    void OnGenerate(bool selected);
    void OnPrintAll();
    void OnToggleScreen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildReportsMenu();
    void BuildViewMenu();
    void BuildGenerateMenu();
    void BuildToolBar();
    QAction* Command(const QString& text, const QString& tip, void (CMainFrame::*slot)());
    void UpdateCommands();
    void SetBusy(bool busy);
    void SetTitleLines(int lines);
    void OnSetScreenFont();
    void OnResetScreenFont();
    void OnSetPrinterFont();
    void OnResetPrinterFont();
    void OnPrintPreview();
    void ScreenFontChanged();
    // Moves the focus to the next pane (step 1) or the previous one (step -1), as F6 and Shift+F6 do.
    void MoveToPane(int step);

    std::unique_ptr<CLecternDoc> document_;
    QSplitter* outer_;
    QSplitter* inner_;
    CRptTreeView* tree_;
    CTitleView* title_;
    CRptListView* list_;
    // The toolbar's own show-or-hide command heads it.
    QMenu* viewMenu_ = nullptr;
    bool busy_ = false;
    int titleLines_ = 3;

    struct Actions;
    std::unique_ptr<Actions> actions_;
};

}  // namespace tickvane::reports::viewer
