/*
 * Builds the GSDML device description of a gateway as XML text and saves it. The product type
 * picks a row of fixed texts, while a settings file supplies the station name and the two data
 * lengths. Create_GSDML_File drives the work: it checks the vendor number, reads the settings,
 * composes the whole document in memory and only then writes it, so a failure in an earlier step
 * leaves the target file untouched. The document grows line by line in a small writer that tracks
 * the nesting depth, so opening and closing calls must pair up. The file name helpers stand apart
 * from this path and share only the blank test with it.
 */
#include "profinet/UGatewayGsdml.h"

#include "platform/Strings.h"
#include "platform/AtomicSave.h"
#include "platform/Integers.h"
#include "platform/Xml.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

namespace tx::profinet {

namespace {

// Gateway_Texts_For picks rows by position, so the order is part of the contract: a new row goes
// at the end with its own case there. Row 0 also serves as the fallback for product types without
// a case. The strings fill the fields of Gateway_Texts in declaration order, and those that reach
// the document are written without escaping, so they must not contain markup characters such as &
// or a double quote.
const Gateway_Texts kTexts[] = {
    {"GSDML-V2.31-Tarvex-GWK9C23", "0x0263", "GWK9C23", "MQTTBrokerDevice", "Profinet MQTT Broker Adapter",
     "device MQTT Broker", "FAP for MQTT Broker", "Description of FAP for MQTT Broker", "MQTT Broker Device ",
     "Description of MQTT Broker", "Module of a MQTT Broker", "Description of module of a MQTT Broker",
     "Digital input MQTT Broker", "Digital input bit MQTT Broker"},
    {"GSDML-V2.31-Tarvex-GWK9G51", "0x054A", "GWK9G51", "HTTPRESTServerDevice", "Profinet HTTP/REST Server Adapter",
     "device HTTP/REST Server", "FAP for HTTP/REST Server", "Description of FAP for HTTP/REST Server",
     "HTTP/REST Server Device ", "Description of HTTP/REST Server", "Module of a HTTP/REST Server",
     "Description of module of a HTTP/REST Server", "Digital input HTTP/REST Server",
     "Digital input bit HTTP/REST Server"},
    {"GSDML-V2.31-Tarvex-GWK9G50", "0x056C", "GWK9G50", "HTTPRESTClientDevice", "Profinet HTTP/REST Client Adapter",
     "device HTTP/REST Client", "FAP for HTTP/REST Client", "Description of FAP for HTTP/REST Client",
     "HTTP/REST Client Device ", "Description of HTTP/REST Client", "Module of a HTTP/REST Client",
     "Description of module of a HTTP/REST Client", "Digital input HTTP/REST Client",
     "Digital input bit HTTP/REST Client"},
    {"GSDML-V2.31-Tarvex-GWK9H98", "0x0577", "GWK9H98", "SandBox", "Programmable unit with PROFINET Slave Interface",
     "device Programmable unit with PROFINET Slave Interface",
     "FAP for Programmable unit with PROFINET Slave Interface",
     "Description of FAP for Programmable unit with PROFINET Slave Interface",
     "Programmable unit with PROFINET Slave Interface ",
     "Description of Programmable unit with PROFINET Slave Interface",
     "Module of a Programmable unit with PROFINET Slave Interface",
     "Description of module of a Programmable unit with PROFINET Slave Interface",
     "Digital input Programmable unit with PROFINET Slave Interface",
     "Digital input bit Programmable unit with PROFINET Slave Interface"},
};


// Only the space character counts: an empty string is blank because the search finds nothing, but
// a single tab is not blank.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The document as lines; each element, closing tag or comment is one line.
class Lines {
public:
    using Attrs = std::vector<std::pair<const char*, std::string>>;

    // Indents by two spaces per open level and ends with CR LF. The text goes out exactly as
    // given, so escaping is up to the caller.
    void line(const std::string& text) { out_ += std::string(depth_ * 2, ' ') + text + "\r\n"; }
    // Formats one tag without adding it to the output, which lets a caller join several tags on
    // one line. Attributes keep the order of the list, and their values are not escaped here. For
    // example, the name Ref with ID = A and empty set gives <Ref ID="A"/>.
    static std::string tag(const char* name, const Attrs& attrs, bool empty)
    {
        std::string t = "<";
        t += name;
        for (const auto& [k, v] : attrs)
            t += std::string(" ") + k + "=\"" + v + "\"";
        t += empty ? "/>" : ">";
        return t;
    }
    void empty(const char* name, const Attrs& attrs = {}) { line(tag(name, attrs, true)); }
    void text(const char* name, const std::string& text) { line("<" + std::string(name) + ">" + text + "</" + name + ">"); }
    // The tag is written before the depth grows, so it stands at its parent's level and only what
    // follows is indented further.
    void open(const char* name, const Attrs& attrs = {})
    {
        line(tag(name, attrs, false));
        ++depth_;
    }
    // The depth drops first, so the closing tag lines up with its opening tag. The name is not
    // compared with the one that was opened. One close too many would make the depth negative, and
    // the negative count, converted to an unsigned size in line(), would make the string
    // constructor throw.
    void close(const char* name)
    {
        --depth_;
        line("</" + std::string(name) + ">");
    }
    // Moves the text out instead of copying it, so this is the last call on a writer.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
    // Number of elements opened and not yet closed; it is back at 0 when the document is complete.
    int depth_ = 0;
};

// Writes the short form, with name and info text only. The access point and the module item write
// their ModuleInfo by hand because theirs also carries an order number. Both ids need an entry in
// the text list at the end of the document.
void module_info(Lines& l, const char* name_id, const char* info_id)
{
    l.open("ModuleInfo");
    l.empty("Name", {{"TextId", name_id}});
    l.empty("InfoText", {{"TextId", info_id}});
    l.close("ModuleInfo");
}

} // namespace

// An unknown product type is not an error: it gets row 0, the MQTT broker. The reference points
// into the constant table, so callers may keep it.
const Gateway_Texts& Gateway_Texts_For(int product_type)
{
    switch (product_type) {
    case 122: return kTexts[1];
    case 222: return kTexts[2];
    case 300: return kTexts[3];
    default: return kTexts[0];
    }
}

// Gives the tail of the file name, with leading zeros so that names sort by date: 2024, 3, 7
// becomes "-20240307.xml". That is 13 characters, well inside the buffer.
std::string Date_File_Name_Part(int year, int month, int day)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "-%04d%02d%02d.xml", year, month, day);
    return buf;
}

bool Is_Valid_User_Part(const std::string& user)
{
    if (blank(user))
        return true;
    for (unsigned char c : user) {
        // The ranges are spelled out so that the result does not depend on the locale. Path
        // separators and the bytes of non-ASCII UTF-8 characters fall outside them, so the part
        // cannot lead into another folder.
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Puts exactly one underscore between the fixed part and a user part that starts with a letter or
// a single underscore: "line1" and "_line1" both give fixed + "_line1" + date. The date part
// brings its own hyphen and extension. The characters are not checked here; Is_Valid_User_Part
// does that.
std::string Compose_Name_File_XML(const std::string& fixed, const std::string& user, const std::string& date)
{
    if (blank(user))
        return fixed + date;
    // front() needs a non-empty string, which the blank test above ensures.
    if (user.front() == '_')
        return fixed + user + date;
    return fixed + "_" + user + date;
}

// Fills `out` from the settings file. Elements that are absent keep the defaults of the structure.
// After a failure `out` may be partly filled, so it is to be used only on success.
tx::Status Read_PROFINET_Slave_Settings(const fs::path& pargen_file, PROFINET_Slave_Settings& out)
{
    out = {};
    std::error_code ec;
    // No path or no file is a normal case: the call succeeds with the defaults, and the steps
    // below, the station name fallback included, are not run. The overload with `ec` keeps a file
    // system error from throwing.
    if (pargen_file.empty() || !fs::exists(pargen_file, ec))
        return tx::Status::success();
    pugi::xml_document doc;
    if (tx::Status st = tx::xml::load_file(doc, pargen_file); !st)
        return tx::Status::failure(pargen_file.string() + ": " + st.message);
    const pugi::xml_node root = tx::xml::root(doc);
    // Reads one length element into `value`. An absent element leaves `value` alone and succeeds.
    auto length = [&](const char* element, int& value) -> tx::Status {
        const auto text = tx::xml::child_text(root, element);
        if (!text)
            return tx::Status::success();
        const auto v = tx::parse_int(tx::trim(*text));
        // Text that is not a number counts as 1438, the upper limit, and raises no error. A number
        // is first clamped to the 32-bit range so that the cast to int keeps its meaning.
        value = v ? static_cast<int>(std::clamp<std::int64_t>(*v, INT32_MIN, INT32_MAX)) : 1438;
        // Limits only what was really parsed: 0 and 1438 pass, 1439 and -1 fail. The message
        // quotes the parsed number, not the clamped one.
        if (v && (*v < 0 || *v > 1438))
            return tx::Status::failure("The PROFINET setting " + std::string(element) + " of " +
                                       pargen_file.string() + " is " + std::to_string(*v) +
                                       "; it must be between 0 and 1438");
        return tx::Status::success();
    };
    // The directions cross over here. GSDML names them from the controller's side, so what the
    // gateway takes in is an output there: PROFINET_NB_IN = 16 ends up as a Length of 16 in the
    // Output element, and PROFINET_NB_OUT sets the Input element.
    if (tx::Status st = length("PROFINET_NB_IN", out.GSDML_Output_Len); !st)
        return st;
    if (tx::Status st = length("PROFINET_NB_OUT", out.GSDML_Input_Len); !st)
        return st;
    if (const auto name = tx::xml::child_text(root, "PROFINET_NAME_STA"))
        out.GSDML_Station_Name = *name;
    // Covers an element that is present but empty or made of spaces, so that the two station
    // attributes in the document do not end up blank.
    if (blank(out.GSDML_Station_Name))
        out.GSDML_Station_Name = "SERIAL";
    return tx::Status::success();
}

// The length test comes first, which makes the fixed indexes below valid. Digits may be in either
// case but the x must be lower case: "0x02aF" passes, "0X02AF" and "0x2AF" do not.
bool Is_Vendor_Id(const std::string& text)
{
    if (text.size() != 6 || text[0] != '0' || text[1] != 'x')
        return false;
    for (std::size_t i = 2; i < 6; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Returns the complete document and writes no file. The parts refer to each other by id, so an id
// changed in one place must change wherever it is used, and each TextId needs its entry in the
// text list near the end. `vendor_id` is taken as it is; Create_GSDML_File checks it beforehand.
std::string Compose_Gateway_Gsdml(int product_type, const PROFINET_Slave_Settings& s, const std::string& vendor_id)
{
    const Gateway_Texts& t = Gateway_Texts_For(product_type);
    // The station name is free text from the settings file, and the writer does not escape, so a
    // name such as A&B would otherwise break the XML. It is escaped once here and used for two
    // attributes below.
    const std::string station = tx::markup_escape(s.GSDML_Station_Name);
    Lines l;
    l.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    l.line("<!-- A fieldbus integration example. -->");
    l.open("ISO15745Profile",
           {{"xmlns", "http://www.profibus.com/GSDML/2003/11/DeviceProfile"},
            {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
            {"xsi:schemaLocation",
             "http://www.profibus.com/GSDML/2003/11/DeviceProfile ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd"}});
    l.open("ProfileHeader");
    l.text("ProfileIdentification", "PROFINET Device Profile");
    l.text("ProfileRevision", "1.00");
    l.text("ProfileName", "Device Profile for PROFINET Devices");
    l.text("ProfileSource", "PROFIBUS Nutzerorganisation e. V. (PNO)");
    l.text("ProfileClassID", "Device");
    l.open("ISO15745Reference");
    l.text("ISO15745Part", "4");
    l.text("ISO15745Edition", "1");
    l.text("ProfileTechnology", "GSDML");
    l.close("ISO15745Reference");
    l.close("ProfileHeader");

    l.open("ProfileBody");
    l.open("DeviceIdentity", {{"VendorID", vendor_id}, {"DeviceID", t.device_id}});
    l.empty("InfoText", {{"TextId", "IDT_INFO_Device"}});
    l.empty("VendorName", {{"Value", "TarvexOnline"}});
    l.close("DeviceIdentity");
    l.open("DeviceFunction");
    l.empty("Family", {{"MainFamily", "Gateway"}, {"ProductFamily", t.family}});
    l.close("DeviceFunction");

    l.open("ApplicationProcess");
    l.open("DeviceAccessPointList");
    l.open("DeviceAccessPointItem", {{"PNIO_Version", "V2.3"},
                                     {"RequiredSchemaVersion", "V2.25"},
                                     {"ID", "IDD_1"},
                                     {"PhysicalSlots", "0..4"},
                                     {"ModuleIdentNumber", "0x00000001"},
                                     {"MinDeviceInterval", "64"},
                                     {"ImplementationType", station},
                                     {"DNS_CompatibleName", station},
                                     {"FixedInSlots", "0"},
                                     {"ObjectUUID_LocalIndex", "1"},
                                     {"MultipleWriteSupported", "true"},
                                     {"MaxSupportedRecordSize", "8192"},
                                     {"ParameterizationSpeedupSupported", "true"},
                                     {"PowerOnToCommReady", "350"},
                                     {"DeviceAccessSupported", "true"},
                                     {"SharedDeviceSupported", "true"},
                                     {"CheckDeviceID_Allowed", "false"},
                                     {"NameOfStationNotTransferable", "true"}});
    l.open("ModuleInfo");
    l.empty("Name", {{"TextId", "IDT_NAME_DAP1"}});
    l.empty("InfoText", {{"TextId", "IDT_INFO_DAP1"}});
    l.empty("VendorName", {{"Value", "TarvexOnline"}});
    l.empty("OrderNumber", {{"Value", t.family}});
    l.close("ModuleInfo");
    l.open("SubslotList");
    l.empty("SubslotItem", {{"SubslotNumber", "0"}, {"TextId", "IDT_SUBSLOT_1"}});
    // The numbers 32768 to 32770 come back below as SubslotNumber of the interface and of the two
    // ports; both places must agree.
    l.empty("SubslotItem", {{"SubslotNumber", "32768"}, {"TextId", "IDT_SUBSLOT_Interface"}});
    l.empty("SubslotItem", {{"SubslotNumber", "32769"}, {"TextId", "IDT_SUBSLOT_Port1"}});
    l.empty("SubslotItem", {{"SubslotNumber", "32770"}, {"TextId", "IDT_SUBSLOT_Port2"}});
    l.close("SubslotList");
    l.empty("IOConfigData", {{"MaxInputLength", "1440"}, {"MaxOutputLength", "1440"}, {"MaxDataLength", "2880"}});
    l.open("UseableModules");
    // The target is the ID of the ModuleItem in the module list below.
    l.empty("ModuleItemRef", {{"ModuleItemTarget", "IDM_1"}, {"FixedInSlots", "1"}});
    l.close("UseableModules");
    l.open("VirtualSubmoduleList");
    l.open("VirtualSubmoduleItem", {{"ID", "IDS_V1"}, {"SubmoduleIdentNumber", "0x00000000"}});
    l.empty("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
    module_info(l, "IDT_NAME_VS1", "IDT_INFO_VS1");
    l.close("VirtualSubmoduleItem");
    l.close("VirtualSubmoduleList");
    l.open("SystemDefinedSubmoduleList");
    l.open("InterfaceSubmoduleItem", {{"ID", "IDS_I"},
                                      {"SubmoduleIdentNumber", "0x00000001"},
                                      {"SubslotNumber", "32768"},
                                      {"TextId", "IDT_NAME_IS"},
                                      {"SupportedRT_Classes", "RT_CLASS_1"},
                                      {"SupportedProtocols", "SNMP;LLDP"},
                                      {"SupportedMibs", "MIB2"}});
    l.open("ApplicationRelations");
    l.empty("TimingProperties", {{"SendClock", "32"}, {"ReductionRatio", "1 2 4 8 16 32 64 128 256 512"}});
    l.close("ApplicationRelations");
    l.close("InterfaceSubmoduleItem");
    // The port digit builds the ids: "1" gives IDS_P1, IDT_NAME_PS1 and subslot 32769. Any other
    // digit gets 32770, so another port needs its own subslot number here, an entry in the subslot
    // list and a name text. The copy into a std::string makes the comparison work on characters,
    // not on pointers.
    for (const char* port : {"1", "2"}) {
        const std::string p = port;
        l.empty("PortSubmoduleItem", {{"ID", "IDS_P" + p},
                                      {"SubmoduleIdentNumber", "0x00000002"},
                                      {"SubslotNumber", p == "1" ? "32769" : "32770"},
                                      {"TextId", "IDT_NAME_PS" + p},
                                      {"MaxPortRxDelay", "350"},
                                      {"MaxPortTxDelay", "160"}});
    }
    l.close("SystemDefinedSubmoduleList");
    l.line("<!-- This element tells the engineering tool that the DAP supports fieldbus integration (slot clusters). -->");
    // The element sits inside an XML comment, so tools that read the document skip it.
    l.line("<!-- FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/-->");
    l.close("DeviceAccessPointItem");
    l.close("DeviceAccessPointList");

    l.open("ModuleList");
    l.line("<!-- The \"normal\" module carrying the FAP. -->");
    l.open("ModuleItem", {{"ID", "IDM_1"}, {"ModuleIdentNumber", "0x00000001"}});
    l.open("ModuleInfo");
    l.empty("Name", {{"TextId", "IDT_NAME_M1"}});
    l.empty("InfoText", {{"TextId", "IDT_INFO_M1"}});
    l.empty("OrderNumber", {{"Value", "12345-0040-M"}});
    l.close("ModuleInfo");
    l.open("VirtualSubmoduleList");
    l.open("VirtualSubmoduleItem", {{"ID", "IDM_1"}, {"SubmoduleIdentNumber", "0x00000001"}});
    l.open("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
    // Wraps the DataItem in its direction element on a single line, as in <Input><DataItem
    // .../></Input>. The result therefore goes through line() and leaves the depth alone.
    auto data_item = [](const char* dir, int length, const char* text_id) {
        return std::string("<") + dir + ">" +
               Lines::tag("DataItem",
                          {{"DataType", "OctetString"}, {"Length", std::to_string(length)}, {"TextId", text_id}},
                          true) +
               "</" + dir + ">";
    };
    l.line(data_item("Input", s.GSDML_Input_Len, "IDT_Input_1"));
    l.line(data_item("Output", s.GSDML_Output_Len, "IDT_Output_1"));
    l.close("IOData");
    l.open("RecordDataList");
    // The record is two bytes long, matching the two bytes of the Const element, which supplies
    // the starting content. The Ref then lays its value over bits 0 and 1 of byte 0: with the
    // default of 2 the record becomes 0x02, 0x00. Two bits could hold 3 as well, which
    // AllowedValues excludes.
    l.open("ParameterRecordDataItem", {{"Index", "128"}, {"Length", "2"}});
    l.empty("Name", {{"TextId", "IDT_NAME_M1_IDT_REF_channel"}});
    l.empty("Const", {{"ByteOffset", "0"}, {"Data", "0x00,0x00"}});
    l.empty("Ref", {{"TextId", "IDT_REF_reaction_to_cpu_stop"},
                    {"Visible", "true"},
                    {"DataType", "BitArea"},
                    {"ByteOffset", "0"},
                    {"BitOffset", "0"},
                    {"BitLength", "2"},
                    {"DefaultValue", "2"},
                    {"AllowedValues", "0..2"},
                    {"ValueItemTarget", "IDV_reaction_to_cpu_stop"},
                    {"ID", "IDT_REF_reaction_to_cpu_stop"}});
    l.open("MenuList");
    // The menu is a chain of ids: this entry leads to the base parameters entry, and that one
    // leads to the Ref above through its ID.
    l.open("MenuItem", {{"ID", "IDT_NAME_M1_IDT_REF_channel"}});
    l.empty("Name", {{"TextId", "IDT_NAME_M1_IDT_REF_channel"}});
    l.empty("MenuRef", {{"MenuTarget", "IDT_NAME_M1_Base_Parameters"}});
    l.close("MenuItem");
    l.open("MenuItem", {{"ID", "IDT_NAME_M1_Base_Parameters"}});
    l.empty("Name", {{"TextId", "IDT_NAME_M1_Base_Parameters"}});
    l.empty("ParameterRef", {{"ParameterTarget", "IDT_REF_reaction_to_cpu_stop"}});
    l.close("MenuItem");
    l.close("MenuList");
    l.close("ParameterRecordDataItem");
    l.close("RecordDataList");
    module_info(l, "IDT_NAME_M1", "IDT_INFO_M1");
    l.close("VirtualSubmoduleItem");
    l.close("VirtualSubmoduleList");
    l.close("ModuleItem");
    l.close("ModuleList");

    l.open("ValueList");
    // The target of ValueItemTarget above. The contents 0 to 2 cover the AllowedValues there, so a
    // new choice has to be added in both places and needs a text as well. The default 2 shows as
    // "Continue operation".
    l.open("ValueItem", {{"ID", "IDV_reaction_to_cpu_stop"}});
    l.open("Assignments");
    l.empty("Assign", {{"TextId", "IDT_ASSIGN_do_set_substitude_values"}, {"Content", "0"}});
    l.empty("Assign", {{"TextId", "IDT_ASSIGN_do_values_will_hold"}, {"Content", "1"}});
    l.empty("Assign", {{"TextId", "IDT_ASSIGN_do_continue_counting"}, {"Content", "2"}});
    l.close("Assignments");
    l.close("ValueItem");
    l.close("ValueList");

    l.open("CategoryList");
    l.open("CategoryItem", {{"ID", "IDC_DI"}, {"TextId", "IDT_CATEGORY_DI"}});
    l.empty("InfoText", {{"TextId", "IDT_INFO_DI"}});
    l.close("CategoryItem");
    l.open("CategoryItem", {{"ID", "IDC_DO"}, {"TextId", "IDT_CATEGORY_DO"}});
    l.empty("InfoText", {{"TextId", "IDT_INFO_DO"}});
    l.close("CategoryItem");
    l.close("CategoryList");

    l.open("ExternalTextList");
    l.open("PrimaryLanguage");
    // Resolves the text ids used above. The entries taken from `t` change with the product, the
    // others are the same for every gateway. Values are written unescaped.
    const std::pair<const char*, const char*> texts[] = {
        {"IDT_INFO_Device", "Tarvex Gateways"},
        {"IDT_NAME_DAP1", t.name_dap1},
        {"IDT_INFO_DAP1", t.info_dap1},
        {"IDT_SUBSLOT_1", "Subslot 1"},
        {"IDT_SUBSLOT_Interface", "Interface"},
        {"IDT_SUBSLOT_Port1", "Port 1"},
        {"IDT_SUBSLOT_Port2", "Port 2"},
        {"IDT_RECORD_NAME_Head", "Parameters of head module"},
        {"IDT_REF_Power", "Percent power"},
        {"IDT_NAME_VS1", "Submodule V1"},
        {"IDT_INFO_VS1", "Description of submodule V1"},
        {"IDT_NAME_IS", "I"},
        {"IDT_NAME_PS1", "P1"},
        {"IDT_NAME_PS2", "P2"},
        {"IDT_NAME_M1", "Module"},
        {"IDT_INFO_M1", t.info_m1},
        {"IDT_NAME_FAP", t.name_fap},
        {"IDT_INFO_FAP", t.info_fap},
        {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
        {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
        {"IDT_NAME_M_PB1", t.name_m_pb1},
        {"IDT_INFO_M_PB1", t.info_m_pb1},
        {"IDT_NAME_S_PB1", t.name_s_pb1},
        {"IDT_INFO_S_PB1", t.info_s_pb1},
        {"IDT_PB_Input", t.pb_input},
        {"IDT_PB_InputBit0", t.pb_input_bit0},
        {"IDT_NAME_S1", "Submodule 1"},
        {"IDT_INFO_S1", "Description of submodule 1"},
        {"IDT_Input_1", "Input byte"},
        {"IDT_Output_1", "Output word"},
        {"IDT_CATEGORY_DI", "Digital Input"},
        {"IDT_INFO_DI", "Description of digital input"},
        {"IDT_CATEGORY_DO", "Digital output"},
        {"IDT_INFO_DO", "Description of digital output"},
        {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
        {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"},
        {"IDT_NAME_M1_Base_Parameters", "Base Parameters"},
    };
    for (const auto& [id, value] : texts)
        l.empty("Text", {{"TextId", id}, {"Value", value}});
    // The three assignment texts carry their value first.
    const std::pair<const char*, const char*> assigns[] = {
        {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
        {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
        {"IDT_ASSIGN_do_continue_counting", "Continue operation"},
    };
    for (const auto& [id, value] : assigns)
        l.empty("Text", {{"Value", value}, {"TextId", id}});
    l.close("PrimaryLanguage");
    l.close("ExternalTextList");
    l.close("ApplicationProcess");
    l.close("ProfileBody");
    l.close("ISO15745Profile");
    // The UTF-8 byte order mark has to precede the XML declaration, so it is put in front of the
    // finished text, outside the writer and its indentation.
    return "\xEF\xBB\xBF" + l.take();
}

// Writes to `path` exactly as given; the file name is not composed here. On failure the status
// says which input or file was the cause.
tx::Status Create_GSDML_File(const fs::path& path, int product_type, const fs::path& pargen_file,
                             const std::string& vendor_id)
{
    // Checked before anything is read or written, because the number goes unescaped into the
    // VendorID attribute.
    if (!Is_Vendor_Id(vendor_id))
        return tx::Status::failure("The PROFINET vendor number \"" + vendor_id +
                                   "\" (setting GSDML_Vendor_ID) is not 0x followed by four hexadecimal digits");
    PROFINET_Slave_Settings s;
    // Passed on unchanged, since the messages of the reader already name the settings file.
    if (tx::Status st = Read_PROFINET_Slave_Settings(pargen_file, s); !st)
        return st;
    // The message of the save gets the path in front, so that the user sees which file could not
    // be written.
    if (tx::Status st = tx::atomic_save(path, Compose_Gateway_Gsdml(product_type, s, vendor_id)); !st)
        return tx::Status::failure(path.string() + ": " + st.message);
    return tx::Status::success();
}

} // namespace tx::profinet
