#pragma once
// The catalogue of the fields of the communication parameter editor: one entry
// for every element of ParGen.xml, in write order. The reader, the writer, the
// factory values, the validation and the form are all driven by it.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace pargen {

// The groups of the parameter file, in write order.
enum class Group {
    Product_Code,
    Ethernet_Interfaces,
    MQTT_Broker,
    HTTP_REST_Server,
    HTTP_REST_Client,
    SandBox,
    NTP,
    Mobile_Internet,
    VPN,
    Ethernet_Connection,
    Modbus_TCP_Master,
    Modbus_TCP_Slave,
    BACnet_Slave,
    PROFINET,
    PROFINET_Master,
    Select_Protocol,
    MQTT_Broker2,
};
inline constexpr int Group_Count = 17;

// How an element's text stands for the control's value.
enum class Form {
    Box,     // check box: "1" ticked, "0" not
    Text,    // the text unchanged
    Choice,  // drop-down list: the text of the selected item
    Index,   // drop-down list: the zero-based position of the selected item
};

// The kind of control that shows the field.
enum class Kind {
    Check,      // check box
    Edit,       // one-line edit
    Octet,      // one octet of an IPv4 address, mask, gateway or DNS server
    Combo,      // drop-down list, no typing
    File_Name,  // one-line field with a "..." button that imports a file
    Memo,       // multi-line read-only text
};

// What the edit lets the user type.
enum class Chars {
    Any,
    Digits,      // digits only
    Lower_Case,  // letters are turned to lower case as typed
    No_Dot,      // octet edits: "." moves on instead of being typed
};

// Where a fallback or factory value comes from.
struct Value_Source {
    enum class Kind {
        Literal,           // `text`
        First_Code,        // the first ordering code of the product type (empty without codes)
        Public_DNS,        // octet `octet` (1-4) of the public DNS server
        Second_Public_DNS, // octet `octet` of the second public DNS server
        NTP_Host,          // the public NTP host
    };
    Kind kind = Kind::Literal;
    const char* text = "";
    int octet = 0;
};

struct Field {
    const char* element;  // element name in ParGen.xml
    const char* control;  // control of the editor
    Group group;
    Form form;
    Kind kind;
    std::span<const char* const> items;  // Choice and Index lists (the ordering codes come from the profile)
    Value_Source fallback;  // missing or unreadable element
    Value_Source factory;   // new project, no ParGen.xml
    int max_length = 0;     // 0: no limit
    Chars chars = Chars::Any;
    bool masked = false;     // passwords and PINs
    bool file_name = false;  // a bare file name of the project's Certificates folder
    bool read = true;        // false: never read back (set to its fallback on load)
};

// All 182 fields in write order.
std::span<const Field> Fields();

// Index of a field in Fields(); -1 when there is none of that element name.
int Field_Index(std::string_view element);
const Field* Find_Field(std::string_view element);
const Field* Find_Field_By_Control(std::string_view control);

// The fields of one group, in write order.
std::span<const Field> Group_Fields(Group g);

const char* Group_Name(Group g);

// Texts of the drop-down lists that the Parts name by the same words.
inline constexpr const char* Separate_Interfaces = "Separate Ethernet Interfaces";
inline constexpr const char* Single_Interface = "Single Ethernet Interface";
inline constexpr const char* Protocol_None = "None";
inline constexpr const char* Protocol_PROFINET_Slave = "PROFINET Slave";
inline constexpr const char* Protocol_MQTT_Broker = "MQTT Broker";

} // namespace pargen
