#pragma once
// The HTTP/REST server endpoints editor: a modal form over the endpoint table.
// Each showing reloads HTTP_REST_Server_File; OK checks the rows and writes
// the file only when every check passes; Cancel writes nothing.
#include "core/URuleTableForm.h"

class TFHTTPREST_Server : public TRuleTableForm {
    Q_OBJECT
public:
    explicit TFHTTPREST_Server(QWidget* parent = nullptr);
    ~TFHTTPREST_Server() override;

    void Set_Lang() override;
    // Loads the file into the table (also run by every showing).
    void FormShow();
    // The row checks; shows the first failure and returns false.
    bool Controllo_dati();
    void Btn_OKClick() override;

    tx::ui::GridView* ACG_HTTP_REST = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    std::string delete_question(int row) const override;
};

// The single instance, created with the other forms at start.
extern TFHTTPREST_Server* FHTTPREST_Server;
