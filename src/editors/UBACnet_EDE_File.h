#pragma once
// The BACnet EDE export: the gateway's device instance and its BACnet objects
// as a semicolon-separated EDE file (layout version 2) for BACnet engineering
// tools. Windows-1252 text, every line ended by CR LF, written atomically so
// a failed export leaves an older file whole. No display needed.
#include "platform/Result.h"

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bacnet_ede {

// One object line of the file.
struct TBACnet_EDE_Obj {
    std::string Keyname;
    std::string DevObjInstance;
    std::string ObjectName;
    std::string ObjectType;
    std::string ObjectInstance;
    std::string Description;
    std::string UnitCode;
};

// The BACnet object type of a Data_Type text (trimmed, upper-cased); 0 for a
// text the table does not know.
int Get_BACnet_Object_Type(std::string_view data_type);
// The model code of the first header line by product type; empty for types
// without one.
std::string Get_EDE_Model_Code(int product_type);
// hh:mm:ss dd/mm/yyyy.
std::string Get_EDE_TimeStamp(const std::tm& local);

// Where one export takes its input.
struct EDE_Source {
    int product_type = 0;
    std::string project_name;
    std::string pargen_file;
    std::string bacnet_slave_file;
    // The local date and time of the export.
    std::function<std::tm()> now;

    // The open project of the program-wide state and the system clock.
    static EDE_Source from_globals();
};

class TBACnet_EDE_Export {
public:
    explicit TBACnet_EDE_Export(EDE_Source source);

    // One export into `file`: nothing of an earlier export is kept.
    [[nodiscard]] tx::Status Make_EDE_File(const std::string& file);

    void Reset_EDE_Instances();
    [[nodiscard]] tx::Status Read_EDE_Device_Param();
    [[nodiscard]] tx::Status Load_EDE_Objects();
    int Next_EDE_Instance(int object_type);
    // The lines of the file (UTF-8), each followed by CR LF.
    std::string EDE_Text() const;
    [[nodiscard]] tx::Status Write_EDE_File(const std::string& file) const;

    std::vector<TBACnet_EDE_Obj> EDE_Objects;
    std::string EDE_Device_Instance;
    bool EDE_Long_Names = false;
    std::map<int, int> EDE_Instance_Counters;

private:
    EDE_Source source_;
};

// The export of the open project into `file` (the main window's EDE command).
[[nodiscard]] tx::Status Create_BACnet_EDE_File(const std::string& file);

} // namespace bacnet_ede
