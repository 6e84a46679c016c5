/*
 * Builds the two XML files that describe a device update. Ethernet_Update.xml, in the project's
 * bin folder, carries the firmware image and bank files as Base64; Ethernet_Update_Sitara.xml, in
 * Base_Dir, lists upload end points with the paths of the files to send. Names, versions and
 * protection codes follow from the numeric product type through the table functions. For each file
 * a Compose function makes the text from an inputs struct and a Compile function saves it with
 * atomic_save(). The second file refers to the first by path, so the two have to agree on its name
 * and folder.
 */
#include "devicefiles/UBootFiles.h"

#include "core/UComon.h"
#include "core/UProductIdentity.h"
#include "platform/AtomicSave.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Strings.h"
#include "platform/Xml.h"
#include "devicefiles/UBootOrdering.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace devicefiles {

// ---- Product tables ---------------------------------------------------------

namespace {

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

std::string hex_code(int code)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", code);
    return buf;
}

} // namespace

// Drops the first four characters of the configurator code: "CFK9C07" gives "C07", which the
// hardware and firmware names put behind their own prefix. An unknown type or a code of four
// characters or fewer gives an empty string.
std::string Product_Code_Suffix(int t)
{
    const std::string cf = Configurator_Code(t);
    return cf.size() > 4 ? cf.substr(4) : std::string();
}

// A negative row means the type is not in the table. The empty string returned for it is what
// callers test to choose their fallback names.
std::string Configurator_Code(int t)
{
    const int row = Product_Row(t);
    return row < 0 ? std::string() : SW_Code_Table()[static_cast<std::size_t>(row)];
}

std::string Hardware_Code(int t)
{
    std::string s = Product_Code_Suffix(t);
    // An empty suffix stays empty instead of becoming a bare "GWK9", so that callers can tell an
    // unknown type.
    return s.empty() ? s : "GWK9" + s;
}

// Codes run on within each range: type 12 gives 0x256 + 2 = "0x258". Types 8, 9, 105, 106, 205 and
// 206 have two codes each, the MS/TP one being higher by one, so the range after such a pair
// starts past both. Type 106 gives "0x53A" for MS/TP and "0x539" otherwise. A type in no range
// gets 0x24B, the code of types 0 and 1.
std::string Protection_Code(int t, int bacnet_type)
{
    const bool mstp = bacnet_type == 1;
    int code = 0x24B;
    if (in(t, 0, 1))
        code = 0x24B;
    else if (in(t, 2, 7))
        code = 0x24C + (t - 2);
    else if (t == 8)
        code = mstp ? 0x253 : 0x252;
    else if (t == 9)
        code = mstp ? 0x255 : 0x254;
    else if (in(t, 10, 27))
        code = 0x256 + (t - 10);
    else if (in(t, 100, 104))
        code = 0x532 + (t - 100);
    else if (t == 105)
        code = mstp ? 0x538 : 0x537;
    else if (t == 106)
        code = mstp ? 0x53A : 0x539;
    else if (in(t, 107, 131))
        code = 0x53B + (t - 107);
    else if (in(t, 200, 204))
        code = 0x554 + (t - 200);
    else if (t == 205)
        code = mstp ? 0x55A : 0x559;
    else if (t == 206)
        code = mstp ? 0x55C : 0x55B;
    else if (in(t, 207, 231))
        code = 0x55D + (t - 207);
    else if (t == 300)
        code = 0x577;
    return hex_code(code);
}

// Types 300 and 206 have fixed names outside the suffix rule, so they are tested first. Otherwise
// a suffix "C07" gives "SimK9C07.sim", and type 0 or an unknown type uses the C01 image.
std::string Firmware_Image_Name(int t)
{
    if (t == 300)
        return "SimK9H98-PNS.sim";
    if (t == 206)
        return "SimK9G14.sim";
    std::string s = Product_Code_Suffix(t);
    if (t == 0 || s.empty())
        s = "C01";
    return "SimK9" + s + ".sim";
}

// Only type 300 depends on the protocol, which is compared exactly, case included.
bool Needs_Microcontroller(int product_type, std::string_view protocol)
{
    if (product_type != 300)
        return true;
    return protocol == "PROFINET Slave";
}

// ---- Base64 -----------------------------------------------------------------

std::string Base64_Encode_Bytes(std::string_view bytes)
{
    return tx::base64_encode(bytes);
}

// A file that cannot be read gives an empty string, the same as an empty file.
// Compose_Ethernet_Update() therefore reads the firmware image itself, where it has to report
// which of the two happened.
std::string Base64_Encode_File(const fs::path& path)
{
    auto bytes = tx::read_file(path);
    return bytes ? Base64_Encode_Bytes(*bytes) : std::string();
}

// ---- Bootloader operations file -----------------------------------------

namespace {

// Empty text still creates the element, just without content, so the set of elements does not
// depend on the values.
void add(pugi::xml_node parent, const char* name, const std::string& text)
{
    pugi::xml_node n = parent.append_child(name);
    if (!text.empty())
        n.text().set(text.c_str());
}

enum class Image { Firmware, Bank1, Bank2 };

// Appends one operation with the full set of elements. The image kind decides the start address,
// the bank type and Ope_Write_CSS; the protection code, data, read-back and final go-to-app flag
// come from the caller, and the rest is the same for every operation.
void add_operation(pugi::xml_node ops, Image kind, const std::string& protection,
                   const std::string& data, bool read_back, bool go_to_app_after)
{
    pugi::xml_node op = ops.append_child("Operation");
    add(op, "Ope_Protection_Enabled", protection);
    add(op, "Ope_GoToBoot_Before", "0");
    add(op, "Ope_GoToApp_Before", "0");
    add(op, "Ope_IP_Address", "");
    add(op, "Ope_Port", "2008");
    add(op, "Ope_Port_Sec", "2007");
    add(op, "Ope_Erase_Memory", "0");
    add(op, "Ope_FileData", data);
    add(op, "Ope_Start_Address",
        kind == Image::Firmware ? "0x8000" : kind == Image::Bank1 ? "0x07000" : "0x80000");
    add(op, "Ope_Memory_Type", "0");
    add(op, "Ope_Bank_Type", kind == Image::Firmware ? "1" : "2");
    add(op, "Ope_Read_Back", read_back ? "1" : "0");
    add(op, "Ope_Write_CSS", kind == Image::Firmware ? "1" : "0");
    add(op, "Ope_Address_CSS", "0x07A00");
    add(op, "Ope_Command_CSS", "0x02");
    add(op, "Ope_Write_Internal_Data", "0");
    add(op, "Ope_WID_Address", "0x07810");
    add(op, "Ope_WID_Command", "0x02");
    add(op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    add(op, "Ope_GoToApp_After", go_to_app_after ? "1" : "0");
}

} // namespace

// Option 0 writes firmware and banks, 1 only the firmware and 2 only the banks; any other value
// gives a file without operations. The second bank is added for types 9 and 103 alone.
tx::Status Compose_Ethernet_Update(const Boot_Inputs& in, std::string& xml_out)
{
    const int t = in.product_type;
    const bool firmware = in.update_option == 0 || in.update_option == 1;
    const bool banks = in.update_option == 0 || in.update_option == 2;
    const bool bank2 = banks && (t == 9 || t == 103);

    std::string firmware_data;
    // Done before any XML is built, so a missing or empty image ends the call with xml_out
    // untouched.
    if (firmware) {
        const fs::path image = in.master_dir / Firmware_Image_Name(t);
        auto bytes = tx::read_file(image);
        if (!bytes || bytes->empty())
            return tx::Status::failure("The firmware image " + image.string() +
                                       (bytes ? " is empty." : " was not found."));
        firmware_data = Base64_Encode_Bytes(*bytes);
    }

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    const std::string model = Hardware_Code(t);
    add(root, "Version", "1000");
    add(root, "Title", model.empty() ? "TarvexOnline - Ethernet Update"
                                     : "TarvexOnline - " + model + " Ethernet Update");
    add(root, "IP_Address_Dev", in.ip_address);
    add(root, "Application_Port", "10000");
    add(root, "Boot_Port", "2008");
    add(root, "Boot_Port_Sec", "2007");
    add(root, "Address_Protection", "0x07800");
    const std::string protection = Protection_Code(t, in.bacnet_type);
    add(root.append_child("Protections"), "Protection", protection);
    pugi::xml_node ops = root.append_child("Operations");

    // Only the last operation may carry the go-to-app flag, because more data follows the earlier
    // ones. Firmware has it when written alone; otherwise it falls to bank 1, or to bank 2 for
    // types 9 and 103. Option 0 with type 9 thus gives 0, 0, 1.
    if (firmware)
        add_operation(ops, Image::Firmware, protection, firmware_data, in.read_back,
                      in.update_option == 1);
    if (banks) {
        const fs::path bin = in.project_dir / "bin";
        add_operation(ops, Image::Bank1, protection, Base64_Encode_File(bin / "bank1.bin"), in.read_back,
                      !(t == 9 || t == 103));
        if (bank2)
            add_operation(ops, Image::Bank2, protection, Base64_Encode_File(bin / "bank2.bin"),
                          in.read_back, true);
    }
    xml_out = tx::xml::to_string(doc);
    return tx::Status::success();
}

tx::Status Compile_XML_Parameter_New_Boot(const Boot_Inputs& in)
{
    std::string xml;
    tx::Status st = Compose_Ethernet_Update(in, xml);
    // Leaving here keeps an earlier Ethernet_Update.xml as it was, since nothing has been saved
    // yet.
    if (!st)
        return st;
    return tx::atomic_save(in.project_dir / "bin" / "Ethernet_Update.xml", xml,
                           tx::FileAccess::OwnerOnly);
}

// ---- Update parameter file --------------------------------------------------

namespace {

void add_sitara_operation(pugi::xml_node parent, const std::string& end_point,
                          const std::string& file_name, const std::string& status,
                          const std::string& description)
{
    pugi::xml_node op = parent.append_child("Operation");
    add(op, "EndPoint", end_point);
    add(op, "FileName", file_name);
    add(op, "EndPointStatus", status);
    add(op, "Description", description);
}

// An empty string stays empty, because a slash alone would name the root folder.
std::string with_closing_slash(std::string s)
{
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

} // namespace

// Works from the inputs alone and opens no file: the paths are written as text without a check
// that they exist. That is why it returns the text directly and has no failure to report.
std::string Compose_Ethernet_Update_Sitara(const Sitara_Inputs& in)
{
    const int t = in.product_type;
    // An unknown type takes the name CFK9C07 and version 1.001, but its title leaves the model
    // out. known has to be settled before cf is replaced, as the title and version still depend on
    // it.
    std::string cf = Configurator_Code(t);
    const bool known = !cf.empty();
    if (!known)
        cf = "CFK9C07";
    const bool v1001 = !known || t == 7 || t == 103 || t == 222;

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Ethernet_Update_Sitara");
    add(root, "Version", "1000");
    add(root, "Title", known ? "TarvexOnline - " + cf + " Ethernet Update"
                             : "TarvexOnline - Ethernet Update");
    add(root, "IP_Address_Dev", in.ip_address);
    add(root, "PathFirmwareSitara", in.firmware_cache);
    add(root, "SoftwareName", cf);
    add(root, "SoftwareVersion", v1001 ? "1.001" : "1.000");
    add(root, "HardwareName", in.hardware_name);

    // A project folder "/home/p" gives "/home/p/bin/", while an empty one gives the relative
    // "bin/".
    std::string bin = in.project_dir.generic_string();
    if (!bin.empty() && bin.back() != '/')
        bin += '/';
    bin += "bin/";

    // This is the file saved by Compile_XML_Parameter_New_Boot(); its name and folder must stay
    // the same in both places.
    if (in.microcontroller)
        add_sitara_operation(root.append_child("OperationsKinetis"),
                             "/api/microcontrollers/0/updateFile", bin + "Ethernet_Update.xml",
                             "/api/microcontrollers/0/updateFileProgress", "");

    pugi::xml_node ops = root.append_child("OperationsSitara");
    auto conf = [&](const char* end_point, const char* file, const char* description) {
        add_sitara_operation(ops, std::string("/api/configuration/") + end_point, bin + file, "",
                             description);
    };
    // The type range picks the configuration files, and network.json closes the list for every
    // type. Type 250 gives httpClientConverter and network; type 300 with "MQTT Broker" gives
    // sandbox, mqttBroker and network; a type above 300 gets network alone.
    if (t < 100) {
        conf("mqttBroker", "mqttBroker.json", "MQTT Broker");
        conf("mqttClientConverter", "mqttClientConverter.json", "MQTT Client");
    } else if (t >= 100 && t <= 199) {
        conf("httpServerConverter", "httpServerConverter.json", "HTTP Server");
        conf("webserver", "webserver.json", "webserver");
    } else if (t >= 200 && t <= 299) {
        conf("httpClientConverter", "httpClientConverter.json", "HTTP Client");
    } else if (t == 300) {
        // The compile step writes SandBox.json; file names are case-sensitive here.
        conf("sandbox", "SandBox.json", "SandBox");
        if (in.protocol == "MQTT Broker")
            conf("mqttBroker", "mqttBroker.json", "MQTT Broker");
    }
    conf("network", "network.json", "Network");
    return tx::xml::to_string(doc);
}

// Gives a folder, not a program: the firmware cache from the settings if one is set, otherwise
// Tarvex/SitaraFW in the user's cache folder. The result ends in a slash, or is empty when neither
// folder is known.
std::string GetPathToTestExe()
{
    if (std::string folder = tx::settings::get(tx::settings::Setting::Firmware_Cache); !folder.empty())
        return with_closing_slash(std::move(folder));
    const fs::path cache = tx::folders::user_cache_dir();
    if (cache.empty())
        return {};
    return with_closing_slash((cache / "Tarvex" / "SitaraFW").generic_string());
}

namespace {

// The text of a child of ParGen_File's root; nullopt when the file, the root or
// the element is missing or the file does not parse.
std::optional<std::string> pargen_element(const char* name)
{
    // The file is parsed anew on each call, so the answer follows what is on disk at that moment.
    if (ParGen_File.empty())
        return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(ParGen_File, ec))
        return std::nullopt;
    pugi::xml_document doc;
    if (!tx::xml::load_file(doc, ParGen_File))
        return std::nullopt;
    return tx::xml::child_text(tx::xml::root(doc), name);
}

} // namespace

// Finds the position of the project's ordering code among those of the current Product_Type. A
// missing element and an unlisted code both give 0, for which GetModelType() adds no suffix.
int GetProductCode()
{
    auto code = pargen_element("Select_Product_Code");
    if (!code)
        return 0;
    const int index = Ordering_Code_Index(Product_Type, *code);
    return index < 0 ? 0 : index;
}

// Index 3 turns "GWK9C07" into "GWK9C07-M4Y-VPN"; 0 and any index outside 1 to 4 return the name
// unchanged.
std::string GetModelType(std::string_view name, int index)
{
    std::string r(name);
    switch (index) {
    case 1: return r + "-M4Y";
    case 2: return r + "-M4Y-E";
    case 3: return r + "-M4Y-VPN";
    case 4: return r + "-M4Y-E-VPN";
    default: return r;
    }
}

std::string GetNameModelType_H98(std::string_view name)
{
    std::string r(name);
    auto protocol = pargen_element("Select_Protocol_Name");
    if (!protocol)
        return r;
    if (*protocol == "PROFINET Slave")
        return r + "-PNS";
    if (*protocol == "MQTT Broker")
        return r + "-MQB";
    return r;
}

// For type 300 the protocol suffix goes on before the model suffix: "MQTT Broker" with index 2
// gives "GWK9H98-MQB-M4Y-E". Unknown types fall back to GWK9C07, matching the CFK9C07 fallback in
// Compose_Ethernet_Update_Sitara().
std::string Hardware_Name()
{
    const int index = GetProductCode();
    if (Product_Type == 300)
        return GetModelType(GetNameModelType_H98("GWK9H98"), index);
    std::string hw = Hardware_Code(Product_Type);
    if (hw.empty())
        hw = "GWK9C07";
    return GetModelType(hw, index);
}

std::filesystem::path Sitara_File_Path() { return std::filesystem::path(Base_Dir) / "Ethernet_Update_Sitara.xml"; }

// Gathers the program-wide settings into Sitara_Inputs, so Product_Type, Project_Dir, Base_Dir and
// ParGen_File must be set before the call. The protocol argument selects the uploads, while
// Hardware_Name() reads the protocol from ParGen_File on its own. The returned status is that of
// the save.
tx::Status Compile_XML_Ethernet_Update_Sitara(std::string_view protocol, bool microcontroller,
                                              std::string_view ip_address)
{
    Sitara_Inputs in;
    in.product_type = Product_Type;
    in.ip_address = std::string(ip_address);
    in.protocol = std::string(protocol);
    in.microcontroller = microcontroller;
    in.project_dir = Project_Dir;
    in.firmware_cache = GetPathToTestExe();
    in.hardware_name = Hardware_Name();
    const fs::path target = Sitara_File_Path();
    return tx::atomic_save(target, Compose_Ethernet_Update_Sitara(in), tx::FileAccess::OwnerOnly);
}

} // namespace devicefiles
