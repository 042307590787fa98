#pragma once

#include <QMainWindow>
#include <string>

class QAction;
class QLabel;
class QSplitter;
class QTimer;

namespace tickvane::shared {
class CaptionedPane;
class CTickerListBox;
class MessageReceiver;
}  // namespace tickvane::shared

// strikeboard's window: the tickers that have options on the left, the options of the selected one on the right,
// and the commands that edit them.
namespace tickvane::options {

class COptionListBox;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(shared::MessageReceiver& messages, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The first start's question for the option data path, once.
    void AskForOptionPathOnce();

    [[nodiscard]] shared::CTickerListBox& Tickers() { return *tickers_; }
    [[nodiscard]] COptionListBox& Options() { return *options_; }
    // Whether the ticker pane is the active one, which Delete Options acts on.
    [[nodiscard]] bool TickerPaneActive() const { return tickerPaneActive_; }
    void ActivateTickerPane(bool tickers);

    // What a long command is doing, during which the commands wait.
    enum class Busy { No, Rollover, Import };
    [[nodiscard]] Busy BusyWith() const { return busy_; }

    // The commands, which tests trigger as a person would.
    struct Actions {
        QAction* editOption = nullptr;
        QAction* deleteOptions = nullptr;
        QAction* editUnderlying = nullptr;
        QAction* rollover = nullptr;
        QAction* importSymbols = nullptr;
        QAction* setOptionPath = nullptr;
        QAction* downloadOptions = nullptr;
        QAction* quickLaunch = nullptr;
        QAction* exit = nullptr;
        QAction* nextPane = nullptr;
        QAction* previousPane = nullptr;
    };
    [[nodiscard]] const Actions& Commands() const { return actions_; }

    [[nodiscard]] QString ClockText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreateFileMenu();
    void CreateOptionsMenu();
    void CreateToolBar();
    void ConnectActions();
    void CreatePanes();
    void CreateStatusBar();
    void UpdateCommands();
    void SetBusy(Busy busy);
    void FinishTask();

    void ReloadTickers();
    void ReloadOptions();
    void EditOption();
    void DeleteOptions();
    void DeleteOptionSymbols();
    void DeleteTickerOptions();
    void EditUnderlying();
    void Rollover();
    void ImportSymbols();
    void SetOptionPath();
    void DownloadOptions();
    void ShowMessage(const std::string& text);
    void UpdateClock();
    void SizePanes();
    void SwitchPane();

    shared::CTickerListBox* tickers_;
    COptionListBox* options_;
    shared::CaptionedPane* tickerPane_ = nullptr;
    shared::CaptionedPane* optionPane_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    Actions actions_;
    bool tickerPaneActive_ = true;
    bool panesSized_ = false;
    Busy busy_ = Busy::No;
    bool quitRequested_ = false;
};

}  // namespace tickvane::options
