// Runs what is queued in the event loop until nothing is left: the events posted, deferred
// deletions, calls queued for later and timers due at once (zero-timers), and whatever these
// post in turn. A count taken after it (messages shown, reads made) sees everything an input
// started, however late in the queue it came, without waiting a fixed time.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace vx::test {

// False when events were still being handled after maxPasses passes (something keeps posting).
inline bool RunQueuedEvents(int maxPasses = 1000) {
    // Every event of this thread passes the application's filters: a pass that sees none
    // handled nothing.
    class Counter : public QObject {
    public:
        int events = 0;
        bool eventFilter(QObject*, QEvent*) override {
            ++events;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    bool idle = false;
    for (int pass = 0; pass < maxPasses && !idle; ++pass) {
        counter.events = 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        idle = counter.events == 0;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return idle;
}

// An event posted now, to see whether the event loop ran before the probe is read: a handler
// that passes the event loop (processEvents, a yield, a local loop) delivers it, and with it any
// key the user typed meanwhile, which would reach a box the handler reads next.
class PostedEventProbe final : public QObject {
public:
    PostedEventProbe() { post(); }
    void post() {
        ran_ = false;
        QCoreApplication::postEvent(this, new QEvent(kType));
    }
    // Whether the event was delivered since it was posted.
    bool ran() const { return ran_; }

protected:
    bool event(QEvent* e) override {
        if (e->type() == kType) {
            ran_ = true;
            return true;
        }
        return QObject::event(e);
    }

private:
    static inline const QEvent::Type kType = static_cast<QEvent::Type>(QEvent::registerEventType());
    bool ran_ = false;
};

} // namespace vx::test
