#pragma once
// The test update path of the main window: its hidden button starts the test
// update thread, and its 500 ms timer shows the download-progress form when
// the thread asks for it. Closing that form ends the path: the thread is
// stopped and the timer is not started again.
#include "devicefiles/UUpdateViaHTTP.h"

#include "ui/Form.h"

#include <functional>
#include <memory>

class QProgressBar;
class QTimer;

class TFDownloadProgress : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFDownloadProgress(QWidget* parent = nullptr);
    void Set_Lang() override;
    QProgressBar* PB_Download = nullptr;

protected:
    void build() override;
};

namespace devicefiles {

class Test_Update_Path {
public:
    // `make_services` builds what a run talks to (tests script it).
    using Services_Factory = std::function<TUpdateViaHTTP::Services()>;

    // The timer is made a child of `timer_owner`.
    Test_Update_Path(QObject* timer_owner, TFDownloadProgress* form, tx::ManualResetEvent& wait_download_event,
                     Services_Factory make_services);
    ~Test_Update_Path();  // stops the thread and the timer

    // The hidden button: makes the firmware cache folder, starts the thread
    // for the device of the setting Test_Device_Address and the timer. False
    // (with the reason) when the folder cannot be made; a path that is
    // already running is left as it is.
    tx::Status Button1Click();
    // The 500 ms timer; also called directly by tests.
    void TimerUpdateTimer();
    void Stop();

    bool active() const;
    TUpdateViaHTTP* thread() { return thread_.get(); }
    QTimer* timer() { return timer_; }

private:
    TFDownloadProgress* form_;
    tx::ManualResetEvent& event_;
    Services_Factory make_services_;
    std::unique_ptr<TUpdateViaHTTP> thread_;
    QTimer* timer_;
};

} // namespace devicefiles
