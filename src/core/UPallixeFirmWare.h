#pragma once
// The main window: a launcher whose step buttons lead through a project.
// Its creation lays it out for Product_Type, makes the program folders,
// reads the settings, sets the product identity, loads the language and
// reopens the last project.
#include "core/UPROFINETCatLoad.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <pugixml.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tx::ui {
class Spinner;
}
class TUpdateTimer;

class TFPallixeFirmWare : public QWidget {
    Q_OBJECT
public:
    explicit TFPallixeFirmWare(QWidget* parent = nullptr);
    ~TFPallixeFirmWare() override;

    // --- controls ---
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* L_Begin;
    QFrame* Shape2;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    // Step label n (1 .. 8): L_Step_1 ... L_Step_8. A label beyond the steps
    // shown so far is made when first needed: hidden, labelled as the last
    // Set_Lang left it, in its stacking order among the window's controls.
    QLabel* Step_Label(int n) const;
    QPushButton* Btn_New;
    QPushButton* Btn_Open;
    QPushButton* Btn_Prm_Gen;
    QPushButton* Btn_CreateBin;
    QPushButton* BtnChangeUserPass;
    QPushButton* Btn_Info;
    QPushButton* Btn_Opz;
    QPushButton* Btn_Close;
    // Never shown: starts the test update path (Links().test_update_button).
    QPushButton* Button1;
    QLabel* L_Tools;
    QFrame* Shape1;
    QFrame* Shape3;
    QLabel* L_Tarvex;
    QLabel* LL_Update;
    tx::ui::Spinner* ILoadCat;
    QLabel* LLoadCat;
    TUpdateTimer* Timer_Update;  // update check (first after 60 s, then every 2 hours)
    // The shared XML document of the main window: each user loads its own
    // file into it before reading.
    pugi::xml_document XML1;

    // A tool button by its name (Btn_Set_MQTT_Broker, ...); nullptr if unknown.
    // The 24 tool buttons are made when first needed (a product type shows a
    // few of them, and a hidden button costs as much to make as a shown one):
    // hidden, labelled as the last Set_Lang left them, in the tab and stacking
    // order they have among the window's controls.
    QPushButton* Tool_Button(const std::string& name) const;
    // Every push button of the window by name (step, tool and picture buttons).
    const std::map<std::string, QPushButton*>& Buttons() const;

    // --- operations ---
    // Hides every tool button, BtnChangeUserPass, the step labels, L_Tools and Shape3.
    void HideBtn();
    // Places the given tool buttons in the step column, then Btn_CreateBin,
    // the step labels, L_Tarvex and the tools row, and sets the client size.
    void Lay_Out_Tools(const std::vector<std::string>& tool_buttons);
    // Sets every caption and hint from Lang_Texts.
    void Set_Lang();
    // The two lines of the Begin frame from the open project.
    void Set_Begin_Frame();
    void Create_New_Project();
    void Open_Project();
    // Re-lays the step column of the programmable unit from the open project.
    void CheckConfBtn();
    // Dispatches a click of the button with that name.
    void Btn_Click(const std::string& name);
    // Gives every button of the window its action (Main_Commands().actions);
    // run once when the window is made. A step button that opens a form
    // names the form's Form_Id here.
    void Fill_Main_Actions();
    // Opens the product page.
    void L_TarvexClick();
    void Button1Click();

    // Called on the user-interface thread by the catalog loader.
    void Show_Loading_Catalog();
    void Hide_Loading_Catalog();
    // The loader of the first show (nullptr before it); tests wait on it.
    TPROFINETCatLoad* Catalog_Loader() const { return loader_.get(); }
    // Asks the loader to stop and waits for it (program exit).
    void Stop_Catalog_Loader();

    // The outcome of the last settings write at close (tests read it).
    bool Last_Save_Failed() const { return last_save_failed_; }

signals:
    // Emitted with the button's name before Btn_Click runs.
    void Button_Clicked(const QString& name);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    QPushButton* make_button(const char* name, int left, int top, int width = 170, int height = 36);

    // Tool button `index` (of the table of tool buttons), made when first
    // needed.
    QPushButton* tool_button(std::size_t index);
    // The tool button when it has been made.
    QPushButton* made_tool_button(std::size_t index) const;
    QLabel* step_label(int n);

    std::array<QLabel*, 8> steps_{};
    std::array<QString, 8> step_texts_;

    std::map<std::string, QPushButton*> buttons_;
    std::vector<std::string> tool_names_;
    // The caption and hint of every tool button, made or not.
    struct Tool_Texts {
        QString caption, hint;
    };
    std::array<Tool_Texts, 24> tool_texts_;
    std::unique_ptr<TPROFINETCatLoad> loader_;
    bool shown_once_ = false;
    bool last_save_failed_ = false;
};

extern TFPallixeFirmWare* FPallixeFirmWare;
