#include "ui/PaintWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

namespace tx::ui {

namespace {

bool is_user_input(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
        return true;
    default:
        return false;
    }
}

class Input_Sink final : public QObject {
public:
    Input_Sink() : level_(QThread::currentThread()->loopLevel()) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A dialog that a timer opens meanwhile runs an event loop of its own
        // and takes its input as usual.
        if (!is_user_input(e->type()) || QThread::currentThread()->loopLevel() > level_)
            return false;
        e->accept();
        return true;
    }

private:
    int level_;
};

} // namespace

void paint_only()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    // Everything is processed, input included, so that nothing is left queued
    // for later; the filter swallows the input on its way.
    Input_Sink sink;
    app->installEventFilter(&sink);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&sink);
}

} // namespace tx::ui
