/*
 * Works out what the parameter editor shows: the panels of a tab, the rows of a panel and where
 * the "." key goes. A table of panel designs is built once with a Builder and never changed;
 * Order_Panels picks the panels for the product type, and Arrange_Panel copies a design's rows
 * into an Arranger, which moves, hides or disables them according to the current values. Rows,
 * controls and panels are tied together only by name strings, so a renamed control must be renamed
 * in the design, the arrange functions and the "." chains alike. The height of a panel is taken
 * last, when its rows have their final places.
 */
#include "pargen/ParGenLayout.h"

#include "core/UComon.h"

#include <stdexcept>

namespace pargen {

namespace {

bool is_type(int t, std::initializer_list<int> types)
{
    for (int x : types)
        if (t == x)
            return true;
    return false;
}

// ------------------------------------------------------------------ design builder

constexpr int Field_Left = 191;
// The columns share the right edge 429: an edit ends at 191 + 238, a spanning control at 14 + 415,
// the last octet at 374 + 55 and a file button at 406 + 23. Changing one width means changing the
// others.
constexpr int Field_Width = 238;
constexpr int Label_Left = 14;
constexpr int Label_Width = 175;
constexpr int Span_Width = 415;
// Octets are 55 wide and start 61 apart, which leaves a gap of 6. A dot 5 wide fits in it: the
// first octet ends at 246, its dot runs from 247 to 252, where the second octet starts.
constexpr int Octet_Left[4] = {191, 252, 313, 374};
constexpr int Dot_Left[3] = {247, 308, 369};

// Collects the design of one panel. The caller names the rows and their tops, the helpers add the
// controls with offsets relative to the row, and the finished `d` is moved out at the end.
struct Builder {
    Panel_Design d;

    Builder(Group g, const char* name, int title, bool general) : d{g, name, title, general, {}} {}

    // The reference points into d.rows and lasts only until the next call of row(), since
    // push_back may move the vector. Every helper therefore fills its row before another one is
    // added.
    Design_Row& row(const std::string& id, int top)
    {
        d.rows.push_back({id, top, {}});
        return d.rows.back();
    }
    // Captions and check boxes sit at offset 0 of the row, while edits, lists and file fields
    // start 3 above it.
    static void label(Design_Row& r, const std::string& name, int text)
    {
        r.controls.push_back({name, Control_Kind::Label, Label_Left, 0, Label_Width, Label_Height, text, 0});
    }
    static void check(Design_Row& r, const std::string& name, int text, int hint, int width = Label_Width)
    {
        r.controls.push_back({name, Control_Kind::Check, Label_Left, 0, width, Check_Height, text, hint});
    }
    // Adds four edits named prefix + 1 to 4, with hints counting up from hint0, and three dots
    // between them. The prefix must start with two characters such as "E_", which substr(2) drops:
    // "E_PROFINET_IP" gives the edits E_PROFINET_IP1 to E_PROFINET_IP4 and the dots
    // L_Dot_PROFINET_IP1 to L_Dot_PROFINET_IP3.
    static void octets(Design_Row& r, const std::string& prefix, int hint0)
    {
        // The "." labels are named after the edits they follow.
        for (int i = 0; i < 4; ++i) {
            r.controls.push_back({prefix + std::to_string(i + 1), Control_Kind::Octet, Octet_Left[i], -3, 55,
                                  Edit_Height, 0, hint0 + i});
            if (i < 3)
                r.controls.push_back({"L_Dot_" + prefix.substr(2) + std::to_string(i + 1), Control_Kind::Dot,
                                      Dot_Left[i], 0, 5, Label_Height, 0, 0});
        }
    }

    // The row takes the name of its caption, not of its edit. Code that moves or hides the row
    // must use the caption's name, while heights and visibility are asked by control name.
    void label_edit(const std::string& lbl, int text, const std::string& field, int hint, int top)
    {
        auto& r = row(lbl, top);
        label(r, lbl, text);
        r.controls.push_back({field, Control_Kind::Edit, Field_Left, -3, Field_Width, Edit_Height, 0, hint});
    }
    void label_combo(const std::string& lbl, int text, const std::string& field, int hint, int top)
    {
        auto& r = row(lbl, top);
        label(r, lbl, text);
        r.controls.push_back({field, Control_Kind::Combo, Field_Left, -3, Field_Width, Combo_Height, 0, hint});
    }
    void label_octets(const std::string& lbl, int text, const std::string& prefix, int hint0, int top)
    {
        auto& r = row(lbl, top);
        label(r, lbl, text);
        octets(r, prefix, hint0);
    }
    // Here the check box names the row, so hiding the row by the box's name takes the four octets
    // with it.
    void check_octets(const std::string& box, int text, int hint, const std::string& prefix, int hint0, int top)
    {
        auto& r = row(box, top);
        check(r, box, text, hint);
        octets(r, prefix, hint0);
    }
    // Field and button share the right-hand column: 191 + 211 ends at 402 and the button starts at
    // 406.
    void label_file(const std::string& lbl, int text, const std::string& field, int hint, const std::string& btn,
                    int btn_hint, int top)
    {
        auto& r = row(lbl, top);
        label(r, lbl, text);
        r.controls.push_back({field, Control_Kind::File_Name, Field_Left, -3, 211, File_Height, 0, hint});
        r.controls.push_back({btn, Control_Kind::File_Button, 406, -3, 23, File_Height, 0, btn_hint});
    }
    void check_span(const std::string& box, int text, int hint, int top)
    {
        auto& r = row(box, top);
        check(r, box, text, hint, Span_Width);
    }
    // The list has no caption, so it gives its own name to the row.
    void combo_span(const std::string& combo, int hint, int top)
    {
        auto& r = row(combo, top);
        r.controls.push_back({combo, Control_Kind::Combo, Label_Left, -3, Span_Width, Combo_Height, 0, hint});
    }
    void title(const std::string& lbl, int text, int top)
    {
        auto& r = row(lbl, top);
        r.controls.push_back({lbl, Control_Kind::Title, Label_Left, 0, Span_Width, Label_Height, text, 0});
    }
    void check_edit(const std::string& box, int text, int hint, const std::string& field, int field_hint, int top)
    {
        auto& r = row(box, top);
        check(r, box, text, hint);
        r.controls.push_back({field, Control_Kind::Edit, Field_Left, -3, Field_Width, Edit_Height, 0, field_hint});
    }

    // The second interface's texts are the first one's + 29, its title 441.
    void ethernet(const std::string& n, int t0, int title_text, int delta)
    {
        const std::string c = "Ethernet_Eth" + n;
        // Text numbers count from b, 411 for the first interface and 440 for the second. The IP
        // hints are b + 6 to b + 9, so 417 to 420 and 446 to 449. The numbers b + 5 and b + 11 are
        // not used here: they are the captions that arrange_ethernet_interfaces puts on the
        // address and mask rows while DHCP is on.
        const int b = 411 + delta;
        title("L_" + c + "_Title", title_text, t0);
        check_span("CB_" + c + "_Enable_DHCP", b + 2, b + 3, t0 + 28);
        label_octets("L_" + c + "_IP", b + 4, "E_" + c + "_IP", b + 6, t0 + 56);
        label_octets("L_" + c + "_SM", b + 10, "E_" + c + "_SM", b + 12, t0 + 84);
        check_octets("CB_" + c + "_En_GAT", b + 16, b + 17, "E_" + c + "_GAT", b + 18, t0 + 112);
        check_octets("CB_" + c + "_En_DNS", b + 22, b + 23, "E_" + c + "_DNS", b + 24, t0 + 140);
        label_edit("L_" + c + "_HostName", b + 28, "E_" + c + "_HostName", b + 29, t0 + 168);
    }

    // Both brokers use fifteen consecutive text numbers, t to t + 14, so 474 to 488 and 878 to
    // 892. The name b goes into every control name, which lets arrange_broker serve both panels as
    // well.
    void broker(const std::string& b, int t /* first text: 474 or 878 */)
    {
        label_edit("L_" + b + "_Port", t, "E_" + b + "_Port", t + 1, 12);
        label_combo("L_" + b + "_Interface", t + 2, "CB_" + b + "_Interface", t + 3, 40);
        label_file("L_" + b + "_Client_Cert", t + 4, "E_" + b + "_Client_Cert", t + 5, "Btn_" + b + "_Client_Cert",
                   t + 6, 68);
        label_file("L_" + b + "_Client_Cert_Key", t + 7, "E_" + b + "_Client_Cert_Key", t + 8,
                   "Btn_" + b + "_Client_Cert_Key", t + 9, 96);
        label_file("L_" + b + "_CA_Cert", t + 10, "E_" + b + "_CA_Cert", t + 11, "Btn_" + b + "_CA_Cert", t + 12,
                   124);
        label_edit("L_" + b + "_Client_Persistence", t + 13, "E_" + b + "_Client_Persistence", t + 14, 152);
    }

    // The first three rows of the protocol panels with their own address: 12, 40 and 68, so the
    // caller's next row belongs at 96. The gateway box is passed by name because the panels do not
    // build it alike: CB_PROFINET_GAT, but CB_ModbusTCPSlave_En_GAT.
    void ip_block(const std::string& p /* "ModbusTCPMaster" */, int ip_text, int ip_hint, int sm_text, int sm_hint,
                  const std::string& gat_box, int gat_text, int gat_hint, int gat_hint0)
    {
        label_octets("L_" + p + "_IP", ip_text, "E_" + p + "_IP", ip_hint, 12);
        label_octets("L_" + p + "_SM", sm_text, "E_" + p + "_SM", sm_hint, 40);
        check_octets(gat_box, gat_text, gat_hint, "E_" + p + "_GAT", gat_hint0, 68);
    }
};

// The designs must be pushed in the order of the Group enum, because Design_Of uses the enum value
// as the index. A panel inserted in the wrong place would make every later group show its
// neighbour's design.
std::vector<Panel_Design> build_designs()
{
    std::vector<Panel_Design> out;

    {
        Builder b(Group::Product_Code, "CP_Select_Product_Code", 700, true);
        b.combo_span("CB_ProductCode", 701, 12);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::Ethernet_Interfaces, "CP_Ethernet_Interfaces", 406, true);
        b.label_combo("L_Ethernet_Interfaces_Conf", 407, "CB_Ethernet_Interfaces_Conf", 408, 12);
        b.label_combo("L_Ethernet_Internet_Interface", 409, "CB_Ethernet_Internet_Interface", 410, 40);
        // The tops match the case of two interfaces without DHCP. The host name row of the first
        // block lands on 68 + 168 = 236, the same top as the second title; the two do not collide
        // on the form, because arrange_ethernet_interfaces hides the host name in that case and
        // otherwise places both anew.
        b.ethernet("0", 68, 411, 0);
        b.ethernet("1", 236, 441, 29);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::MQTT_Broker, "CP_MQTT_Broker", 473, true);
        b.broker("MQTT_Broker", 474);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::HTTP_REST_Server, "CP_HTTP_REST", 825, true);
        b.check_span("CB_HTTPREST_Enable_User_Pass", 826, 827, 12);
        b.label_edit("L_HTTPREST_User", 828, "E_HTTPREST_User", 829, 40);
        b.label_edit("L_HTTPREST_Pass", 830, "E_HTTPREST_Pass", 831, 68);
        b.label_combo("L_HTTPREST_Prot", 832, "CB_HTTPREST_Prot", 833, 96);
        b.check_span("CB_HTTPREST_En_Custom_TLS", 834, 835, 124);
        b.label_file("L_HTTPREST_TLS_Cert", 836, "RE_HTTPREST_TLS_Cert", 837, "Btn_HTTPREST_TLS_Cert", 838, 152);
        b.label_file("L_HTTPREST_TLS_Key", 839, "RE_HTTPREST_TLS_Key", 840, "Btn_HTTPREST_TLS_Key", 841, 180);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::HTTP_REST_Client, "CP_HTTP_REST_Client", 869, true);
        b.check_edit("CB_HTTP_REST_Client_Diagnostic", 870, 871, "E_HTTP_REST_Client_Diagnostic", 872, 12);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::SandBox, "CP_SandBox", 894, true);
        // These rows are filled by hand, since no helper makes a button or a memo. `r` is finished
        // before the next b.row() call, which may invalidate it.
        auto& r = b.row("Btn_SandBox_Generate_Keys", 12);
        r.controls.push_back({"Btn_SandBox_Generate_Keys", Control_Kind::Button, 14, -3, 415, 36, 895, 896});
        auto& l = b.row("L_SandBox_Public_Key", 51);
        Builder::label(l, "L_SandBox_Public_Key", 897);
        auto& m = b.row("RE_SandBox_Public_Key", 70);
        m.controls.push_back({"RE_SandBox_Public_Key", Control_Kind::Memo, 14, 0, 415, 122, 0, 898});
        b.check_span("CB_SandBox_Run_Init", 899, 900, 202);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::NTP, "CP_NTP", 470, true);
        b.label_edit("L_NTP_Server_URL", 471, "E_NTP_Server_URL", 472, 12);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::Mobile_Internet, "CP_GSM_GPRS", 670, true);
        b.check_span("CB_GSM_GPRS_En_Physical_SIM", 671, 672, 12);
        b.label_edit("L_GSM_GPRS_PIN", 673, "E_GSM_GPRS_PIN", 674, 40);
        b.label_edit("L_GSM_GPRS_APN", 675, "E_GSM_GPRS_APN", 676, 68);
        b.label_edit("L_GSM_GPRS_UserName", 679, "E_GSM_GPRS_UserName", 680, 96);
        b.label_edit("L_GSM_GPRS_Password", 681, "E_GSM_GPRS_Password", 682, 124);
        // The network mode comes after the password although its text numbers are lower;
        // arrange_mobile keeps this order of rows.
        b.label_combo("L_GSM_GPRS_NetWork_Mode", 677, "CB_GSM_GPRS_NetWork_Mode", 678, 152);
        b.check_span("CB_GSM_GPRS_En_E_SIM", 683, 684, 180);
        b.label_edit("L_GSM_GPRS_PIN_eSIM", 685, "E_GSM_GPRS_PIN_eSIM", 686, 208);
        b.label_edit("L_GSM_GPRS_APN_eSIM", 687, "E_GSM_GPRS_APN_eSIM", 688, 236);
        b.label_edit("L_GSM_GPRS_UserName_eSIM", 691, "E_GSM_GPRS_UserName_eSIM", 692, 264);
        b.label_edit("L_GSM_GPRS_Password_eSIM", 693, "E_GSM_GPRS_Password_eSIM", 694, 292);
        b.label_combo("L_GSM_GPRS_NetWork_Mode_eSIM", 689, "CB_GSM_GPRS_NetWork_Mode_eSIM", 690, 320);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::VPN, "CP_VPN", 695, true);
        b.check_span("CB_VPN_Enable", 696, 697, 12);
        b.label_combo("L_VPN_Associate_Interface", 698, "CB_VPN_Associate_Interface", 699, 40);
        out.push_back(std::move(b.d));
    }
    {
        // From here on the panels are marked as not general. They are the ones that Order_Panels
        // puts on the tabs other than tab 0.
        Builder b(Group::Ethernet_Connection, "CP_Ethernet_Connection", 651, false);
        b.label_edit("L_EthConn_Device_Name", 652, "E_EthConn_Device_Name", 653, 12);
        b.check_span("CB_EthConn_En_DHCP_Cable", 654, 655, 40);
        b.check_span("CB_EthConn_En_DHCP_WiFi", 656, 657, 68);
        b.check_span("CB_EthConn_Enable_DNS", 658, 659, 96);
        b.label_octets("L_EthConn_Primary_DNS", 660, "E_EthConn_Pri_DNS_IP", 661, 124);
        b.label_octets("L_EthConn_Secondary_DNS", 665, "E_EthConn_Sec_DNS_IP", 666, 152);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::Modbus_TCP_Master, "CP_Modbus_TCP_Master", 790, false);
        b.ip_block("ModbusTCPMaster", 791, 792, 796, 797, "CB_ModbusTCPMaster_En_GAT", 801, 802, 803);
        b.label_edit("L_ModbusTCPMaster_TimeOut", 807, "E_ModbusTCPMaster_TimeOut", 808, 96);
        b.label_edit("L_ModbusTCPMaster_CyclicDelay", 809, "E_ModbusTCPMaster_CyclicDelay", 810, 124);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::Modbus_TCP_Slave, "CP_Modbus_TCP_Slave", 525, false);
        b.ip_block("ModbusTCPSlave", 526, 527, 531, 532, "CB_ModbusTCPSlave_En_GAT", 536, 537, 538);
        b.label_edit("L_ModbusTCPSlave_Port", 542, "E_ModbusTCPSlave_Port", 543, 96);
        b.check_span("CB_ModbusTCPSlave_ReadInput", 544, 545, 124);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::BACnet_Slave, "CP_BACnet_Slave", 559, false);
        b.ip_block("BACnet_IP_Slave", 562, 563, 567, 568, "CB_BACnet_IP_Slave_GAT", 572, 573, 574);
        b.label_edit("L_BACnet_IP_Slave_Port", 578, "E_BACnet_IP_Slave_Port", 579, 96);
        b.label_edit("L_BACnet_IP_Slave_Device_Name", 580, "E_BACnet_IP_Slave_Device_Name", 581, 124);
        b.label_edit("L_BACnet_IP_Slave_Device_Identifier", 582, "E_BACnet_IP_Slave_Device_Identifier", 583, 152);
        b.label_combo("L_BACnet_MSTP_Slave_Baudrate", 584, "CB_BACnet_MSTP_Slave_Baudrate", 585, 208);
        b.label_combo("L_BACnet_MSTP_Slave_Parity", 586, "CB_BACnet_MSTP_Slave_Parity", 587, 236);
        b.label_edit("L_BACnet_MSTP_Slave_Device_Name", 588, "E_BACnet_MSTP_Slave_Device_Name", 589, 264);
        b.label_edit("L_BACnet_MSTP_Slave_MAC_Address", 590, "E_BACnet_MSTP_Slave_MAC_Address", 591, 292);
        b.label_edit("L_BACnet_MSTP_Slave_Max_Master", 592, "E_BACnet_MSTP_Slave_Max_Master", 593, 320);
        b.label_edit("L_BACnet_MSTP_Slave_Max_Info_Frame", 594, "E_BACnet_MSTP_Slave_Max_Info_Frame", 595, 348);
        b.label_edit("L_BACnet_MSTP_Slave_Device_Instance", 596, "E_BACnet_MSTP_Slave_Device_Instance", 597, 376);
        b.label_edit("L_BACnet_MSTP_Slave_Network", 598, "E_BACnet_MSTP_Slave_Network", 599, 404);
        // Placed at 180, between the IP rows that end at 152 and the MSTP rows that start at 208,
        // although it is added last. arrange_bacnet shows only one of the two sets and moves this
        // row below it.
        b.check_span("CB_BACnet_Slave_Desc_32_Chars", 600, 601, 180);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::PROFINET, "CP_PROFINET", 721, false);
        b.ip_block("PROFINET", 722, 723, 727, 728, "CB_PROFINET_GAT", 732, 733, 734);
        b.label_edit("L_PROFINET_TunnelPort", 738, "E_PROFINET_TunnelPort", 739, 96);
        b.label_edit("L_PROFINET_NameStation", 740, "E_PROFINET_NameStation", 741, 124);
        b.label_edit("L_PROFINET_NByte_In", 742, "E_PROFINET_NByte_In", 743, 152);
        b.label_edit("L_PROFINET_NByte_Out", 744, "E_PROFINET_NByte_Out", 745, 180);
        b.check_edit("CB_PROFINET_Diagnostic", 746, 747, "E_PROFINET_Diagnostic", 748, 208);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::PROFINET_Master, "CP_PROFINET_Master", 702, false);
        // In this panel the octet hints come before their caption: hints 703 to 706, caption 707.
        b.label_octets("L_PROFINET_Master_IP", 707, "E_PROFINET_Master_IP", 703, 12);
        b.label_octets("L_PROFINET_Master_SM", 712, "E_PROFINET_Master_SM", 708, 40);
        b.check_octets("CB_PROFINET_Master_GAT", 713, 714, "E_PROFINET_Master_GAT", 715, 68);
        b.label_edit("L_PROFINET_Master_NameStation", 719, "E_PROFINET_Master_NameStation", 720, 96);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::Select_Protocol, "CP_Select_Protocol", 875, false);
        b.combo_span("CB_Select_Protocol", 876, 12);
        out.push_back(std::move(b.d));
    }
    {
        Builder b(Group::MQTT_Broker2, "CP_MQTT_Broker2", 877, false);
        b.broker("MQTT_Broker2", 878);
        out.push_back(std::move(b.d));
    }
    return out;
}

// ------------------------------------------------------------------ arrangement helpers

struct Arranger {
    // Refers to an entry of the static design table, which outlives the Arranger. Only `a`
    // changes.
    const Panel_Design& d;
    Panel_Arrangement a;

    // Starts with every row of the design visible at its design top, so the arrange functions need
    // to state only what differs.
    explicit Arranger(Group g) : d(Design_Of(g))
    {
        a.panel = g;
        for (const Design_Row& r : d.rows)
            a.rows[r.id] = {true, r.top};
    }
    // Also makes the row visible again. An unknown id throws instead of adding an entry, so a
    // misspelt row name shows up at the first arrangement that uses it.
    void at(const std::string& id, int top)
    {
        auto it = a.rows.find(id);
        if (it == a.rows.end())
            throw std::logic_error("no row " + id);
        it->second = {true, top};
    }
    // Leaves the top as it was; rows below do not move up by themselves, so the caller places
    // them.
    void hide(const std::string& id)
    {
        auto it = a.rows.find(id);
        if (it == a.rows.end())
            throw std::logic_error("no row " + id);
        it->second.visible = false;
    }
    // Takes the panel's height from the lower edge of its last shown control, plus the header and
    // a margin of 12. Call it after that control's row has its final top, because the top is read
    // at once. The control must belong to this panel, or rows.at() throws; whether its row is
    // visible is not looked at.
    void height_from(const std::string& control)
    {
        const Design_Row* row = nullptr;
        const Design_Control* c = Find_Design_Control(control, &row);
        if (!c)
            throw std::logic_error("no control " + control);
        a.height = a.rows.at(row->id).top + c->dy + c->height + Panel_Header_Height + 12;
    }
    // Takes a control name, not a row name, and stores it without looking it up.
    void disable(const std::string& control) { a.disabled.insert(control); }
    void disable_octets(const std::string& prefix)
    {
        for (int i = 1; i <= 4; ++i)
            disable(prefix + std::to_string(i));
    }
};

// Only the exact list text counts; with any other value the editor is laid out for a single
// interface.
bool separate_interfaces(const ParGen_Values& v)
{
    return v.get("Ethernet_Interfaces_Configuration") == Separate_Interfaces;
}

// Closes the gap when the interface row is not needed. The port row stays at t0 = 12. With
// separate interfaces the list is at 40 and the file rows start at 68, so the persistence row is
// at 152; with a single one the file rows start at 40 and persistence is at 124.
void arrange_broker(Arranger& x, const std::string& b, const ParGen_Values& v)
{
    const int t0 = x.a.rows.at("L_" + b + "_Port").top;
    int V;
    if (separate_interfaces(v)) {
        x.at("L_" + b + "_Interface", t0 + 28);
        V = t0 + 56;
    } else {
        x.hide("L_" + b + "_Interface");
        V = t0 + 28;
    }
    x.at("L_" + b + "_Client_Cert", V);
    x.at("L_" + b + "_Client_Cert_Key", V + 28);
    x.at("L_" + b + "_CA_Cert", V + 56);
    x.at("L_" + b + "_Client_Persistence", V + 84);
    x.height_from("E_" + b + "_Client_Persistence");
}

// Places the rows from top to bottom, each block starting where the previous one ended: the
// settings common to both, then the first interface from V, then the second from d. Two choices
// shape each block, the number of interfaces and DHCP, and the branches set the captions as well
// as the places.
void arrange_ethernet_interfaces(Arranger& x, const ParGen_Values& v)
{
    auto& L = x.a.label_texts;
    const int t0 = x.a.rows.at("L_Ethernet_Interfaces_Conf").top;
    const bool separate = separate_interfaces(v);
    int V;
    if (!separate) {
        x.hide("L_Ethernet_Internet_Interface");
        x.at("L_Ethernet_Eth0_Title", t0 + 28);
        // With one interface the title uses text 412 instead of the design's 411. The captions are
        // set in both branches, so the result does not lean on the design's text.
        L["L_Ethernet_Eth0_Title"] = 412;
        V = t0 + 56;
    } else {
        x.at("L_Ethernet_Internet_Interface", t0 + 28);
        x.at("L_Ethernet_Eth0_Title", t0 + 56);
        L["L_Ethernet_Eth0_Title"] = 411;
        V = t0 + 84;
    }
    x.at("CB_Ethernet_Eth0_Enable_DHCP", V);
    x.at("L_Ethernet_Eth0_IP", V + 28);
    x.at("L_Ethernet_Eth0_SM", V + 56);
    int d;
    // DHCP on swaps the address and mask captions and shows the host name in place of the gateway
    // and DNS rows, which makes the block one row shorter.
    if (v.box("Ethernet_Interfaces_Eth0_En_DHCP")) {
        L["L_Ethernet_Eth0_IP"] = 416;
        L["L_Ethernet_Eth0_SM"] = 422;
        x.hide("CB_Ethernet_Eth0_En_GAT");
        x.hide("CB_Ethernet_Eth0_En_DNS");
        x.at("L_Ethernet_Eth0_HostName", V + 84);
        // `d` is the first free top after this block. With separate interfaces V is 96, so the
        // second title goes to 208 with DHCP and to 236 without.
        d = V + 112;
        // The first block sets the height only when it is the last one; with two interfaces the
        // second block does it further down.
        if (!separate)
            x.height_from("E_Ethernet_Eth0_HostName");
    } else {
        L["L_Ethernet_Eth0_IP"] = 415;
        L["L_Ethernet_Eth0_SM"] = 421;
        x.at("CB_Ethernet_Eth0_En_GAT", V + 84);
        x.at("CB_Ethernet_Eth0_En_DNS", V + 112);
        x.hide("L_Ethernet_Eth0_HostName");
        d = V + 140;
        if (!separate)
            x.height_from("E_Ethernet_Eth0_DNS4");
    }
    const char* eth1_rows[] = {"L_Ethernet_Eth1_Title", "CB_Ethernet_Eth1_Enable_DHCP", "L_Ethernet_Eth1_IP",
                               "L_Ethernet_Eth1_SM",    "CB_Ethernet_Eth1_En_GAT",      "CB_Ethernet_Eth1_En_DNS",
                               "L_Ethernet_Eth1_HostName"};
    // Leaving early is fine for the height, which the first block has already set for a single
    // interface.
    if (!separate) {
        for (const char* r : eth1_rows)
            x.hide(r);
        return;
    }
    x.at("L_Ethernet_Eth1_Title", d);
    L["L_Ethernet_Eth1_Title"] = 441;
    x.at("CB_Ethernet_Eth1_Enable_DHCP", d + 28);
    x.at("L_Ethernet_Eth1_IP", d + 56);
    x.at("L_Ethernet_Eth1_SM", d + 84);
    // Same rule as for the first interface, but with the title inside the block, so the offsets
    // from d are 28 larger than those from V. This block is the last one and sets the height in
    // both branches.
    if (v.box("Ethernet_Interfaces_Eth1_En_DHCP")) {
        L["L_Ethernet_Eth1_IP"] = 445;
        L["L_Ethernet_Eth1_SM"] = 451;
        x.hide("CB_Ethernet_Eth1_En_GAT");
        x.hide("CB_Ethernet_Eth1_En_DNS");
        x.at("L_Ethernet_Eth1_HostName", d + 112);
        x.height_from("E_Ethernet_Eth1_HostName");
    } else {
        L["L_Ethernet_Eth1_IP"] = 444;
        L["L_Ethernet_Eth1_SM"] = 450;
        x.at("CB_Ethernet_Eth1_En_GAT", d + 112);
        x.at("CB_Ethernet_Eth1_En_DNS", d + 140);
        x.hide("L_Ethernet_Eth1_HostName");
        x.height_from("E_Ethernet_Eth1_DNS4");
    }
}

// Two boxes open and close parts of the panel. With user and password shown, V is 12 + 84 = 96,
// the TLS box is at 124 and the key file at 180; with both parts closed, the protocol list is at
// 40 and the TLS box at 68 ends the panel.
void arrange_http_rest(Arranger& x, const ParGen_Values& v)
{
    const int t0 = x.a.rows.at("CB_HTTPREST_Enable_User_Pass").top;
    int V;
    if (v.box("HTTP_REST_En_User_Pass")) {
        x.at("L_HTTPREST_User", t0 + 28);
        x.at("L_HTTPREST_Pass", t0 + 56);
        V = t0 + 84;
    } else {
        x.hide("L_HTTPREST_User");
        x.hide("L_HTTPREST_Pass");
        V = t0 + 28;
    }
    x.at("L_HTTPREST_Prot", V);
    x.at("CB_HTTPREST_En_Custom_TLS", V + 28);
    if (v.box("HTTP_REST_Use_Custom_Cert")) {
        x.at("L_HTTPREST_TLS_Cert", V + 56);
        x.at("L_HTTPREST_TLS_Key", V + 84);
        x.height_from("Btn_HTTPREST_TLS_Key");
    } else {
        x.hide("L_HTTPREST_TLS_Cert");
        x.hide("L_HTTPREST_TLS_Key");
        x.height_from("CB_HTTPREST_En_Custom_TLS");
    }
}

// Product types with the eSIM option get both blocks, each headed by its box: the physical SIM
// from 12 to 152 and the eSIM from 180 to 292. Without the option there is nothing to choose, so
// the physical box goes too and its five rows move up to 12 to 124.
void arrange_mobile(Arranger& x, const ParGen_Values& v)
{
    const bool esim = v.options().ESim;
    static const char* physical[] = {"L_GSM_GPRS_PIN", "L_GSM_GPRS_APN", "L_GSM_GPRS_UserName", "L_GSM_GPRS_Password",
                                     "L_GSM_GPRS_NetWork_Mode"};
    static const char* esim_rows[] = {"CB_GSM_GPRS_En_E_SIM", "L_GSM_GPRS_PIN_eSIM", "L_GSM_GPRS_APN_eSIM",
                                      "L_GSM_GPRS_UserName_eSIM", "L_GSM_GPRS_Password_eSIM"};
    // Hidden in both cases, so the eSIM password is the last row of the larger layout.
    x.hide("L_GSM_GPRS_NetWork_Mode_eSIM");
    if (esim) {
        x.at("CB_GSM_GPRS_En_Physical_SIM", 12);
        for (int i = 0; i < 5; ++i)
            x.at(physical[i], 40 + 28 * i);
        for (int i = 0; i < 5; ++i)
            x.at(esim_rows[i], 180 + 28 * i);
        // The height is measured from the caption in this function, not from the edit, so offset 0
        // and Label_Height go into the sum.
        x.height_from("L_GSM_GPRS_Password_eSIM");
    } else {
        x.hide("CB_GSM_GPRS_En_Physical_SIM");
        for (int i = 0; i < 5; ++i)
            x.at(physical[i], 12 + 28 * i);
        for (const char* r : esim_rows)
            x.hide(r);
        x.height_from("L_GSM_GPRS_NetWork_Mode");
    }
}

// Shows the IP or the MSTP rows, never both, packed from the top at a step of 28. The loop limits
// 6 and 8 are the lengths of the two arrays and must change with them.
void arrange_bacnet(Arranger& x, const ParGen_Values& v)
{
    static const char* ip_rows[] = {"L_BACnet_IP_Slave_IP",          "L_BACnet_IP_Slave_SM",
                                    "CB_BACnet_IP_Slave_GAT",        "L_BACnet_IP_Slave_Port",
                                    "L_BACnet_IP_Slave_Device_Name", "L_BACnet_IP_Slave_Device_Identifier"};
    static const char* mstp_rows[] = {"L_BACnet_MSTP_Slave_Baudrate",       "L_BACnet_MSTP_Slave_Parity",
                                      "L_BACnet_MSTP_Slave_Device_Name",    "L_BACnet_MSTP_Slave_MAC_Address",
                                      "L_BACnet_MSTP_Slave_Max_Master",     "L_BACnet_MSTP_Slave_Max_Info_Frame",
                                      "L_BACnet_MSTP_Slave_Device_Instance", "L_BACnet_MSTP_Slave_Network"};
    // The ordering code decides, not the product type: a code without "-IP-", an empty one
    // included, gives the MSTP rows.
    if (v.product_code().find("-IP-") != std::string::npos) {
        for (int i = 0; i < 6; ++i)
            x.at(ip_rows[i], 12 + 28 * i);
        // Follows the shown set directly: 12 + 28 * 6 = 180 after the IP rows, 12 + 28 * 8 = 236
        // after the MSTP rows.
        x.at("CB_BACnet_Slave_Desc_32_Chars", 12 + 28 * 6);
        for (const char* r : mstp_rows)
            x.hide(r);
    } else {
        for (const char* r : ip_rows)
            x.hide(r);
        for (int i = 0; i < 8; ++i)
            x.at(mstp_rows[i], 12 + 28 * i);
        x.at("CB_BACnet_Slave_Desc_32_Chars", 12 + 28 * 8);
    }
    x.height_from("CB_BACnet_Slave_Desc_32_Chars");
}

void arrange_profinet(Arranger& x, const ParGen_Values& v)
{
    // These two rows are in the design but are hidden whatever the values are, and
    // Layout_For_Check reports them so. The rows after the tunnel port move up by one: the station
    // name from 124 to 96, the byte counts to 124 and 152.
    x.hide("L_PROFINET_TunnelPort");
    x.hide("CB_PROFINET_Diagnostic");
    x.at("L_PROFINET_NameStation", 96);
    x.at("L_PROFINET_NByte_In", 124);
    x.at("L_PROFINET_NByte_Out", 152);
    x.height_from("E_PROFINET_NByte_Out");
    // The box belongs to the Ethernet connection panel. While it is ticked, the address octets
    // here stay visible but are disabled.
    if (v.box("Eth_Conn_DHCP_Cable")) {
        x.disable_octets("E_PROFINET_IP");
        x.disable_octets("E_PROFINET_SM");
        x.disable_octets("E_PROFINET_GAT");
    }
}

void arrange_profinet_master(Arranger& x, const ParGen_Values& v)
{
    // No row moves in this panel, so the height can be taken straight from the design places.
    x.height_from("E_PROFINET_Master_NameStation");
    if (v.box("Eth_Conn_DHCP_Cable")) {
        x.disable_octets("E_PROFINET_Master_IP");
        x.disable_octets("E_PROFINET_Master_SM");
        x.disable_octets("E_PROFINET_Master_GAT");
        x.disable("CB_PROFINET_Master_GAT");
    }
}

// ------------------------------------------------------------------ "." chains

std::vector<std::string> octet_names(const std::string& prefix)
{
    // Must build the same names as Builder::octets, because Dot_Next compares them with the names
    // of the real controls.
    return {prefix + "1", prefix + "2", prefix + "3", prefix + "4"};
}

// A run of edits that "." passes through in order. One control stands for the visibility of the
// whole run, which works because the rows of a run are shown and hidden together.
struct Chain_Segment {
    std::vector<std::string> edits;
    std::string condition;  // the control that must be visible; empty: always
};

} // namespace

// ------------------------------------------------------------------ design access

const std::vector<Panel_Design>& Panel_Designs()
{
    // Built on the first call and kept until the program ends, so the pointers and references into
    // it that other functions hand out stay valid. build_designs must not call back into this
    // function, since the table is not ready until it returns.
    static const std::vector<Panel_Design> designs = build_designs();
    return designs;
}

const Panel_Design& Design_Of(Group g)
{
    // Relies on build_designs pushing one design for each group in enum order; there is no range
    // check.
    return Panel_Designs()[static_cast<std::size_t>(g)];
}

// Searches all panels in turn and returns the first match, so a control name must be unique over
// the whole editor. `row` may be null when the caller does not need it, and is left untouched when
// nothing is found, in which case the result is null.
const Design_Control* Find_Design_Control(std::string_view name, const Design_Row** row)
{
    for (const Panel_Design& p : Panel_Designs())
        for (const Design_Row& r : p.rows)
            for (const Design_Control& c : r.controls)
                if (c.name == name) {
                    if (row)
                        *row = &r;
                    return &c;
                }
    return nullptr;
}

std::string Octet_Hint_Default(int text)
{
    // The fourth IP octets of the two interfaces, 411 + 9 and 440 + 9, have a wording of their own
    // that the pattern below would not produce, so they are answered first.
    if (text == 420 || text == 449)
        return "Fourth Fourth byte of IP Address";
    static const char* ordinals[4] = {"First", "Second", "Third", "Fourth"};
    for (const Panel_Design& p : Panel_Designs())
        for (const Design_Row& r : p.rows)
            for (const Design_Control& c : r.controls) {
                if (c.kind != Control_Kind::Octet || c.hint != text)
                    continue;
                // Splits the control name into its base and its octet digit. For text 799 the
                // search finds E_ModbusTCPMaster_SM3, whose hints start at 797: the base ends in
                // "_SM", the octet is 2, and the result is "Insert Third byte of SubNet Mask".
                const std::string base = c.name.substr(0, c.name.size() - 1);
                const int octet = c.name.back() - '1';
                auto ends = [&](std::string_view tail) {
                    return base.size() >= tail.size() && base.compare(base.size() - tail.size(), tail.size(), tail) == 0;
                };
                // The two DNS endings must be tested before "_IP", because they end in "_IP" as
                // well. Whatever matches none of the endings is taken as a DNS server; in the
                // designs those are the "_DNS" octets of the Ethernet interfaces.
                const char* address = ends("_Pri_DNS_IP")   ? "Primary DNS"
                                      : ends("_Sec_DNS_IP") ? "Secondary DNS"
                                      : ends("_IP")         ? "IP Address"
                                      : ends("_SM")         ? "SubNet Mask"
                                      : ends("_GAT")        ? "Default Gateway"
                                                            : "DNS Server";
                return std::string("Insert ") + ordinals[octet] + " byte of " + address;
            }
    // An empty string tells the caller that the number is not the hint of an octet.
    return {};
}

// ------------------------------------------------------------------ tabs

Tab_Texts Configure_Tab_Texts(int t)
{
    // `t` is a product type. The first tab's text depends only on the family, by range; the second
    // tab's text depends on the single type. A type outside the known ranges leaves tab1 as
    // Tab_Texts initialises it.
    Tab_Texts r;
    r.tab0 = 623;
    if (t >= 100 && t <= 199)
        r.tab0 = 769;
    else if (t >= 200 && t <= 299)
        r.tab0 = 867;
    else if (t == 300)
        r.tab0 = 893;

    // One entry for each offset 0 to 31, shared by the types from 100 and from 200. The same
    // protocol has the same text in each family: type 23 gives 623 + 23 = 646, and type 122 gives
    // k_texts[22], also 646. The order differs from the first family's, hence the table.
    static constexpr int k_texts[32] = {626, 627, 770, 629, 630, 631, 632, 633, 634, 635, 636,
                                        637, 638, 649, 639, 640, 641, 642, 643, 644, 645, 650,
                                        646, 647, 648, 771, 772, 624, 773, 774, 775, 623};
    if (t >= 1 && t <= 27)
        r.tab1 = 623 + t;
    else if (t >= 100 && t <= 131)
        r.tab1 = k_texts[t - 100];
    else if (t >= 200 && t <= 231)
        r.tab1 = k_texts[t - 200];
    else if (t == 300)
        r.tab1 = 874;
    return r;
}

// ------------------------------------------------------------------ panels of a tab

std::vector<Panel_Slot> Order_Panels(int tab, const ParGen_Values& v)
{
    // Tab 0 holds the general panels and any other tab the protocol panels of the product type.
    // The numbers in the slots are the ones that Panel_Title shows.
    const int t = v.profile().product_type();
    std::vector<Panel_Slot> out;
    if (tab == 0) {
        // The third place belongs to the product family. The MQTT broker is the default for every
        // type outside the ranges below.
        Group family = Group::MQTT_Broker;
        if (t >= 100 && t <= 199)
            family = Group::HTTP_REST_Server;
        else if (t >= 200 && t <= 299)
            family = Group::HTTP_REST_Client;
        else if (t == 300)
            family = Group::SandBox;
        const Product_Options o = v.options();
        // Panels that depend on an option stay in the list with a false flag instead of being left
        // out. The numbers do not close up, so the VPN panel remains number 6 even when the mobile
        // panel is off.
        out = {{Group::Product_Code, 1, true}, {Group::Ethernet_Interfaces, 2, true}, {family, 3, true},
               {Group::NTP, 4, true},          {Group::Mobile_Internet, 5, o.M4Y},     {Group::VPN, 6, o.VPN}};
        return out;
    }
    auto two = [&](Group second) {
        out = {{Group::Ethernet_Connection, 1, true}, {second, 2, true}};
    };
    // The same type lists choose the address prefix in Dot_Next, so a new type has to be added in
    // both places. A type found in none of them gets no panels on this tab.
    if (is_type(t, {6, 103}))
        two(Group::Modbus_TCP_Master);
    else if (is_type(t, {7, 104}))
        two(Group::Modbus_TCP_Slave);
    else if (is_type(t, {9, 106}))
        two(Group::BACnet_Slave);
    else if (is_type(t, {23, 122, 222}))
        two(Group::PROFINET);
    else if (is_type(t, {27, 121}))
        two(Group::PROFINET_Master);
    else if (t == 300) {
        // For type 300 the user picks the protocol, so the selection panel comes first and the
        // chosen one decides what follows: two panels for the PROFINET slave, one for the MQTT
        // broker, none for any other text.
        out.push_back({Group::Select_Protocol, 1, true});
        const std::string& p = v.protocol();
        if (p == Protocol_PROFINET_Slave) {
            out.push_back({Group::Ethernet_Connection, 2, true});
            out.push_back({Group::PROFINET, 3, true});
        } else if (p == Protocol_MQTT_Broker) {
            out.push_back({Group::MQTT_Broker2, 2, true});
        }
    }
    return out;
}

// Puts the slot's number before the panel's title text, so the NTP panel reads "4. " followed by
// text 470.
std::string Panel_Title(const Panel_Slot& slot)
{
    return std::to_string(slot.number) + ". " + Lang(Design_Of(slot.panel).title_text);
}

// ------------------------------------------------------------------ rows of a panel

const Row_Place& Panel_Arrangement::row(std::string_view id) const
{
    // Only rows of this panel are known here; an id from another panel throws like a misspelt one.
    auto it = rows.find(std::string(id));
    if (it == rows.end())
        throw std::out_of_range("no row " + std::string(id));
    return it->second;
}

// Adds the control's offset to the arranged top of its row: an edit in a row at 40 starts at 37. A
// hidden row still yields the top it last had, so ask control_visible first if that matters. A
// control of another panel is found in the designs but then throws in row().
int Panel_Arrangement::control_top(std::string_view control) const
{
    const Design_Row* r = nullptr;
    const Design_Control* c = Find_Design_Control(control, &r);
    if (!c)
        throw std::out_of_range("no control " + std::string(control));
    return row(r->id).top + c->dy;
}

// Unlike control_top this does not throw: an unknown name and a control of another panel both
// count as not visible, so it can be asked about any control.
bool Panel_Arrangement::control_visible(std::string_view control) const
{
    const Design_Row* r = nullptr;
    if (!Find_Design_Control(control, &r))
        return false;
    auto it = rows.find(r->id);
    return it != rows.end() && it->second.visible;
}

// Computes the whole arrangement anew from the values and keeps no state between calls, so it can
// be called again after each change. Every case has to end up in height_from, because the height
// is set nowhere else.
Panel_Arrangement Arrange_Panel(Group g, const ParGen_Values& v)
{
    Arranger x(g);
    switch (g) {
    case Group::Product_Code: x.height_from("CB_ProductCode"); break;
    case Group::Ethernet_Interfaces: arrange_ethernet_interfaces(x, v); break;
    case Group::MQTT_Broker: arrange_broker(x, "MQTT_Broker", v); break;
    case Group::HTTP_REST_Server: arrange_http_rest(x, v); break;
    case Group::HTTP_REST_Client: x.height_from("E_HTTP_REST_Client_Diagnostic"); break;
    case Group::SandBox: x.height_from("CB_SandBox_Run_Init"); break;
    case Group::NTP: x.height_from("E_NTP_Server_URL"); break;
    case Group::Mobile_Internet: arrange_mobile(x, v); break;
    case Group::VPN:
        // The interface list is shown only while the VPN is enabled. Its box is the last control
        // otherwise, so the height comes from a different control in each branch.
        if (v.box("VPN_Enable")) {
            x.at("L_VPN_Associate_Interface", 40);
            x.height_from("CB_VPN_Associate_Interface");
        } else {
            x.hide("L_VPN_Associate_Interface");
            x.height_from("CB_VPN_Enable");
        }
        break;
    case Group::Ethernet_Connection:
        // This box is disabled whatever the values are, though it stays visible.
        x.disable("CB_EthConn_En_DHCP_WiFi");
        x.height_from("E_EthConn_Sec_DNS_IP4");
        break;
    case Group::Modbus_TCP_Master: x.height_from("E_ModbusTCPMaster_CyclicDelay"); break;
    case Group::Modbus_TCP_Slave: x.height_from("CB_ModbusTCPSlave_ReadInput"); break;
    case Group::BACnet_Slave: arrange_bacnet(x, v); break;
    case Group::PROFINET: arrange_profinet(x, v); break;
    case Group::PROFINET_Master: arrange_profinet_master(x, v); break;
    case Group::Select_Protocol: x.height_from("CB_Select_Protocol"); break;
    case Group::MQTT_Broker2: arrange_broker(x, "MQTT_Broker2", v); break;
    }
    return x.a;
}

// Takes the two flags from the same arrangement that the form uses, so a check cannot disagree
// with what is shown. As arrange_profinet hides both rows, both flags are false at present.
Check_Layout Layout_For_Check(const ParGen_Values& values)
{
    const Panel_Arrangement a = Arrange_Panel(Group::PROFINET, values);
    Check_Layout l;
    l.profinet_tunnel_port_visible = a.control_visible("E_PROFINET_TunnelPort");
    l.profinet_diagnostic_visible = a.control_visible("E_PROFINET_Diagnostic");
    return l;
}

// ------------------------------------------------------------------ field rules

std::string Dot_Next(std::string_view control, int t, std::string_view protocol,
                     const std::function<bool(std::string_view)>& visible)
{
    // Lists the runs of octet edits that "." walks through, finds `control` in them and answers
    // with the name of the next edit. An empty string means that there is nowhere to go.
    std::vector<std::vector<Chain_Segment>> chains;

    // The Ethernet interfaces: each further segment needs the ones before it.
    {
        // Takes the first list by value, so it can be extended and returned without touching the
        // caller's.
        auto cat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        // The conditions name the first octet of each run. Gateway and DNS disappear with DHCP,
        // and the second interface disappears when there is only one.
        chains.push_back({
            {cat(octet_names("E_Ethernet_Eth0_IP"), octet_names("E_Ethernet_Eth0_SM")), ""},
            {cat(octet_names("E_Ethernet_Eth0_GAT"), octet_names("E_Ethernet_Eth0_DNS")), "E_Ethernet_Eth0_GAT1"},
            {cat(octet_names("E_Ethernet_Eth1_IP"), octet_names("E_Ethernet_Eth1_SM")), "E_Ethernet_Eth1_IP1"},
            {cat(octet_names("E_Ethernet_Eth1_GAT"), octet_names("E_Ethernet_Eth1_DNS")), "E_Ethernet_Eth1_GAT1"},
        });
        chains.push_back({{cat(octet_names("E_EthConn_Pri_DNS_IP"), octet_names("E_EthConn_Sec_DNS_IP")), ""}});

        // The prefix must match the one the panel's design was built with. At most one protocol
        // panel with addresses belongs to a type, so one chain is enough; for type 300 it exists
        // only while the PROFINET slave is selected.
        std::string prefix;
        if (is_type(t, {6, 103}))
            prefix = "E_ModbusTCPMaster_";
        else if (is_type(t, {7, 104}))
            prefix = "E_ModbusTCPSlave_";
        else if (is_type(t, {9, 106}))
            prefix = "E_BACnet_IP_Slave_";
        else if (is_type(t, {23, 122, 222}) || (t == 300 && protocol == Protocol_PROFINET_Slave))
            prefix = "E_PROFINET_";
        else if (is_type(t, {27, 121}))
            prefix = "E_PROFINET_Master_";
        // Twelve edits in one run without a condition: IP4 leads to SM1, SM4 to GAT1, and GAT4
        // ends the chain.
        if (!prefix.empty())
            chains.push_back(
                {{cat(cat(octet_names(prefix + "IP"), octet_names(prefix + "SM")), octet_names(prefix + "GAT")), ""}});
    }

    for (const auto& chain : chains) {
        // Flatten with the segment index of every edit.
        std::vector<std::pair<const std::string*, std::size_t>> flat;
        // `flat` holds pointers into the strings of `chains`, which is not changed any more and
        // lives until the return, where the name is copied.
        for (std::size_t s = 0; s < chain.size(); ++s)
            for (const std::string& e : chain[s].edits)
                flat.push_back({&e, s});
        for (std::size_t i = 0; i < flat.size(); ++i) {
            if (*flat[i].first != control)
                continue;
            // The last edit of a chain has no successor; "." does not wrap round to the first.
            if (i + 1 >= flat.size())
                return {};
            const std::size_t target_segment = flat[i + 1].second;
            // All segments up to the target must be visible, not just the target. With DHCP on for
            // the first interface, "." in E_Ethernet_Eth0_SM4 stops there, because the gateway run
            // is hidden; it does not jump on to the second interface.
            for (std::size_t s = 0; s <= target_segment; ++s)
                if (!chain[s].condition.empty() && !visible(chain[s].condition))
                    return {};
            return *flat[i + 1].first;
        }
    }
    return {};
}

// `now` is the state after the click. Ticking one box clears the other, while unticking leaves the
// other alone, so after a click at most one is ticked and both may be off.
Sim_Boxes Sim_Box_Click(Sim_Boxes now, bool clicked_physical)
{
    if (clicked_physical && now.physical)
        now.esim = false;
    else if (!clicked_physical && now.esim)
        now.physical = false;
    return now;
}

// The lists whose selection decides what is shown: the interface rows, the BACnet rows and options
// that follow the ordering code, and the panels of the chosen protocol. Other lists need no new
// layout.
bool Change_Relayouts(std::string_view control)
{
    return control == "CB_Ethernet_Interfaces_Conf" || control == "CB_ProductCode" ||
           control == "CB_Select_Protocol";
}

// The boxes that the arrange functions test to show or hide rows. A click on any of them moves the
// rows below and changes the height of the panel, so Arrange_Panel has to run again.
bool Click_Relayouts(std::string_view control)
{
    return control == "CB_Ethernet_Eth0_Enable_DHCP" || control == "CB_Ethernet_Eth1_Enable_DHCP" ||
           control == "CB_VPN_Enable" || control == "CB_HTTPREST_Enable_User_Pass" ||
           control == "CB_HTTPREST_En_Custom_TLS";
}

} // namespace pargen
