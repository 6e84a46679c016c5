#pragma once
// The MQTT publish and subscribe rules editor: a modal form with the publish
// and the subscribe table on two pages. Each showing reloads
// MQTT_Set_Topic_File and the topic names of MQTTBroker_File; OK checks the
// rules and writes the file only when every check passes (and, when the file
// did not read completely, only after the user agreed); Cancel writes nothing.
// A double click on a Template cell opens the template editor.
#include "editors/UMQTT_Set_Topic_Table.h"
#include "editors/URulePagesForm.h"
#include "ui/GridView.h"

#include <string>
#include <vector>

class QCheckBox;

class TFMQTT_Set_Topic : public TRulePagesForm {
    Q_OBJECT
public:
    // The tables are laid out for the Product_Type of the moment.
    explicit TFMQTT_Set_Topic(QWidget* parent = nullptr);
    ~TFMQTT_Set_Topic() override;

    void Set_Lang() override;
    // Reloads both tables, the topic lists and the option (also run by every
    // showing).
    void FormShow() override;
    // The row checks; shows the first failure and returns false.
    bool Controllo_dati() { return run_check(); }
    // Opens the template editor on a Template cell of `grid`.
    void Show_Form_Topic(tx::ui::GridView* grid, int row, int col);
    void ACG_MQTT_DblClickCell(tx::ui::GridView* grid, int row, int col);

    mqtt_set_topic::Rules& rules() { return rules_; }
    bool subscribe_shown() const { return shown_page() == 1; }
    // The tables or the option changed since the form was shown.
    bool has_unsaved_changes() const override;

    int Byte_IN = mqtt_set_topic::Default_Byte_IN;
    int Byte_OUT = mqtt_set_topic::Default_Byte_OUT;
    int Working_Mode = 1;
    std::vector<std::string> TopicsListPub, TopicsListSub;
    std::vector<std::string> Hint_MQTT_Set_Topic_Pub, Hint_MQTT_Set_Topic_Sub;
    bool& Do_Copy_Pub = copy_flags_[0];
    bool& Do_Copy_Sub = copy_flags_[1];

    QWidget* TS_MQTT_Publish = nullptr;
    QWidget* TS_MQTT_Subscribe = nullptr;
    tx::ui::GridView* ACG_Pub = nullptr;
    tx::ui::GridView* ACG_Sub = nullptr;
    QCheckBox* CB_Allow_CR_LF = nullptr;

protected:
    void build() override;
    std::optional<rule_tables::Row_Error> check() override;
    tx::Status save() override;
    std::string file() const override;

private:
    int product_type_;
    mqtt_set_topic::Rules rules_;
    bool shown_allow_cr_lf_ = false;
};

// The single instance, created with the other forms at start.
extern TFMQTT_Set_Topic* FMQTT_Set_Topic;
