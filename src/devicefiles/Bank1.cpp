// bank1.bin: the image record, the parameters read from ParGen.xml, the
// checksum and the file writer.
#include "devicefiles/ParGenReader.h"
#include "devicefiles/USaveBincc.h"

#include "core/UMainActions.h"
#include "platform/AtomicSave.h"
#include "platform/Text.h"

namespace tx::devicefiles {

// ---- image record -----------------------------------------------------------

bool TBank1::put_u8(std::size_t offset, std::uint32_t value)
{
    if (!fits(offset, 1))
        return false;
    // Only the low byte is kept: 300 is stored as 44.
    bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
    return true;
}

bool TBank1::put_u16(std::size_t offset, std::uint32_t value)
{
    // The whole field is tested before its first byte is stored, so a refused write changes
    // nothing.
    if (!fits(offset, 2))
        return false;
    // Low byte first: 10001 is 0x2711 and is stored as 0x11, 0x27.
    bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    return true;
}

bool TBank1::put_u32(std::size_t offset, std::uint32_t value)
{
    if (!fits(offset, 4))
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    return true;
}

// Stores the low byte of each UTF-16 unit. Characters up to U+00FF keep their code, higher ones
// lose their upper byte. Shorter text is padded with zeros, which also clears what stood there
// before; text that fills the width has no closing 0.
bool TBank1::put_text(std::size_t offset, std::size_t width, std::string_view utf8)
{
    if (!fits(offset, width))
        return false;
    const std::u16string units = text::utf8_to_utf16(utf8);
    for (std::size_t i = 0; i < width; ++i)
        bytes_[offset + i] = i < units.size() ? static_cast<std::uint8_t>(units[i] & 0xFF) : 0;
    return true;
}

bool TBank1::fill(std::size_t offset, std::size_t count, std::uint8_t value)
{
    if (!fits(offset, count))
        return false;
    for (std::size_t i = 0; i < count; ++i)
        bytes_[offset + i] = value;
    return true;
}

std::uint32_t TBank1::u16(std::size_t offset) const
{
    // An offset outside the image reads as 0, which the caller cannot tell from a stored 0.
    if (!fits(offset, 2))
        return 0;
    return bytes_[offset] | (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8);
}

std::uint32_t TBank1::u32(std::size_t offset) const
{
    if (!fits(offset, 4))
        return 0;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(bytes_[offset + i]) << (8 * i);
    return v;
}

// Adds up the bytes before the checksum field. The field itself is left out, so computing the sum
// again after storing it gives the same value.
std::uint32_t TBank1::checksum() const
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kChecksumOffset; ++i)
        sum += bytes_[i];
    return sum;
}

// ---- layout -------------------------------------------------------------------

namespace {

// Byte offsets in the image. A field named Copy receives the same value as its partner, so the two
// must be changed together.
constexpr std::size_t kModbusMasterTimeOut = 32;
constexpr std::size_t kModbusMasterCyclic = 36;
constexpr std::size_t kFieldIP = 40;
constexpr std::size_t kFieldSM = 44;
constexpr std::size_t kFieldGAT = 48;
constexpr std::size_t kModbusSlavePort = 54;
constexpr std::size_t kModbusSlavePortCopy = 56;
constexpr std::size_t kBACnetPort = 58;
constexpr std::size_t kBACnetName = 80;
constexpr std::size_t kBACnetNameWidth = 16;
constexpr std::size_t kModbusSlaveFlags = 97;
constexpr std::size_t kProfinetInputs = 116;
constexpr std::size_t kProfinetOutputs = 120;
constexpr std::size_t kMstpMac = 256;
constexpr std::size_t kMstpMaxMaster = 257;
constexpr std::size_t kMstpMaxInfoFrames = 258;
constexpr std::size_t kMstpNetwork = 270;
constexpr std::size_t kMstpDeviceInstance = 300;
constexpr std::size_t kIpDeviceInstance = 308;
constexpr std::size_t kMstpBaud = 400;
constexpr std::size_t kMstpBaudCopy = 412;
constexpr std::size_t kMstpParityCopy = 424;
constexpr std::size_t kMstpParity = 427;
constexpr std::size_t kProfinetStation = 1012;
constexpr std::size_t kProfinetStationWidth = 32;
constexpr std::size_t kDhcpFlags = 1256;
constexpr std::size_t kDeviceName = 1300;
constexpr std::size_t kDeviceNameChars = 31;
constexpr std::size_t kDeviceNameWidth = 32;
constexpr std::size_t kSecondaryDNS = 1340;
constexpr std::size_t kPrimaryDNS = 1420;
constexpr std::size_t kConfVersion = 1644;
constexpr std::size_t kConfVersionWidth = 8;

// Reads four numbered elements, such as Modbus_TCP_Master_IP1 to Modbus_TCP_Master_IP4, and stores
// the first octet at the lowest offset. Each octet has its own fallback, so an address may mix
// read and default values.
void put_octets(TBank1& bank, std::size_t offset, const ParGenReader& r, const std::string& name,
                const std::array<std::uint8_t, 4>& fallback)
{
    for (std::size_t i = 0; i < 4; ++i)
        bank.put_u8(offset + i,
                    static_cast<std::uint32_t>(r.number_or(name + std::to_string(i + 1), fallback[i])));
}

void interface_block(TBank1& bank, const ParGenReader& r, const std::string& p)
{
    put_octets(bank, kFieldIP, r, p + "IP", {192, 168, 0, 5});
    put_octets(bank, kFieldSM, r, p + "SM", {255, 255, 255, 0});
    put_octets(bank, kFieldGAT, r, p + "GAT", {192, 168, 0, 1});
    if (!r.flag(p + "EN_GAT"))
        bank.fill(kFieldGAT, 4, 255);
}

std::uint32_t baud_of_code(std::int32_t code)
{
    switch (code) {
    case 1: return 19200;
    case 2: return 38400;
    case 3: return 57600;
    case 4: return 76800;
    case 5: return 115200;
    default: return 9600;
    }
}

// The editor saves the index of "NONE", "ODD", "EVEN".
std::uint8_t parity_of_index(std::int32_t index)
{
    // The stored codes for odd and even are in the reverse order of the editor's index, so the
    // index cannot be written as it is.
    switch (index) {
    case 1: return 2;  // odd
    case 2: return 1;  // even
    default: return 0; // none
    }
}

bool is_bacnet_variant_type(int t)
{
    return t == 8 || t == 9 || t == 105 || t == 106 || t == 205 || t == 206;
}

} // namespace

// Puts the image back to its starting values. It belongs before Read_Bank1_Par, which writes just
// the fields of the product type at hand and leaves the others as they are.
void Init_Bank1(TBank1& bank)
{
    bank = TBank1();
    bank.put_u32(0, 250000);
    bank.put_u32(4, 250000);
    bank.put_u32(12, 9600);
    // Stored low byte first, this gives the bytes 255, 255, 255, 0 in the same order as
    // put_octets.
    bank.put_u32(kFieldSM, 0x00FFFFFF);  // 255.255.255.0
    bank.fill(kFieldGAT, 4, 255);
    bank.put_u16(52, 10000);
    bank.put_u16(kModbusSlavePort, 10001);
    bank.put_u16(kModbusSlavePortCopy, 10001);
    bank.fill(436, 8, 8);
}

void Set_Conf_Version(TBank1& bank, int t)
{
    // Cleared first, so a type outside the ranges below, such as 300, ends with eight zero bytes
    // and not with an earlier version text.
    bank.fill(kConfVersion, kConfVersionWidth, 0);
    const char* version = nullptr;
    if (t == 7 || t == 103)
        version = "1.001";
    else if ((t >= 0 && t <= 27) || (t >= 100 && t <= 131))
        version = "1.000";
    if (version)
        bank.put_text(kConfVersion, kConfVersionWidth, version);
}

Status Read_Bank1_Par(const ComposeContext& ctx, TBank1& bank)
{
    // A project without the file is no error: the bank keeps the values it came with, and even the
    // version text is not set.
    if (!project_file_exists(ctx.pargen_file))
        return Status::success();
    ParGenReader r;
    // A file that cannot be loaded ends the call before the bank is changed.
    if (Status st = r.load(ctx.pargen_file); !st)
        return st;
    const int t = ctx.product_type;
    Set_Conf_Version(bank, t);

    bool mstp = false;
    if (is_bacnet_variant_type(t)) {
        mstp = BACnet_Type_Of_Code(r.text("Select_Product_Code")) == 1;
    }
    // Only type 300 takes its protocol from the project; for other types the string stays empty
    // and the type number alone decides.
    const std::string protocol = t == 300 ? r.text_or("Select_Protocol_Name", "") : std::string();

    if (t != 300 || protocol == "PROFINET Slave") {
        // At most 31 characters: the field always ends with a 0 byte.
        const std::u16string name = text::utf8_to_utf16(r.text_or("Eth_Conn_Device_Name", ""));
        for (std::size_t i = 0; i < kDeviceNameWidth; ++i)
            bank.put_u8(kDeviceName + i, i < kDeviceNameChars && i < name.size() ? (name[i] & 0xFFu) : 0u);
        // Bit 0 stands for DHCP on the cable, bit 1 for DHCP on WiFi, so both together give 3.
        // Type 17 never gets the WiFi bit, whatever the file says.
        std::uint32_t dhcp = 0;
        if (r.flag("Eth_Conn_DHCP_Cable"))
            dhcp |= 1;
        if (t != 17 && r.flag("Eth_Conn_DHCP_WiFi"))
            dhcp |= 2;
        bank.put_u16(kDhcpFlags, dhcp);
        // Without this flag both DNS fields keep what the bank already held.
        if (r.flag("Eth_Conn_Enable_DNS")) {
            put_octets(bank, kPrimaryDNS, r, "Eth_Conn_Primary_DNS", octet_values(ctx.defaults.primary_dns));
            put_octets(bank, kSecondaryDNS, r, "Eth_Conn_Secondary_DNS", octet_values(ctx.defaults.secondary_dns));
        }
    }

    // The blocks from here on share the IP, mask and gateway fields. Their type conditions exclude
    // each other, so at most one of them fills these fields.
    if (t == 6 || t == 103) {
        interface_block(bank, r, "Modbus_TCP_Master_");
        bank.put_u32(kModbusMasterTimeOut, static_cast<std::uint32_t>(r.number_or("Modbus_TCP_Master_TimeOut", 1000)));
        bank.put_u32(kModbusMasterCyclic, static_cast<std::uint32_t>(r.number_or("Modbus_TCP_Master_Cyclic", 100)));
    }

    if (t == 7) {
        interface_block(bank, r, "Modbus_TCP_Slave_");
        bank.put_u16(kModbusSlavePort, static_cast<std::uint32_t>(r.number_or("Modbus_TCP_Slave_Port", 502)));
        // Read back from the image, so the copy matches the stored port even when the number was
        // cut to 16 bits.
        bank.put_u16(kModbusSlavePortCopy, bank.u16(kModbusSlavePort));
        // The bit is added to the byte already there, so its other bits survive.
        if (r.flag("Modbus_TCP_Slave_Read_Input_Register"))
            bank.put_u8(kModbusSlaveFlags, bank.u8(kModbusSlaveFlags) | 0x40);
    }

    if (t == 9) {
        // Kept as a member of the bank, not written to the image here, and set for both BACnet
        // variants.
        bank.BACnet_Desc_Limit = r.flag("BACnet_Desc_Chars_Limit");
        if (!mstp) {
            interface_block(bank, r, "BACnet_");
            bank.put_u16(kBACnetPort, static_cast<std::uint32_t>(r.number_or("BACnet_PORT", 47808)));
            bank.put_text(kBACnetName, kBACnetNameWidth, r.text_or("BACnet_NAME_STA", "devicename1"));
            bank.put_u32(kIpDeviceInstance, static_cast<std::uint32_t>(r.number_or("BACnet_DEV_IDE", 1)));
        } else {
            // Two defaults meet here: a missing element counts as code 3 and gives 57600, while a
            // code outside 1 to 5 gives 9600.
            const std::uint32_t baud = baud_of_code(r.number_or("BACnet_Ser_Baudrate", 3));
            bank.put_u32(kMstpBaudCopy, baud);
            bank.put_u32(kMstpBaud, baud);
            const std::uint8_t parity = parity_of_index(r.number_or("BACnet_Ser_Parity", 0));
            bank.put_u8(kMstpParity, parity);
            bank.put_u8(kMstpParityCopy, parity);
            bank.put_u8(kMstpMac, static_cast<std::uint32_t>(r.number_or("BACnet_Ser_ID", 0)));
            // The same name field as in the IP variant, filled from the serial element; only one
            // of the two branches runs.
            bank.put_text(kBACnetName, kBACnetNameWidth, r.text_or("BACnet_Ser_NAME_STA", "devicename1"));
            bank.put_u8(kMstpMaxMaster, static_cast<std::uint32_t>(r.number_or("BACnet_Ser_Max_Master", 1)));
            bank.put_u8(kMstpMaxInfoFrames, static_cast<std::uint32_t>(r.number_or("BACnet_Ser_Max_Info_Frames", 1)));
            bank.put_u32(kMstpDeviceInstance, static_cast<std::uint32_t>(r.number_or("BACnet_Ser_DEV_IDE", 0)));
            bank.put_u16(kMstpNetwork, static_cast<std::uint32_t>(r.number_or("BACnet_Ser_Network", 1)));
        }
    }

    if (t == 23 || t == 122 || t == 222 || (t == 300 && protocol == "PROFINET Slave")) {
        interface_block(bank, r, "PROFINET_");
        bank.put_text(kProfinetStation, kProfinetStationWidth, r.text_or("PROFINET_NAME_STA", "devicename1"));
        bank.put_u32(kProfinetInputs, static_cast<std::uint32_t>(r.number_or("PROFINET_NB_IN", 1438)));
        bank.put_u32(kProfinetOutputs, static_cast<std::uint32_t>(r.number_or("PROFINET_NB_OUT", 1438)));
    }
    return Status::success();
}

std::size_t Bank1_To_Buffer(TBank1& bank, std::size_t position, std::vector<std::uint8_t>& buffer)
{
    // The checksum has to be stored after the last change to the bank and before the copy. A later
    // put would leave the sum out of step with the bytes.
    bank.put_u32(TBank1::kChecksumOffset, bank.checksum());
    // The buffer only grows, with zeros in any gap, so images already placed elsewhere in it stay.
    // The returned position is the first byte after this image, where a next one can follow.
    if (buffer.size() < position + TBank1::kSize)
        buffer.resize(position + TBank1::kSize, 0);
    std::copy(bank.bytes().begin(), bank.bytes().end(), buffer.begin() + static_cast<std::ptrdiff_t>(position));
    return position + TBank1::kSize;
}

Status Write_Bin_File(const ComposeContext& ctx, std::size_t count, const std::vector<std::uint8_t>& buffer,
                      const std::filesystem::path& relative_name)
{
    // A count below the buffer size writes just the leading bytes. A larger one is refused before
    // the view is made, as it would reach past the end of the buffer.
    if (count > buffer.size())
        return Status::failure("Cannot write " + relative_name.string() + ": the image is shorter than " +
                               std::to_string(count) + " bytes");
    const std::string_view bytes(reinterpret_cast<const char*>(buffer.data()), count);
    return atomic_save(ctx.project_dir / relative_name, bytes, FileAccess::OwnerOnly);
}

} // namespace tx::devicefiles
