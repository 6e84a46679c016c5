#pragma once
// The PROFINET network editor: the PROFINET IO devices the gateway serves as
// master (at most ten), each with its name of station, IP address, the two
// connection options, update time and answer time-out. Devices come from the
// catalog form; their modules are edited in the module editor. Each showing
// reloads PROFINET_Master_Network.xml; OK saves it, Cancel discards the edits.
// The rules are in profinet/PROFINET_Network_Edit.h.
#include "profinet/PROFINET_Network_Edit.h"
#include "ui/Form.h"

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class TFPROFINETCatalog;
class TFPROFINET_Modules_Def;

class TFPROFINET_Network_Access : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFPROFINET_Network_Access(QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow();
    void Show_Device_List();
    void Show_Data_Device(int Index);
    void Add_Device();
    void Select_Device_From_Catalog();
    void Delete_Device();
    void Modules_Definition();
    // Leaving the station-name or the address edit; false when the text was refused.
    bool E_Dev_DevProp_Exit(QLineEdit* Sender);
    void CB_Dev_Change(QComboBox* Sender);
    void Btn_OKClick();

    // The device list and its rules.
    tx::profinet::Network_Edit& network() { return net_; }
    // The device of the grid's current row; -1 when none.
    int selected_index() const;

    // The forms this one shows (the program's; tests may give their own).
    TFPROFINETCatalog* Catalog_Form = nullptr;
    TFPROFINET_Modules_Def* Modules_Form = nullptr;

    QTableWidget* ACG_ListDevice = nullptr;
    QPushButton* Btn_Add_Catalog = nullptr;
    QPushButton* Btn_Delete_Device = nullptr;
    QPushButton* Btn_Modules = nullptr;
    QScrollArea* SB_Device = nullptr;
    QWidget* P_Device_Properties = nullptr;
    QLabel* L_Dev_DevProp = nullptr;
    QLabel* L_Dev_DevProp_NameStation = nullptr;
    QLabel* L_Dev_DevProp_IPAddress = nullptr;
    QLineEdit* E_Dev_DevProp_NameStation = nullptr;
    QLineEdit* E_Dev_DevProp_IPAddress = nullptr;
    QCheckBox* CB_Dev_DevProp_New_Session_SPI = nullptr;
    QCheckBox* CB_Dev_DevProp_Reset_Data = nullptr;
    QLabel* L_Dev_CycTime = nullptr;
    QLabel* L_Dev_CycTime_Update = nullptr;
    QLabel* L_Dev_CycTime_Answer = nullptr;
    QComboBox* CB_Dev_CycTime_Update = nullptr;
    QComboBox* CB_Dev_CycTime_Answer = nullptr;
    QLabel* L_Dev_CycTime_Answer_Real = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    bool has_unsaved_changes() const override { return changed_; }

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void on_resized() override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void select_row(int row);
    void place_panel();
    void focus_back(tx::profinet::Edit_Focus f);

    tx::profinet::Network_Edit net_;
    // Why the file read at the showing was not read completely; empty when it was.
    std::string load_problem_;
    bool changed_ = false;
    bool filling_ = false;
    int shown_index_ = -1;
};

extern TFPROFINET_Network_Access* FPROFINET_Network_Access;
