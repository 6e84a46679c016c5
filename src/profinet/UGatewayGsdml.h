#pragma once
// The gateway's own GSDML file: the PROFINET device description that a
// controller's engineering tool needs to put the gateway into its network as
// an IO device. The document is fixed but for the product type and three
// PROFINET slave settings of the project's ParGen.xml.
#include "platform/Result.h"

#include <filesystem>
#include <string>

namespace tx::profinet {

// What the product type changes in the document and in the file name (any
// type other than 122, 222 and 300 takes the values of 23).
struct Gateway_Texts {
    const char* fixed_name;   // "GSDML-V2.31-Tarvex-GWK9H98"
    const char* device_id;    // "0x0577"
    const char* family;       // ProductFamily and OrderNumber of the access point
    const char* name_dap1, *info_dap1, *info_m1, *name_fap, *info_fap, *name_m_pb1, *info_m_pb1,
        *name_s_pb1, *info_s_pb1, *pb_input, *pb_input_bit0;
};
const Gateway_Texts& Gateway_Texts_For(int product_type);

// "-YYYYMMDD.xml" of a date.
std::string Date_File_Name_Part(int year, int month, int day);

// The user part of the file name: letters, digits, ".", "_" and "-" only (a
// part made only of blanks counts as none).
bool Is_Valid_User_Part(const std::string& user);

// The file name: the fixed part, then the user part (joined with "_" unless it
// starts with one; left out when blank), then the date part.
std::string Compose_Name_File_XML(const std::string& fixed, const std::string& user, const std::string& date);

// The PROFINET slave settings of a project.
struct PROFINET_Slave_Settings {
    int GSDML_Input_Len = 1438;   // the project's PROFINET_NB_OUT
    int GSDML_Output_Len = 1438;  // the project's PROFINET_NB_IN
    std::string GSDML_Station_Name = "SERIAL";  // PROFINET_NAME_STA
};

// Reads the settings from ParGen.xml; a missing file or element keeps its
// default, a length that is not a number reads as 1438. Fails when the file
// exists but does not load, or when a length lies outside 0..1438.
tx::Status Read_PROFINET_Slave_Settings(const std::filesystem::path& pargen_file, PROFINET_Slave_Settings& out);

// "0x" followed by four hexadecimal digits.
bool Is_Vendor_Id(const std::string& text);

// The whole document: UTF-8 with a byte-order mark, every line ending in CR LF.
std::string Compose_Gateway_Gsdml(int product_type, const PROFINET_Slave_Settings& s, const std::string& vendor_id);

// Reads the project's settings and writes the document to `path` (atomically:
// a failure leaves an older file whole). The message of a failure names the file.
tx::Status Create_GSDML_File(const std::filesystem::path& path, int product_type,
                             const std::filesystem::path& pargen_file, const std::string& vendor_id);

} // namespace tx::profinet
