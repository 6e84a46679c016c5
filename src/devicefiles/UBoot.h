#pragma once
// The update form: the device address in four octet fields, then the update
// over Ethernet (ping, parameter files, Netflasher). The steps themselves are
// in UBootRun; the form gathers what the user typed and shows the outcome.
#include "devicefiles/UBootRun.h"

#include "ui/Form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFBoot : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFBoot(QWidget* parent = nullptr);
    ~TFBoot() override;

    // Set by the main window before it shows the form.
    int Form_Type = 1;   // 0 serial port, 1 Ethernet
    int BACnetType = 0;  // 1 BACnet MS/TP, anything else BACnet/IP
    // Status of the last echo request: 0 none yet, 1 answered with data,
    // 2 answered without data.
    int ping_res = 0;

    // The main window's update command after a successful compile step: the
    // Ethernet mode with the project's BACnet variant, shown modally.
    int Show_For_Update(int bacnet_type);

    void Set_Lang() override;
    // Runs the update of the current mode, as the update button does.
    void Btn_UpdateClick();

    // Seams for tests: the echo client, the ping clock, the program runner and
    // how long Netflasher is waited for.
    void set_pinger(std::unique_ptr<devicefiles::Pinger> p);
    void set_ping_clock(devicefiles::Ping_Clock c);
    void set_runner(std::unique_ptr<devicefiles::Program_Runner> r);
    void set_wait_limit(std::chrono::milliseconds limit) { wait_limit_ = limit; }
    // Netflasher, started by an earlier update, outlived its wait and still runs.
    bool Update_Program_Running() const { return runner_ && runner_->still_running(); }
    // The folder whose serial devices the port list shows (tests use stand-ins).
    void set_com_dir(const std::filesystem::path& dir) { com_dir_ = dir; }
    // Refills the port list and selects its first port (building the form's
    // controls if they are not built yet).
    void update_ComPort();
    // What the last update attempt came to.
    const devicefiles::Update_Outcome& last_outcome() const { return last_; }

    QFrame* P_IP_Address = nullptr;
    QLabel* L_IP_Address = nullptr;
    QLineEdit* E_IP1 = nullptr;
    QLineEdit* E_IP2 = nullptr;
    QLineEdit* E_IP3 = nullptr;
    QLineEdit* E_IP4 = nullptr;
    QFrame* P_Options = nullptr;
    QLabel* L_Update_Option = nullptr;
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QFrame* P_Serial = nullptr;
    QLabel* L_COM_Port = nullptr;
    QComboBox* CB_COM_Port = nullptr;
    QPushButton* Btn_COM_List = nullptr;
    // A device search list; always hidden, its button has no action.
    QFrame* P_Eth_Search = nullptr;
    QLabel* L_List_Device = nullptr;
    QPushButton* Btn_Search = nullptr;
    QTableWidget* ACG_List_Devices = nullptr;
    QCheckBox* CB_Find_All_TVX = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Update = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormShow();
    void relayout();
    void run_update(bool serial);

    std::unique_ptr<devicefiles::Pinger> pinger_;
    std::unique_ptr<devicefiles::Program_Runner> runner_;
    devicefiles::Ping_Clock clock_;
    bool custom_clock_ = false;
    std::chrono::milliseconds wait_limit_{150000};
    std::filesystem::path com_dir_ = "/dev";
    devicefiles::Update_Outcome last_;
    bool busy_ = false;
};
