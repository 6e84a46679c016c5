/*
 * Checks what becomes of input and timers while tx::ui::paint_only() runs. Clicks and key presses
 * go through the window system's queue, so they reach a button only once events are processed. The
 * parameterised tests first show that such input works outside a wait, which gives meaning to the
 * zero clicks expected after one. The remaining tests cover timers and a nested event loop started
 * during the call.
 */
#include "ui/PaintWait.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace {

// A click as the window system delivers it: queued, not sent at once.
void queue_click(QPushButton& b)
{
    // The button must have been shown already, since a widget has no window handle before its
    // native window exists.
    QWindow* w = b.windowHandle();
    const QPointF local(b.width() / 2.0, b.height() / 2.0);
    const QPointF global = b.mapToGlobal(local.toPoint());
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// Keys carry no position and go to the focus widget, so the button needs focus; it clicks on the
// release of Space.
void queue_space_key(QPushButton& b)
{
    QWindow* w = b.windowHandle();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
}

struct Input_Case {
    const char* name;
    void (*queue)(QPushButton&);
};

class PaintWaitInput : public ::testing::TestWithParam<Input_Case> {
protected:
    void SetUp() override
    {
        button.resize(120, 40);
        button.show();
        // A failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        button.activateWindow();
        button.setFocus();
        QApplication::processEvents();
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
    }
    QPushButton button{"Execute"};
    int clicks = 0;
};

TEST_P(PaintWaitInput, QueuedInputActsWithoutAWait)
{
    // The way of queueing input works: outside a wait the button takes it.
    GetParam().queue(button);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_P(PaintWaitInput, InputQueuedDuringAWaitNeverActsAfterIt)
{
    button.setEnabled(false);  // greyed while the wait runs
    for (int i = 0; i < 5; ++i) {
        // One call runs before the input arrives; the four with i from 1 to 4 run after it is
        // queued.
        if (i == 1)
            GetParam().queue(button);
        tx::ui::paint_only();
    }
    button.setEnabled(true);  // the wait is over
    // Disabling a widget takes its focus away, so without this a leftover Space would miss the
    // button and the test would prove nothing.
    button.setFocus();
    QApplication::processEvents();
    // The second pass catches events that the first one posted.
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PaintWaitInput,
                         ::testing::Values(Input_Case{"Click", queue_click}, Input_Case{"SpaceKey", queue_space_key}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaintWait, KeepsPaintingAndRunningTimersMeanwhile)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    tx::ui::paint_only();
    EXPECT_TRUE(fired);
}

TEST(PaintWait, ADialogOpenedMeanwhileStillTakesItsInput)
{
    QPushButton inner("Inner");
    int inner_clicks = 0;
    QObject::connect(&inner, &QPushButton::clicked, [&] { ++inner_clicks; });
    // The zero timer fires inside paint_only(), so the loop below is nested in the wait.
    QTimer::singleShot(0, [&] {
        // A nested loop, as a message box runs it.
        QEventLoop loop;
        inner.resize(100, 30);
        inner.show();
        if (!QTest::qWaitForWindowExposed(&inner))
            return;
        queue_click(inner);
        // exec() blocks until this quit, leaving 50 ms for the queued click to arrive.
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    });
    tx::ui::paint_only();
    EXPECT_EQ(inner_clicks, 1);
}

} // namespace
