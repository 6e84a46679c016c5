// The two parameter files of a device update: the bootloader operations file
// with its embedded images and the update parameter file Netflasher reads.
#include "devicefiles/UBootFiles.h"

#include "core/UComon.h"
#include "netflasher/UReadParams.h"
#include "platform/Settings.h"
#include "support/EnvGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace devicefiles;
namespace fs = std::filesystem;

namespace {

// Replaces every occurrence and continues behind the inserted text, so a replacement that contains
// the searched text is not replaced again. With "/p" for "@P@", "@P@/bin" becomes "/p/bin" and the
// search goes on at position 2. The searched text must not be empty, or the loop would not end.
std::string replace_all(std::string s, const std::string& from, const std::string& to)
{
    for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
    return s;
}

// Gives the nine permission bits of a file. A file that cannot be examined gives 0, which never
// equals the 0600 the tests expect.
unsigned mode_of(const fs::path& p)
{
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

// The code under test reads global variables, so each test starts from reset ones and hands them
// back the same way, together with the product type it found and without settings overrides.
class GlobalsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_type_ = Product_Type;
        Reset_Globals();
    }
    void TearDown() override
    {
        Product_Type = saved_type_;
        Reset_Globals();
        tx::settings::testing::clear_overrides();
    }
    int saved_type_ = 300;
};

} // namespace

// ---- Tables -----------------------------------------------------------------

struct ProductRow {
    int type;
    const char* configurator;
    // The code differs between the two BACnet variants for some types only, such as 8 with 0x252
    // and 0x253; the other rows repeat the same value.
    const char* protection_ip;
    const char* protection_mstp;
    const char* image;
};

// Checks the per-type tables against rows written out by hand. Types without an entry, such as 28,
// 99, 232 and -1, get an empty configurator code but the protection code and image of type 0.
// Images are not always named after the type's own code: type 0 shares the one of type 1, and type
// 206 the one of type 105.
TEST(UpdateTables, CodesProtectionAndImagePerProductType)
{
    const ProductRow rows[] = {
        {0, "CFK9C00", "0x24B", "0x24B", "SimK9C01.sim"},
        {1, "CFK9C01", "0x24B", "0x24B", "SimK9C01.sim"},
        {2, "CFK9C02", "0x24C", "0x24C", "SimK9C02.sim"},
        {7, "CFK9C07", "0x251", "0x251", "SimK9C07.sim"},
        {8, "CFK9C08", "0x252", "0x253", "SimK9C08.sim"},
        {9, "CFK9C09", "0x254", "0x255", "SimK9C09.sim"},
        {10, "CFK9C10", "0x256", "0x256", "SimK9C10.sim"},
        {27, "CFK9C27", "0x267", "0x267", "SimK9C27.sim"},
        {100, "CFK9G04", "0x532", "0x532", "SimK9G04.sim"},
        {103, "CFK9G10", "0x535", "0x535", "SimK9G10.sim"},
        {104, "CFK9G12", "0x536", "0x536", "SimK9G12.sim"},
        {105, "CFK9G14", "0x537", "0x538", "SimK9G14.sim"},
        {106, "CFK9G16", "0x539", "0x53A", "SimK9G16.sim"},
        {107, "CFK9G21", "0x53B", "0x53B", "SimK9G21.sim"},
        {122, "CFK9G51", "0x54A", "0x54A", "SimK9G51.sim"},
        {131, "CFK9G69", "0x553", "0x553", "SimK9G69.sim"},
        {200, "CFK9G03", "0x554", "0x554", "SimK9G03.sim"},
        {204, "CFK9G11", "0x558", "0x558", "SimK9G11.sim"},
        {205, "CFK9G13", "0x559", "0x55A", "SimK9G13.sim"},
        {206, "CFK9G15", "0x55B", "0x55C", "SimK9G14.sim"},
        {207, "CFK9G20", "0x55D", "0x55D", "SimK9G20.sim"},
        {222, "CFK9G50", "0x56C", "0x56C", "SimK9G50.sim"},
        {231, "CFK9G68", "0x575", "0x575", "SimK9G68.sim"},
        {300, "CFK9H98", "0x577", "0x577", "SimK9H98-PNS.sim"},
        {28, "", "0x24B", "0x24B", "SimK9C01.sim"},
        {99, "", "0x24B", "0x24B", "SimK9C01.sim"},
        {232, "", "0x24B", "0x24B", "SimK9C01.sim"},
        {-1, "", "0x24B", "0x24B", "SimK9C01.sim"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(Configurator_Code(r.type), r.configurator);
        std::string hw = r.configurator;
        // The hardware code is the configurator code with its first four letters exchanged, so
        // CFK9C07 gives GWK9C07. An empty code must stay empty, and replacing in an empty string
        // would insert the new letters.
        if (!hw.empty())
            hw.replace(0, 4, "GWK9");
        EXPECT_EQ(Hardware_Code(r.type), hw);
        EXPECT_EQ(Protection_Code(r.type, 0), r.protection_ip);
        EXPECT_EQ(Protection_Code(r.type, 2), r.protection_ip);  // only 1 means MS/TP
        EXPECT_EQ(Protection_Code(r.type, 1), r.protection_mstp);
        EXPECT_EQ(Firmware_Image_Name(r.type), r.image);
    }
}

// Type 300 needs the microcontroller only for the exact text "PROFINET Slave"; another letter case
// or a trailing blank already means no. The other types listed need it whatever the protocol says.
TEST(UpdateTables, MicrocontrollerDecision)
{
    struct Row {
        int type;
        const char* protocol;
        bool needed;
    } rows[] = {
        {300, "PROFINET Slave", true},  {300, "MQTT Broker", false}, {300, "None", false},
        {300, "", false},               {300, "profinet slave", false},
        {300, "PROFINET Slave ", false}, {0, "", true},              {7, "", true},
        {9, "", true},                  {23, "PROFINET Slave", true}, {103, "", true},
        {222, "", true},                {222, "MQTT Broker", true},
    };
    for (const auto& r : rows) {
        // The quotes make a trailing blank in the protocol visible when a row fails.
        SCOPED_TRACE(std::to_string(r.type) + " '" + r.protocol + "'");
        EXPECT_EQ(Needs_Microcontroller(r.type, r.protocol), r.needed);
    }
}

// Indexes 1 to 4 select an option suffix. Zero and values outside the list, negative ones
// included, return the code unchanged.
TEST(UpdateTables, ModelTypeSuffixes)
{
    const char* expected[] = {"GWK9C07", "GWK9C07-M4Y", "GWK9C07-M4Y-E", "GWK9C07-M4Y-VPN",
                              "GWK9C07-M4Y-E-VPN", "GWK9C07", "GWK9C07", "GWK9C07"};
    // Runs parallel to the expected texts, and the loop's 8 is the length of both arrays; a new
    // row needs a change in all three places.
    const int indexes[] = {0, 1, 2, 3, 4, 5, 9, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetModelType("GWK9C07", indexes[i]), expected[i]) << indexes[i];
}

// ---- Base64 -----------------------------------------------------------------

TEST(Base64, KnownVectors)
{
    // RFC 4648, section 10, and a few binary bytes for the last two letters.
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\xBF", 3), "+/+/"},
        {std::string("\x00\x00\x00\x00", 4), "AAAAAA=="},
        {std::string("\x00\x10\x83\x10", 4), "ABCDEA=="},
    };
    // The binary rows pass their length to std::string, because the literal alone would end at the
    // first zero byte. The bytes 00 10 83 split into the six-bit values 0, 1, 2 and 3, hence ABCD,
    // and the single byte 10 that is left over gives EA with two padding signs.
    for (const auto& [in, out] : rows)
        EXPECT_EQ(Base64_Encode_Bytes(in), out) << out;
}

// An empty file, a missing one and a folder all give an empty text, so a caller cannot tell them
// apart by the result and must check for itself where that matters.
TEST(Base64, WholeFiles)
{
    txtest::TempDir dir;
    EXPECT_EQ(Base64_Encode_File(dir.write("four", std::string("\x01\x02\x03\x04", 4))), "AQIDBA==");
    EXPECT_EQ(Base64_Encode_File(dir.write("five", "hello")), "aGVsbG8=");
    EXPECT_EQ(Base64_Encode_File(dir.write("empty", "")), "");
    EXPECT_EQ(Base64_Encode_File(dir / "missing"), "");
    EXPECT_EQ(Base64_Encode_File(dir.path()), "");  // a folder is no image
}

TEST(Base64, LargeInputHasNoLineBreaksAndPadsOnlyAtTheEnd)
{
    // Longer than one encoder piece, and one byte past a group of three.
    const std::string zeros(3 * (1u << 20) + 3 * 7 + 1, '\0');
    const std::string b64 = Base64_Encode_Bytes(zeros);
    // Every started group of three bytes gives four letters: 3145750 bytes make 1048584 groups and
    // 4194336 letters. A line break or padding between two pieces would change this length.
    ASSERT_EQ(b64.size(), (zeros.size() + 2) / 3 * 4);
    // Zero bytes encode to the letter A, so the first other character must be the padding at the
    // very end.
    EXPECT_EQ(b64.find_first_not_of('A'), b64.size() - 2);
    EXPECT_EQ(b64.substr(b64.size() - 2), "==");
}

// ---- Bootloader operations file -------------------------------------------

namespace {

// One operation as it stands in the file (20 children, two-blank indent steps).
std::string boot_op(const std::string& protection, const std::string& data,
                    const std::string& start, const std::string& bank, const std::string& read_back,
                    const std::string& css, const std::string& go_to_app)
{
    // Empty data must appear as a self-closing element, not as an opening and a closing tag.
    const std::string data_line = data.empty() ? "      <Ope_FileData />\n"
                                               : "      <Ope_FileData>" + data + "</Ope_FileData>\n";
    // Only the seven parameters vary between operations. Everything else is fixed text, and since
    // the tests compare whole files, its order and indentation count as well.
    return "    <Operation>\n"
           "      <Ope_Protection_Enabled>" + protection + "</Ope_Protection_Enabled>\n"
           "      <Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>\n"
           "      <Ope_GoToApp_Before>0</Ope_GoToApp_Before>\n"
           "      <Ope_IP_Address />\n"
           "      <Ope_Port>2008</Ope_Port>\n"
           "      <Ope_Port_Sec>2007</Ope_Port_Sec>\n"
           "      <Ope_Erase_Memory>0</Ope_Erase_Memory>\n" +
           data_line +
           "      <Ope_Start_Address>" + start + "</Ope_Start_Address>\n"
           "      <Ope_Memory_Type>0</Ope_Memory_Type>\n"
           "      <Ope_Bank_Type>" + bank + "</Ope_Bank_Type>\n"
           "      <Ope_Read_Back>" + read_back + "</Ope_Read_Back>\n"
           "      <Ope_Write_CSS>" + css + "</Ope_Write_CSS>\n"
           "      <Ope_Address_CSS>0x07A00</Ope_Address_CSS>\n"
           "      <Ope_Command_CSS>0x02</Ope_Command_CSS>\n"
           "      <Ope_Write_Internal_Data>0</Ope_Write_Internal_Data>\n"
           "      <Ope_WID_Address>0x07810</Ope_WID_Address>\n"
           "      <Ope_WID_Command>0x02</Ope_WID_Command>\n"
           "      <Ope_WID_Data>0x00, 0x00, 0x00, 0x01</Ope_WID_Data>\n"
           "      <Ope_GoToApp_After>" + go_to_app + "</Ope_GoToApp_After>\n"
           "    </Operation>\n";
}

// The part of the file before the operations. It leaves the root element open, and the caller adds
// the operations and the closing tag.
std::string boot_head(const std::string& title, const std::string& ip, const std::string& protection)
{
    return "<Ethernet_Update>\n"
           "  <Version>1000</Version>\n"
           "  <Title>" + title + "</Title>\n"
           "  <IP_Address_Dev>" + ip + "</IP_Address_Dev>\n"
           "  <Application_Port>10000</Application_Port>\n"
           "  <Boot_Port>2008</Boot_Port>\n"
           "  <Boot_Port_Sec>2007</Boot_Port_Sec>\n"
           "  <Address_Protection>0x07800</Address_Protection>\n"
           "  <Protections>\n"
           "    <Protection>" + protection + "</Protection>\n"
           "  </Protections>\n";
}

// Gives each test a project and a master folder without any images, so a test shows by its own
// writes which files matter.
class BootFile : public GlobalsFixture {
protected:
    txtest::TempDir dir;
    // The defaults are reading back switched on and BACnet type 0, which selects the IP protection
    // code.
    Boot_Inputs inputs(int type, int option, bool read_back = true, int bacnet = 0)
    {
        Boot_Inputs in;
        in.product_type = type;
        in.ip_address = "192.168.2.205";
        in.update_option = option;
        in.read_back = read_back;
        in.bacnet_type = bacnet;
        in.project_dir = dir / "PROJECTS/p1";
        in.master_dir = dir / "MASTER";
        fs::create_directories(in.project_dir / "bin");
        fs::create_directories(in.master_dir);
        return in;
    }
    std::string written(const Boot_Inputs& in)
    {
        // The file is read through the temporary folder's own reader, which is given the path
        // relative to that folder.
        auto p = in.project_dir / "bin" / "Ethernet_Update.xml";
        return dir.read(fs::relative(p, dir.path()).string());
    }
};

} // namespace

// Option 0 sends the firmware first and the configuration second. "Man" becomes TWFu at 0x8000
// with the CSS flag set, "foob" becomes Zm9vYg== at 0x07000 without it, and only the last
// operation starts the application. A bank2.bin in the folder is ignored for type 300.
TEST_F(BootFile, FirmwareAndConfigurationForTheProgrammableUnit)
{
    Boot_Inputs in = inputs(300, 0);
    dir.write("MASTER/SimK9H98-PNS.sim", "Man");
    dir.write("PROJECTS/p1/bin/bank1.bin", "foob");
    dir.write("PROJECTS/p1/bin/bank2.bin", "never embedded for this type");
    ASSERT_TRUE(Compile_XML_Parameter_New_Boot(in));
    const std::string expected =
        boot_head("TarvexOnline - GWK9H98 Ethernet Update", "192.168.2.205", "0x577") +
        "  <Operations>\n" +
        boot_op("0x577", "TWFu", "0x8000", "1", "1", "1", "0") +
        boot_op("0x577", "Zm9vYg==", "0x07000", "2", "1", "0", "1") +
        "  </Operations>\n"
        "</Ethernet_Update>\n";
    EXPECT_EQ(written(in), expected);
    // Only the owner may read or write the file.
    EXPECT_EQ(mode_of(in.project_dir / "bin" / "Ethernet_Update.xml"), 0600u);
}

// Option 2 leaves the firmware out, so the master folder may stay empty. Type 9 has two banks, at
// 0x07000 and 0x80000, and BACnet type 1 selects its second protection code 0x255. Switching
// reading back off must show in both operations.
TEST_F(BootFile, ConfigurationOnlyWithTwoBanksWithoutReadBack)
{
    Boot_Inputs in = inputs(9, 2, /*read_back=*/false, /*bacnet=*/1);
    // No firmware image is needed for the configuration alone.
    dir.write("PROJECTS/p1/bin/bank1.bin", "fooba");
    dir.write("PROJECTS/p1/bin/bank2.bin", "foobar");
    ASSERT_TRUE(Compile_XML_Parameter_New_Boot(in));
    const std::string expected =
        boot_head("TarvexOnline - GWK9C09 Ethernet Update", "192.168.2.205", "0x255") +
        "  <Operations>\n" +
        boot_op("0x255", "Zm9vYmE=", "0x07000", "2", "0", "0", "0") +
        boot_op("0x255", "Zm9vYmFy", "0x80000", "2", "0", "0", "1") +
        "  </Operations>\n"
        "</Ethernet_Update>\n";
    EXPECT_EQ(written(in), expected);
}

// Option 0 sends firmware and configuration, 1 only the firmware and 2 only the configuration; the
// other values tried give no operation. Types 9 and 103 add a second bank. The flag that starts
// the application is set on the last operation alone, whichever that is, so the unit does not
// leave its update halfway.
TEST_F(BootFile, OperationsPerOptionAndProductType)
{
    // Which images each option sends, with the "go to application" flag of each.
    struct Row {
        int type;
        int option;
        std::vector<std::pair<std::string, std::string>> ops;  // start address, GoToApp_After
    } rows[] = {
        {9, 0, {{"0x8000", "0"}, {"0x07000", "0"}, {"0x80000", "1"}}},
        {9, 1, {{"0x8000", "1"}}},
        {103, 0, {{"0x8000", "0"}, {"0x07000", "0"}, {"0x80000", "1"}}},
        {103, 2, {{"0x07000", "0"}, {"0x80000", "1"}}},
        {7, 0, {{"0x8000", "0"}, {"0x07000", "1"}}},
        {7, 2, {{"0x07000", "1"}}},
        {300, 1, {{"0x8000", "1"}}},
        {0, 3, {}},
        {0, -1, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + "/" + std::to_string(r.option));
        Boot_Inputs in = inputs(r.type, r.option);
        // Only the firmware image is provided. The bank files are missing on purpose, and their
        // operations must be listed all the same.
        dir.write("MASTER/" + Firmware_Image_Name(r.type), "x");
        std::string xml;
        ASSERT_TRUE(Compose_Ethernet_Update(in, xml));
        std::vector<std::pair<std::string, std::string>> got;
        // Collects the pair from each operation. The loop has no step of its own, since the body
        // moves the position past the tag just found; 19 is the length of both tag names with
        // their brackets. The flag stands after the address within an operation, so the next one
        // found belongs to the same operation.
        for (std::size_t pos = 0; (pos = xml.find("<Ope_Start_Address>", pos)) != std::string::npos;) {
            pos += 19;
            std::string start = xml.substr(pos, xml.find('<', pos) - pos);
            std::size_t g = xml.find("<Ope_GoToApp_After>", pos) + 19;
            got.emplace_back(start, xml.substr(g, 1));
        }
        EXPECT_EQ(got, r.ops);
        // Without operations the surrounding element must still be present, in its self-closing
        // form.
        if (r.ops.empty()) {
            EXPECT_NE(xml.find("  <Operations />\n"), std::string::npos) << xml;
        }
    }
}

// A bank that is missing or empty does not stop the file, unlike a firmware image: the operation
// stays, with an empty data element.
TEST_F(BootFile, MissingBankIsEmbeddedEmpty)
{
    Boot_Inputs in = inputs(0, 2);
    std::string xml;
    ASSERT_TRUE(Compose_Ethernet_Update(in, xml));
    EXPECT_NE(xml.find(boot_op("0x24B", "", "0x07000", "2", "1", "0", "1")), std::string::npos) << xml;
    dir.write("PROJECTS/p1/bin/bank1.bin", "");
    ASSERT_TRUE(Compose_Ethernet_Update(in, xml));
    EXPECT_NE(xml.find("<Ope_FileData />"), std::string::npos);
}

// The firmware is checked before anything is saved, so a failure leaves the previous file
// untouched. Both options that send firmware are tried.
TEST_F(BootFile, MissingOrEmptyFirmwareImageStopsAndKeepsTheOldFile)
{
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        Boot_Inputs in = inputs(206, option);
        // Written anew in each pass, because the successful end of the first pass replaces it.
        dir.write("PROJECTS/p1/bin/Ethernet_Update.xml", "old");
        dir.write("PROJECTS/p1/bin/bank1.bin", "foo");
        // The first pass leaves its image behind. When there is none yet, remove simply returns
        // false.
        fs::remove(in.master_dir / "SimK9G14.sim");
        tx::Status st = Compile_XML_Parameter_New_Boot(in);
        EXPECT_FALSE(st);
        EXPECT_NE(st.message.find("SimK9G14.sim"), std::string::npos) << st.message;
        EXPECT_EQ(dir.read("PROJECTS/p1/bin/Ethernet_Update.xml"), "old");

        // An image of zero length must be refused just like a missing one.
        dir.write("MASTER/SimK9G14.sim", "");
        st = Compile_XML_Parameter_New_Boot(in);
        EXPECT_FALSE(st);
        EXPECT_EQ(dir.read("PROJECTS/p1/bin/Ethernet_Update.xml"), "old");

        // With a usable image the same inputs succeed, so the image was the only obstacle. The
        // title and protection code belong to type 206, although the image carries another type's
        // name.
        dir.write("MASTER/SimK9G14.sim", "foo");
        EXPECT_TRUE(Compile_XML_Parameter_New_Boot(in));
        const std::string xml = dir.read("PROJECTS/p1/bin/Ethernet_Update.xml");
        EXPECT_NE(xml.find("<Title>TarvexOnline - GWK9G15 Ethernet Update</Title>"), std::string::npos);
        EXPECT_NE(xml.find("<Protection>0x55B</Protection>"), std::string::npos);
    }
}

// Option 2 needs no firmware and accepts missing banks, so the removed folder is the only thing
// that can make this fail.
TEST_F(BootFile, SaveIntoMissingBinFolderFails)
{
    Boot_Inputs in = inputs(7, 2);
    fs::remove_all(in.project_dir / "bin");
    EXPECT_FALSE(Compile_XML_Parameter_New_Boot(in));
}

// ---- Update parameter file --------------------------------------------------

namespace {

// One configuration file to upload: the address on the device that receives it, the file's name
// and the text shown for it.
struct SitaraOp {
    const char* end_point;
    const char* file;  // under <project>/bin/
    const char* description;
};

// What a case expects: the values, and the whole file as the update form
// writes it (@P@ stands for the project folder).
struct Sitara_Expect {
    std::string title, ip, name, version, hardware;
    bool kinetis = false;
    std::vector<SitaraOp> ops;
    std::string text;
};

// Builds the expected file text and returns it with the values it was made from, so the comparison
// of the text and the check through Netflasher's reader rest on the same data. The cache folder is
// fixed here to the one prepare() sets.
Sitara_Expect sitara_text(const std::string& title, const std::string& ip, const std::string& name,
                          const std::string& version, const std::string& hardware, bool kinetis,
                          const std::vector<SitaraOp>& ops)
{
    std::string s = "<Ethernet_Update_Sitara>\n"
                    "  <Version>1000</Version>\n"
                    "  <Title>" + title + "</Title>\n"
                    "  <IP_Address_Dev>" + ip + "</IP_Address_Dev>\n"
                    "  <PathFirmwareSitara>/fw/cache/</PathFirmwareSitara>\n"
                    "  <SoftwareName>" + name + "</SoftwareName>\n"
                    "  <SoftwareVersion>" + version + "</SoftwareVersion>\n"
                    "  <HardwareName>" + hardware + "</HardwareName>\n";
    // Without a microcontroller the whole block is absent, not merely empty.
    if (kinetis)
        s += "  <OperationsKinetis>\n"
             "    <Operation>\n"
             "      <EndPoint>/api/microcontrollers/0/updateFile</EndPoint>\n"
             "      <FileName>@P@/bin/Ethernet_Update.xml</FileName>\n"
             "      <EndPointStatus>/api/microcontrollers/0/updateFileProgress</EndPointStatus>\n"
             "      <Description />\n"
             "    </Operation>\n"
             "  </OperationsKinetis>\n";
    s += "  <OperationsSitara>\n";
    // The operations appear in the order of the list, which is therefore part of what a case
    // expects.
    for (const auto& op : ops)
        s += std::string("    <Operation>\n"
                         "      <EndPoint>") + op.end_point + "</EndPoint>\n"
             "      <FileName>@P@/bin/" + op.file + "</FileName>\n"
             "      <EndPointStatus />\n"
             "      <Description>" + op.description + "</Description>\n"
             "    </Operation>\n";
    s += "  </OperationsSitara>\n"
         "</Ethernet_Update_Sitara>\n";
    // The values are assigned by position, so this order must follow the fields of Sitara_Expect.
    return {title, ip, name, version, hardware, kinetis, ops, s};
}

// These constants are shared by all cases; a case picks those its product type and protocol call
// for, and the network file comes last in each list.
const SitaraOp kSandBox{"/api/configuration/sandbox", "SandBox.json", "SandBox"};
const SitaraOp kBroker{"/api/configuration/mqttBroker", "mqttBroker.json", "MQTT Broker"};
const SitaraOp kClient{"/api/configuration/mqttClientConverter", "mqttClientConverter.json", "MQTT Client"};
const SitaraOp kHttpServer{"/api/configuration/httpServerConverter", "httpServerConverter.json", "HTTP Server"};
const SitaraOp kWebServer{"/api/configuration/webserver", "webserver.json", "webserver"};
const SitaraOp kHttpClient{"/api/configuration/httpClientConverter", "httpClientConverter.json", "HTTP Client"};
const SitaraOp kNetwork{"/api/configuration/network", "network.json", "Network"};

struct SitaraCase {
    int type;
    const char* protocol;       // Select_Protocol_Name in ParGen.xml and the form's protocol
    const char* ordering_code;  // Select_Product_Code; nullptr: no ParGen.xml at all
    // Passed straight to the writer, which does not work it out from the type: one type 9 case
    // sets it to false and expects no microcontroller block.
    bool micro;
    Sitara_Expect expected;
};

} // namespace

class SitaraFile : public GlobalsFixture {
protected:
    txtest::TempDir dir;

    // Sets up everything the writer takes from global state: product type, folders, parameter file
    // and cache folder. It must run before each case, as the cases share one temporary folder.
    void prepare(const SitaraCase& c)
    {
        Product_Type = c.type;
        Base_Dir = (dir / "prog").string();
        Project_Dir = (dir / "prog/PROJECTS/p1").string();
        ParGen_File = Project_Dir + "/ParGen.xml";
        fs::create_directories(Project_Dir);
        // Removes the parameter file of the previous case, which would otherwise still be there
        // for a case that wants none.
        fs::remove(ParGen_File);
        if (c.ordering_code)
            dir.write("prog/PROJECTS/p1/ParGen.xml",
                      std::string("<Par_Gen>\n<!--SW_VERSION = 1.000-->\n<Select_Product_Code>") +
                          c.ordering_code + "</Select_Product_Code>\n<Select_Protocol_Name>" +
                          c.protocol + "</Select_Protocol_Name>\n</Par_Gen>\n");
        // Set without a closing slash, while the expected file has /fw/cache/, so the slash must
        // be added on the way.
        tx::settings::testing::set_override(tx::settings::Setting::Firmware_Cache, "/fw/cache");
    }
};

// Runs the real writer for each case, compares the saved file to the letter, and then reads it
// back with Netflasher's own reader to show that writer and reader agree on the format.
TEST_F(SitaraFile, ExactFilePerProductProtocolCodeAndMicrocontroller)
{
    const std::string t300 = "TarvexOnline - CFK9H98 Ethernet Update";
    // For type 300 the hardware name takes a protocol part before the options: PROFINET with code
    // GWK9H98-M4Y-E-Y8 gives GWK9H98-PNS-M4Y-E, and the protocol None adds nothing. The option
    // suffix comes from finding the whole ordering code in a list, not from cutting it into parts,
    // so the unlisted GWK9H98-M4Y-X-Y8 loses even its M4Y. The software version depends on the
    // type and is 1.001 for 7, 103 and 222.
    const SitaraCase cases[] = {
        {300, "PROFINET Slave", "GWK9H98-M4Y-E-Y8", true,
         sitara_text(t300, "10.0.0.7", "CFK9H98", "1.000", "GWK9H98-PNS-M4Y-E", true,
                     {kSandBox, kNetwork})},
        {300, "MQTT Broker", "GWK9H98-Y8", false,
         sitara_text(t300, "10.0.0.7", "CFK9H98", "1.000", "GWK9H98-MQB", false,
                     {kSandBox, kBroker, kNetwork})},
        {300, "None", "GWK9H98-M4Y-E-VPN-Y8", false,
         sitara_text(t300, "10.0.0.7", "CFK9H98", "1.000", "GWK9H98-M4Y-E-VPN", false,
                     {kSandBox, kNetwork})},
        {300, "PROFINET Slave", "GWK9H98-M4Y-VPN-Y8", true,
         sitara_text(t300, "10.0.0.7", "CFK9H98", "1.000", "GWK9H98-PNS-M4Y-VPN", true,
                     {kSandBox, kNetwork})},
        {300, "PROFINET Slave", "GWK9H98-M4Y-X-Y8", true,  // not in the list: no option suffix
         sitara_text(t300, "10.0.0.7", "CFK9H98", "1.000", "GWK9H98-PNS", true,
                     {kSandBox, kNetwork})},
        {300, "", nullptr, false,  // no ParGen.xml: no protocol, no option
         sitara_text(t300, "10.0.0.7", "CFK9H98", "1.000", "GWK9H98", false, {kSandBox, kNetwork})},
        {7, "", "GWK9C07-M4Y-Y8", true,
         sitara_text("TarvexOnline - CFK9C07 Ethernet Update", "10.0.0.7", "CFK9C07", "1.001",
                     "GWK9C07-M4Y", true, {kBroker, kClient, kNetwork})},
        {0, "", "GWK9C00-Y8", true,
         sitara_text("TarvexOnline - CFK9C00 Ethernet Update", "10.0.0.7", "CFK9C00", "1.000",
                     "GWK9C00", true, {kBroker, kClient, kNetwork})},
        {103, "", nullptr, true,
         sitara_text("TarvexOnline - CFK9G10 Ethernet Update", "10.0.0.7", "CFK9G10", "1.001",
                     "GWK9G10", true, {kHttpServer, kWebServer, kNetwork})},
        {222, "", "GWK9G50-M4Y-VPN-Y8", true,
         sitara_text("TarvexOnline - CFK9G50 Ethernet Update", "10.0.0.7", "CFK9G50", "1.001",
                     "GWK9G50-M4Y-VPN", true, {kHttpClient, kNetwork})},
        // A family without ordering codes: never an option suffix.
        {23, "", "GWK9C23-M4Y-E-VPN-Y8", true,
         sitara_text("TarvexOnline - CFK9C23 Ethernet Update", "10.0.0.7", "CFK9C23", "1.000",
                     "GWK9C23", true, {kBroker, kClient, kNetwork})},
        // Two variants: the first variant's option codes carry the suffix, the
        // second variant's do not, and the variant never shows.
        {9, "", "GWK9C09-IP-M4Y-E-Y8", true,
         sitara_text("TarvexOnline - CFK9C09 Ethernet Update", "10.0.0.7", "CFK9C09", "1.000",
                     "GWK9C09-M4Y-E", true, {kBroker, kClient, kNetwork})},
        {9, "", "GWK9C09-MSTP-M4Y-Y8", true,
         sitara_text("TarvexOnline - CFK9C09 Ethernet Update", "10.0.0.7", "CFK9C09", "1.000",
                     "GWK9C09", true, {kBroker, kClient, kNetwork})},
        {9, "", "gwk9c09-ip-m4y-vpn-y8", false,  // the list lookup ignores letter case
         sitara_text("TarvexOnline - CFK9C09 Ethernet Update", "10.0.0.7", "CFK9C09", "1.000",
                     "GWK9C09-M4Y-VPN", false, {kBroker, kClient, kNetwork})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.protocol + " " +
                     (c.ordering_code ? c.ordering_code : "(no ParGen.xml)"));
        prepare(c);
        // The protocol is handed over for type 300 only; the other types get an empty text,
        // whatever the case names.
        ASSERT_TRUE(Compile_XML_Ethernet_Update_Sitara(c.type == 300 ? c.protocol : "", c.micro,
                                                       "10.0.0.7"));
        const fs::path file = dir / "prog/Ethernet_Update_Sitara.xml";
        // The project folder is a temporary one known only now, so it replaces the placeholder
        // just before the comparison.
        EXPECT_EQ(dir.read("prog/Ethernet_Update_Sitara.xml"),
                  replace_all(c.expected.text, "@P@", Project_Dir));
        EXPECT_EQ(mode_of(file), 0600u);

        // Netflasher reads back every value.
        nf::TUpdateParams params;
        std::string why;
        // If reading fails, the reader's reason is printed and the value checks are skipped.
        ASSERT_EQ(nf::ReadUpdateData_File(file, params, why), nf::TReadResult::Read) << why;
        EXPECT_EQ(params.Caption, c.expected.title);
        EXPECT_EQ(params.Ip_Device, c.expected.ip);
        EXPECT_EQ(params.PathFirmwareSitara, "/fw/cache/");
        EXPECT_EQ(params.Soft_Name, c.expected.name);
        EXPECT_EQ(params.Version_Soft, c.expected.version);
        EXPECT_EQ(params.Hard_Name, c.expected.hardware);
        std::vector<nf::TOperation> kinetis;
        // A case without a microcontroller must read back as an empty list, not as one blank
        // operation.
        if (c.expected.kinetis)
            kinetis.emplace_back("/api/microcontrollers/0/updateFile", Project_Dir + "/bin/Ethernet_Update.xml",
                                 "/api/microcontrollers/0/updateFileProgress", "");
        EXPECT_EQ(params.Kinetis_Operations, kinetis);
        std::vector<nf::TOperation> sitara;
        for (const auto& op : c.expected.ops)
            sitara.emplace_back(op.end_point, Project_Dir + "/bin/" + op.file, "", op.description);
        // Compares all operations at once, so a missing, extra or misplaced one fails as well as a
        // wrong value.
        EXPECT_EQ(params.Sitara_Operations, sitara);
    }
}

// An unreadable parameter file and a readable one without a product code are treated alike: option
// index 0 and the plain hardware name, with no error raised.
TEST_F(SitaraFile, BrokenParameterFileFallsBackToNoSuffix)
{
    // The null ordering code makes prepare() write no parameter file, so the test can supply its
    // own.
    SitaraCase c{300, "PROFINET Slave", nullptr, true, {}};
    prepare(c);
    // The text breaks off inside the product code. What was read so far would already name a
    // modem, but nothing of it may be used.
    dir.write("prog/PROJECTS/p1/ParGen.xml", "<Par_Gen><Select_Product_Code>GWK9H98-M4Y-Y8");
    EXPECT_EQ(GetProductCode(), 0);
    EXPECT_EQ(Hardware_Name(), "GWK9H98");
    dir.write("prog/PROJECTS/p1/ParGen.xml", "<Par_Gen><Other/></Par_Gen>");
    EXPECT_EQ(GetProductCode(), 0);
    EXPECT_EQ(Hardware_Name(), "GWK9H98");
}

// The text is composed directly from the inputs here, without saving, so the folders need not
// exist.
TEST_F(SitaraFile, UnknownProductTypeUsesTheFallbackCodes)
{
    // Outside the table: fallback title, codes and version; the configuration
    // files still follow the ranges of the product type.
    const std::pair<int, std::vector<SitaraOp>> rows[] = {
        {28, {kBroker, kClient, kNetwork}},
        {99, {kBroker, kClient, kNetwork}},
        {-1, {kBroker, kClient, kNetwork}},
        {150, {kHttpServer, kWebServer, kNetwork}},
        {299, {kHttpClient, kNetwork}},
        {301, {kNetwork}},
    };
    // The rows show where the ranges lie: 28, 99 and -1 get the broker and client files, 150 the
    // HTTP server files, 299 the HTTP client file, and 301 only the network file.
    for (const auto& [type, ops] : rows) {
        SCOPED_TRACE(type);
        Sitara_Inputs in;
        in.product_type = type;
        in.ip_address = "1.2.3.4";
        in.project_dir = "/p";
        in.firmware_cache = "/fw/cache/";
        in.hardware_name = "GWK9C07";
        const std::string xml = Compose_Ethernet_Update_Sitara(in);
        EXPECT_EQ(xml, replace_all(sitara_text("TarvexOnline - Ethernet Update", "1.2.3.4", "CFK9C07",
                                               "1.001", "GWK9C07", false, ops)
                                       .text,
                                   "@P@", "/p"));
        // Hardware_Name looks at the global product type, not at the inputs above, so the type has
        // to be set there too.
        Product_Type = type;
        EXPECT_EQ(Hardware_Name(), "GWK9C07");
    }
}

// The file is saved in the program folder, which does not exist here, and the writer must report
// the failure and not create the folder.
TEST_F(SitaraFile, SaveIntoMissingProgramFolderFails)
{
    Product_Type = 300;
    Base_Dir = (dir / "no/such/folder").string();
    EXPECT_FALSE(Compile_XML_Ethernet_Update_Sitara("None", false, "1.2.3.4"));
}

// The blocks climb through the sources of the cache folder from the weakest to the strongest: the
// .cache folder in HOME, XDG_CACHE_HOME, the settings file beside the program, and the program's
// own environment variable. Each guard ends with its block, so no setting reaches the next one.
TEST_F(GlobalsFixture, FirmwareCacheFolder)
{
    txtest::TempDir prog;
    // The base folder points to an empty temporary one, so a settings file of the real
    // installation cannot take part, and the reload makes the settings look there.
    txtest::EnvGuard base("TESSRIX_BASE_DIR", prog.path().string());
    tx::settings::reload();
    {
        txtest::EnvGuard cache("TESSRIX_FIRMWARE_CACHE", std::nullopt);
        txtest::EnvGuard xdg("XDG_CACHE_HOME", "/home/u/xdg-cache");
        EXPECT_EQ(GetPathToTestExe(), "/home/u/xdg-cache/Tarvex/SitaraFW/");
    }
    {
        txtest::EnvGuard cache("TESSRIX_FIRMWARE_CACHE", std::nullopt);
        txtest::EnvGuard xdg("XDG_CACHE_HOME", std::nullopt);
        // Only with XDG_CACHE_HOME absent does the home folder decide, and .cache is then added to
        // the path.
        txtest::EnvGuard home("HOME", "/home/v");
        EXPECT_EQ(GetPathToTestExe(), "/home/v/.cache/Tarvex/SitaraFW/");
    }
    {
        // The settings file beside the program, then the environment over it.
        txtest::EnvGuard cache("TESSRIX_FIRMWARE_CACHE", std::nullopt);
        // The file has a comment line and blanks around the equals sign, and its folder lacks the
        // closing slash that the result must have.
        prog.write("tessrix.conf", "# firmware\nFirmware_Cache = /opt/fw\n");
        // The settings file is read on reload, so the new content counts only from here on.
        tx::settings::reload();
        EXPECT_EQ(GetPathToTestExe(), "/opt/fw/");
        // The variable takes effect without a reload and wins over the file. Its value already
        // ends in a slash, and no second one may be added.
        txtest::EnvGuard env("TESSRIX_FIRMWARE_CACHE", "/srv/fw/");
        EXPECT_EQ(GetPathToTestExe(), "/srv/fw/");
    }
    tx::settings::reload();
}
