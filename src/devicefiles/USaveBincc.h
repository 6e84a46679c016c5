#pragma once
// The device-file compile step: turns the open project into the files a
// gateway loads (JSON files and the bank images in <project>/bin). Plain C++:
// everything it needs comes in one context, so it runs without a display.
//
// Each product type has its own compose routine, which writes its files in a
// fixed order and stops at the first failure; files written before a failure
// stay, the file that failed keeps its older copy, no later file is written.
// Device files are saved atomically and readable by their owner only (they
// can hold PINs, passwords and keys).
#include "platform/Json.h"
#include "platform/Result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tx::devicefiles {

// The two error boxes of the MQTT writers.
inline constexpr std::string_view kMQTT_Broker_Error = "Error in MQTT Broker JSon";
inline constexpr std::string_view kMQTT_Client_Error = "Error in MQTT Client JSon";

// Shows the error boxes of the step (the update command passes one that opens
// a message box; tests record the texts).
class ComposeReporter {
public:
    virtual ~ComposeReporter() = default;
    virtual void error_box(std::string_view text) = 0;
};

// Public servers the device files fall back to: the settings NTP_Server,
// Public_DNS and Second_Public_DNS, as the parameter editor reads them.
struct DeviceFileDefaults {
    std::string ntp_server = "pool.ntp.org";
    std::string primary_dns = "8.8.8.8";    // dotted IPv4
    std::string secondary_dns = "8.8.4.4";  // dotted IPv4

    // The values the parameter editor gives a new project (one setting for
    // both, so a missing element compiles to what the editor would have
    // saved).
    static DeviceFileDefaults current();
};

// ---------------------------------------------------------------------------
// The bank1 image: 2048 bytes, integers little-endian, texts one byte per
// character, zero-filled to their field. Every writer checks its bounds; a
// write that would leave the image is refused and changes nothing.
class TBank1 {
public:
    static constexpr std::size_t kSize = 2048;
    static constexpr std::size_t kChecksumOffset = 2044;

    TBank1() { bytes_.fill(0); }

    bool put_u8(std::size_t offset, std::uint32_t value);
    bool put_u16(std::size_t offset, std::uint32_t value);
    bool put_u32(std::size_t offset, std::uint32_t value);
    // The first `width` characters of `utf8` (each stored as the low 8 bits of
    // its UTF-16 unit), zero-filled to `width` bytes.
    bool put_text(std::size_t offset, std::size_t width, std::string_view utf8);
    bool fill(std::size_t offset, std::size_t count, std::uint8_t value);

    std::uint8_t u8(std::size_t offset) const { return offset < kSize ? bytes_[offset] : 0; }
    std::uint32_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;

    // Sum of the unsigned bytes 0 to 2043.
    std::uint32_t checksum() const;

    const std::array<std::uint8_t, kSize>& bytes() const { return bytes_; }

    // Set while reading the parameters of product type 9; read by the BACnet
    // object table.
    bool BACnet_Desc_Limit = false;

private:
    bool fits(std::size_t offset, std::size_t count) const { return offset <= kSize && count <= kSize - offset; }
    std::array<std::uint8_t, kSize> bytes_{};
};

// Size of the bank1 output buffer.
inline constexpr std::size_t kBank1_Buffer_Size = 131072;
inline constexpr std::size_t kBank2_Buffer_Size = 524288;

// ---------------------------------------------------------------------------
// The writers of the other device files plug in here. A writer returns
// Written, ReadFailed (one of its project files could not be read: the MQTT
// writers' error box is shown and the step ends with False) or Failed (the
// step ends with the message).
struct WriterOutcome {
    enum class Kind { Written, ReadFailed, Failed };
    Kind kind = Kind::Written;
    std::string message;

    static WriterOutcome written() { return {}; }
    static WriterOutcome read_failed() { return {Kind::ReadFailed, {}}; }
    static WriterOutcome failed(std::string msg) { return {Kind::Failed, std::move(msg)}; }
};

struct ComposeContext;
using JsonWriter = std::function<WriterOutcome(const ComposeContext&)>;
// Reads a rule table, stores its counts and addresses in the bank1 image and
// serialises the table into the bank2 buffer (whose size it sets).
using Bank2Builder = std::function<WriterOutcome(const ComposeContext&, TBank1&, std::vector<std::uint8_t>&)>;

struct DeviceFileWriters {
    JsonWriter mqtt_broker;   // mqttBroker.json
    JsonWriter mqtt_client;   // mqttClientConverter.json
    JsonWriter http_server;   // httpServerConverter.json
    JsonWriter webserver;     // webserver.json
    JsonWriter http_client;   // httpClientConverter.json
    Bank2Builder modbus_rules;    // bank2.bin of product type 103
    Bank2Builder bacnet_objects;  // bank2.bin of product type 9
};

// The writers this build has. An empty slot is a file the build cannot make
// yet: a product type that needs it fails with a message instead of
// reporting success.
DeviceFileWriters built_writers();

struct ComposeContext {
    int product_type = 300;
    std::filesystem::path project_dir;
    std::filesystem::path pargen_file;
    std::filesystem::path mqtt_broker_file;
    std::filesystem::path mqtt_set_topic_file;
    std::filesystem::path mqtt_bridges_file;
    std::filesystem::path http_rest_server_file;
    std::filesystem::path http_rest_client_file;
    std::filesystem::path modbus_tcpm_file;
    std::filesystem::path bacnet_slave_file;
    DeviceFileDefaults defaults;
    ComposeReporter* reporter = nullptr;
    DeviceFileWriters writers = built_writers();

    std::filesystem::path bin_dir() const { return project_dir / "bin"; }
    std::filesystem::path certificates_dir() const { return project_dir / "Certificates"; }

    // A project folder with the usual file names.
    static ComposeContext for_project(int product_type, const std::filesystem::path& project_dir);
    // The open project of the program-wide state.
    static ComposeContext from_globals(ComposeReporter* reporter);
};

struct [[nodiscard]] ComposeResult {
    bool ok = false;
    // Why the step failed, for the caller to show. Empty when there is nothing
    // more to say: no compose routine for the product type, or an MQTT writer
    // already showed its box.
    std::string message;
    std::vector<std::string> written;  // names of the files written to bin, in order
};

ComposeResult Compose_Device_Files(const ComposeContext& ctx);

// ---------------------------------------------------------------------------
// Shared by the writers.

// Saves `root` as bin/<name>: compact JSON text followed by CR LF.
Status Save_Device_Json(const ComposeContext& ctx, std::string_view name, const json::Value& root);

// A value kept as text (a port, a QoS level, a time) written as a JSON number:
// the trimmed text must be a JSON integer, else the message names the file and
// the field.
Status Json_Number_From_Text(std::string_view text, std::string_view file, std::string_view field,
                             json::Value& out);

enum class CertificateRef {
    FileName,   // the field holds only a bare file name of the Certificates folder
    NameOrText  // a bare file name, or the certificate or key text itself
};

struct CertificateText {
    Status status;
    std::string text;  // every line end as backslash + "n"
};

// The text of a certificate or key for a JSON file. A bare name of an existing
// file in <project>/Certificates gives its lines, each ended by backslash-"n";
// an empty reference gives ""; a bare name without a file, and (for
// NameOrText) a text with line breaks, pass through with CRs removed and LFs
// turned into backslash-"n". A reference that is neither is refused and never
// reaches the file system.
CertificateText Load_Certificate(const ComposeContext& ctx, std::string_view ref,
                                 CertificateRef kind = CertificateRef::FileName);

// ---------------------------------------------------------------------------
// network.json and SandBox.json.

struct TEthernet {
    bool EnDHCP = false;
    std::string IP;
    std::string SM;
    bool EnDNS = false;
    std::string DNS;
    bool EnGAT = false;
    std::string GAT;
    std::string HostName;
};

struct TSimStruct {
    bool EnabledSim = false;
    std::string Pin;
    std::string APN;
    std::string User;
    std::string Password;
    std::string NetMode = "all";
};

struct TVPNStruct {
    bool Enable_VPN = false;
    std::string Associate_Interface;
};

struct TNetwork {
    int Interface_Conf = 1;
    int Internet_Interface = 0;
    TEthernet Eth0;
    TEthernet Eth1;
    std::string Ntp_Server;
    bool SimPresent = false;
    TSimStruct Sim;
    bool eSimPresent = false;
    TSimStruct eSim;
    bool VPNPresent = false;
    TVPNStruct VPN;
};

void Decode_Product_Options(std::string_view code, bool& SimPresent, bool& eSimPresent, bool& VPNPresent);
int Decode_Interface_Conf(std::string_view text);
TNetwork Default_Network(const DeviceFileDefaults& defaults);
Status Read_Network(const std::filesystem::path& pargen_file, const DeviceFileDefaults& defaults, TNetwork& out);
json::Value Network_Json(const TNetwork& net);

Status Create_Network_Json(const ComposeContext& ctx);
Status Create_SandBox_Json(const ComposeContext& ctx);

// ---------------------------------------------------------------------------
// bank1.bin.

void Init_Bank1(TBank1& bank);
void Set_Conf_Version(TBank1& bank, int product_type);
// Fills the image from ParGen.xml; a missing file leaves the initial values.
Status Read_Bank1_Par(const ComposeContext& ctx, TBank1& bank);
// Stores the checksum, copies the image into `buffer` at `position` (growing
// the buffer when needed) and returns position + 2048.
std::size_t Bank1_To_Buffer(TBank1& bank, std::size_t position, std::vector<std::uint8_t>& buffer);
// Saves the first `count` bytes of `buffer` as <project>/<relative_name>.
Status Write_Bin_File(const ComposeContext& ctx, std::size_t count, const std::vector<std::uint8_t>& buffer,
                      const std::filesystem::path& relative_name);

} // namespace tx::devicefiles
