/*
 * Checks how the XML parameter file is found, read and refused. Most cases take one complete text,
 * change a single element and read the result from a temporary folder, so a failure points at that
 * element. The reader returns one of three results and puts its reason in a string: Missing when
 * there is no regular file to read, Invalid when the content is refused, and Read when the
 * parameters were filled in.
 */
#include "netflasher/UReadParams.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace nf;

namespace {

// The cases search this text for exact strings and use the first match, so edits here must keep
// those strings and their order. Empty elements are written both as a pair of tags and as a
// self-closing tag, and both must read as an empty text.
const char* const Full = R"(<Ethernet_Update_Sitara>
<Version>1000</Version>
<Title>TarvexOnline - CFK9H98 Ethernet Update</Title>
<IP_Address_Dev>192.168.2.206</IP_Address_Dev>
<PathFirmwareSitara>/home/u/.cache/Tarvex/SitaraFW/</PathFirmwareSitara>
<SoftwareName>CFK9H98</SoftwareName>
<SoftwareVersion>1.000</SoftwareVersion>
<HardwareName>GWK9H98-MQB</HardwareName>
<OperationsKinetis><Operation><EndPoint>/api/microcontrollers/0/updateFile</EndPoint><FileName>/p/bin/Ethernet_Update.xml</FileName><EndPointStatus>/api/microcontrollers/0/updateFileProgress</EndPointStatus><Description/></Operation></OperationsKinetis>
<OperationsSitara>
<Operation><EndPoint>/api/configuration/sandbox</EndPoint><FileName>/p/bin/sandbox.json</FileName><EndPointStatus></EndPointStatus><Description>SandBox</Description></Operation>
<Operation><EndPoint>/api/configuration/mqttBroker</EndPoint><FileName>/p/bin/mqttBroker.json</FileName><EndPointStatus/><Description>MQTT Broker</Description></Operation>
<Operation><EndPoint>/api/configuration/network</EndPoint><FileName>/p/bin/network.json</FileName><EndPointStatus/><Description>Network</Description></Operation>
</OperationsSitara>
</Ethernet_Update_Sitara>)";

// Cuts from the start of the first mark through the end of the next second mark. The first mark
// picks the element: naming the file sandbox.json along with its tag skips the microcontroller's
// FileName, which comes earlier. Both marks must occur in the text; erase throws if the first is
// not found. The text is a copy, so Full stays as it is.
std::string without(std::string text, const std::string& from, const std::string& to)
{
    auto a = text.find(from);
    auto b = text.find(to, a);
    return text.erase(a, b + to.size() - a);
}

} // namespace

TEST(ReadUpdateData, FullFile)
{
    txtest::TempDir tmp;
    // A declaration and a comment before the root do not hide it.
    auto path = tmp.write("p.xml", std::string("<?xml version=\"1.0\"?>\n<!-- x -->\n") + Full);
    TUpdateParams p;
    std::string why;
    ASSERT_EQ(ReadUpdateData_File(path, p, why), TReadResult::Read) << why;
    EXPECT_EQ(p.Caption, "TarvexOnline - CFK9H98 Ethernet Update");
    EXPECT_EQ(p.Ip_Device, "192.168.2.206");
    EXPECT_EQ(p.PathFirmwareSitara, "/home/u/.cache/Tarvex/SitaraFW/");
    EXPECT_EQ(p.Soft_Name, "CFK9H98");
    EXPECT_EQ(p.Version_Soft, "1.000");
    EXPECT_EQ(p.Hard_Name, "GWK9H98-MQB");
    // The size is asserted because the next check indexes the list; a failed expectation would go
    // on and read past its end.
    ASSERT_EQ(p.Kinetis_Operations.size(), 1u);
    EXPECT_EQ(p.Kinetis_Operations[0],
              TOperation("/api/microcontrollers/0/updateFile", "/p/bin/Ethernet_Update.xml",
                         "/api/microcontrollers/0/updateFileProgress", ""));
    ASSERT_EQ(p.Sitara_Operations.size(), 3u);
    EXPECT_EQ(p.Sitara_Operations[0], TOperation("/api/configuration/sandbox", "/p/bin/sandbox.json", "", "SandBox"));
    EXPECT_EQ(p.Sitara_Operations[1].Description(), "MQTT Broker");
    EXPECT_EQ(p.Sitara_Operations[2].EndPoint(), "/api/configuration/network");
}

TEST(ReadUpdateData, OptionalAndMissingParts)
{
    struct Case {
        const char* name;
        std::string text;
        TReadResult result;
        // Text that the reason has to contain. An empty part is found in every string, so such a
        // case leaves the reason open.
        const char* why_part;
    } cases[] = {
        {"no Title", without(Full, "<Title>", "</Title>"), TReadResult::Read, ""},
        {"no OperationsKinetis", without(Full, "<OperationsKinetis>", "</OperationsKinetis>"), TReadResult::Read, ""},
        {"no IP_Address_Dev", without(Full, "<IP_Address_Dev>", "</IP_Address_Dev>"), TReadResult::Invalid, "IP_Address_Dev"},
        {"no HardwareName", without(Full, "<HardwareName>", "</HardwareName>"), TReadResult::Invalid, "HardwareName"},
        {"no OperationsSitara", without(Full, "<OperationsSitara>", "</OperationsSitara>"), TReadResult::Invalid, "OperationsSitara"},
        {"operation without FileName", without(Full, "<FileName>/p/bin/sandbox.json", "</FileName>"), TReadResult::Invalid, "FileName"},
        {"address with a host part", [] {
             std::string t = Full;
             // In a URL, text before an at sign is read as a login. The value must be a plain IPv4
             // address, so this one is refused although it ends in a valid address. The count 13
             // is the length of the replaced address.
             t.replace(t.find("192.168.2.206"), 13, "evil.example@192.168.2.206");
             return t;
         }(), TReadResult::Invalid, "IPv4"},
        {"end point not a path", [] {
             std::string t = Full;
             // Appended to the device address, this would turn the address into a login and
             // evil.example into the host that gets the request. The count 26 is the length of the
             // replaced path.
             t.replace(t.find("/api/configuration/network"), 26, "@evil.example/x");
             return t;
         }(), TReadResult::Invalid, "not a device path"},
        {"status end point with a host", [] {
             std::string t = Full;
             // A leading slash is not enough: the at sign behind it is refused too, and the status
             // path is held to the same rule as the end point.
             t.replace(t.find("/api/microcontrollers/0/updateFileProgress"), 42, "/x@evil.example");
             return t;
         }(), TReadResult::Invalid, "not a device path"},
        {"broken XML", "<Ethernet_Update_Sitara><Title>", TReadResult::Invalid, ""},
    };
    for (const auto& c : cases) {
        txtest::TempDir tmp;
        auto path = tmp.write("p.xml", c.text);
        TUpdateParams p;
        std::string why;
        EXPECT_EQ(ReadUpdateData_File(path, p, why), c.result) << c.name;
        EXPECT_NE(why.find(c.why_part), std::string::npos) << c.name << ": " << why;
        // Without a title the caption is not left blank but gets the general default, which names
        // no software.
        if (std::string(c.name) == "no Title") {
            EXPECT_EQ(p.Caption, "TarvexOnline - Ethernet Update");
        }
        // The two operation lists are read from their own sections: an absent microcontroller
        // section gives an empty list and leaves the other three operations in place.
        if (std::string(c.name) == "no OperationsKinetis") {
            EXPECT_TRUE(p.Kinetis_Operations.empty());
            EXPECT_EQ(p.Sitara_Operations.size(), 3u);
        }
    }
}

TEST(ReadUpdateData, MissingFileAndWhichFile)
{
    txtest::TempDir tmp;
    TUpdateParams p;
    std::string why;
    EXPECT_EQ(ReadUpdateData_File(tmp / "nothing.xml", p, why), TReadResult::Missing);
    EXPECT_EQ(why, "it does not exist");
    // The name exists but is a folder. That counts as Missing, with its own reason, and not as a
    // file with bad content.
    std::filesystem::create_directory(tmp / "folder.xml");
    EXPECT_EQ(ReadUpdateData_File(tmp / "folder.xml", p, why), TReadResult::Missing);
    EXPECT_EQ(why, "it is not a file");
    // Without arguments a fixed file name in the given folder is used; otherwise the first
    // argument is the path and further ones are ignored.
    EXPECT_EQ(Parameter_File_Path({}, "/opt/tessrix/"), std::filesystem::path("/opt/tessrix/Ethernet_Update_Sitara.xml"));
    EXPECT_EQ(Parameter_File_Path({"/tmp/other.xml", "more"}, "/opt/tessrix/"), std::filesystem::path("/tmp/other.xml"));
}
