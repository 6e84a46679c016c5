#pragma once
// The rules of the PROFINET network editor, without widgets: the device list
// of the open project (at most ten devices), what the device grid and the
// properties panel show for it, and the checked changes of a device's name of
// station, IP address, update time and answer time-out. The form
// (TFPROFINET_Network_Access) only shows what these give and the messages
// they return.
#include "profinet/PROFINET_Device.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tx::profinet {

inline constexpr int kMax_Network_Devices = 10;
// The longest name of station, in characters.
inline constexpr std::size_t kMax_Station_Name = 31;
// The answer time-out of a device may not exceed this, in milliseconds.
inline constexpr long double kMax_Answer_Time_ms = 1920;
// The answer list offers the factors 3 to 255; item k is factor k + 3.
inline constexpr int kFirst_Answer_Factor = 3;
inline constexpr int kLast_Answer_Factor = 255;

// The items of the answer list: "3" to "255".
std::vector<std::string> Answer_Factor_Items();

// Columns of the device grid: "Device #", "Vendor", "Product Family", "Name",
// "Name of GSDML", "Mnemonic".
inline constexpr int kDevice_Grid_Columns = 6;
using Device_Row = std::array<std::string, kDevice_Grid_Columns>;
// One row per device (its position, vendor, main family, product family,
// the file name of its GSDML copy, an empty mnemonic); one empty row when
// there is no device.
std::vector<Device_Row> Device_Grid_Rows(const std::vector<TPROFINET_Device>& devices);

// What the properties panel shows.
struct Device_Panel {
    bool has_device = false;  // false: every field is empty
    std::string NameOfStation;
    std::string IPAddress;
    bool NewSessionSPI = false;
    bool ResetDataOnFail = false;
    std::vector<std::string> update_items;  // the offered update times
    int update_index = -1;                  // current item; -1: none
    int answer_index = -1;                  // current item of the answer list; -1: none
    std::string answer_time;                // the answer time in milliseconds
};

// Where the form puts the keyboard focus after a refused change.
enum class Edit_Focus { None, Station_Name, IP_Address, Update_Time, Answer_Time };

// The outcome of a change of the properties panel.
struct Edit_Result {
    bool stored = false;      // the device took the value
    std::string error;        // the message to show; empty: none
    Edit_Focus focus = Edit_Focus::None;
    // Update-time and answer changes: what the label shows afterwards.
    std::string answer_time;
};

// The number of characters of a UTF-8 text (bytes that do not start a
// character are not counted).
std::size_t Character_Count(std::string_view text);

class Network_Edit {
public:
    // The devices of the network, in grid order (grid row r shows device r - 1).
    std::vector<TPROFINET_Device> List_PROFINET_Device;

    int count() const { return static_cast<int>(List_PROFINET_Device.size()); }
    // The device at `index`, or none when the index is out of the list.
    TPROFINET_Device* device(int index);
    const TPROFINET_Device* device(int index) const;

    Device_Panel Panel(int index) const;
    std::vector<Device_Row> Grid_Rows() const { return Device_Grid_Rows(List_PROFINET_Device); }

    // Empty when one more device may be added, else the message why not.
    std::string Check_Add() const;
    // Appends a device (Check_Add passed); its index.
    int Add(TPROFINET_Device d);
    // Removes the device of grid row `row`. The message when there is no
    // current row (row below 1); a row without a device does nothing. The
    // index of the device the panel shows next: the one that took the row,
    // else the new last one, -1 when the list is empty.
    struct Delete_Result {
        std::string error;
        bool deleted = false;
        int show_index = -1;
    };
    Delete_Result Delete(int row);
    // Empty when the module editor may run for grid row `row`, else the message.
    std::string Check_Modules(int row) const;

    // Leaving the station-name edit with `text`: stored unless it has 32
    // characters or more.
    Edit_Result Set_Station_Name(int index, const std::string& text);
    // Leaving the address edit: stored as typed when it is a dotted IPv4 address.
    Edit_Result Set_IP_Address(int index, const std::string& text);
    // A new update time `item`, with `answer_item` the answer list's current
    // item: refused below the device's minimum interval; once stored, an
    // answer time above 1920 ms is reported (the update time stays).
    Edit_Result Set_Update_Time(int index, int item, int answer_item);
    // A new answer factor item: stored only when the answer time is 1920 ms
    // or less.
    Edit_Result Set_Answer_Factor(int index, int item);

    // The answer time label of device `index` with answer item `item`.
    std::string Answer_Time_Text(int index, int item) const;
};

} // namespace tx::profinet
