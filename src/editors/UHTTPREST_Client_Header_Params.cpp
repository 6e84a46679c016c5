/*
 * Edits a list of entries in one of two grids, one for headers and one for parameters, stacked in
 * the same place. HeaderForm decides which table the methods use, so the caller must set it before
 * Show_Entries and keep it until Take_Entries. The tables exist from construction, while the grids
 * that view them are made in build. OK accepts only after the entry check and the question about
 * lost rows have both passed.
 */
#include "editors/UHTTPREST_Client_Header_Params.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
#include "editors/UHTTPREST_Client_Tables.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QShowEvent>
#include <algorithm>
#include <QStackedWidget>

namespace hc = httprest_client;

TFHTTPREST_Client_Header_Params* FHTTPREST_Client_Header_Params = nullptr;

namespace {

using tx::ui::qs;

} // namespace

TFHTTPREST_Client_Header_Params::TFHTTPREST_Client_Header_Params(QWidget* parent)
    : tx::ui::Form(Deferred{}, parent), headers_(hc::Header_Params_Description(true)),
      parameters_(hc::Header_Params_Description(false))
{
    setObjectName(QStringLiteral("FHTTPREST_Client_Header_Params"));
}

void TFHTTPREST_Client_Header_Params::build()
{
    L_SW_Code->setText(qs(SW_Code));

    stack_ = new QStackedWidget(this);
    headers_view_ = new tx::ui::GridView(headers_, stack_);
    headers_view_->setObjectName(QStringLiteral("ACG_Headers"));
    parameters_view_ = new tx::ui::GridView(parameters_, stack_);
    parameters_view_->setObjectName(QStringLiteral("ACG_Parameters"));
    stack_->addWidget(headers_view_);
    stack_->addWidget(parameters_view_);
    ACG = headers_view_;
    for (auto [view, t] : {std::pair{headers_view_, &headers_}, std::pair{parameters_view_, &parameters_}}) {
        // The handlers keep a pointer to a member table, which lives as long as the form, and not
        // to the loop's own variables.
        tx::ui::GridTable* table = t;
        view->set_key_press_handler([table](char& key) { Grid_Enter_Jump(*table, key); });
        view->set_double_click_handler([table](int row, int col) { Grid_DblClick_AutoSize(*table, row, col); });
    }

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    for (QPushButton* b : {Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);
    tx::ui::connect_committing(Btn_OK, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    set_client_size(830, 337, true);
    Set_Lang();
}

TFHTTPREST_Client_Header_Params::~TFHTTPREST_Client_Header_Params()
{
    if (FHTTPREST_Client_Header_Params == this)
        FHTTPREST_Client_Header_Params = nullptr;
}

void TFHTTPREST_Client_Header_Params::on_resized()
{
    place_content(stack_);
}

void TFHTTPREST_Client_Header_Params::Set_Lang()
{
    Btn_OK->setText(qs(Lang(3004)));
    Btn_Cancel->setText(qs(Lang(3005)));
    Btn_OK->setToolTip(qs(Lang(3006)));
    Btn_Cancel->setToolTip(qs(Lang(3007)));
    const auto lang = [](int n) { return Lang(n); };
    // Both tables get their texts, not just the current one, because FormShow switches between
    // them without setting the column texts again.
    headers_.set_texts(lang);
    parameters_.set_texts(lang);
    setWindowTitle(qs(Lang(HeaderForm ? 3000 : 3001)));
    L_SW_Desc->setText(qs(Lang(HeaderForm ? 3002 : 3003)));
}

void TFHTTPREST_Client_Header_Params::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFHTTPREST_Client_Header_Params::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    setWindowTitle(qs(Lang(HeaderForm ? 3000 : 3001)));
    L_SW_Desc->setText(qs(Lang(HeaderForm ? 3002 : 3003)));
    // ACG and the visible page must change together, since begin_showing below acts through ACG.
    ACG = HeaderForm ? headers_view_ : parameters_view_;
    stack_->setCurrentWidget(ACG);
    ACG->begin_showing(hc::EC_Key);
}

void TFHTTPREST_Client_Header_Params::Erase_Table()
{
    hc::Erase_Table_Entries(table());
}

void TFHTTPREST_Client_Header_Params::Show_Entries(const std::vector<hc::THeaderParam>& entries)
{
    hc::Show_Entries(table(), entries);
    // OK asks before it takes fewer entries back than were shown.
    table().set_loaded_rows(std::min(static_cast<int>(entries.size()), table().data_rows()));
}

std::vector<hc::THeaderParam> TFHTTPREST_Client_Header_Params::Take_Entries(
    const std::vector<hc::THeaderParam>& before) const
{
    return hc::Take_Entries(table(), before);
}

bool TFHTTPREST_Client_Header_Params::Check_Data()
{
    if (auto e = hc::Check_Entries(table())) {
        // The failing row is selected before the message appears, so the user can see which one is
        // meant.
        table().set_current(e->row, hc::EC_Value);
        tx::ui::show_error(this, qs(e->message));
        return false;
    }
    return true;
}

void TFHTTPREST_Client_Header_Params::Btn_OKClick()
{
    // The check comes first, so the question about lost rows is asked only for a table that passed
    // it.
    if (Check_Data() && tx::ui::confirm_row_loss(this, table(), table().loaded_rows()))
        accept();
}
