#pragma once
// The PROFINET slave access editor: a modal form over the ten-row slave
// table. Each showing reloads PROFINET_Master_File; OK checks the rows and
// writes the file only when every check passes; Cancel writes nothing. No
// command of the main window opens it.
#include "ui/Form.h"
#include "ui/GridTable.h"
#include "ui/GridView.h"

class TFPROFINET_Master_Access : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFPROFINET_Master_Access(QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow();
    bool Controllo_dati();
    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    tx::ui::GridTable& table() { return table_; }
    bool Do_Copy = false;

    tx::ui::GridView* ACG = nullptr;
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
