#pragma once
// The Software Options dialog: the language of the user interface, internet
// use and the update check, the behaviour of the rule tables, and a version
// check on request.
#include "core/UVersionCheck.h"
#include "ui/Form.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TUpdateTimer;

class TFSoftOptions : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFSoftOptions(QWidget* parent = nullptr);

    // --- wiring by the main window ------------------------------------------
    // Relabels the main window and the other forms after a language pick; it
    // must include this form's Set_Lang. Unset: only this form is relabelled.
    std::function<void()> Change_Language;
    // Loads the texts of Current_Language (Load_Language by default).
    std::function<void()> Language_Loader;
    // The main window's update timer, switched by OK.
    TUpdateTimer* Timer_Update = nullptr;

    // --- state ----------------------------------------------------------------
    int Show_Page = 1;
    std::vector<std::string> SL_Languages; // file names with extension, sorted
    std::string Language_In_Use;
    // What the last version check found.
    tx::version::Outcome Last_Outcome = tx::version::Outcome::CouldNotCheck;

    // --- operations -------------------------------------------------------------
    // Those that reach controls build the form first when it is not built yet.
    void FormShow();
    void Set_Lang() override;
    void Create_Lang_List();
    void Update_Lang_Page(int page);
    void Update_CheckBox();
    int Page_Count() const { return (static_cast<int>(SL_Languages.size()) + 5) / 6; }

    void LangClick(int slot); // slot 1 to 6 of the page shown
    void Btn_NextClick(QObject* sender);
    void CB_En_ConClick();
    void Btn_OKClick();
    bool Check_Version();
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& link);

    // --- controls -------------------------------------------------------------------
    // P_Title, L_SW_Code, L_SW_Desc and P_Button come with the form.
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QWidget* TS_Soft_Settings = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    std::array<QLabel*, 6> I_L{}; // flag pictures, slots 1 to 6
    std::array<QLabel*, 6> L_L{}; // language names, slots 1 to 6
    QLabel* L_Page_Lang = nullptr;
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox* CB_DoubleClick_Auto_Size = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load_language_named(const std::string& file_name);
};

// The single instance, created at start by the program entry.
extern TFSoftOptions* FSoftOptions;

// Whether a directory entry is offered as a language file: a regular file
// (no folder, no link) whose name ends in ".lng", in small letters as the
// language loader opens it, and whose owner may write it.
bool Is_Language_File(const std::string& path);

// The text of a failed check: entry 322 of the texts when a language file
// gives it, else the built-in English text.
std::string Could_Not_Check_Text();
