#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

#include "news/engine/download_log.h"
#include "news/engine/headline_store.h"
#include "news/engine/news_download.h"
#include "news/engine/news_settings.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace tickvane::shared {
class MessageReceiver;
}

// heraldo's window: the news browser and the download log as child windows, the list chooser on the toolbar, the
// connection state and the online clock in the status bar, and the commands of both.
namespace tickvane::news {

class CNewsBrowser;
class FindDialog;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // `openBrowser` false leaves the news browser closed, as a start with arguments asks.
    CMainFrame(shared::MessageReceiver& messages, bool openBrowser);
    ~CMainFrame() override;

    // Opens Setup once, at the first start of the news or the download program.
    void RunFirstSetup();

    struct Actions {
        QAction* newsPath = nullptr;
        QAction* compact = nullptr;
        QAction* print = nullptr;
        QAction* printPreview = nullptr;
        QAction* printSetup = nullptr;
        QAction* quickLaunch = nullptr;
        QAction* exit = nullptr;
        QAction* copy = nullptr;
        QAction* copyToNotes = nullptr;
        QAction* postToCharts = nullptr;
        QAction* find = nullptr;
        QAction* findNext = nullptr;
        QAction* deleteHeadlines = nullptr;
        QAction* purge = nullptr;
        QAction* insertTicker = nullptr;
        QAction* deleteTicker = nullptr;
        QAction* chartTickers = nullptr;
        QAction* headlines = nullptr;
        QAction* articles = nullptr;
        QAction* cancel = nullptr;
        QAction* cancelNow = nullptr;
        QAction* setup = nullptr;
        QAction* chartPosting = nullptr;
        QAction* browser = nullptr;
        QAction* log = nullptr;
        QAction* nextArticle = nullptr;
        QAction* previousArticle = nullptr;
        QAction* nextUnread = nullptr;
        QAction* previousUnread = nullptr;
        QAction* statusBar = nullptr;
        QAction* cascade = nullptr;
        QAction* tile = nullptr;
        QAction* arrange = nullptr;
        QAction* about = nullptr;
    };
    [[nodiscard]] const Actions& Commands() const { return actions_; }
    [[nodiscard]] CNewsBrowser* Browser() const { return browser_; }
    [[nodiscard]] NewsDownload& Download() { return *download_; }
    [[nodiscard]] HeadlineDatabase& Database() { return database_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Host;

    // Which kind of child window is active, and so which menus show.
    enum class ChildKind { None, Browser, Log };
    [[nodiscard]] ChildKind ActiveChild() const;

    void CreateActions();
    void CreateFileActions();
    void CreateEditActions();
    void CreateViewActions();
    void CreateDownloadActions();
    void ConnectFileAndEditActions();
    void ConnectViewAndDownloadActions();
    void CreateMenus();
    void ShowMenus();
    void ArrangeIcons();
    void CreateToolBar();
    void CreateStatusBar();
    void UpdateCommands();
    void FillChooser();

    void ShowBrowser();
    void FollowShowCommand(QMdiSubWindow* window);
    void ShowLog();
    void ReloadTickers();

    void DownloadHeadlines(const std::string& tickers);
    void DownloadArticles();
    void OnEnter(bool fromTickers);
    void AfterDownload();
    void CancelDownload();

    void SetNewsPath();
    void Compact();
    void Purge();
    void Setup();
    void ChartPosting();
    void InsertTicker();
    void DeleteTicker();
    void ChartTickers();
    void CopyToNotes();
    void PostToCharts();
    void OpenFind();
    void FindNext(bool fromNext);

    void SetOnline(bool online);
    void TickClock();

    NewsSettings settings_;
    HeadlineDatabase database_;
    DownloadLog log_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<NewsDownload> download_;
    Actions actions_;
    std::array<std::vector<QAction*>, 3> menus_;  // the menu bar's entries for each ChildKind
    QMdiArea* mdi_;
    QMdiSubWindow* browserWindow_ = nullptr;
    QMdiSubWindow* logWindow_ = nullptr;
    CNewsBrowser* browser_ = nullptr;
    QComboBox* chooser_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QElapsedTimer online_;
    FindDialog* find_ = nullptr;
    bool closeAfterDownload_ = false;
    bool closing_ = false;
    bool findContinues_ = false;  // Find Next goes on from the item after the last match
};

}  // namespace tickvane::news
