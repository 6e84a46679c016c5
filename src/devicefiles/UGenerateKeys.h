#pragma once
// The device key form: a new RSA key pair for the SandBox access of a device;
// OK checks the address, pings the device, sends the public key over HTTPS and
// shows it. No command of the main window opens this form.
#include "devicefiles/UBootRun.h"
#include "devicefiles/UDeviceKey.h"

#include "ui/Form.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

class TFGenerateKeys : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFGenerateKeys(QWidget* parent = nullptr);
    ~TFGenerateKeys() override;

    // The form has no language texts: its captions are fixed.
    void Set_Lang() override;
    // One echo request to the address; true when the device answered with data.
    bool Send_Ping(const std::string& address);
    void Btn_OKClick();

    // 0 none yet, 1 answered with data, 2 answered without data.
    int ping_res = 0;
    // The login of the device request (the default login setting).
    std::string User;
    std::string Password;

    // Seams for tests.
    void set_pinger(std::unique_ptr<devicefiles::Pinger> p) { pinger_ = std::move(p); }
    void set_settings(const devicefiles::Device_Settings& s);
    const devicefiles::Login_Outcome& last_outcome() const { return last_; }
    // The public key sent by the last upload that the device took; empty otherwise.
    const std::string& last_public_key() const { return last_key_; }

    QLabel* L_Ip_Address = nullptr;
    QLineEdit* E_Ip_Address = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;

private:
    devicefiles::Device_Settings settings_;
    std::unique_ptr<devicefiles::Pinger> pinger_;
    devicefiles::Login_Outcome last_;
    std::string last_key_;
    bool busy_ = false;
};
