#pragma once
// bank2.bin: the field-bus rule table of the microcontroller that does not fit
// into bank1.bin. Product type 103 keeps its Modbus TCP master polling rules
// there, product type 9 its BACnet objects with a pool of their names. Both
// readers also put what the device needs to find the table into the bank1
// image (the rule count, the object counts by type).
//
// Every table and pool write is bounded: a rule file that would need more
// records or pool bytes than the device takes fails the step with a message
// instead of writing past the table.
#include "devicefiles/USaveBincc.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tx::devicefiles {

// Where the device loads bank2.bin.
inline constexpr std::uint32_t kBank2_Base_Address = 0x80000;

// ---- Modbus TCP master rules (product type 103) -----------------------------

struct TModbus_Rule {
    std::uint16_t Position = 0;
    std::uint16_t Bit = 0;
    std::uint32_t PollTime = 0;
    std::uint8_t Slave_ID = 0;
    std::uint8_t Function = 0;
    std::uint16_t Address = 0;
    std::uint16_t NPoint = 0;
    std::uint16_t Port = 0;
    std::uint32_t IP_Address = 0;  // first octet in the most significant byte
    std::uint16_t Index_Topic = 0;
    std::uint32_t MaxError = 0;
    std::uint8_t Data_Bytes = 0;
    std::uint8_t Flags = 0;
};

inline constexpr std::size_t kModbus_Rules = 1024;
inline constexpr std::size_t kModbus_Rule_Size = 32;
inline constexpr std::size_t kModbus_Rule_Count_Offset = 72;  // in bank1

struct TModbus_Rules {
    std::array<TModbus_Rule, kModbus_Rules> rules{};
    std::size_t count = 0;  // rules filled from the file
};

// The function code of a rule: read rows by their Type, write rows by their
// Type and whether one point or more is written; 0 for any other Type.
std::uint8_t Modbus_Function_Code(bool write_row, std::string_view type, std::int64_t npoint);
// Bytes of data a request moves: (NPoint + 7) / 8 for the bit functions,
// otherwise twice the low byte of NPoint, kept to 8 bits.
std::uint8_t Modbus_Data_Bytes(std::uint8_t function, std::int64_t npoint);

void Clear_Modbus_Rules(TModbus_Rules& rules);
// Fills `rules` from the file of ctx.modbus_tcpm_file (a missing file gives no
// rule) and stores the rule count at offset 72 of `bank`.
Status Read_Modbus_Rules(const ComposeContext& ctx, TModbus_Rules& rules, TBank1& bank);
// Writes the 1024 records at `position` (the buffer grows when needed) and
// returns position + 32768.
std::size_t Modbus_Rules_To_Buffer(const TModbus_Rules& rules, std::size_t position, std::vector<std::uint8_t>& buffer);

// ---- BACnet objects (product type 9) ------------------------------------------

struct TBACnet_Object {
    std::uint32_t Position = 0;
    std::uint16_t Eng_Unit = 0;
    std::uint8_t Length = 0;
    std::uint8_t Flags = 0;
    std::uint32_t Name_Address = 0;
    std::uint16_t Number = 0;
    std::uint8_t Bit = 0;
};

inline constexpr std::size_t kBACnet_Objects = 2048;
inline constexpr std::size_t kBACnet_Object_Size = 16;
inline constexpr std::size_t kBACnet_Mnemonics_Size = 34816;
inline constexpr std::size_t kBACnet_Groups = 19;
inline constexpr std::size_t kBank2_BACnet_Size = 67584;

struct TBACnet_Objects {
    std::array<TBACnet_Object, kBACnet_Objects> objects{};
    std::size_t count = 0;
    std::array<std::uint8_t, kBACnet_Mnemonics_Size> mnemonics{};
    std::array<std::uint32_t, kBACnet_Groups> counts{};
};

// The data type of each group, in table order, and the bank1 field of its count.
struct BACnet_Group {
    const char* data_type;
    std::size_t count_offset;
};
const std::array<BACnet_Group, kBACnet_Groups>& BACnet_Grouping();

// Records the file holds and where the name pool starts, by the name limit.
std::size_t BACnet_Table_Records(bool limit);
std::uint32_t BACnet_Table_Bytes(bool limit);
std::size_t BACnet_Longest_Name(bool limit);

void Clear_BACnet_Objects(TBACnet_Objects& objects);
void Clear_BACnet_Counts(TBACnet_Objects& objects);
// Fills the records, the name pool and the counts from ctx.bacnet_slave_file
// (a missing file gives no object).
Status Read_BACnet_Objects(const ComposeContext& ctx, bool limit, std::uint32_t base, TBACnet_Objects& objects);
void Set_BACnet_Counts(const TBACnet_Objects& objects, TBank1& bank);
// Writes the records (1023 or 2047 by `limit`), the pool and the zero fill at
// `position` and returns position + 67584.
std::size_t BACnet_Objects_To_Buffer(const TBACnet_Objects& objects, bool limit, std::size_t position,
                                     std::vector<std::uint8_t>& buffer);

// The compile step's builders of bank2.bin.
WriterOutcome Build_Modbus_Bank2(const ComposeContext& ctx, TBank1& bank, std::vector<std::uint8_t>& bank2);
WriterOutcome Build_BACnet_Bank2(const ComposeContext& ctx, TBank1& bank, std::vector<std::uint8_t>& bank2);

} // namespace tx::devicefiles
