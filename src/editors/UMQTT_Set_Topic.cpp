/*
 * Shows the publish and subscribe rules in two grids and connects them to the mqtt_set_topic
 * functions that load, check and save them. build creates the widgets and handlers, and FormShow
 * then refills tables, drop-down lists and option from the files. The check, save and file
 * overrides give the base form the steps particular to these rules. One product type, kept from
 * construction, serves layout, checks and saving.
 */
#include "editors/UMQTT_Set_Topic.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
#include "editors/UTopicKeywords.h"
#include "editors/UTopicTemplate.h"
#include "ui/Look.h"
#include "ui/QtText.h"

#include <QCheckBox>
#include <QTabWidget>

TFMQTT_Set_Topic* FMQTT_Set_Topic = nullptr;

namespace mst = mqtt_set_topic;

namespace {

using tx::ui::qs;

std::vector<std::string> hints(const tx::ui::GridTable& t)
{
    std::vector<std::string> out;
    // Column 0 holds the row number and is skipped, so entry 0 of the result is the hint of column
    // 1.
    for (int c = 1; c < t.column_count(); ++c)
        out.push_back(t.hint(c));
    return out;
}

} // namespace

TFMQTT_Set_Topic::TFMQTT_Set_Topic(QWidget* parent)
    : TRulePagesForm(parent), product_type_(Product_Type), rules_(Product_Type)
{
    // This runs in the body, when rules_ is already constructed, because it hands over the
    // addresses of both tables.
    init_pages({&rules_.pub, &rules_.sub, "TS_MQTT_Publish", "TS_MQTT_Subscribe", "ACG_Pub", "ACG_Sub", 1523, false});
    setObjectName(QStringLiteral("FMQTT_Set_Topic"));
}

void TFMQTT_Set_Topic::build()
{
    // The base build must run first: the pointers copied below and the parent P_Button come from
    // it.
    TRulePagesForm::build();
    TS_MQTT_Publish = first_page_;
    TS_MQTT_Subscribe = second_page_;
    ACG_Pub = first_grid_;
    ACG_Sub = second_grid_;

    CB_Allow_CR_LF = new QCheckBox(P_Button);
    CB_Allow_CR_LF->setObjectName(QStringLiteral("CB_Allow_CR_LF"));
    tx::ui::place(CB_Allow_CR_LF, 12, 10, 260, 20);

    for (tx::ui::GridView* grid : {ACG_Pub, ACG_Sub}) {
        tx::ui::GridTable& table = *grid->table();
        // The lambda refers to the table itself, not to the loop's local name for it, so it stays
        // usable after the loop ends.
        grid->set_key_press_handler([&table](char& key) { Grid_Enter_Jump(table, key); });
        grid->set_double_click_handler([this, grid](int row, int col) { ACG_MQTT_DblClickCell(grid, row, col); });
    }

    set_client_size(1100, 337, true);
    Set_Lang();
}

TFMQTT_Set_Topic::~TFMQTT_Set_Topic()
{
    // Only the registered instance clears the global, so destroying another form leaves the
    // pointer intact.
    if (FMQTT_Set_Topic == this)
        FMQTT_Set_Topic = nullptr;
}

void TFMQTT_Set_Topic::Set_Lang()
{
    setWindowTitle(qs(Lang(1500)));
    L_SW_Desc->setText(qs(Lang(1501)));
    const std::pair<QPushButton*, int> buttons[] = {{Btn_OK, 1502},     {Btn_Cancel, 1503},  {Btn_DelRow, 1504},
                                                    {Btn_InsRow, 1505}, {Btn_CopyRow, 1506}, {Btn_PasteRow, 1507}};
    for (const auto& [b, n] : buttons) {
        b->setText(qs(Lang(n)));
        // Each hint lies six numbers after its caption: OK has caption 1502 and hint 1508, Paste
        // Row 1507 and 1513. New button texts must keep that distance.
        b->setToolTip(qs(Lang(n + 6)));
    }
    rules_.pub.set_texts([](int n) { return Lang(n); });
    rules_.sub.set_texts([](int n) { return Lang(n); });
    // The copies are taken after set_texts so that they follow the language just set.
    Hint_MQTT_Set_Topic_Pub = hints(rules_.pub);
    Hint_MQTT_Set_Topic_Sub = hints(rules_.sub);
    PageControl1->setTabText(0, qs(Lang(1533)));
    PageControl1->setTabText(1, qs(Lang(1534)));
    CB_Allow_CR_LF->setText(qs(Lang(1599)));
}

void TFMQTT_Set_Topic::FormShow()
{
    // The option box and grids are null until the form is built, and the lines below use them.
    ensure_built();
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

    rule_tables::Load_Report report = mst::Load(rules_, MQTT_Set_Topic_File);
    CB_Allow_CR_LF->setChecked(rules_.allow_cr_lf);
    // This is the baseline for has_unsaved_changes, so it must be taken after Load has set the
    // option.
    shown_allow_cr_lf_ = rules_.allow_cr_lf;
    // A broker warning is added to the text but leaves report.partial alone, since it says nothing
    // about how completely the rules were read.
    if (!topics.warning.empty())
        report.warning += (report.warning.empty() ? "" : "\n") + topics.warning;
    loaded(report, mst::Pub_Topic, mst::Sub_Topic);
}

bool TFMQTT_Set_Topic::has_unsaved_changes() const
{
    // Before build the check box is null, and then only the base form's answer counts.
    return TRulePagesForm::has_unsaved_changes() || (CB_Allow_CR_LF && CB_Allow_CR_LF->isChecked() != shown_allow_cr_lf_);
}

std::optional<rule_tables::Row_Error> TFMQTT_Set_Topic::check()
{
    const auto err = mst::Check(rules_, product_type_, Byte_IN, Byte_OUT);
    if (!err)
        return std::nullopt;
    // The base form works with page indexes: 0 is publish, 1 is subscribe.
    return rule_tables::Row_Error{err->subscribe ? 1 : 0, err->row, err->col, err->text, err->message};
}

tx::Status TFMQTT_Set_Topic::save()
{
    // Until this point an edited option lives only in the check box; Save reads it from rules_.
    rules_.allow_cr_lf = CB_Allow_CR_LF->isChecked();
    return mst::Save(rules_, product_type_, MQTT_Set_Topic_File);
}

std::string TFMQTT_Set_Topic::file() const
{
    return MQTT_Set_Topic_File;
}

void TFMQTT_Set_Topic::ACG_MQTT_DblClickCell(tx::ui::GridView* grid, int row, int col)
{
    Grid_DblClick_AutoSize(*grid->table(), row, col);
    // A double click on the header, row 0, stops after the column sizing.
    if (row >= 1)
        Show_Form_Topic(grid, row, col);
}

void TFMQTT_Set_Topic::Show_Form_Topic(tx::ui::GridView* grid, int row, int col)
{
    const bool subscribe = grid == ACG_Sub;
    const int template_col = subscribe ? static_cast<int>(mst::Sub_Template) : static_cast<int>(mst::Pub_Template);
    if (col != template_col ||
        !mst::Template_Editor_Opens(product_type_, subscribe))
        return;
    tx::ui::GridTable& table = *grid->table();
    std::string text = table.cell(row, col);
    // The editor works on a copy of the text, and a false return leaves the cell unchanged.
    if (Show_Form_Template(text, Working_Mode, subscribe ? topic_keywords::Subscribe : topic_keywords::Publish))
        table.set_cell(row, col, text);
}
