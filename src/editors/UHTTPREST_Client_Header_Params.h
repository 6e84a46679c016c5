#pragma once
// The dialog that edits the headers or the query parameters of one rule of
// the HTTP/REST client editor. It keeps no data between showings: the caller
// fills it (HeaderForm, then Show_Entries), shows it and on OK takes the rows
// back with Take_Entries.
#include "editors/UHTTPREST_Client_Rules.h"
#include "ui/Form.h"
#include "ui/GridTable.h"
#include "ui/GridView.h"

class QStackedWidget;

class TFHTTPREST_Client_Header_Params : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFHTTPREST_Client_Header_Params(QWidget* parent = nullptr);
    ~TFHTTPREST_Client_Header_Params() override;

    void Set_Lang() override;
    // Caption, description and key column by HeaderForm.
    void FormShow();
    void Erase_Table();
    // Enabled rows need a value and no control characters; shows the first failure.
    bool Check_Data();
    void Btn_OKClick();

    void Show_Entries(const std::vector<httprest_client::THeaderParam>& entries);
    std::vector<httprest_client::THeaderParam> Take_Entries(
        const std::vector<httprest_client::THeaderParam>& before) const;

    // True: the dialog edits headers; false: parameters. Set by the caller.
    bool HeaderForm = true;

    // The table and grid of the current kind.
    tx::ui::GridTable& table() { return HeaderForm ? headers_ : parameters_; }
    const tx::ui::GridTable& table() const { return HeaderForm ? headers_ : parameters_; }
    tx::ui::GridView* ACG = nullptr;

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void on_resized() override;

private:
    tx::ui::GridTable headers_;
    tx::ui::GridTable parameters_;
    tx::ui::GridView* headers_view_ = nullptr;
    tx::ui::GridView* parameters_view_ = nullptr;
    QStackedWidget* stack_ = nullptr;
};

extern TFHTTPREST_Client_Header_Params* FHTTPREST_Client_Header_Params;
