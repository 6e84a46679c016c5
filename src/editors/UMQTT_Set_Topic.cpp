#include "editors/UMQTT_Set_Topic.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
#include "editors/UTopicKeywords.h"
#include "editors/UTopicTemplate.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QCheckBox>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TFMQTT_Set_Topic* FMQTT_Set_Topic = nullptr;

namespace mst = mqtt_set_topic;

namespace {

using tx::ui::qs;

tx::ui::GridView* page_grid(QWidget* page, tx::ui::GridTable& table, const char* name)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* grid = new tx::ui::GridView(table, page);
    grid->setObjectName(QString::fromLatin1(name));
    layout->addWidget(grid);
    return grid;
}

std::vector<std::string> hints(const tx::ui::GridTable& t)
{
    std::vector<std::string> out;
    for (int c = 1; c < t.column_count(); ++c)
        out.push_back(t.hint(c));
    return out;
}

} // namespace

TFMQTT_Set_Topic::TFMQTT_Set_Topic(QWidget* parent)
    : tx::ui::Form(parent), product_type_(Product_Type), rules_(Product_Type)
{
    setObjectName(QStringLiteral("FMQTT_Set_Topic"));
    L_SW_Code->setText(qs(SW_Code));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TS_MQTT_Publish = new QWidget;
    TS_MQTT_Publish->setObjectName(QStringLiteral("TS_MQTT_Publish"));
    TS_MQTT_Subscribe = new QWidget;
    TS_MQTT_Subscribe->setObjectName(QStringLiteral("TS_MQTT_Subscribe"));
    ACG_Pub = page_grid(TS_MQTT_Publish, rules_.pub, "ACG_Pub");
    ACG_Sub = page_grid(TS_MQTT_Subscribe, rules_.sub, "ACG_Sub");
    PageControl1->addTab(TS_MQTT_Publish, QString());
    PageControl1->addTab(TS_MQTT_Subscribe, QString());

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    Btn_PasteRow = add_panel_button("Btn_PasteRow", 290);
    Btn_CopyRow = add_panel_button("Btn_CopyRow", 410);
    Btn_InsRow = add_panel_button("Btn_InsRow", 530);
    Btn_DelRow = add_panel_button("Btn_DelRow", 650);
    for (QPushButton* b : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        b->setAutoDefault(false);
    CB_Allow_CR_LF = new QCheckBox(P_Button);
    CB_Allow_CR_LF->setObjectName(QStringLiteral("CB_Allow_CR_LF"));
    tx::ui::place(CB_Allow_CR_LF, 12, 10, 260, 20);

    tx::ui::connect_committing(Btn_OK, this, [this] { Btn_OKClick(); });
    tx::ui::connect_committing(Btn_DelRow, this, [this] { Btn_DelRowClick(); });
    tx::ui::connect_committing(Btn_InsRow, this, [this] { Btn_InsRowClick(); });
    tx::ui::connect_committing(Btn_CopyRow, this, [this] { Btn_CopyRowClick(); });
    tx::ui::connect_committing(Btn_PasteRow, this, [this] { Btn_PasteRowClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    for (tx::ui::GridView* grid : {ACG_Pub, ACG_Sub}) {
        tx::ui::GridTable& table = *grid->table();
        grid->set_key_press_handler([&table](char& key) { Grid_Enter_Jump(table, key); });
        grid->set_double_click_handler([this, grid](int row, int col) { ACG_MQTT_DblClickCell(grid, row, col); });
    }

    set_client_size(1100, 337, true);
    Set_Lang();
}

TFMQTT_Set_Topic::~TFMQTT_Set_Topic()
{
    if (FMQTT_Set_Topic == this)
        FMQTT_Set_Topic = nullptr;
}

void TFMQTT_Set_Topic::on_resized()
{
    place_content(PageControl1);
}

void TFMQTT_Set_Topic::Set_Lang()
{
    setWindowTitle(qs(Lang(1500)));
    L_SW_Desc->setText(qs(Lang(1501)));
    const std::pair<QPushButton*, int> buttons[] = {{Btn_OK, 1502},     {Btn_Cancel, 1503},  {Btn_DelRow, 1504},
                                                    {Btn_InsRow, 1505}, {Btn_CopyRow, 1506}, {Btn_PasteRow, 1507}};
    for (const auto& [b, n] : buttons) {
        b->setText(qs(Lang(n)));
        b->setToolTip(qs(Lang(n + 6)));
    }
    rules_.pub.set_texts([](int n) { return Lang(n); });
    rules_.sub.set_texts([](int n) { return Lang(n); });
    Hint_MQTT_Set_Topic_Pub = hints(rules_.pub);
    Hint_MQTT_Set_Topic_Sub = hints(rules_.sub);
    PageControl1->setTabText(0, qs(Lang(1533)));
    PageControl1->setTabText(1, qs(Lang(1534)));
    CB_Allow_CR_LF->setText(qs(Lang(1599)));
}

void TFMQTT_Set_Topic::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFMQTT_Set_Topic::FormShow()
{
    L_SW_Code->setText(qs(SW_Code));
    Working_Mode = 1;
    Byte_IN = mst::Default_Byte_IN;
    Byte_OUT = mst::Default_Byte_OUT;
    PageControl1->setTabVisible(1, true);
    PageControl1->setCurrentIndex(0);

    const mst::Broker_Topics topics = mst::Read_Broker_Topics(MQTTBroker_File);
    TopicsListPub = topics.pub;
    TopicsListSub = topics.sub;
    rules_.pub.set_items(mst::Pub_Topic, TopicsListPub);
    rules_.sub.set_items(mst::Sub_Topic, TopicsListSub);

    const mst::Load_Result loaded = mst::Load(rules_, MQTT_Set_Topic_File);
    load_incomplete_ = loaded.incomplete;
    CB_Allow_CR_LF->setChecked(rules_.allow_cr_lf);
    shown_allow_cr_lf_ = rules_.allow_cr_lf;
    // The publish grid last: it is on the page shown and takes the focus.
    ACG_Sub->begin_showing(mst::Sub_Topic);
    ACG_Pub->begin_showing(mst::Pub_Topic);
    Do_Copy_Pub = false;
    Do_Copy_Sub = false;

    std::string warning = loaded.warning;
    if (!topics.warning.empty())
        warning += (warning.empty() ? "" : "\n") + topics.warning;
    if (!warning.empty())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, qs(warning));
}

tx::ui::GridTable& TFMQTT_Set_Topic::shown_table()
{
    return subscribe_shown() ? rules_.sub : rules_.pub;
}

tx::ui::GridView* TFMQTT_Set_Topic::shown_grid()
{
    return subscribe_shown() ? ACG_Sub : ACG_Pub;
}

bool TFMQTT_Set_Topic::has_unsaved_changes() const
{
    return tx::ui::Form::has_unsaved_changes() || CB_Allow_CR_LF->isChecked() != shown_allow_cr_lf_;
}

bool TFMQTT_Set_Topic::subscribe_shown() const
{
    return PageControl1->currentIndex() == 1;
}

bool TFMQTT_Set_Topic::Controllo_dati()
{
    if (auto err = mst::Check(rules_, product_type_, Byte_IN, Byte_OUT)) {
        PageControl1->setCurrentIndex(err->subscribe ? 1 : 0);
        (err->subscribe ? rules_.sub : rules_.pub).set_current(err->row, err->col);
        tx::ui::show_error(this, qs(err->message));
        return false;
    }
    return true;
}

void TFMQTT_Set_Topic::Btn_OKClick()
{
    rules_.allow_cr_lf = CB_Allow_CR_LF->isChecked();
    if (!Controllo_dati())
        return;
    if (!tx::ui::confirm_row_loss(this, rules_.pub, rules_.pub.loaded_rows()))
        return;
    if (mst::Has_Subscribe(product_type_) && !tx::ui::confirm_row_loss(this, rules_.sub, rules_.sub.loaded_rows()))
        return;
    if (load_incomplete_ &&
        !tx::ui::ask_yes_no(this, QStringLiteral("The file %1 was not read completely when this form was opened "
                                                 "(see the message shown then). Replace it with the rules shown?")
                                      .arg(qs(MQTT_Set_Topic_File))))
        return;
    if (tx::Status st = mst::Save(rules_, product_type_, MQTT_Set_Topic_File); !st) {
        tx::ui::show_error(this, QStringLiteral("The file %1 could not be saved: %2")
                                     .arg(qs(MQTT_Set_Topic_File), qs(st.message)));
        return;
    }
    load_incomplete_ = false;
    accept();
}

void TFMQTT_Set_Topic::ACG_MQTT_DblClickCell(tx::ui::GridView* grid, int row, int col)
{
    tx::ui::GridTable& table = *grid->table();
    Grid_DblClick_AutoSize(table, row, col);
    if (row < 1)
        return;
    Show_Form_Topic(grid, row, col);
}

void TFMQTT_Set_Topic::Show_Form_Topic(tx::ui::GridView* grid, int row, int col)
{
    const bool subscribe = grid == ACG_Sub;
    if (col != (subscribe ? mst::Sub_Template : mst::Pub_Template) ||
        !mst::Template_Editor_Opens(product_type_, subscribe))
        return;
    tx::ui::GridTable& table = *grid->table();
    std::string text = table.cell(row, col);
    if (Show_Form_Template(text, Working_Mode, subscribe ? topic_keywords::Subscribe : topic_keywords::Publish))
        table.set_cell(row, col, text);
}

void TFMQTT_Set_Topic::Btn_DelRowClick()
{
    tx::ui::GridTable& table = shown_table();
    const int row = shown_grid()->row_for_command(this);
    if (row < 1)
        return;
    if (tx::ui::ask_yes_no(this, qs(Lang(1523)) + QString::number(row)))
        Grid_Delete_Row(row, table);
}

void TFMQTT_Set_Topic::Btn_InsRowClick()
{
    tx::ui::GridTable& table = shown_table();
    const int row = shown_grid()->row_for_command(this);
    if (row >= 1)
        Grid_Insert_Row(row, table, false);
}

void TFMQTT_Set_Topic::Btn_CopyRowClick()
{
    tx::ui::GridTable& table = shown_table();
    const int row = shown_grid()->row_for_command(this);
    if (row < 1)
        return;
    Grid_Copy_Row(table, row);
    Do_Copy_Pub = !subscribe_shown();
    Do_Copy_Sub = subscribe_shown();
}

void TFMQTT_Set_Topic::Btn_PasteRowClick()
{
    tx::ui::GridTable& table = shown_table();
    const int row = shown_grid()->row_for_command(this);
    if (row >= 1)
        Grid_Paste_Row(table, row, subscribe_shown() ? Do_Copy_Sub : Do_Copy_Pub, this);
}
