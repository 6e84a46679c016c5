#pragma once
// The MQTT broker access editor: the users (with the anonymous access first)
// over the topics of the selected user. Each showing reloads MQTTBroker_File;
// OK checks the topics and writes the file only when every check passes;
// Cancel writes nothing. The rules live in Broker_Session.
#include "editors/UMQTT_Broker_Data.h"
#include "ui/Form.h"
#include "ui/GridView.h"

class QLineEdit;
class QSplitter;

class TFMQTT_Broker : public tx::ui::Form, public tx::ui::Rule_Buttons {
    Q_OBJECT
public:
    explicit TFMQTT_Broker(QWidget* parent = nullptr);
    ~TFMQTT_Broker() override;

    void Set_Lang() override;
    void FormShow();

    void Btn_User_AddClick();
    void Btn_User_ModifyClick();
    void Btn_User_DeleteClick();
    void Btn_OkClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    mqtt_broker::Broker_Session& session() { return session_; }
    bool Do_Copy = false;

    QLabel* LUserName = nullptr;
    QLineEdit* EUserName = nullptr;
    QLabel* LPassword = nullptr;
    QLineEdit* EPassword = nullptr;
    QPushButton* Btn_User_Add = nullptr;
    QPushButton* Btn_User_Modify = nullptr;
    QPushButton* Btn_User_Delete = nullptr;
    tx::ui::GridView* ACG_Users = nullptr;
    QLabel* LTopics_User = nullptr;
    tx::ui::GridView* ACG_UserTopics = nullptr;

    bool has_unsaved_changes() const override;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void on_resized() override;

private:
    // The users-grid row changed: the topics go back into the user they
    // belong to, the edits and the topics grid follow the new row.
    void ACG_UsersClick();
    void Refresh_Label();
    void Show_Refusal(const mqtt_broker::Refusal& r);

    mqtt_broker::Broker_Session session_;
    QWidget* P_User = nullptr;
    QSplitter* Splitter = nullptr;
    bool incomplete_file_ = false;
    bool showing_ = false;  // the grids are being drawn from the file
};

// The single instance, created with the other forms at start.
extern TFMQTT_Broker* FMQTT_Broker;
