#pragma once
// The HTTP/REST client editor: the connections the gateway calls (upper
// table) and the 512 request rules of the selected connection (lower table).
// The connection objects are the truth; both tables are views of them, and
// the rule table is taken back into its connection by Save_Rules before every
// command, every change of the selected connection and OK. Each showing
// reloads HTTP_REST_Client_File; OK checks every rule in use and writes the
// file; Cancel drops every change.
#include "editors/UHTTPREST_Client_Rules.h"
#include "ui/Form.h"
#include "ui/GridTable.h"
#include "ui/GridView.h"

#include <optional>

class QSplitter;

class TFHTTPREST_Client_Add_Modify;
class TFHTTPREST_Client_Header_Params;

class TFHTTPREST_Client : public tx::ui::Form, public tx::ui::Rule_Buttons {
    Q_OBJECT
public:
    // The two dialogs are the program's single instances; they must outlive
    // the form.
    TFHTTPREST_Client(TFHTTPREST_Client_Add_Modify* add_modify, TFHTTPREST_Client_Header_Params* header_params,
                      QWidget* parent = nullptr);
    ~TFHTTPREST_Client() override;

    void Set_Lang() override;
    void FormShow();
    void Btn_OKClick();

    void Add_Client();
    void Modify_Client();
    void Delete_Client();

    void ShowClientsTable();
    void ShowRulesTable();
    void Save_Rules();
    bool Check_Data();

    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    void Btn_InsRowClick();
    void Btn_DelRowClick();
    // A double click on the rule table (table coordinates).
    void ACG_RulesDblClickCell(int row, int col);

    // The connections differ from those loaded at the showing (the rule
    // table's cells included).
    bool has_unsaved_changes() const override;

    // The connection of the selected client row; -1 for the placeholder row.
    int selected_client() const;
    // The connection whose rules the rule table shows; -1 for none.
    int shown_client() const { return shown_client_; }

    std::vector<httprest_client::TClient> Clients_List;
    std::optional<httprest_client::TRule> CopyRule;

    tx::ui::GridTable& client_table() { return client_table_; }
    tx::ui::GridTable& rules_table() { return rules_table_; }

    QFrame* PClients = nullptr;
    QLabel* LClientsTitle = nullptr;
    tx::ui::GridView* ACG_Client = nullptr;
    QPushButton* Btn_Add_Client = nullptr;
    QPushButton* Btn_Modify_Client = nullptr;
    QPushButton* Btn_Delete_Client = nullptr;
    QSplitter* Splitter = nullptr;
    QFrame* PRules = nullptr;
    QLabel* LRulesTitle = nullptr;
    tx::ui::GridView* ACG_Rules = nullptr;

public slots:
    void done(int result) override;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void on_resized() override;

private:
    void client_row_changed();
    void client_cell_edited(int row, int col);
    void edit_entries(int slot, bool headers);
    void edit_template(int slot);
    // The selected rule slot of the shown connection, or -1.
    int selected_slot() const;
    // The same for a row command: -1 also when the selected row was out of
    // view (the grid shows it and says so).
    int command_slot();
    // The connection a connection command (Modify, Delete) acts on: the
    // selected one, -1 when none or when its row was out of view.
    int command_client();
    void select_client(int index);

    TFHTTPREST_Client_Add_Modify* add_modify_;
    TFHTTPREST_Client_Header_Params* header_params_;
    tx::ui::GridTable client_table_;
    tx::ui::GridTable rules_table_;
    int shown_client_ = -1;
    bool showing_ = false;  // the tables are being refilled: no row change to follow
    bool load_lost_data_ = false;
    std::vector<httprest_client::TClient> loaded_;  // as loaded at the showing
};

extern TFHTTPREST_Client* FHTTPREST_Client;
