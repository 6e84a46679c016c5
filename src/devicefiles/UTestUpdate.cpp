/*
 * GUI side of the test update: a click prepares the cache folder and starts a worker thread, and a
 * 500 ms timer polls the request number that worker publishes, since Qt widgets may be touched
 * only on the GUI thread. Request 1 shows the progress form and ends the run once it closes;
 * request 2 hides the form, clears the request and sets the event shared with the worker.
 */
#include "devicefiles/UTestUpdate.h"

#include "devicefiles/UBootFiles.h"
#include "platform/Settings.h"

#include <QProgressBar>
#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;

TFDownloadProgress::TFDownloadProgress(QWidget* parent) : tx::ui::Form(Deferred{}, parent, 0, 0)
{
    setObjectName("FDownloadProgress");
}

void TFDownloadProgress::build()
{
    PB_Download = new QProgressBar(this);
    PB_Download->setObjectName("PB_Download");
    PB_Download->setRange(0, 100);
    PB_Download->setValue(0);
    PB_Download->setGeometry(16, 16, 368, 22);
    P_Title->hide();
    P_Button->hide();
    // The bar plus 16 pixels on each side: 16 + 368 + 16 = 400 wide, 16 + 22 + 16 = 54 high.
    set_client_size(400, 54);
    Set_Lang();
}

void TFDownloadProgress::Set_Lang() { setWindowTitle(QStringLiteral("Download File Progress")); }

namespace devicefiles {

Test_Update_Path::Test_Update_Path(QObject* timer_owner, TFDownloadProgress* form, tx::ManualResetEvent& event,
                                   Services_Factory make_services)
    : form_(form), event_(event), make_services_(std::move(make_services)), timer_(new QTimer(timer_owner))
{
    timer_->setObjectName("TimerUpdate");
    timer_->setInterval(500);
    timer_->setSingleShot(false);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { TimerUpdateTimer(); });
}

// The timer belongs to timer_owner but its slot captures this object, so it must be stopped here;
// timer_owner has to outlive this object.
Test_Update_Path::~Test_Update_Path() { Stop(); }

bool Test_Update_Path::active() const { return thread_ && thread_->running(); }

tx::Status Test_Update_Path::Button1Click()
{
    if (active())
        return tx::Status::success();
    const std::string folder = GetPathToTestExe();
    if (folder.empty())
        return tx::Status::failure("No firmware cache folder could be found");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return tx::Status::failure("The firmware cache folder " + folder + " could not be made: " + ec.message());
    // A run that ended by itself still has an unjoined thread; join it before its object is
    // replaced.
    if (thread_)
        thread_->Stop();
    thread_ = std::make_unique<TUpdateViaHTTP>(make_services_(), event_);
    // Set before Start, as the worker reads both fields without a lock.
    thread_->Ip_Device = tx::settings::get(tx::settings::Setting::Test_Device_Address);
    thread_->PathFirmwareSitara = folder;
    thread_->Start();
    timer_->start();
    return tx::Status::success();
}

void Test_Update_Path::TimerUpdateTimer()
{
    // Stopped during the tick, so no second tick enters while the modal form is open.
    timer_->stop();
    // A thread that ended asks for nothing any more.
    if (!thread_ || !thread_->running())
        return;
    switch (thread_->ShowHideFormProgress.load()) {
    case 1:
        form_->show_modal();
        // The user closed the form: the path ends here instead of bringing the
        // form back at the next tick. Stop wakes the thread and joins it.
        Stop();
        return;
    case 2:
        form_->hide();
        thread_->ShowHideFormProgress = 0;
        event_.set();
        break;
    default:
        break;
    }
    if (thread_->running())
        timer_->start();
}

void Test_Update_Path::Stop()
{
    timer_->stop();
    if (thread_)
        thread_->Stop();
}

} // namespace devicefiles
