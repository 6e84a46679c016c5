/*
 * Hands out form factories and commands through two shared tables, Register_Form and Links(), so
 * that callers reach the device-file forms without holding them. Only the holder object is made
 * here. The commands that use a form look it up with Linked_Form when they run, so linking can
 * come before the forms are created, and such a command does nothing or answers false when the
 * form is absent. Texts of a failed compile or a failed test update end in an error box over the
 * main window.
 */
#include "LinkDeviceFiles.h"

#include "core/ULinks.h"
#include "devicefiles/UBoot.h"
#include "core/UComon.h"
#include "devicefiles/UChangeUserPassword.h"
#include "devicefiles/UGenerateKeys.h"
#include "devicefiles/UTestUpdate.h"
#include "devicefiles/USaveBincc.h"
#include "ui/MessageBox.h"

#include <QPointer>
#include <QString>

namespace {

class Box_Reporter : public tx::devicefiles::ComposeReporter {
public:
    explicit Box_Reporter(QWidget* window) : window_(window) {}
    void error_box(std::string_view text) override
    {
        tx::ui::show_error(window_, QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }

private:
    // QPointer turns null when the window is destroyed, so a late error gets a null parent and not
    // a dangling one.
    QPointer<QWidget> window_;
};

// Null when the form has not been made or is not a TFBoot, so each caller tests the result.
TFBoot* update_form() { return qobject_cast<TFBoot*>(Linked_Form(Form_Id::FBoot)); }

// The test update path lives as long as the main window; destroying it stops
// and joins its thread before the timer goes.
class Test_Update_Holder : public QObject {
public:
    explicit Test_Update_Holder(QObject* window) : QObject(window) {}
    // The reset runs in the destructor body, before ~QObject deletes the holder's children.
    ~Test_Update_Holder() override { path.reset(); }
    std::unique_ptr<devicefiles::Test_Update_Path> path;
};

} // namespace

void Link_Device_Files(QWidget* window)
{
    Register_Form(Form_Id::FBoot, [](QWidget* owner) -> tx::ui::Form* { return new TFBoot(owner); });
    Register_Form(Form_Id::FChangeUserPassword,
                  [](QWidget* owner) -> tx::ui::Form* { return new TFChangeUserPassword(owner); });
    // Made at start like every form; no command of the program opens it.
    Register_Form(Form_Id::FGenerateKeys, [](QWidget* owner) -> tx::ui::Form* { return new TFGenerateKeys(owner); });
    Register_Form(Form_Id::FDownloadProgress,
                  [](QWidget* owner) -> tx::ui::Form* { return new TFDownloadProgress(owner); });

    auto* holder = new Test_Update_Holder(window);
    QPointer<QWidget> parent = window;
    // The raw holder pointer is valid only while the window lives, because the window owns the
    // holder.
    Links().test_update_button = [holder, parent] {
        auto* form = qobject_cast<TFDownloadProgress*>(Linked_Form(Form_Id::FDownloadProgress));
        if (!form)
            return;
        // Made at the first press, once the form exists, then kept for later presses.
        if (!holder->path)
            holder->path = std::make_unique<devicefiles::Test_Update_Path>(
                holder, form, Wait_Download_Event, [] {
                    // A changed device key is refused: the thread has no one to ask.
                    return devicefiles::Real_Test_Update_Services(nullptr);
                });
        if (const tx::Status st = holder->path->Button1Click(); !st)
            tx::ui::show_error(parent, QString::fromStdString(st.message));
    };

    QPointer<QWidget> owner = window;
    Links().compose_device_files = [owner] {
        Box_Reporter reporter(owner);
        const tx::devicefiles::ComposeResult r =
            tx::devicefiles::Compose_Device_Files(tx::devicefiles::ComposeContext::from_globals(&reporter));
        // A failure with an empty message shows no box here; the caller still gets false.
        if (!r.ok && !r.message.empty())
            tx::ui::show_error(owner, QString::fromStdString(r.message));
        return r.ok;
    };
    Links().show_update_form = [](int form_type, int bacnet_type) {
        TFBoot* form = update_form();
        if (!form)
            return;
        form->Form_Type = form_type;
        // A negative bacnet_type leaves the form's present BACnetType as it is.
        if (bacnet_type >= 0)
            form->BACnetType = bacnet_type;
        form->show_modal();
    };
    Links().update_program_running = [] {
        TFBoot* form = update_form();
        return form && form->Update_Program_Running();
    };
}
