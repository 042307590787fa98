/*
 * Takes Quit events out of delivery through an event filter on the application object. The scope
 * of the watch thus decides when the program may end.
 */
#include "fetch/engine/quit_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace tickvane::fetch {

namespace {

bool OnApplicationThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && application->thread() == QThread::currentThread();
}

}  // namespace

QuitWatch::QuitWatch(std::function<void()> met) : onMet_(std::move(met)) {
    if (OnApplicationThread()) QCoreApplication::instance()->installEventFilter(this);
}

QuitWatch::~QuitWatch() {
    if (!OnApplicationThread()) return;
    QCoreApplication::instance()->removeEventFilter(this);
    if (met_) QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

bool QuitWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit) return false;
    if (!met_) {
        met_ = true;
        // met_ is set before this call, so a second Quit that arrives while the callback runs
        // events does not call it again.
        if (onMet_) onMet_();
    }
    return true;
}

}  // namespace tickvane::fetch
