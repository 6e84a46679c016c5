#pragma once
// The click dispatcher of the main window's buttons and the commands it runs
// itself (update device, EDE file, starting another program, the language
// change). What each button opens comes from Main_Actions (core/UMainActions.h).
#include "core/UMainActions.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace tx {
class Process;
}

class TMainCommands {
public:
    explicit TMainCommands(QWidget* window = nullptr);
    ~TMainCommands();
    TMainCommands(const TMainCommands&) = delete;
    TMainCommands& operator=(const TMainCommands&) = delete;

    Main_Actions actions;
    // The window that owns the message boxes and dialogs.
    void set_window(QWidget* window) { window_ = window; }
    QWidget* window() const { return window_; }

    // The click dispatcher of every button.
    void Btn_Click(Main_Button button);

    void Update_Device();
    void BACnet_EDE_File();

    // Starts `program` with `args`, shown or hidden (`tipo` 0 shown) and waits
    // for its end at most `limit` (150 s), painting but taking no input
    // meanwhile. A start that fails is reported. True when it was started.
    bool Start_Program(const std::string& program, const std::vector<std::string>& args, int tipo = 0,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(150000));
    // A program started here is still running after the wait ran out.
    bool Program_Still_Running();

    // The language change (core/ULinks.h, Change_Language).
    void Change_Language();

private:
    QWidget* window_;
    std::unique_ptr<tx::Process> running_;
    QString last_ede_name_;
};

// The commands of the main window (one for the program).
TMainCommands& Main_Commands();
