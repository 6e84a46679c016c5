#pragma once
// The HTTP/REST server endpoints editor: a modal form over the endpoint table.
// Each showing reloads HTTP_REST_Server_File; OK checks the rows and writes
// the file only when every check passes; Cancel writes nothing.
#include "ui/Form.h"
#include "ui/GridTable.h"
#include "ui/GridView.h"

class TFHTTPREST_Server : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFHTTPREST_Server(QWidget* parent = nullptr);
    ~TFHTTPREST_Server() override;

    void Set_Lang() override;
    // Loads the file into the table (also run by every showing).
    void FormShow();
    // The row checks; shows the first failure and returns false.
    bool Controllo_dati();

    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    tx::ui::GridTable& table() { return table_; }
    bool Do_Copy = false;

    tx::ui::GridView* ACG_HTTP_REST = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_CopyRow = nullptr;
    QPushButton* Btn_PasteRow = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void on_resized() override;

private:
    tx::ui::GridTable table_;
};

// The single instance, created with the other forms at start.
extern TFHTTPREST_Server* FHTTPREST_Server;
