#pragma once
// The main window's periodic update check: the timer `Timer_Update` (first
// check 60 s after it is switched on, then two hours after each check) and the
// state of the new-version link `LL_Update`. The main window owns one and shows
// the link; the check itself is the version check.
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;

class TUpdateTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int First_Interval_ms = 60000;
    static constexpr int Repeat_Interval_ms = 7200000;

    // With a timer of its own, or driving `timer`; either way the timer
    // starts disabled with 60 s.
    explicit TUpdateTimer(QObject* parent = nullptr);
    TUpdateTimer(QTimer* timer, QObject* parent);

    // On exactly when internet use and the update check are both allowed. A
    // timer switched on again keeps the interval it has (60 s before the
    // first check, two hours after it).
    void Switch(bool enable_internet, bool enable_update);

    // One check (the timer's tick): stop, ask, show or hide the link, re-arm
    // with two hours whatever the result.
    void Timer_UpdateTimer();

    // Opens the clicked link in the browser; a failure is not reported.
    void LL_UpdateLinkClick(const QString& link);

    bool enabled() const { return Timer_Update->isActive(); }
    int interval() const { return Timer_Update->interval(); }
    QTimer* timer() const { return Timer_Update; }
    bool link_visible() const { return link_visible_; }
    // The link markup: <a href="download page">text 19</a>.
    const QString& link_caption() const { return link_caption_; }

    // The question asked at each tick; the version check by default.
    void set_check(std::function<bool()> check) { check_ = std::move(check); }

    // Shows the link state on `label` (the main window's LL_Update) from now
    // on and routes its link clicks here.
    void attach_link(QLabel* label);

signals:
    void linkChanged(bool visible, const QString& caption);

private:
    QTimer* Timer_Update;
    std::function<bool()> check_;
    bool link_visible_ = false;
    QString link_caption_;
};
