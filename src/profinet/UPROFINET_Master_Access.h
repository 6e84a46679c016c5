#pragma once
// The PROFINET slave access editor: a modal form over the ten-row slave
// table. Each showing reloads PROFINET_Master_File; OK checks the rows and
// writes the file only when every check passes; Cancel writes nothing. No
// command of the main window opens it.
#include "core/UComon.h"
#include "core/URuleTableForm.h"

class TFPROFINET_Master_Access : public TRuleTableForm {
    Q_OBJECT
public:
    explicit TFPROFINET_Master_Access(QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow();
    bool Controllo_dati();
    void Btn_OKClick() override;

    tx::ui::GridView* ACG = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    std::string delete_question(int row) const override;

private:
    // The form keeps the texts of its creation (no relabelling at a language
    // change), also when it is built later.
    Kept_Texts texts_;
};
