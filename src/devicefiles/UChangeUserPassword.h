#pragma once
// The device login form: the current and the new web login of a running
// device and its address; OK checks the entries, pings the device and sends
// the change over HTTPS. Nothing typed here is stored.
#include "devicefiles/UBootRun.h"
#include "devicefiles/UDeviceLogin.h"

#include "ui/Form.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TFChangeUserPassword : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFChangeUserPassword(QWidget* parent = nullptr);
    ~TFChangeUserPassword() override;

    void Set_Lang() override;
    // The entry checks; the first failure is shown and gives false.
    bool CheckData();
    // One echo request to the address; true when the device answered.
    bool Send_Ping(const std::string& address);
    void Btn_OKClick();

    // 0 none yet, 1 answered with data, 2 answered without data.
    int ping_res = 0;

    // Seams for tests.
    void set_pinger(std::unique_ptr<devicefiles::Pinger> p) { pinger_ = std::move(p); }
    void set_settings(const devicefiles::Device_Settings& s);
    const devicefiles::Device_Settings& settings() const { return settings_; }
    const devicefiles::Login_Outcome& last_outcome() const { return last_; }

    QLabel* LDiscaimer1 = nullptr;
    QLabel* LDiscaimer2 = nullptr;
    QLabel* L_Old_User = nullptr;
    QLineEdit* E_Old_User = nullptr;
    QLabel* L_Old_Pwd = nullptr;
    QLineEdit* E_Old_Pwd = nullptr;
    QLabel* L_New_User = nullptr;
    QLineEdit* E_New_User = nullptr;
    QLabel* L_New_Pwd = nullptr;
    QLineEdit* E_New_Pwd = nullptr;
    QLabel* L_Ip_Address = nullptr;
    QLineEdit* E_Ip_Address = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;

private:
    bool ask_new_key(const tx::http::KeyChange& change);

    devicefiles::Device_Settings settings_;
    std::unique_ptr<devicefiles::Pinger> pinger_;
    devicefiles::Login_Outcome last_;
    std::string ping_error_;
    bool busy_ = false;
};
