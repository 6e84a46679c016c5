/*
 * Exports the saved BACnet objects as a semicolon-separated EDE text file. Make_EDE_File drives
 * the run: it resets the state, reads the device settings, turns the rows of both object lists
 * into EDE objects and writes the text. The settings come first because the device instance goes
 * into every object and the name limit decides where names are cut. Objects are read from the file
 * on disk, not from the editor's tables, so unsaved edits do not appear.
 */
#include "editors/UBACnet_EDE_File.h"

#include "core/UComon.h"
#include "core/UMainActions.h"
#include "editors/UBACnetSlaveSetAccess_Table.h"
#include "editors/URuleTables.h"
#include "platform/AtomicSave.h"
#include "platform/Integers.h"
#include "platform/Strings.h"
#include "platform/Text.h"
#include "platform/Xml.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace bacnet_ede {

namespace {

// Data type names in upper case, as the lookup compares them, with the object type numbers of the
// BACnet standard. Reset_EDE_Instances also takes its list of counters from here.
constexpr std::pair<const char*, int> Object_Types[] = {
    {"ANALOG INPUT", 0},          {"ANALOG OUT", 1},          {"ANALOG VALUE", 2},
    {"BINARY INPUT", 3},          {"BINARY OUT", 4},          {"BINARY VALUE", 5},
    {"MULTI STATE INPUT", 13},    {"MULTI STATE OUTPUT", 14}, {"MULTI STATE VALUE", 19},
    {"LIFE SAFETY POINT", 21},    {"LIFE SAFETY ZONE", 22},   {"ACCUMULATOR", 23},
    {"ACCESS DOOR", 30},          {"CHARACTERSTRING VALUE", 40}, {"DATETIME VALUE", 44},
    {"INTEGER VALUE", 45},        {"LARGE ANALOG VALUE", 46}, {"POSITIVE INTEGER VALUE", 48},
};

// The first `count` characters (UTF-16 units) of a UTF-8 text.
std::string first_chars(std::string_view utf8, std::size_t count)
{
    // Counting in UTF-16 units makes an accented letter one character, although it takes two bytes
    // in UTF-8. A text within the limit is returned unchanged.
    std::u16string units = tx::text::utf8_to_utf16(utf8);
    if (units.size() <= count)
        return std::string(utf8);
    units.resize(count);
    return tx::text::utf16_to_utf8(units);
}

std::tm local_now()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

} // namespace

int Get_BACnet_Object_Type(std::string_view data_type)
{
    // Trimmed and raised to upper case, so " Analog Out" gives 1. A name not in the table gives 0,
    // which is also the number of ANALOG INPUT.
    const std::string t = tx::upper_ascii(tx::trim(data_type));
    for (const auto& [name, type] : Object_Types)
        if (t == name)
            return type;
    return 0;
}

std::string Get_EDE_Model_Code(int product_type)
{
    if (product_type == 9)
        return "GWK9C09";
    if (product_type == 106)
        return "GWK9G16";
    // Other product types have no code, which leaves the model part of the project line empty.
    return {};
}

std::string Get_EDE_TimeStamp(const std::tm& t)
{
    char buf[64];
    // tm counts months from 0 and years from 1900, hence the additions: tm_mon 4 prints as 05.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d %02d/%02d/%04d", t.tm_hour, t.tm_min, t.tm_sec, t.tm_mday,
                  t.tm_mon + 1, t.tm_year + 1900);
    return buf;
}

EDE_Source EDE_Source::from_globals()
{
    EDE_Source s;
    s.product_type = Product_Type;
    s.project_name = Project_Name;
    s.pargen_file = ParGen_File;
    s.bacnet_slave_file = BACnet_Slave_File;
    s.now = local_now;
    return s;
}

TBACnet_EDE_Export::TBACnet_EDE_Export(EDE_Source source) : source_(std::move(source))
{
    // Fills in the real clock when the caller gave none, so EDE_Text can call it without a test.
    if (!source_.now)
        source_.now = local_now;
}

void TBACnet_EDE_Export::Reset_EDE_Instances()
{
    EDE_Instance_Counters.clear();
    for (const auto& [name, type] : Object_Types)
        EDE_Instance_Counters[type] = 0;
}

int TBACnet_EDE_Export::Next_EDE_Instance(int object_type)
{
    // Returns the number before raising it, so the first object of a type gets 0. The read and
    // write lists share the counters: after three ANALOG VALUE rows on the read list, the first on
    // the write list gets 3.
    return EDE_Instance_Counters[object_type]++;
}

tx::Status TBACnet_EDE_Export::Read_EDE_Device_Param()
{
    // A missing settings file is no error: the device instance stays empty and the short name
    // limit applies. Only a file that exists but cannot be read ends the export.
    if (!rule_tables::File_Exists(source_.pargen_file))
        return tx::Status::success();
    pugi::xml_document doc;
    if (tx::Status st = tx::xml::load_file(doc, source_.pargen_file); !st)
        return tx::Status::failure("The file " + source_.pargen_file + " could not be read: " + st.message);
    const pugi::xml_node root = tx::xml::root(doc);
    // MS/TP or BACnet/IP by the ordering code, as the main window decides it.
    const bool mstp = BACnet_Type_Of_Code(tx::xml::child_text(root, "Select_Product_Code")) == 1;
    // The device instance is kept under a different element for each bus type. When the element is
    // missing, the value stays empty as Make_EDE_File set it.
    if (auto id = tx::xml::child_text(root, mstp ? "BACnet_Ser_DEV_IDE" : "BACnet_DEV_IDE"))
        EDE_Device_Instance = *id;
    const auto limit = tx::xml::child_text(root, "BACnet_Desc_Chars_Limit");
    EDE_Long_Names = limit && *limit == "1";
    return tx::Status::success();
}

// Needs the device instance and name limit from Read_EDE_Device_Param. A missing file gives an
// export with heading lines only, while a missing list, a missing attribute or a forbidden
// character ends it with a message naming the place.
tx::Status TBACnet_EDE_Export::Load_EDE_Objects()
{
    const std::string& path = source_.bacnet_slave_file;
    if (!rule_tables::File_Exists(path))
        return tx::Status::success();
    pugi::xml_document doc;
    if (tx::Status st = tx::xml::load_file(doc, path); !st)
        return tx::Status::failure("The file " + path + " could not be read: " + st.message);
    const pugi::xml_node root = tx::xml::root(doc);
    const std::size_t cut = EDE_Long_Names ? 32 : 16;
    for (const char* list_name : {"BACnet_in_Read", "BACnet_in_Write"}) {
        const pugi::xml_node list = root.child(list_name);
        if (!list)
            return tx::Status::failure("The file " + path + " holds no element " + list_name);
        int place = 0;
        for (pugi::xml_node row = list.first_child(); row; row = row.next_sibling()) {
            if (row.type() != pugi::node_element)
                continue;
            // Counts elements only, from 1, so the number in a message matches the row on the
            // editor's page.
            ++place;
            const std::string where = std::string(list_name) + " row " + std::to_string(place);
            for (const char* attr : {"Data_Type", "Eng_Unit", "Mnemonic"})
                if (!row.attribute(attr))
                    return tx::Status::failure("The file " + path + ": " + where + " has no attribute " + attr);
            const std::string mnemonic = row.attribute("Mnemonic").value();
            const std::string unit = row.attribute("Eng_Unit").value();
            // A ";" or a line break would shift or split the line.
            if (bacnet_slave::Breaks_Export(mnemonic) || bacnet_slave::Breaks_Export(unit))
                return tx::Status::failure("The file " + path + ": " + where +
                                           " holds \";\" or a control character in its name or unit, which the "
                                           "EDE file cannot carry");
            const int type = Get_BACnet_Object_Type(row.attribute("Data_Type").value());
            TBACnet_EDE_Obj o;
            o.DevObjInstance = EDE_Device_Instance;
            o.ObjectName = first_chars(mnemonic, cut);
            o.ObjectType = std::to_string(type);
            o.ObjectInstance = std::to_string(Next_EDE_Instance(type));
            // Uses the full mnemonic, while ObjectName above is cut to 16 or 32 characters: device
            // 1234, "Pump" and instance 0 give "1234_Pump_0".
            o.Keyname = EDE_Device_Instance + "_" + mnemonic + "_" + o.ObjectInstance;
            o.Description = o.ObjectName;
            o.UnitCode = unit;
            EDE_Objects.push_back(std::move(o));
        }
    }
    return tx::Status::success();
}

std::string TBACnet_EDE_Export::EDE_Text() const
{
    const std::string model = Get_EDE_Model_Code(source_.product_type);
    std::vector<std::string> lines = {
        "PROJECT_NAME; TarvexOnline-" + model + "-" + source_.project_name + ";;;;;;",
        "VERSION_OF_REFERENCEFILE;1.0;;;;;;",
        "TIMESTAMP_OF_LAST_CHANGE;" + Get_EDE_TimeStamp(source_.now()) + ";;;;;;",
        "AUTHOR_OF_LAST_CHANGE;TarvexOnline;;;;;;",
        "VERSION_OF_LAYOUT;2;;;;;;",
        "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;",
        "# keyname;device obj.-instance;object-name;object-type;object-instance;description;unit-code;",
    };
    // The fields must keep the order of the "# keyname" heading line; each one, the last included,
    // ends with a semicolon.
    for (const TBACnet_EDE_Obj& o : EDE_Objects)
        lines.push_back(o.Keyname + ";" + o.DevObjInstance + ";" + o.ObjectName + ";" + o.ObjectType + ";" +
                        o.ObjectInstance + ";" + o.Description + ";" + o.UnitCode + ";");
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

tx::Status TBACnet_EDE_Export::Write_EDE_File(const std::string& file) const
{
    // The text is UTF-8 up to this point and is converted to the ANSI code page only for the file.
    if (tx::Status st = tx::atomic_save(file, tx::text::utf8_to_ansi(EDE_Text())); !st)
        return tx::Status::failure("The EDE file " + file + " could not be written: " + st.message);
    return tx::Status::success();
}

tx::Status TBACnet_EDE_Export::Make_EDE_File(const std::string& file)
{
    // Clears what an earlier run left, so the same object can export again with instances starting
    // at 0.
    EDE_Objects.clear();
    EDE_Device_Instance.clear();
    EDE_Long_Names = false;
    Reset_EDE_Instances();
    tx::Status st = Read_EDE_Device_Param();
    // Each step runs only if the one before succeeded, so a failed read never reaches the target
    // file.
    if (st)
        st = Load_EDE_Objects();
    if (st)
        st = Write_EDE_File(file);
    EDE_Objects.clear();
    return st;
}

tx::Status Create_BACnet_EDE_File(const std::string& file)
{
    TBACnet_EDE_Export ede(EDE_Source::from_globals());
    return ede.Make_EDE_File(file);
}

} // namespace bacnet_ede
