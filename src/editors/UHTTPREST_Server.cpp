/*
 * Drives the endpoint form from showing to saving, leaving the table's reading, checking and
 * writing to httprest_server. OK runs the checks, the row loss question and the save in that
 * order, and each can return before accept(), which leaves the form open with its edits.
 */
#include "editors/UHTTPREST_Server.h"

#include "core/UComon.h"
#include "platform/Strings.h"
#include "editors/UHTTPREST_Server_Table.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TFHTTPREST_Server* FHTTPREST_Server = nullptr;

namespace {

using tx::ui::qs;

} // namespace

TFHTTPREST_Server::TFHTTPREST_Server(QWidget* parent)
    : TRuleTableForm(parent, httprest_server::Table_Description(), "ACG_HTTP_REST")
{
    setObjectName(QStringLiteral("FHTTPREST_Server"));
}

void TFHTTPREST_Server::build()
{
    TRuleTableForm::build();
    // The base build() has to run first: it provides grid_, which this pointer only aliases.
    ACG_HTTP_REST = grid_;
    set_client_size(1150, 520, true);
    Set_Lang();
}

TFHTTPREST_Server::~TFHTTPREST_Server()
{
    if (FHTTPREST_Server == this)
        FHTTPREST_Server = nullptr;
}

void TFHTTPREST_Server::Set_Lang() { set_texts(2500); }

std::string TFHTTPREST_Server::delete_question(int row) const
{
    return tx::fill_args(Lang(2529), {std::to_string(row)});
}

void TFHTTPREST_Server::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; reloading then would discard unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

void TFHTTPREST_Server::FormShow()
{
    // ACG_HTTP_REST is null until build() has run.
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    const std::string warning = httprest_server::Load(table(), HTTP_REST_Server_File);
    ACG_HTTP_REST->begin_showing(httprest_server::Col_Endpoint);
    Do_Copy = false;
    if (!warning.empty())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, qs(warning));
}

bool TFHTTPREST_Server::Controllo_dati()
{
    if (auto err = httprest_server::Check(table())) {
        // Selects the failing row first, so it is current when the message appears.
        table().set_current(err->row, httprest_server::Col_Endpoint);
        tx::ui::show_error(this, qs(err->message));
        return false;
    }
    return true;
}

void TFHTTPREST_Server::Btn_OKClick()
{
    if (!Controllo_dati())
        return;
    if (!tx::ui::confirm_row_loss(this, table(), table().loaded_rows()))
        return;
    if (tx::Status st = httprest_server::Save(table(), HTTP_REST_Server_File); !st) {
        tx::ui::show_error(this, QStringLiteral("The file %1 could not be saved: %2")
                                     .arg(qs(HTTP_REST_Server_File), qs(st.message)));
        return;
    }
    accept();
}
