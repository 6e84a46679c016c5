#pragma once
// The two parameter files of a device update, written by the update form right
// before Netflasher starts:
//  - <project>/bin/Ethernet_Update.xml: the bootloader's list of operations for
//    the gateway's microcontroller, with the images embedded as Base64;
//  - <program folder>/Ethernet_Update_Sitara.xml: everything Netflasher needs
//    (device address, firmware cache, configurator and hardware names, the
//    files to upload and their end points).
// Plain logic: no widgets. Both files may embed or name secrets of the device
// configuration, so they are written owner-only through the atomic save.
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace devicefiles {

// ---- Product tables ---------------------------------------------------------

// Suffix of the configurator and hardware codes ("C07", "G10", "H98"); empty
// for a product type outside the table.
std::string Product_Code_Suffix(int product_type);
// "CFK9" + suffix; empty outside the table.
std::string Configurator_Code(int product_type);
// "GWK9" + suffix; empty outside the table.
std::string Hardware_Code(int product_type);

// Protection code of the bootloader ("0x24B" ... "0x577"). `bacnet_type` 1 is
// BACnet MS/TP, any other value BACnet/IP (only the BACnet products differ).
std::string Protection_Code(int product_type, int bacnet_type);

// File name of the microcontroller firmware image in the MASTER folder.
std::string Firmware_Image_Name(int product_type);

// The microcontroller part of the device is updated for every product type but
// the programmable unit, which needs it only with the PROFINET slave protocol.
bool Needs_Microcontroller(int product_type, std::string_view protocol);

// ---- Base64 (RFC 4648, standard alphabet, padding, no line breaks) ----------

std::string Base64_Encode_Bytes(std::string_view bytes);
// The Base64 of a whole file; empty when it does not exist or cannot be read.
std::string Base64_Encode_File(const std::filesystem::path& path);

// ---- Bootloader operations file -----------------------------------------

struct Boot_Inputs {
    int product_type = 0;
    std::string ip_address;  // dotted, plain decimal octets
    int update_option = 0;   // 0 firmware + configuration, 1 firmware, 2 configuration
    bool read_back = true;
    int bacnet_type = 0;
    std::filesystem::path project_dir;
    std::filesystem::path master_dir;
};

// The document text. A firmware image that is missing or empty stops with a
// message naming it (a device must not be sent an empty image); a bank file
// that the compile step did not make is embedded as an empty text.
tx::Status Compose_Ethernet_Update(const Boot_Inputs& in, std::string& xml_out);

// Composes and saves <project_dir>/bin/Ethernet_Update.xml.
tx::Status Compile_XML_Parameter_New_Boot(const Boot_Inputs& in);

// ---- Update parameter file --------------------------------------------------

struct Sitara_Inputs {
    int product_type = 300;
    std::string ip_address;        // dotted, plain decimal octets
    std::string protocol;          // programmable unit's protocol; empty for others
    bool microcontroller = false;  // OperationsKinetis is written
    std::filesystem::path project_dir;
    std::string firmware_cache;    // PathFirmwareSitara, ends with '/' (or empty)
    std::string hardware_name;     // HardwareName
};

std::string Compose_Ethernet_Update_Sitara(const Sitara_Inputs& in);

// The firmware cache folder with a closing '/': the setting Firmware_Cache,
// else <XDG cache folder>/Tarvex/SitaraFW/. Empty when no folder can be found.
std::string GetPathToTestExe();

// Index of the project's ordering code (Select_Product_Code of ParGen_File) in
// the ordering-code list of Product_Type; 0 when the file, the element or the
// code is missing or unreadable.
int GetProductCode();

// The name with the option suffix of ordering-code index 1 to 4.
std::string GetModelType(std::string_view name, int index);

// The name with the programmable unit's protocol suffix from ParGen_File
// ("-PNS" for PROFINET Slave, "-MQB" for MQTT Broker, nothing else).
std::string GetNameModelType_H98(std::string_view name);

// The HardwareName of Product_Type for the open project.
std::string Hardware_Name();

// Composes the update parameter file from the program-wide state (Product_Type,
// Project_Dir, ParGen_File) and saves it as <Base_Dir>/Ethernet_Update_Sitara.xml.
// Where the update parameter file for Netflasher is written (the data folder).
std::filesystem::path Sitara_File_Path();

tx::Status Compile_XML_Ethernet_Update_Sitara(std::string_view protocol, bool microcontroller,
                                              std::string_view ip_address);

} // namespace devicefiles
