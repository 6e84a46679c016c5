#include "editors/UHTTPREST_Server.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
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

QString with_row(int text, int row)
{
    QString t = qs(Lang(text));
    const auto at = t.indexOf(QStringLiteral("%d"));
    if (at >= 0)
        t.replace(at, 2, QString::number(row));
    return t;
}

} // namespace

TFHTTPREST_Server::TFHTTPREST_Server(QWidget* parent)
    : tx::ui::Form(parent), table_(httprest_server::Table_Description())
{
    setObjectName(QStringLiteral("FHTTPREST_Server"));
    L_SW_Code->setText(qs(SW_Code));

    ACG_HTTP_REST = new tx::ui::GridView(table_, this);
    ACG_HTTP_REST->setObjectName(QStringLiteral("ACG_HTTP_REST"));

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    Btn_PasteRow = add_panel_button("Btn_PasteRow", 290);
    Btn_CopyRow = add_panel_button("Btn_CopyRow", 410);
    Btn_InsRow = add_panel_button("Btn_InsRow", 530);
    Btn_DelRow = add_panel_button("Btn_DelRow", 650);
    for (QPushButton* b : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        b->setAutoDefault(false);
    // Ctrl+Tab leaves the grid for OK, then Cancel and the row commands.
    QWidget* chain[] = {ACG_HTTP_REST, Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);

    tx::ui::connect_committing(Btn_OK, this, [this] { Btn_OKClick(); });
    tx::ui::connect_committing(Btn_DelRow, this, [this] { Btn_DelRowClick(); });
    tx::ui::connect_committing(Btn_InsRow, this, [this] { Btn_InsRowClick(); });
    tx::ui::connect_committing(Btn_CopyRow, this, [this] { Btn_CopyRowClick(); });
    tx::ui::connect_committing(Btn_PasteRow, this, [this] { Btn_PasteRowClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    ACG_HTTP_REST->set_key_press_handler([this](char& key) { Grid_Enter_Jump(table_, key); });
    ACG_HTTP_REST->set_double_click_handler(
        [this](int row, int col) { Grid_DblClick_AutoSize(table_, row, col); });

    set_client_size(1150, 520, true);
    Set_Lang();
}

void TFHTTPREST_Server::on_resized()
{
    place_content(ACG_HTTP_REST);
}

TFHTTPREST_Server::~TFHTTPREST_Server()
{
    if (FHTTPREST_Server == this)
        FHTTPREST_Server = nullptr;
}

void TFHTTPREST_Server::Set_Lang()
{
    setWindowTitle(qs(Lang(2500)));
    L_SW_Desc->setText(qs(Lang(2501)));
    const std::pair<QPushButton*, int> buttons[] = {{Btn_OK, 2502},     {Btn_Cancel, 2503},  {Btn_DelRow, 2504},
                                                    {Btn_InsRow, 2505}, {Btn_CopyRow, 2506}, {Btn_PasteRow, 2507}};
    for (const auto& [b, n] : buttons) {
        b->setText(qs(Lang(n)));
        b->setToolTip(qs(Lang(n + 6)));
    }
    table_.set_texts([](int n) { return Lang(n); });
}

void TFHTTPREST_Server::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFHTTPREST_Server::FormShow()
{
    L_SW_Code->setText(qs(SW_Code));
    const std::string warning = httprest_server::Load(table_, HTTP_REST_Server_File);
    ACG_HTTP_REST->begin_showing(httprest_server::Col_Endpoint);
    Do_Copy = false;
    if (!warning.empty())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, qs(warning));
}

bool TFHTTPREST_Server::Controllo_dati()
{
    if (auto err = httprest_server::Check(table_)) {
        table_.set_current(err->row, httprest_server::Col_Endpoint);
        tx::ui::show_error(this, qs(err->message));
        return false;
    }
    return true;
}

void TFHTTPREST_Server::Btn_OKClick()
{
    if (!Controllo_dati())
        return;
    if (!tx::ui::confirm_row_loss(this, table_, table_.loaded_rows()))
        return;
    if (tx::Status st = httprest_server::Save(table_, HTTP_REST_Server_File); !st) {
        tx::ui::show_error(this, QStringLiteral("The file %1 could not be saved: %2")
                                     .arg(qs(HTTP_REST_Server_File), qs(st.message)));
        return;
    }
    accept();
}

void TFHTTPREST_Server::Btn_DelRowClick()
{
    const int row = ACG_HTTP_REST->row_for_command(this);
    if (row < 1)
        return;
    if (tx::ui::ask_yes_no(this, with_row(2529, row)))
        Grid_Delete_Row(row, table_);
}

void TFHTTPREST_Server::Btn_InsRowClick()
{
    const int row = ACG_HTTP_REST->row_for_command(this);
    if (row >= 1)
        Grid_Insert_Row(row, table_, true);
}

void TFHTTPREST_Server::Btn_CopyRowClick()
{
    const int row = ACG_HTTP_REST->row_for_command(this);
    if (row < 1)
        return;
    Grid_Copy_Row(table_, row);
    Do_Copy = true;
}

void TFHTTPREST_Server::Btn_PasteRowClick()
{
    const int row = ACG_HTTP_REST->row_for_command(this);
    if (row >= 1)
        Grid_Paste_Row(table_, row, Do_Copy, this);
}
