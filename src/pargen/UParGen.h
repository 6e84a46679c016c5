#pragma once
// The communication parameter editor: a bar of two tabs above two groups of
// collapsible category panels (the general parameters and those of the field
// protocol), built from the panel design and kept in step with the values by
// the arrangement functions. Each showing reloads ParGen.xml; OK checks and
// saves, Cancel drops the edits.
#include "pargen/ParGenLayout.h"
#include "pargen/ParGenValues.h"
#include "pargen/UParGenFiles.h"
#include "ui/CategoryPanel.h"
#include "ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <chrono>
#include <map>
#include <optional>
#include <string>

class TFParGen : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFParGen(QWidget* parent = nullptr);

    QTabBar* CT_BusSelection = nullptr;
    tx::ui::CategoryPanelGroup* CPG_MQTT = nullptr;  // tab 0
    tx::ui::CategoryPanelGroup* CPG = nullptr;       // tab 1
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    // The form builds its controls when first needed: the members below that
    // reach controls (the accessors too) build it first.

    // Controls by their design name (E_..., CB_..., L_..., Btn_..., RE_...).
    QWidget* Control(const std::string& name) const;
    QLineEdit* Edit(const std::string& name) const;
    QComboBox* Combo(const std::string& name) const;
    QCheckBox* Check(const std::string& name) const;
    QPlainTextEdit* Memo(const std::string& name) const;
    tx::ui::CategoryPanel* Panel(pargen::Group g) const;

    void Set_Lang() override;
    void Configure_Tab();
    void Compile_Product_Code();
    void Hide_All_CategoryPanel();
    void Show_CategoryPanel();
    void FormShow();
    void Btn_OKClick();
    void Btn_OnCertificate(const std::string& button);
    void Btn_SandBox_Generate_KeysClick();
    // The wheel over the visible panel group scrolls it by the system's lines
    // per notch; true when the pointer was over the group.
    bool FormMouseWheel(QPoint global_pos, int wheel_delta);

    // The values the controls hold now.
    pargen::ParGen_Values Values() const;
    // Puts values into the controls (no layout runs meanwhile).
    void Show_Values(const pargen::ParGen_Values& values);

    // Time limit of the key generator (tests shorten it).
    std::chrono::milliseconds Keygen_Limit = pargen::Keygen_Time_Limit;

protected:
    void build() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void on_resized() override;

private:
    void build_if_needed() const;
    void build_panels();
    QWidget* make_control(QWidget* parent, const pargen::Design_Control& c);
    void On_Change(const std::string& control);
    void On_Click(const std::string& control);
    bool KeyPress(QWidget* sender);
    void apply_order(tx::ui::CategoryPanelGroup* group, const std::vector<pargen::Panel_Slot>& panel_slots);
    void apply_arrangement(const pargen::Panel_Arrangement& a);
    bool can_focus(QWidget* w) const;
    // Brings the field of a ParGen.xml element into view (its tab, its panel
    // unfolded); the field when it can take the focus.
    QWidget* Show_Failed_Field(const std::string& element);

    // The values of the controls, made when first needed from the product
    // type and the network defaults of the form's creation (the catalogue of
    // fields is built then, not at the program's start).
    pargen::ParGen_Values& values() const;
    int product_type_;
    pargen::Network_Defaults defaults_;
    mutable std::optional<pargen::ParGen_Values> values_;
    std::map<std::string, QWidget*> controls_;
    std::map<pargen::Group, tx::ui::CategoryPanel*> panels_;
    bool loading_ = false;
    // The last load found ParGen.xml unreadable: OK asks before replacing it.
    bool load_failed_ = false;
};

extern TFParGen* FParGen;
