/*
 * Turns a click on a main-window button into the matching call in `actions`, which the program
 * fills from outside. Clicks pass two stages: commands that work at any time return from the
 * first, and the rest go on only with an open project. The device update runs in a fixed order,
 * from the check for running programs through the compile step to the update form. A started
 * program that outlasts its wait is kept in running_, and this blocks further updates until it has
 * ended.
 */
#include "core/UMainCommands.h"

#include "core/UComon.h"
#include "core/ULinks.h"
#include "platform/Process.h"
#include "ui/PaintWait.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <filesystem>

namespace {

using tx::ui::qs;

// Calling an empty std::function throws std::bad_function_call; the test turns an action left
// unset into a click without effect.
void run(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

TMainCommands::TMainCommands(QWidget* window) : window_(window) {}

// Destroying running_ needs the complete type tx::Process, which is known here through
// platform/Process.h.
TMainCommands::~TMainCommands() = default;

void TMainCommands::Btn_Click(Main_Button button)
{
    using B = Main_Button;
    switch (button) {
    case B::Btn_New: run(actions.Create_New_Project); return;
    case B::Btn_Open: run(actions.Open_Project); return;
    case B::Btn_Close: run(actions.Close_Window); return;
    case B::Btn_Info: run(actions.Show_About); return;
    case B::Btn_Opz:
        // Settings are saved and the timer is set only after OK. The two options are read after
        // the dialog has closed, and either one being off disables the timer.
        if (actions.Show_Options && actions.Show_Options()) {
            run(actions.Save_Setting);
            if (actions.Set_Update_Timer)
                actions.Set_Update_Timer(Opt_Enable_Internet && Opt_Enable_Update);
        }
        return;
    default: break;
    }

    // Whatever was not handled above lands here, so without a project even the buttons that have
    // no command show text 18.
    if (Project_Dir.empty()) {
        tx::ui::show_error(window_, qs(Lang(18)));
        return;
    }
    switch (button) {
    case B::Btn_Prm_Gen:
        // The form is modal, so CheckConfBtn runs after it has closed and sees what was changed in
        // it.
        run(actions.Show_ParGen);
        run(actions.CheckConfBtn);
        break;
    case B::Btn_Set_MQTT_Broker: run(actions.Show_MQTT_Broker); break;
    case B::Btn_MQTT_Set_Topic: run(actions.Show_MQTT_Set_Topic); break;
    case B::Btn_MQTT_Set_Bridges: run(actions.Show_MQTT_Bridges); break;
    case B::Btn_PROFINET_Master_Access:
        // While the loader runs, the click gives only this message. An unset Catalog_Loading
        // counts as not loading.
        if (actions.Catalog_Loading && actions.Catalog_Loading())
            tx::ui::message_box(window_, tx::ui::MsgKind::Information,
                                QStringLiteral("The PROFINET catalog is still loading. Please wait until "
                                               "\"Loading Catalog...\" disappears."));
        else
            run(actions.Show_PROFINET_Network);
        break;
    case B::Btn_Modbus_Set_Access:
        // For product types 4 and 101 the click is silently ignored.
        if (Product_Type != 4 && Product_Type != 101)
            run(actions.Show_Modbus_Set_Access);
        break;
    case B::Btn_BACnet_SetAccess:
        // Works the other way round from the Modbus case: only the listed product types open the
        // form.
        if (Product_Type == 9 || Product_Type == 106)
            run(actions.Show_BACnet_SetAccess);
        break;
    case B::Btn_BACnet_EDE_File: BACnet_EDE_File(); break;
    case B::Btn_HTTP_REST:
        // Product types 100 to 199 get the server form, others the client form; 300, the build
        // default, gets the client.
        if (Product_Type >= 100 && Product_Type <= 199)
            run(actions.Show_HTTPREST_Server);
        else
            run(actions.Show_HTTPREST_Client);
        break;
    case B::Btn_PROFINET_XML: run(actions.PROFINET_XML); break;
    case B::BtnChangeUserPass: run(actions.Show_ChangeUserPassword); break;
    case B::Btn_CreateBin: Update_Device(); break;
    default: break;  // buttons without a command
    }
}

void TMainCommands::Update_Device()
{
    // Compiling rewrites the project's bin folder, which a running update
    // program is still reading.
    if (Program_Still_Running() || (actions.Update_Program_Running && actions.Update_Program_Running())) {
        tx::ui::show_error(window_, QStringLiteral("The update program started before is still running. "
                                                   "Wait until it has ended before starting a new update."));
        return;
    }
    // A compile step that is unset or fails ends the update here, so the update form never opens
    // on device files that were not written.
    if (!actions.Compose_Device_Files || !actions.Compose_Device_Files())
        return;
    // Stays -1 for product types outside the four below; for those it becomes 0 or 1, read from
    // ParGen_File.
    int bacnet = -1;
    if (Product_Type == 8 || Product_Type == 9 || Product_Type == 105 || Product_Type == 106)
        bacnet = GetBacknetType();
    if (actions.Show_Boot)
        actions.Show_Boot(1, bacnet);
}

void TMainCommands::BACnet_EDE_File()
{
    tx::ui::FileDialogRequest req;
    req.mode = tx::ui::FileDialogRequest::Mode::Save;
    req.directory = qs(Project_Dir);
    req.file_name = last_ede_name_;
    req.filter = QStringLiteral("CSV (MS-DOS) (*.csv)");
    auto chosen = tx::ui::file_dialog(window_, req);
    if (!chosen)
        return;
    // Remembered as typed and before the overwrite question, so the next dialog offers it again
    // even when the user declines.
    last_ede_name_ = *chosen;
    const std::string name = EDE_File_Name(chosen->toStdString());
    std::error_code ec;
    // Tests the completed name: for "plant" it looks for "plant.csv", the file handed on below. No
    // and Cancel both leave without exporting.
    if (std::filesystem::exists(name, ec)) {
        if (tx::ui::message_box(window_, tx::ui::MsgKind::Confirmation, qs(Lang(2811)),
                                tx::ui::Buttons::YesNoCancel) != tx::ui::Answer::Yes)
            return;
    }
    if (actions.Create_BACnet_EDE_File)
        actions.Create_BACnet_EDE_File(name);
}

// More than a query: a kept process that has ended is released here, so running_ is non-null
// afterwards only while its program runs.
bool TMainCommands::Program_Still_Running()
{
    if (running_ && !running_->running())
        running_.reset();
    return running_ != nullptr;
}

bool TMainCommands::Start_Program(const std::string& program, const std::vector<std::string>& args, int tipo,
                                  std::chrono::milliseconds limit)
{
    (void)tipo;  // the programs started here open their own window or none
    // Held locally at first, so a failed start destroys it and leaves running_ untouched.
    auto process = std::make_unique<tx::Process>();
    if (tx::Status st = process->start(program, args); !st) {
        tx::ui::show_error(window_, QStringLiteral("The program %1 could not be started: %2")
                                        .arg(qs(program), qs(st.message)));
        return false;
    }
    // Keep painting; input made while the program runs is thrown away.
    if (!process->wait_pumping(limit, [] { tx::ui::paint_only(); }))
        running_ = std::move(process);
    // Says only that the program was started; how it ended is not looked at. A process still
    // running after `limit` has moved to running_, while one that finished in time is destroyed on
    // return.
    return true;
}

// The leading :: selects the free function of core/ULinks.h; without it the method would call
// itself without end.
void TMainCommands::Change_Language() { ::Change_Language(); }

// One instance for the whole program, made at the first call, so `actions` filled through one
// caller are seen by the others.
TMainCommands& Main_Commands()
{
    static TMainCommands commands;
    return commands;
}
