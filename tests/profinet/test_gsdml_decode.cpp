// Small hand-written device descriptions for what the decoder keeps, what
// only shortens a list and what refuses a file.
#include "profinet/UPROFINET_GSDML_Decode.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

namespace {

using namespace tx::profinet;

// The least an access point needs to be accepted: ModuleInfo with Name and InfoText, then
// IOConfigData. It is the default access point of description(), so its ID and its name text T_DAP
// are values that other tests look up. T_INFO and CAT1 have no text in that default description,
// which does not stop a decode.
const char* const kDap = R"(<DeviceAccessPointItem ID="DAP1" ModuleIdentNumber="0x00000100">
  <ModuleInfo CategoryRef="CAT1"><Name TextId="T_DAP"/><InfoText TextId="T_INFO"/></ModuleInfo>
  <IOConfigData MaxInputLength="64" MaxOutputLength="64"/>
</DeviceAccessPointItem>)";

// A whole description: `daps` inside the access point list, `lists` between
// it and the text list, `texts` inside the primary language.
std::string description(const std::string& daps = kDap, const std::string& lists = "",
                        const std::string& texts = R"(<Text TextId="T_DAP" Value="Device"/>)",
                        const std::string& more_texts = "")
{
    // Several tests cut or replace pieces of this text by searching for exact spellings, such as
    // the ProfileHeader start tag without attributes, the first "utf-8" or the first "?>".
    // Changing a tag's form or adding an earlier match here changes what those tests cut. The two
    // IASInterfaceType elements show that repeated ones become a list.
    return R"(<?xml version="1.0" encoding="utf-8"?>
<!-- a comment before the root -->
<ISO15745Profile xmlns="http://www.profibus.com/GSDML/2003/11/DeviceProfile">
 <ProfileHeader><ProfileIdentification>PROFINET Device Profile</ProfileIdentification>
  <ISO15745Reference><ISO15745Part>4</ISO15745Part><ProfileTechnology>GSDML</ProfileTechnology></ISO15745Reference>
  <IASInterfaceType>a</IASInterfaceType><IASInterfaceType>b</IASInterfaceType></ProfileHeader>
 <ProfileBody>
  <DeviceIdentity VendorID="0x2A" DeviceID="0x0102"><InfoText TextId="T_ID"/><VendorName Value="Vendor"/></DeviceIdentity>
  <DeviceFunction><Family MainFamily="I/O" ProductFamily="Gateways"/></DeviceFunction>
  <ApplicationProcess>
   <DeviceAccessPointList>)" +
           daps + "</DeviceAccessPointList>" + lists + "<ExternalTextList><PrimaryLanguage>" + texts +
           "</PrimaryLanguage>" + more_texts + "</ExternalTextList></ApplicationProcess></ProfileBody></ISO15745Profile>";
}

// Reads `xml` with Read_X of a fresh T.
template <class T, class R>
bool read(T& obj, const std::string& xml, R reader)
{
    // The document dies when this function returns, so the checks made afterwards on `obj` can
    // rely just on what the object keeps itself, not on XML nodes.
    pugi::xml_document doc;
    // A fatal ASSERT needs a function returning void, so a parse failure is recorded here and the
    // reader still runs. pugixml's default options leave comments out of the tree, so a reader
    // called through this helper sees the elements on both sides of a comment as direct
    // neighbours.
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    // std::invoke takes a pointer to a member function as well as a lambda with the object and the
    // node as arguments. Most tests pass the former; the diagnosis tests also pass lambdas.
    return std::invoke(reader, obj, doc.document_element());
}

// A list that is present but empty differs from one that is absent: the empty access point list
// gives an object without items, while the missing ModuleList and ValueList stay null. Code that
// walks the optional lists has to check the pointer first.
TEST(GsdmlDocument, TheSmallestDescriptionDecodes)
{
    TGSDML g;
    ASSERT_TRUE(g.Decode_GSDML_Bytes(description("", "", ""))) << g.Error_Message();
    EXPECT_TRUE(g.Error_Message().empty());
    // The pointer is null after a successful decode, and WhatRefusesAFile expects the same after a
    // refused one.
    EXPECT_EQ(g.Xml1, nullptr);
    EXPECT_EQ(g.ProfileHeader.ProfileIdentification, "PROFINET Device Profile");
    EXPECT_EQ(g.ProfileHeader.ISO15745Reference.ISO15745Part, "4");
    EXPECT_EQ(g.ProfileHeader.ISO15745Reference.ISO15745Technology, "GSDML");
    EXPECT_EQ(g.ProfileHeader.IASInterfaceType, (std::vector<std::string>{"a", "b"}));
    const TDeviceIdentity& id = g.ProfileBody.DeviceIdentity;
    // Identity numbers are given in hex: 0x2A is 2 * 16 + 10 = 42, and 0x0102 below is 258.
    EXPECT_EQ(id.VendorID(), 42);
    EXPECT_EQ(id.DeviceID(), 0x102);
    EXPECT_EQ(id.InfoText(), "T_ID");
    EXPECT_EQ(id.VendorName(), "Vendor");
    EXPECT_EQ(g.ProfileBody.DeviceFunction.Family.ProductFamily(), "Gateways");
    const TApplicationProcess& ap = g.ProfileBody.ApplicationProcess;
    ASSERT_TRUE(ap.DeviceAccessPointList);
    EXPECT_TRUE(ap.DeviceAccessPointList->DevAccPointItemList.empty());
    EXPECT_FALSE(ap.ModuleList);
    EXPECT_FALSE(ap.ValueList);
    ASSERT_TRUE(ap.ExternalTextList);
}

// The two identity numbers have different fallbacks, 0 for the vendor and 1 for the device, so a
// missing DeviceID cannot be told from a real 1. An empty ProfileHeader element reads well,
// although a description with no such element at all is refused.
TEST(GsdmlDocument, DefaultsOfAnIdentityWithoutAttributes)
{
    TDeviceIdentity id;
    EXPECT_TRUE(read(id, "<DeviceIdentity/>", &TDeviceIdentity::Read_DeviceIdentity));
    EXPECT_EQ(id.VendorID(), 0);
    EXPECT_EQ(id.DeviceID(), 1);
    TProfileHeader h;
    EXPECT_TRUE(read(h, "<ProfileHeader/>", &TProfileHeader::Read_ProfileHeader));
}

TEST(GsdmlDocument, HeaderTextsAreTheWholeTextOfTheirElement)
{
    struct Case {
        const char* inside;  // the content of ProfileName
        const char* expected;
    };
    // The text is gathered over the whole element: a comment splits it into two pieces that must
    // be joined, CDATA keeps its brackets as characters, and the text inside nested tags counts
    // while the tags do not. Entities are resolved and blanks at the ends stay.
    const Case cases[] = {
        {"Gateway", "Gateway"},
        {"Gate<!-- a note -->way", "Gateway"},
        {"Gate<![CDATA[<w>]]>ay", "Gate<w>ay"},
        {"<b>Ga</b>te<i>way</i>", "Gateway"},
        {" A &amp; B ", " A & B "},
        {"", ""},
    };
    // The same content goes into a single text and into a list element, so both ways of reading
    // must agree. For the empty content the list still gets one entry, an empty string, rather
    // than none.
    for (const Case& c : cases) {
        const std::string xml = std::string("<ProfileHeader><ProfileName>") + c.inside +
                                "</ProfileName><IASInterfaceType>" + c.inside + "</IASInterfaceType></ProfileHeader>";
        TProfileHeader h;
        ASSERT_TRUE(read(h, xml, &TProfileHeader::Read_ProfileHeader)) << xml;
        EXPECT_EQ(h.ProfileName, c.expected) << xml;
        EXPECT_EQ(h.IASInterfaceType, (std::vector<std::string>{c.expected})) << xml;
    }
}

TEST(GsdmlDocument, WhatRefusesAFile)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* message_part;
    };
    // All the cuts below start from this one complete description, so a refusal comes from the
    // piece that is missing.
    const std::string ok = description();
    // Removes the text from the first `from` through the end of the first `to` found at or after
    // it. For "<Family" and "/>" that is the Family element alone, since its own end is the
    // nearest one. A `from` that no longer occurs is reported before erase() throws for a position
    // past the end.
    auto without = [&](const std::string& from, const std::string& to) {
        std::string s = ok;
        const std::size_t a = s.find(from), b = s.find(to, a);
        EXPECT_NE(a, std::string::npos) << from;
        s.erase(a, b + to.size() - a);
        return s;
    };
    // The message has to name the missing element, not just fail. Cutting ten characters leaves
    // the root's end tag broken off after "ISO157", which is an XML error and not a missing
    // element. In the last two cases a missing Name deep inside an optional list refuses the whole
    // file, so such lists are optional in presence but not in content.
    const Case cases[] = {
        {"no text list", without("<ExternalTextList>", "</ExternalTextList>"), "ExternalTextList"},
        {"no access point list", without("<DeviceAccessPointList>", "</DeviceAccessPointList>"),
         "DeviceAccessPointList"},
        {"no family", without("<Family", "/>"), "Family"},
        {"no device function", without("<DeviceFunction>", "</DeviceFunction>"), "DeviceFunction"},
        {"no identity", without("<DeviceIdentity", "</DeviceIdentity>"), "DeviceIdentity"},
        {"no header", without("<ProfileHeader>", "</ProfileHeader>"), "ProfileHeader"},
        {"no body", without("<ProfileBody>", "</ProfileBody>"), "ProfileBody"},
        {"wrong root", "<Other><ProfileHeader/></Other>", "ISO15745Profile"},
        {"broken XML", ok.substr(0, ok.size() - 10), "XML error"},
        {"not XML", "just text", "XML error"},
        {"empty", "", "XML error"},
        {"access point without InfoText",
         description(R"(<DeviceAccessPointItem><ModuleInfo><Name TextId="N"/></ModuleInfo><IOConfigData/></DeviceAccessPointItem>)"),
         "InfoText"},
        {"access point without IOConfigData",
         description(R"(<DeviceAccessPointItem><ModuleInfo><Name TextId="N"/><InfoText TextId="I"/></ModuleInfo></DeviceAccessPointItem>)"),
         "IOConfigData"},
        {"log-book error code without Name",
         description(kDap, R"(<LogBookEntryList><LogBookEntryItem Status="1"><ErrorCode2List>
            <ErrorCode2Item ErrorCode2="1"/></ErrorCode2List></LogBookEntryItem></LogBookEntryList>)"),
         "Name"},
        {"channel diagnosis without Name",
         description(kDap, R"(<ChannelDiagList><ChannelDiagItem ErrorType="1"/></ChannelDiagList>)"), "Name"},
    };
    // A fresh TGSDML for each case keeps a message or a half-read tree of one case out of the
    // next.
    for (const Case& c : cases) {
        TGSDML g;
        EXPECT_FALSE(g.Decode_GSDML_Bytes(c.bytes)) << c.what;
        EXPECT_NE(g.Error_Message().find(c.message_part), std::string::npos)
            << c.what << ": " << g.Error_Message();
        EXPECT_EQ(g.Xml1, nullptr);
    }
    // The uncut description must decode, or the refusals above would prove nothing about the cuts.
    TGSDML g;
    EXPECT_TRUE(g.Decode_GSDML_Bytes(ok)) << g.Error_Message();
}

TEST(GsdmlDocument, ReadsAnsiAndDeclaredLatin1Texts)
{
    // "Ger\xE4t" is Latin-1 (and Windows-1252) for the German word for device.
    const std::string latin1 = description(kDap, "", "<Text TextId=\"T_DAP\" Value=\"Ger\xE4t\"/>");
    // The byte 0xE4 followed by "t" is no valid UTF-8, yet this text still declares itself as
    // utf-8. Here only the declaration is changed so that it tells the truth.
    std::string declared = latin1;
    declared.replace(declared.find("utf-8"), 5, "iso-8859-1");
    // Drops everything through the "?>" of the declaration, so neither a declaration nor a
    // byte-order mark tells the encoding.
    std::string undeclared = latin1;
    undeclared.erase(0, undeclared.find("?>") + 2);
    // The same description in UTF-16 with its byte-order mark.
    std::string utf16 = "\xFF\xFE";
    // Latin-1 codes equal the first 256 Unicode code points, so each byte becomes one
    // little-endian UTF-16 unit by adding a zero byte: 0xE4 turns into E4 00. The loop variable is
    // unsigned so that 0xE4 stays 228 and is not negative. The text inside still says utf-8, and
    // the byte-order mark has to win over it.
    for (unsigned char c : description(kDap, "", "<Text TextId=\"T_DAP\" Value=\"Ger\xE4t\"/>")) {
        utf16 += static_cast<char>(c);
        utf16 += '\0';
    }
    // Windows-1252 that calls itself UTF-8 is read as ANSI text too, also
    // when the first such byte stands in a comment before the text.
    std::string commented = latin1;
    commented.insert(commented.find("?>") + 2, "<!-- \xE4 -->");
    // Five encodings of one description must give one result: the looked-up text is UTF-8, so 0xE4
    // comes back as the two bytes C3 A4 whatever the file used.
    for (const std::string& bytes : {declared, undeclared, utf16, latin1, commented}) {
        TGSDML g;
        ASSERT_TRUE(g.Decode_GSDML_Bytes(bytes)) << g.Error_Message();
        EXPECT_EQ(g.GetString_ExternalTextList("T_DAP"), "Ger\xC3\xA4t");
    }
}

TEST(GsdmlDocument, DecodesFilesByTheirConcatenatedName)
{
    // The folder and the name are joined as they are, so the folder must end with its separator.
    // File name and path are filled in after a success, and stay empty in an object whose decode
    // failed.
    txtest::TempDir dir;
    dir.write("GSDML-test.xml", description());
    const std::string folder = dir.path().string() + "/";
    TGSDML a, b, missing, no_separator;
    ASSERT_TRUE(a.Decode_GSDML(folder, "GSDML-test.xml")) << a.Error_Message();
    EXPECT_EQ(a.GSDML_FileName(), "GSDML-test.xml");
    EXPECT_EQ(a.GSDML_Path(), folder);
    ASSERT_TRUE(b.Decode_GSDML(folder, "GSDML-test.xml"));
    // Two decodes of one file give equal, independent trees.
    auto& da = *a.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList[0];
    auto& db = *b.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList[0];
    EXPECT_EQ(da.ID(), db.ID());
    EXPECT_EQ(da.ModuleIdentNumber(), db.ModuleIdentNumber());
    // Changing the first tree must leave the second as it was; a shared node or a cached result
    // per file name would show up here.
    da.ID("changed");
    EXPECT_EQ(db.ID(), "DAP1");

    EXPECT_FALSE(missing.Decode_GSDML(folder, "GSDML-other.xml"));
    EXPECT_TRUE(missing.GSDML_FileName().empty());
    EXPECT_NE(missing.Error_Message().find("GSDML-other.xml"), std::string::npos);
    // Without the trailing slash the joined name is the folder's name run together with
    // "GSDML-test.xml", which names no file.
    EXPECT_FALSE(no_separator.Decode_GSDML(dir.path().string(), "GSDML-test.xml"));
    EXPECT_TRUE(no_separator.GSDML_Path().empty());

    // A name that holds no file is not found, and a pipe is never waited on.
    std::filesystem::create_directory(dir / "GSDML-folder.xml");
    // Opening a pipe for reading normally blocks until some process opens it for writing. Nobody
    // writes here, so a decoder that opened it without first looking at the kind of file would
    // hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "GSDML-pipe.xml").c_str(), 0600), 0);
    // A missing file, a folder and a pipe must give exactly the same message, with the full joined
    // name in it.
    for (const char* name : {"GSDML-other.xml", "GSDML-folder.xml", "GSDML-pipe.xml"}) {
        SCOPED_TRACE(name);
        TGSDML g;
        EXPECT_FALSE(g.Decode_GSDML(folder, name));
        EXPECT_EQ(g.Error_Message(), "File not found: " + folder + name);
        EXPECT_TRUE(g.GSDML_FileName().empty());
    }
}

TEST(GsdmlTexts, LooksUpThePrimaryLanguageOnly)
{
    TGSDML g;
    // The id A occurs twice, B has no Value, C stands in an element that is not a Text, and D
    // exists in the German list alone. Together they separate the two kinds of answer: a text that
    // was found, even an empty one, and an unknown id, which is returned unchanged.
    ASSERT_TRUE(g.Decode_GSDML_Bytes(description(
        kDap, "",
        R"(<Text TextId="A" Value="first"/><!-- c --><Text TextId="B"/><Text TextId="A" Value="second"/>
           <Other TextId="C" Value="not a text"/>)",
        R"(<Language xml:lang="de"><Text TextId="A" Value="erste"/><Text TextId="D" Value="nur deutsch"/></Language>)")))
        << g.Error_Message();
    EXPECT_EQ(g.GetString_ExternalTextList("A"), "first");
    EXPECT_EQ(g.GetString_ExternalTextList("B"), "");  // a text without value is empty, not its id
    EXPECT_EQ(g.GetString_ExternalTextList("C"), "C");
    EXPECT_EQ(g.GetString_ExternalTextList("D"), "D");  // other languages are never consulted
    // Ids are case-sensitive: "a" is not the known "A" and so comes back as itself.
    EXPECT_EQ(g.GetString_ExternalTextList("a"), "a");
    EXPECT_EQ(g.GetString_ExternalTextList(""), "");
    const TExternalTextList& t = *g.ProfileBody.ApplicationProcess.ExternalTextList;
    // The list keeps the second A as well, giving A, B, A; the lookup is what prefers the first
    // one. The element named Other is not counted.
    EXPECT_EQ(t.PrimaryLanguage.TextList.size(), 3u);
    ASSERT_EQ(t.LanguageList.size(), 1u);
    EXPECT_EQ(t.LanguageList[0]->Lang(), "de");
    // Texts of further languages are read and kept, although the lookup above does not use them.
    EXPECT_EQ(t.LanguageList[0]->TextList.size(), 2u);
}

TEST(GsdmlTexts, ManyTextsKeepTheirOrderAndTheFirstValue)
{
    std::string texts;
    for (int i = 0; i < 500; ++i)
        texts += "<Text TextId=\"T" + std::to_string(i) + "\" Value=\"V" + std::to_string(i) + "\"/>";
    // A duplicate at the far end, at index 500. A lookup table that overwrote on a repeated id
    // would return "late" for T7 instead of "V7".
    texts += R"(<Text TextId="T7" Value="late"/>)";
    TGSDML g;
    ASSERT_TRUE(g.Decode_GSDML_Bytes(description(kDap, "", texts)));
    const auto& list = g.ProfileBody.ApplicationProcess.ExternalTextList->PrimaryLanguage.TextList;
    ASSERT_EQ(list.size(), 501u);
    // ASSERT ends the test at the first mismatch; a wrong order would otherwise print up to a
    // thousand failures. The index in the list is compared with the number in the id, which checks
    // file order along with the lookup.
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(list[i]->TextId(), "T" + std::to_string(i));
        ASSERT_EQ(g.GetString_ExternalTextList("T" + std::to_string(i)), "V" + std::to_string(i));
    }
    EXPECT_EQ(g.GetString_ExternalTextList("T7"), "V7");
    // The ids run from T0 to T499, so T500 is the first unknown one and is answered with itself.
    EXPECT_EQ(g.GetString_ExternalTextList("T500"), "T500");
}

TEST(GsdmlTexts, ATextListWithoutPrimaryLanguageAnswersEveryIdWithItself)
{
    TGSDML g;
    std::string bytes = description();
    // Takes out the start tag (17 characters) and then the end tag (18), so the Text elements now
    // lie directly in ExternalTextList. They do not count as texts there: T_DAP gives its id and
    // not "Device". The file still decodes, whereas one without any ExternalTextList is refused.
    bytes.replace(bytes.find("<PrimaryLanguage>"), 17, "");
    bytes.replace(bytes.find("</PrimaryLanguage>"), 18, "");
    ASSERT_TRUE(g.Decode_GSDML_Bytes(bytes)) << g.Error_Message();
    EXPECT_EQ(g.GetString_ExternalTextList("T_DAP"), "T_DAP");
}

TEST(GsdmlLists, SkipCommentsAndForeignElementsAndStopAtAFailingItem)
{
    // An element of another name between two items is passed over without ending the list, so G2
    // after it is still read. GraphicFile is kept as text, and a missing picture file does not
    // matter to the read.
    TGraphicsList ok;
    EXPECT_TRUE(read(ok, R"(<GraphicsList><!-- c --><GraphicItem ID="G1" GraphicFile="missing"/>
        <Other ID="x"/><GraphicItem ID="G2"/></GraphicsList>)",
                     &TGraphicsList::Read_GraphicsList));
    ASSERT_EQ(ok.GraphicsList.size(), 2u);
    EXPECT_EQ(ok.GraphicsList[0]->GraphicFile(), "missing");
    EXPECT_EQ(ok.GraphicsList[1]->ID(), "G2");

    TModuleList modules;
    // M3 has no ModuleInfo and fails, which ends the list there: M1 and M2 stay, M3 is not kept,
    // and M4 is never reached although it is valid. The read as a whole returns false.
    EXPECT_FALSE(read(modules, R"(<ModuleList>
        <ModuleItem ID="M1"><ModuleInfo><Name TextId="a"/><InfoText TextId="b"/></ModuleInfo></ModuleItem>
        <ModuleItem ID="M2"><ModuleInfo><Name TextId="a"/><InfoText TextId="b"/></ModuleInfo></ModuleItem>
        <ModuleItem ID="M3"/>
        <ModuleItem ID="M4"><ModuleInfo><Name TextId="a"/><InfoText TextId="b"/></ModuleInfo></ModuleItem>
        </ModuleList>)",
                      &TModuleList::Read_ModuleList));
    ASSERT_EQ(modules.ModuleItemList.size(), 2u);
    EXPECT_EQ(modules.ModuleItemList[1]->ID(), "M2");
    // The lookup returns a pointer to the item that the list owns, so it is good only as long as
    // the list keeps that item. Ids are compared with case, and an unknown one gives null.
    EXPECT_EQ(modules.Get_ModuleItem("M2"), modules.ModuleItemList[1].get());
    EXPECT_EQ(modules.Get_ModuleItem("M3"), nullptr);
    EXPECT_EQ(modules.Get_ModuleItem("m2"), nullptr);
}

TEST(GsdmlModuleInfo, NameAndInfoTextAreRequired)
{
    struct Case {
        const char* xml;
        bool ok;
        const char* name;
    };
    // What is required is the element, not its TextId: an empty Name passes and gives an empty
    // name. In the third case the name is already set when the missing InfoText fails the read, so
    // a failed object may be partly filled.
    const Case cases[] = {
        {R"(<ModuleInfo><Name TextId="N"/><InfoText TextId="I"/></ModuleInfo>)", true, "N"},
        {R"(<ModuleInfo><Name/><InfoText TextId="I"/></ModuleInfo>)", true, ""},
        {R"(<ModuleInfo><Name TextId="N"/></ModuleInfo>)", false, "N"},
        {R"(<ModuleInfo><InfoText TextId="I"/></ModuleInfo>)", false, ""},
    };
    for (const Case& c : cases) {
        TModuleInfo m;
        EXPECT_EQ(read(m, c.xml, &TModuleInfo::Read_ModuleInfo), c.ok) << c.xml;
        EXPECT_EQ(m.Name(), c.name) << c.xml;
    }
    TModuleInfo m;
    ASSERT_TRUE(read(m, R"(<ModuleInfo CategoryRef="C" SubCategory1Ref="S"><Name TextId="N"/><InfoText TextId="I"/>
        <Family MainFamily="M" ProductFamily="P"/><VendorName/><OrderNumber Value="123"/>
        <HardwareRelease Value="1"/><SoftwareRelease Value="V2"/></ModuleInfo>)",
                     &TModuleInfo::Read_ModuleInfo));
    EXPECT_EQ(m.CategoryRef(), "C");
    EXPECT_EQ(m.SubCategory1Ref(), "S");
    EXPECT_EQ(m.InfoText(), "I");
    // VendorName is present without a Value here and reads as empty, the same answer as for an
    // element that is absent.
    EXPECT_EQ(m.VendorName(), "");
    EXPECT_EQ(m.OrderNumber(), "123");
    EXPECT_EQ(m.SoftwareRelease(), "V2");
    ASSERT_TRUE(m.Family);
    EXPECT_EQ(m.Family->MainFamily(), "M");
    TModuleInfo plain;
    ASSERT_TRUE(read(plain, R"(<ModuleInfo><Name TextId="N"/><InfoText TextId="I"/></ModuleInfo>)",
                     &TModuleInfo::Read_ModuleInfo));
    // Family is optional and has its own object, so null tells that the element was not there.
    EXPECT_FALSE(plain.Family);
}

TEST(GsdmlAccessPoint, DefaultsAndIdentNumbers)
{
    struct Case {
        const char* attrs;
        std::uint32_t ident;
    };
    // A missing number gives 0, but one that cannot be read gives 1. The value 0x80000001 is
    // 2147483649, above the largest signed 32-bit number, so it would come out wrong if it passed
    // through a signed int. Decimal and hex are both accepted.
    const Case cases[] = {{"", 0}, {R"(ModuleIdentNumber="abc")", 1}, {R"(ModuleIdentNumber="0x80000001")", 0x80000001u},
                          {R"(ModuleIdentNumber="12")", 12}};
    for (const Case& c : cases) {
        TDeviceAccessPointItem d;
        ASSERT_TRUE(read(d, std::string("<DeviceAccessPointItem ") + c.attrs +
                                R"(><ModuleInfo><Name TextId="N"/><InfoText TextId="I"/></ModuleInfo><IOConfigData/></DeviceAccessPointItem>)",
                         &TDeviceAccessPointItem::Read_DeviceAccessPointItem));
        EXPECT_EQ(d.ModuleIdentNumber(), c.ident) << c.attrs;
        EXPECT_EQ(d.FixedInSlots(), "0");
        EXPECT_FALSE(d.AssetManagement());
        EXPECT_EQ(d.Get_SubslotName(32768), "");
    }
}

TEST(GsdmlAccessPoint, FailingChildrenAfterModuleInfoDoNotFailIt)
{
    TDeviceAccessPointItem d;
    // The access point reads its ModuleInfo and IOConfigData well, and that decides the result.
    // The virtual submodule has no IOData and the system-defined list has no interface, so both of
    // these fail on their own without failing the access point.
    ASSERT_TRUE(read(d, R"(<DeviceAccessPointItem ID="D" PhysicalSlots="0..2" SharedDeviceSupported=" true "
            NumberOfDeviceAccessAR="300" MultipleWriteSupported="1">
        <ModuleInfo><Name TextId="N"/><InfoText TextId="I"/></ModuleInfo>
        <SubslotList><SubslotItem SubslotNumber="32768" TextId="T_PORT"/><SubslotItem/><Bad/></SubslotList>
        <IOConfigData MaxInputLength="1440" ApplicationLengthIncludesIOxS="TRUE"/>
        <VirtualSubmoduleList><VirtualSubmoduleItem ID="V1"/></VirtualSubmoduleList>
        <SystemDefinedSubmoduleList><PortSubmoduleItem ID="P"/></SystemDefinedSubmoduleList>
        <AssetManagement/>
        <ApplicationRelations><TimingProperties/></ApplicationRelations>
        </DeviceAccessPointItem>)",
                     &TDeviceAccessPointItem::Read_DeviceAccessPointItem));
    EXPECT_EQ(d.PhysicalSlots(), "0..2");
    // Flags accept "true" in any case and with blanks around it, as " true " and "TRUE" show, but
    // "1" counts as false.
    EXPECT_TRUE(d.SharedDeviceSupported());
    EXPECT_FALSE(d.MultipleWriteSupported());
    // The count is kept in one byte and wraps: 300 - 256 = 44. It is neither clamped to 255 nor
    // replaced by a default.
    EXPECT_EQ(d.NumberOfDeviceAccessAR(), 44);
    EXPECT_EQ(d.IOConfigData.MaxInputLength(), 1440);
    EXPECT_TRUE(d.IOConfigData.ApplicationLengthIncludesIOxS());
    EXPECT_TRUE(d.AssetManagement());
    // A known subslot number gives the TextId of its entry, not the resolved text; an unknown
    // number gives an empty string. The empty SubslotItem and the foreign element in the list do
    // no harm.
    EXPECT_EQ(d.Get_SubslotName(32768), "T_PORT");
    EXPECT_EQ(d.Get_SubslotName(1), "");
    // The failing children stay, filled as far as they were read.
    ASSERT_TRUE(d.VirtualSubmoduleList);
    EXPECT_TRUE(d.VirtualSubmoduleList->VirtualSubmoduleItelList.empty());
    ASSERT_TRUE(d.SystemDefinedSubmoduleList);
    EXPECT_TRUE(d.SystemDefinedSubmoduleList->PortSubmoduleItemList.empty());
    ASSERT_TRUE(d.ApplicationRelations && d.ApplicationRelations->TimingProperties);
    // These values are the defaults for attributes that are absent in an access point's timing.
    // The timing inside an interface submodule has no such defaults; GsdmlInterface expects empty
    // strings there.
    EXPECT_EQ(d.ApplicationRelations->TimingProperties->SendClock(), "32");
    EXPECT_EQ(d.ApplicationRelations->TimingProperties->ReductionRatio(), "1 2 4 8 16 32 64 128 256 512");
    EXPECT_FALSE(d.UseableModules);
}

TEST(GsdmlAccessPoint, ALaterFailureIsReportedNotAnIgnoredOne)
{
    // The access point's failing virtual submodule list is ignored; the
    // message names what really refused the file.
    TGSDML g;
    // Two failures are present: the virtual submodule lacks IOData, which the access point
    // swallows, and module M lacks ModuleInfo, which refuses the file. A message left over from
    // the first would point the user to the wrong place, hence the check below that "IOData" does
    // not appear.
    EXPECT_FALSE(g.Decode_GSDML_Bytes(description(
        R"(<DeviceAccessPointItem><ModuleInfo><Name TextId="N"/><InfoText TextId="I"/></ModuleInfo><IOConfigData/>
           <VirtualSubmoduleList><VirtualSubmoduleItem/></VirtualSubmoduleList></DeviceAccessPointItem>)",
        R"(<ModuleList><ModuleItem ID="M"/></ModuleList>)")));
    EXPECT_NE(g.Error_Message().find("ModuleInfo"), std::string::npos) << g.Error_Message();
    EXPECT_EQ(g.Error_Message().find("IOData"), std::string::npos) << g.Error_Message();
}

TEST(GsdmlAccessPoint, LookupsByNameAndCategory)
{
    // A template with three placeholders, each occurring once; make() replaces them by their exact
    // lengths of 4, 5 and 6 characters.
    const std::string dap = R"(<DeviceAccessPointItem ID="%ID%"><ModuleInfo CategoryRef="%CAT%"><Name TextId="%NAME%"/>
        <InfoText TextId="I"/></ModuleInfo><IOConfigData/></DeviceAccessPointItem>)";
    auto make = [&](const char* id, const char* name, const char* cat) {
        std::string s = dap;
        s.replace(s.find("%ID%"), 4, id);
        s.replace(s.find("%CAT%"), 5, cat);
        s.replace(s.find("%NAME%"), 6, name);
        return s;
    };
    TGSDML g;
    // Built to be ambiguous: T_N1 and T_N2 both read "Gateway", D1 and D3 share a name id, and D2
    // and D3 share a category. No single key finds D3 without also matching another access point.
    ASSERT_TRUE(g.Decode_GSDML_Bytes(
        description(make("D1", "T_N1", "C_A") + make("D2", "T_N2", "C_B") + make("D3", "T_N1", "C_B"), "",
                    R"(<Text TextId="T_N1" Value="Gateway"/><Text TextId="T_N2" Value="Gateway"/>
                       <Text TextId="C_A" Value="Alpha"/><Text TextId="C_B" Value="Beta"/>)")))
        << g.Error_Message();
    const TDeviceAccessPointList& l = *g.ProfileBody.ApplicationProcess.DeviceAccessPointList;
    // Turns a null result into "none", so a failed lookup can be compared and printed instead of
    // being dereferenced.
    auto id_of = [](const TDeviceAccessPointItem* d) { return d ? std::string(d->ID()) : std::string("none"); };
    // The first lookup compares the resolved name text. With an empty category any category fits,
    // and the first match in file order wins, D1. With "Beta", D2 and D3 both fit and D2 comes
    // first. The category is compared by its text too, so its id C_B finds nothing.
    EXPECT_EQ(id_of(l.Get_DeviceAccessPointItem("Gateway", "", g)), "D1");
    EXPECT_EQ(id_of(l.Get_DeviceAccessPointItem("Gateway", "Beta", g)), "D2");
    EXPECT_EQ(id_of(l.Get_DeviceAccessPointItem("Gateway", "C_B", g)), "none");
    EXPECT_EQ(id_of(l.Get_DeviceAccessPointItem("T_N1", "", g)), "none");
    // This variant compares the name by its text id, while the category is still given as text:
    // T_N1 with "Beta" skips D1 for its category and D2 for its name id, and finds D3.
    EXPECT_EQ(id_of(l.Get_DeviceAccessPointItemByID("T_N1", "", g)), "D1");
    EXPECT_EQ(id_of(l.Get_DeviceAccessPointItemByID("T_N1", "Beta", g)), "D3");
    EXPECT_EQ(id_of(l.Get_DeviceAccessPointItemByID("Gateway", "", g)), "none");
    // The index counts from 0, and -1 stands for an unknown id; case matters here as well.
    EXPECT_EQ(l.Get_Index_DevAccPointItem("D3"), 2);
    EXPECT_EQ(l.Get_Index_DevAccPointItem("d3"), -1);
}

TEST(GsdmlModules, FailWithAnyFailingChild)
{
    const std::string info = R"(<ModuleInfo><Name TextId="N"/><InfoText TextId="I"/></ModuleInfo>)";
    struct Case {
        std::string body;
        bool ok;
    };
    // A module is stricter than an access point: a virtual submodule without IOData or a
    // system-defined list without an interface fails the module, while the access point ignores
    // both. An empty body fails for want of ModuleInfo.
    const Case cases[] = {
        {info, true},
        {"", false},
        {info + R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="V"><IOData/></VirtualSubmoduleItem></VirtualSubmoduleList>)", true},
        {info + R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="V"/></VirtualSubmoduleList>)", false},
        {info + R"(<SystemDefinedSubmoduleList/>)", false},
        {info + R"(<Graphics><GraphicItemRef Type="DeviceSymbol" GraphicItemTarget="G1"/></Graphics>)", true},
    };
    for (const Case& c : cases) {
        TModuleItem m;
        EXPECT_EQ(read(m, "<ModuleItem>" + c.body + "</ModuleItem>", &TModuleItem::Read_ModuleItem), c.ok) << c.body;
        // Without the attribute a module's number is 1, also after a failed read. An access point
        // without it gets 0, so the two defaults must not be merged.
        EXPECT_EQ(m.ModuleIdentNumber(), 1u);
    }
}

TEST(GsdmlSubmodules, OneListHoldsBothKindsInFileOrder)
{
    TSubmoduleList l;
    ASSERT_TRUE(read(l, R"(<SubmoduleList><SubmoduleItem ID="S1" RequiredSchemaVersion="V2.3"><IOData/></SubmoduleItem>
        <!-- c --><PortSubmoduleItem ID="P1" SubslotNumber="32769" MaxPortTxDelay="600"/>
        <SubmoduleItem ID="S2"><IOData/></SubmoduleItem></SubmoduleList>)",
                     &TSubmoduleList::Read_SubModuleList));
    // Plain and port submodules share one vector of base pointers. Their order is that of the
    // file, and dynamic_cast tells the kinds apart, so a list per kind would lose the position of
    // P1 between S1 and S2.
    ASSERT_EQ(l.SubmoduleList.size(), 3u);
    auto* s1 = dynamic_cast<TSubmoduleItem*>(l.SubmoduleList[0].get());
    auto* p1 = dynamic_cast<TPortSubmoduleItem*>(l.SubmoduleList[1].get());
    ASSERT_TRUE(s1 && p1);
    EXPECT_EQ(s1->RequiredSchemaVersion(), "V2.3");
    EXPECT_EQ(p1->SubslotNumber(), 32769);
    EXPECT_EQ(p1->MaxPortTxDelay(), 600);
    EXPECT_TRUE(dynamic_cast<TSubmoduleItem*>(l.SubmoduleList[2].get()));
    // The search by ID covers both kinds, and returns a pointer to the entry held by the list.
    EXPECT_EQ(l.Get_SubmoduleItem("P1"), p1);
    EXPECT_EQ(l.Get_SubmoduleItem("S2"), l.SubmoduleList[2].get());
    EXPECT_EQ(l.Get_SubmoduleItem("X"), nullptr);

    // A list with nothing but foreign elements is valid and empty; having no submodule is not a
    // failure.
    TSubmoduleList other;
    EXPECT_TRUE(read(other, "<SubmoduleList><A/><B/></SubmoduleList>", &TSubmoduleList::Read_SubModuleList));
    EXPECT_TRUE(other.SubmoduleList.empty());
}

TEST(GsdmlSubmodules, BaseDefaultsRequiredIODataAndFailingChildren)
{
    TVirtualSubmoduleItem v;
    ASSERT_TRUE(read(v, R"(<VirtualSubmoduleItem SubmoduleIdentNumber="0x10" PROFIsafeSupported=" true "
        MayIssueProcessAlarm="1"><IOData/></VirtualSubmoduleItem>)",
                     &TVirtualSubmoduleItem::Read_VirtualSubmoduleItem));
    // An absent FixedInSubslots means subslot "1". A present one, as in `fixed` below, replaces
    // the default instead of adding to it.
    EXPECT_EQ(v.FixedInSubslots(), "1");
    EXPECT_EQ(v.SubmoduleIdentNumber(), 16u);
    EXPECT_TRUE(v.PROFIsafeSupported());
    EXPECT_FALSE(v.MayIssueProcessAlarm());
    EXPECT_FALSE(v.ModuleInfo);

    TVirtualSubmoduleItem fixed;
    ASSERT_TRUE(read(fixed, R"(<VirtualSubmoduleItem FixedInSubslots="1 2"><IOData/></VirtualSubmoduleItem>)",
                     &TVirtualSubmoduleItem::Read_VirtualSubmoduleItem));
    EXPECT_EQ(fixed.FixedInSubslots(), "1 2");

    // Without IOData nothing else is read; a failing child stops the later ones.
    TVirtualSubmoduleItem no_io;
    // The missing IOData is noticed before the attributes are taken over: FixedInSubslots is
    // written as 3 but still has its default of 1 afterwards. After a failure the object therefore
    // does not show what the file said.
    EXPECT_FALSE(read(no_io, R"(<VirtualSubmoduleItem FixedInSubslots="3"><ModuleInfo><Name TextId="N"/>
        <InfoText TextId="I"/></ModuleInfo></VirtualSubmoduleItem>)",
                      &TVirtualSubmoduleItem::Read_VirtualSubmoduleItem));
    EXPECT_FALSE(no_io.ModuleInfo);
    EXPECT_EQ(no_io.FixedInSubslots(), "1");
    TVirtualSubmoduleItem bad_info;
    // The failing ModuleInfo leaves its object behind, so a non-null pointer does not prove that
    // the child was read completely. SlotCluster comes after it and stays null, because the first
    // failing child ends the read.
    EXPECT_FALSE(read(bad_info, R"(<VirtualSubmoduleItem><IOData/><ModuleInfo/><SlotCluster Count="2"/></VirtualSubmoduleItem>)",
                      &TVirtualSubmoduleItem::Read_VirtualSubmoduleItem));
    EXPECT_TRUE(bad_info.ModuleInfo);
    EXPECT_FALSE(bad_info.SlotCluster);

    TVirtualSubmoduleList list;
    EXPECT_FALSE(read(list, R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="A"><IOData/></VirtualSubmoduleItem>
        <VirtualSubmoduleItem ID="B"/></VirtualSubmoduleList>)",
                      &TVirtualSubmoduleList::Read_VirtualSubmoduleList));
    ASSERT_EQ(list.VirtualSubmoduleItelList.size(), 1u);
    EXPECT_EQ(list.VirtualSubmoduleItelList[0]->ID(), "A");
}

TEST(GsdmlSubmodules, SlotsRedundancyAndReferences)
{
    TSystemRedundancy r;
    // Every number checked here is 1 when its attribute is absent, so a caller cannot tell a
    // stated 1 from a missing attribute.
    ASSERT_TRUE(read(r, "<SystemRedundancy/>", &TSystemRedundancy::Read_SystemRedundancy));
    EXPECT_EQ(r.MaxSwitchOverTime(), 1);
    EXPECT_EQ(r.NumberOfAR_Sets(), 1);
    EXPECT_EQ(r.MinRDHT(), 1);
    EXPECT_EQ(r.S2MaxInputOnBackupDelay(), 1);
    EXPECT_EQ(r.R2MaxInputOnBackupDelay(), 1);
    EXPECT_FALSE(r.PrimaryAR_OnBothNAPsSupported());
    TSystemRedundancy r300;
    // Two kinds of bad number end differently: 300 can be read and wraps in one byte to 300 - 256
    // = 44, while "x" cannot be read and falls back to the default of 1.
    ASSERT_TRUE(read(r300, R"(<SystemRedundancy NumberOfAR_Sets="300" MinRDHT="x"/>)",
                     &TSystemRedundancy::Read_SystemRedundancy));
    EXPECT_EQ(r300.NumberOfAR_Sets(), 44);
    EXPECT_EQ(r300.MinRDHT(), 1);

    TFieldbusIntegrationSlots f;
    ASSERT_TRUE(read(f, R"(<FieldbusIntegrationSlots MaxSupported="many" Range="1..4"/>)",
                     &TFieldbusIntegrationSlots::Read_FieldbusIntegrationSlots));
    // An unreadable number falls back to 1 without failing the element. The port delays in
    // GsdmlPorts are the strict counterpart.
    EXPECT_EQ(f.MaxSupported(), 1);
    EXPECT_EQ(f.Range(), "1..4");

    TUseableSubmodules u;
    ASSERT_TRUE(read(u, R"(<UseableSubmodules><SubmoduleItemRef SubmoduleItemTarget="S1"/></UseableSubmodules>)",
                     &TUseableSubmodules::Read_UseableSubmodules));
    ASSERT_EQ(u.SubmoduleItemRefList.size(), 1u);
    EXPECT_EQ(u.SubmoduleItemRefList[0]->SubmoduleItemTarget(), "S1");
    EXPECT_EQ(u.SubmoduleItemRefList[0]->AllowedInSubslots(), "");

    TSlotList s;
    ASSERT_TRUE(read(s, R"(<SlotList><!-- c --><SlotItem SlotNumber="1" TextId="A"/><!-- d --><SlotItem SlotNumber="2"/></SlotList>)",
                     &TSlotList::Read_SlotList));
    ASSERT_EQ(s.SlotItemList.size(), 2u);
    EXPECT_EQ(s.SlotItemList[1]->SlotNumber(), 2);
}

TEST(GsdmlIOData, LengthsOfInputAndOutput)
{
    TIOData io;
    ASSERT_TRUE(read(io, R"(<IOData><Input Consistency="All items consistency">
        <DataItem DataType="Unsigned8" TextId="a"/><DataItem DataType="Unsigned16" UseAsBits="TRUE">
          <BitDataItem BitOffset="3" TextId="b"/></DataItem><DataItem DataType="Float32"/>
        <Channel Number="1"><Data BitOffset="0" BitLength="8"/></Channel></Input></IOData>)",
                     &TIOData::Read_IOData));
    // The data items add up to 1 + 2 + 4 = 7 bytes for Unsigned8, Unsigned16 and Float32. The bit
    // item inside the second one and the 8-bit channel add nothing, since they describe parts of
    // the same data; counting the channel would give 8.
    EXPECT_EQ(io.Get_Input(), 7);
    EXPECT_EQ(io.Get_Output(), 0);
    ASSERT_TRUE(io.Input);
    EXPECT_EQ(io.Input->Consistency(), "All items consistency");
    ASSERT_EQ(io.Input->ChannelList.size(), 1u);
    EXPECT_EQ(io.Input->ChannelList[0]->Data.BitLength(), 8);
    EXPECT_FALSE(io.Input->ChannelList[0]->Quality);
    EXPECT_TRUE(io.Input->DataItemList[1]->UseAsBits());
    EXPECT_EQ(io.Input->DataItemList[1]->BitDataItemList.size(), 1u);

    TIOData out_only;
    // OctetString has no size of its own, so its Length of 10 gives the byte count.
    ASSERT_TRUE(read(out_only, R"(<IOData><Output><DataItem DataType="OctetString" Length="10"/></Output></IOData>)",
                     &TIOData::Read_IOData));
    EXPECT_EQ(out_only.Get_Input(), 0);
    EXPECT_EQ(out_only.Get_Output(), 10);
    // An object that was never filled has neither input nor output, and the lengths must answer 0
    // instead of following a null pointer.
    TIOData none;
    EXPECT_EQ(none.Get_Input(), 0);
    EXPECT_EQ(none.Get_Output(), 0);
}

TEST(GsdmlIOData, AChannelNeedsData)
{
    TChannel with_quality;
    // An empty Data element is enough, as it is the element that is required and not its
    // attributes. Quality is optional and stays null when absent.
    ASSERT_TRUE(read(with_quality, R"(<Channel><Data/><Quality Format="Qualifier" OppositeDirection="true"/></Channel>)",
                     &TChannel::Read_Channel));
    ASSERT_TRUE(with_quality.Quality);
    EXPECT_TRUE(with_quality.Quality->OppositeDirection());
    TChannel no_data;
    // Data is checked first, so the Quality that is present is not read after the failure.
    EXPECT_FALSE(read(no_data, R"(<Channel><Quality/></Channel>)", &TChannel::Read_Channel));
    EXPECT_FALSE(no_data.Quality);
    // A channel without data fails its input, and with it the output is not read.
    TIOData io;
    EXPECT_FALSE(read(io, R"(<IOData><Input><DataItem DataType="Unsigned8"/><Channel/></Input>
        <Output><DataItem DataType="Unsigned8"/></Output></IOData>)",
                      &TIOData::Read_IOData));
    // The data item before the failing channel stays and counts, giving 1 byte. The Output that
    // follows is never reached, so its pointer is null and not just empty.
    EXPECT_EQ(io.Get_Input(), 1);
    EXPECT_FALSE(io.Output);
}

TEST(GsdmlRecords, ReferencesConstantsAndValueItems)
{
    TRecordDataList l;
    // The first record mixes hex and decimal numbers with an element the record does not use,
    // MenuList. The second record is empty, and both are kept.
    ASSERT_TRUE(read(l, R"(<RecordDataList><ParameterRecordDataItem Index="0x100" Length="4" TransferSequence="2">
        <Name TextId="T_REC"/><Const Data="1"/><MenuList/><Ref ByteOffset="1 " BitOffset="3" DataType="Unsigned8"
          ValueItemTarget="V1" DefaultValue="0" AllowedValues="0..3" Changeable="false"/></ParameterRecordDataItem>
        <ParameterRecordDataItem/></RecordDataList>)",
                     &TRecordDataList::Read_RecordDataList));
    ASSERT_EQ(l.ParameterRecordDataItemList.size(), 2u);
    const TParameterRecordDataItem& p = *l.ParameterRecordDataItemList[0];
    EXPECT_EQ(p.Index_(), 256);
    EXPECT_EQ(p.Len(), 4);
    EXPECT_EQ(p.Name(), "T_REC");
    ASSERT_EQ(p.RecordDataReferenceList.size(), 1u);
    const TRecordDataReference& r = *p.RecordDataReferenceList[0];
    // The attribute is "1 " with a trailing blank, which does not pass as a number, so the offset
    // is 0 and not 1. Flags are more lenient and accept blanks around the word.
    EXPECT_EQ(r.ByteOffset(), 0u);
    EXPECT_EQ(r.BitOffset(), 3);
    EXPECT_FALSE(r.Changeable());
    // Visible is absent and counts as true, whereas Changeable is false because the file says so.
    EXPECT_TRUE(r.Visible());
    EXPECT_EQ(r.AllowedValues(), "0..3");
    EXPECT_EQ(l.ParameterRecordDataItemList[1]->Name(), "");
    EXPECT_FALSE(l.F_ParameterRecordDataItem);

    TValueList v;
    // V2 has neither help nor assignments and is still a valid value item with an empty list. The
    // assignments keep the order of the file.
    ASSERT_TRUE(read(v, R"(<ValueList><ValueItem ID="V1"><Help TextId="H"/><Assignments>
        <Assign Content="0" TextId="Off"/><!-- c --><Assign Content="1" TextId="On"/></Assignments></ValueItem>
        <!-- c --><ValueItem ID="V2"/></ValueList>)",
                     &TValueList::Read_ValueList));
    ASSERT_EQ(v.ValueItemList.size(), 2u);
    EXPECT_EQ(v.ValueItemList[0]->Help(), "H");
    ASSERT_EQ(v.ValueItemList[0]->AssignmentsList.size(), 2u);
    EXPECT_EQ(v.ValueItemList[0]->AssignmentsList[1]->TextId(), "On");
    EXPECT_TRUE(v.ValueItemList[1]->AssignmentsList.empty());
}

// The part of a safety record that two tests share. F_Check_iPar and F_Par_CRC are missing here on
// purpose: the tests add them around it, which lets them move or leave out F_Check_iPar. The
// values 70000 and 0x64 are chosen for the number checks in the next test.
const char* const kFParams =
    R"(<F_SIL DefaultValue="SIL3"/><F_CRC_Length/><F_Block_ID/><F_Par_Version DefaultValue="1"/>
       <F_Source_Add DefaultValue="1"/><F_Dest_Add DefaultValue="70000"/><F_WD_Time DefaultValue="0x64"/>)";

TEST(GsdmlSafety, RequiredParametersInAnyOrder)
{
    TRecordDataList l;
    // F_iPar_CRC and F_Check_iPar stand before the parameters of kFParams, so a reader that
    // expected one fixed order would fail here.
    ASSERT_TRUE(read(l, std::string(R"(<RecordDataList><F_ParameterRecordDataItem F_ParamDescCRC="0x1234" Index="100">
        <F_iPar_CRC DefaultValue="0xFFFFFFFF"/><F_Check_iPar/>)") +
                             kFParams + R"(<F_Par_CRC DefaultValue="4"/></F_ParameterRecordDataItem></RecordDataList>)",
                     &TRecordDataList::Read_RecordDataList));
    ASSERT_TRUE(l.F_ParameterRecordDataItem);
    const TF_ParameterRecordDataItem& f = *l.F_ParameterRecordDataItem;
    EXPECT_EQ(f.F_ParamDescCRC(), 0x1234);
    EXPECT_EQ(f.Index(), 100);
    EXPECT_EQ(f.F_SIL->DefaultValue(), "SIL3");
    // The defaults differ per parameter: F_SIL may be changed and seen when the file says nothing,
    // F_CRC_Length neither. One common default for all parameters would break one of the two.
    EXPECT_TRUE(f.F_SIL->Changeable());
    EXPECT_TRUE(f.F_SIL->Visible());
    EXPECT_FALSE(f.F_CRC_Length->Changeable());
    EXPECT_FALSE(f.F_CRC_Length->Visible());
    EXPECT_EQ(f.F_Block_ID->DefaultValue(), 0);
    // The address is kept in 16 bits and wraps: 70000 - 65536 = 4464. The time below is written in
    // hex, 0x64 = 100.
    EXPECT_EQ(f.F_Dest_Add->DefaultValue(), 4464);
    EXPECT_EQ(f.F_WD_Time->DefaultValue(), 100);
    EXPECT_EQ(f.F_Par_CRC->DefaultValue(), 4);
    ASSERT_TRUE(f.F_iPar_CRC);
    // The largest 32-bit value must survive; a signed 32-bit conversion would not hold it.
    EXPECT_EQ(f.F_iPar_CRC->DefaultValue(), 0xFFFFFFFFu);
    EXPECT_FALSE(f.F_CRC_Seed);
}

TEST(GsdmlSafety, AMissingRequiredParameterStopsTheRecordButNotItsList)
{
    TF_ParameterRecordDataItem f;
    // F_Check_iPar is missing here. F_CRC_Seed and F_iPar_CRC are in the text but stay null, since
    // optional parameters are not read once a required one is missing. The object for F_SIL exists
    // even so, with an empty value, and may be dereferenced.
    EXPECT_FALSE(read(f, std::string("<F_ParameterRecordDataItem><F_CRC_Seed/><F_iPar_CRC DefaultValue=\"4294967295\"/>") +
                             kFParams + "<F_Par_CRC/></F_ParameterRecordDataItem>",
                      &TF_ParameterRecordDataItem::Read_F_ParameterRecordDataItem));
    EXPECT_EQ(f.F_SIL->DefaultValue(), "");  // not read after the missing F_Check_iPar
    EXPECT_FALSE(f.F_CRC_Seed);
    EXPECT_FALSE(f.F_iPar_CRC);

    TF_ParameterRecordDataItem decimal;
    // The number is the same as 0xFFFFFFFF in the test above but in decimal, and it reads as 0,
    // with the parameter itself present and the record accepted. How the value is written matters
    // for this field.
    ASSERT_TRUE(read(decimal, std::string("<F_ParameterRecordDataItem><F_Check_iPar/><F_iPar_CRC DefaultValue=\"4294967295\"/>") +
                                  kFParams + "<F_Par_CRC/></F_ParameterRecordDataItem>",
                     &TF_ParameterRecordDataItem::Read_F_ParameterRecordDataItem));
    ASSERT_TRUE(decimal.F_iPar_CRC);
    EXPECT_EQ(decimal.F_iPar_CRC->DefaultValue(), 0u);

    TRecordDataList l;
    // The safety record has F_SIL alone and fails, yet the list goes on: it keeps the incomplete
    // object, reads the record after it and returns true. A non-null F_ParameterRecordDataItem is
    // thus no proof of a complete record.
    EXPECT_TRUE(read(l, R"(<RecordDataList><F_ParameterRecordDataItem><F_SIL/></F_ParameterRecordDataItem>
        <ParameterRecordDataItem Length="1"/></RecordDataList>)",
                     &TRecordDataList::Read_RecordDataList));
    EXPECT_TRUE(l.F_ParameterRecordDataItem);
    EXPECT_EQ(l.ParameterRecordDataItemList.size(), 1u);
}

TEST(GsdmlEnergy, ListsCutShortDoNotFailTheElement)
{
    TPROFIenergy e;
    // "1,5" uses a comma and reads as 0, while the empty PowerConsumption does not drop its item.
    // In the second list the number "two" ends the reading: item 1 stays, item 3 is lost, and the
    // PROFIenergy element still succeeds.
    ASSERT_TRUE(read(e, R"(<PROFIenergy ProfileVersion="V1.2" PESAP_uses_PROFIenergyASE="true">
        <EnergySavingModeList><EnergySavingModeItem ID="1" PowerConsumption="12.5" EnergyConsumptionToOperation="1,5"/>
          <EnergySavingModeItem ID="2" PowerConsumption=""/></EnergySavingModeList>
        <MeasurementList><MeasurementItem Number="1"><MeasurementValue ID="3" AccuracyDomain="1"/></MeasurementItem>
          <MeasurementItem Number="two"/><MeasurementItem Number="3"/></MeasurementList></PROFIenergy>)",
                     &TPROFIenergy::Read_PROFIenergy));
    EXPECT_TRUE(e.PESAP_uses_PROFIenergyASE());
    ASSERT_TRUE(e.EnergySavingModeList && e.MeasurementList);
    ASSERT_EQ(e.EnergySavingModeList->EnergySavingModeItemList.size(), 2u);
    EXPECT_FLOAT_EQ(e.EnergySavingModeList->EnergySavingModeItemList[0]->PowerConsumption(), 12.5f);
    EXPECT_FLOAT_EQ(e.EnergySavingModeList->EnergySavingModeItemList[0]->EnergyConsumptionToOperation(), 0.0f);
    ASSERT_EQ(e.MeasurementList->MeasurementItemList.size(), 1u);
    EXPECT_EQ(e.MeasurementList->MeasurementItemList[0]->MeasurementValueList.size(), 1u);

    // An absent Number is allowed and gives 0; it is the present but unreadable one above that
    // fails an item.
    TMeasurementItem no_number;
    EXPECT_TRUE(read(no_number, "<MeasurementItem/>", &TMeasurementItem::Read_MeasurementItem));
    EXPECT_EQ(no_number.Number(), 0);
    TPROFIenergy bare;
    EXPECT_TRUE(read(bare, "<PROFIenergy/>", &TPROFIenergy::Read_PROFIenergy));
    EXPECT_FALSE(bare.EnergySavingModeList);
    EXPECT_FALSE(bare.MeasurementList);

    TIsochroneMode iso;
    ASSERT_TRUE(read(iso, R"(<IsochroneMode T_DC_Base="2" T_IO_Base="0x10000" T_DC_Max="70000"/>)",
                     &TIsochroneMode::Read_IsochroneMode));
    // Two widths side by side: this one has 16 bits, so 70000 wraps to 4464, while T_IO_Base holds
    // 0x10000 = 65536, the first value that 16 bits cannot.
    EXPECT_EQ(iso.T_DC_Max(), 4464);
    EXPECT_EQ(iso.T_IO_Base(), 65536u);
    EXPECT_EQ(iso.T_DC_Min(), 0);
    EXPECT_FALSE(iso.IsochroneModeRequired());

    // The observer's type comes from the attribute of its own name only.
    TReportingSystemEvents r;
    ASSERT_TRUE(read(r, R"(<ReportingSystemEvents><Observer TypeObserver="A"/><!-- c --><X/><Observer Type="B"/>
        <Observer typeobserver="C"/></ReportingSystemEvents>)",
                     &TReportingSystemEvents::Read_ReportingSystemEvents));
    // All three observers are kept, including the two whose attribute has another name or another
    // case; those have an empty type. The foreign element between them is skipped.
    ASSERT_EQ(r.ObserverList.size(), 3u);
    EXPECT_EQ(r.ObserverList[0]->TypeObserver(), "A");
    EXPECT_EQ(r.ObserverList[1]->TypeObserver(), "");
    EXPECT_EQ(r.ObserverList[2]->TypeObserver(), "");
}

TEST(GsdmlInterface, ChildrenAndTiming)
{
    TInterfaceSubmoduleItem i;
    ASSERT_TRUE(read(i, R"(<InterfaceSubmoduleItem SubslotNumber="32768" SupportedRT_Classes="RT_CLASS_1"
          ParameterizationDisallowed="true">
        <General><DCP_FlashOnceSignalUnit TextId="T_FLASH"/></General>
        <ApplicationRelations NumberOfAR="2" PullModuleAlarmSupported="yes"><TimingProperties/></ApplicationRelations>
        <MediaRedundancy MaxMRP_Instances="256" MRPD_Supported="TRUE" MRT_Supported="1"><Interconnection/></MediaRedundancy>
        </InterfaceSubmoduleItem>)",
                     &TInterfaceSubmoduleItem::Read_InterfaceSubmoduleItem));
    EXPECT_EQ(i.SubslotNumber(), 32768);
    EXPECT_EQ(i.SupportedRT_Classes(), "RT_CLASS_1");
    // The plural and the singular attribute are separate values, and setting one does not fill the
    // other.
    EXPECT_EQ(i.SupportedRT_Class(), "");
    EXPECT_TRUE(i.ParameterizationDisallowed());
    ASSERT_TRUE(i.General);
    EXPECT_EQ(i.General->DCP_FlashOnceSignalUnit(), "T_FLASH");
    ASSERT_TRUE(i.ApplicationRelationsIntSubItem && i.ApplicationRelationsIntSubItem->TimingProperties);
    // "yes" is not a true value, just like "1" for MRT_Supported below.
    EXPECT_FALSE(i.ApplicationRelationsIntSubItem->PullModuleAlarmSupported());
    // An interface's timing leaves absent attributes empty. Code that needs a send clock has to
    // handle the empty string here, while an access point's timing would supply "32".
    EXPECT_EQ(i.ApplicationRelationsIntSubItem->TimingProperties->SendClock(), "");
    EXPECT_EQ(i.ApplicationRelationsIntSubItem->TimingProperties->ReductionRatio(), "");
    EXPECT_FALSE(i.ApplicationRelationsIntSubItem->RT_Class3TimingProperties);
    ASSERT_TRUE(i.MediaRedundancy && i.MediaRedundancy->Interconnection);
    // One byte again: 256 wraps to 0, so a count above the range can look like none at all.
    EXPECT_EQ(i.MediaRedundancy->MaxMRP_Instances(), 0);
    EXPECT_TRUE(i.MediaRedundancy->MRPD_Supported());
    EXPECT_FALSE(i.MediaRedundancy->MRT_Supported());

    TApplicationRelationsIntSubItem rt3;
    // The class 3 timing can stand alone; the ordinary timing pointer is then null, and callers
    // cannot rely on either of them being there.
    ASSERT_TRUE(read(rt3, R"(<ApplicationRelations><RT_Class3TimingProperties SendClock="8 16" MaxReductionRatioIsochroneMode="16"/></ApplicationRelations>)",
                     &TApplicationRelationsIntSubItem::Read_ApplicationRelationsIntSubItem));
    EXPECT_FALSE(rt3.TimingProperties);
    ASSERT_TRUE(rt3.RT_Class3TimingProperties);
    EXPECT_EQ(rt3.RT_Class3TimingProperties->SendClock(), "8 16");

    TApplicationRelations dap_ar;
    ASSERT_TRUE(read(dap_ar, R"(<ApplicationRelations AR_BlockVersion="1"/>)", &TApplicationRelations::Read_ApplicationRelations));
    EXPECT_FALSE(dap_ar.TimingProperties);
    TTimingPropertiesAppRel empty_clock;
    ASSERT_TRUE(read(empty_clock, R"(<TimingProperties SendClock=""/>)", &TTimingPropertiesAppRel::Read_TimingProperties));
    EXPECT_EQ(empty_clock.SendClock(), "");  // a present attribute replaces the default
    EXPECT_EQ(empty_clock.ReductionRatio(), "1 2 4 8 16 32 64 128 256 512");

    TInterfaceSubmoduleItem bare;
    // No child is required, so an interface without any content is valid and its child pointers
    // are null.
    EXPECT_TRUE(read(bare, "<InterfaceSubmoduleItem/>", &TInterfaceSubmoduleItem::Read_InterfaceSubmoduleItem));
    EXPECT_FALSE(bare.General || bare.RecordDataList || bare.MediaRedundancy);
}

TEST(GsdmlPorts, StrictDelaysAndTheSystemDefinedList)
{
    TPortSubmoduleItem p;
    ASSERT_TRUE(read(p, R"(<PortSubmoduleItem ID="P" SubslotNumber="32769" MaxPortTxDelay="600" MAUTypes="16 30"/>)",
                     &TPortSubmoduleItem::Read_PortSubmoduleItem));
    EXPECT_EQ(p.MaxPortTxDelay(), 600);
    EXPECT_EQ(p.MaxPortRxDelay(), 0);
    // RecordDataList and MAUTypeList are members of the port and not pointers: a port without
    // these elements has empty lists, and no null check applies.
    EXPECT_TRUE(p.RecordDataList.ParameterRecordDataItemList.empty());
    EXPECT_TRUE(p.MAUTypeList.MAUTypeItemList.empty());
    // A delay that is present has to be a whole number, or the port is refused; even the empty
    // value fails. An absent delay is fine and gives 0, as MaxPortRxDelay does above.
    for (const char* bad : {"many", "", "6 00", "1.5"}) {
        TPortSubmoduleItem w;
        EXPECT_FALSE(read(w, std::string(R"(<PortSubmoduleItem ID="W" MAUType="x" MaxPortRxDelay=")") + bad + "\"/>",
                          &TPortSubmoduleItem::Read_PortSubmoduleItem))
            << bad;
        EXPECT_EQ(w.MAUType(), "x");  // attributes before the failing one are kept
    }

    TMAUTypeList m;
    ASSERT_TRUE(read(m, R"(<MAUTypeList ExtensionSupported="TRUE"><MAUTypeItem Value="16"/><!-- c -->
        <MAUTypeItem Value="30" AdjustSupported="true"/></MAUTypeList>)",
                     &TMAUTypeList::Read_MAUTypeList));
    EXPECT_TRUE(m.ExtensionSupported());
    ASSERT_EQ(m.MAUTypeItemList.size(), 2u);
    EXPECT_EQ(m.MAUTypeItemList[1]->Value(), 30);

    TSystemDefinedSubmoduleList s;
    // There is room for one interface, and the first one wins: I2 is passed over without failing
    // the list. Ports are collected even when they stand on both sides of it.
    ASSERT_TRUE(read(s, R"(<SystemDefinedSubmoduleList><InterfaceSubmoduleItem ID="I1"/>
        <PortSubmoduleItem ID="P1"/><InterfaceSubmoduleItem ID="I2"/><PortSubmoduleItem ID="P2"/></SystemDefinedSubmoduleList>)",
                     &TSystemDefinedSubmoduleList::Read_SystemDefinedSubmoduleList));
    EXPECT_EQ(s.InterfaceSubmoduleItem.ID(), "I1");
    ASSERT_EQ(s.PortSubmoduleItemList.size(), 2u);
    EXPECT_EQ(s.PortSubmoduleItemList[1]->ID(), "P2");
    TSystemDefinedSubmoduleList no_interface;
    // The interface is required and is looked for before the ports, so without it P1 is not read
    // at all.
    EXPECT_FALSE(read(no_interface, R"(<SystemDefinedSubmoduleList><PortSubmoduleItem ID="P1"/></SystemDefinedSubmoduleList>)",
                      &TSystemDefinedSubmoduleList::Read_SystemDefinedSubmoduleList));
    EXPECT_TRUE(no_interface.PortSubmoduleItemList.empty());
    TSystemDefinedSubmoduleList bad_port;
    // P2 fails on its delay: P1 stays, P3 is never reached, and the list reports the failure.
    EXPECT_FALSE(read(bad_port, R"(<SystemDefinedSubmoduleList><InterfaceSubmoduleItem/><PortSubmoduleItem ID="P1"/>
        <PortSubmoduleItem ID="P2" MaxPortTxDelay="x"/><PortSubmoduleItem ID="P3"/></SystemDefinedSubmoduleList>)",
                      &TSystemDefinedSubmoduleList::Read_SystemDefinedSubmoduleList));
    EXPECT_EQ(bad_port.PortSubmoduleItemList.size(), 1u);
}

TEST(GsdmlDiagnosis, ChannelDiagnosisLists)
{
    TChannelDiagList l;
    // The items are sorted by element name into three vectors, so the order between different
    // kinds is not kept. The system-defined item has no Name and is accepted, whereas a
    // ChannelDiagItem without one refuses the file in WhatRefusesAFile.
    ASSERT_TRUE(read(l, R"(<ChannelDiagList><!-- c -->
        <ChannelDiagItem ErrorType="256" MaintenanceAlarmState="MR"><Name TextId="T1"/>
          <ExtChannelDiagList><ExtChannelDiagItem ErrorType="1"><Name TextId="E1"/>
            <ExtChannelAddValue><DataItem Id="1" DataType="Unsigned8"/><DataItem Id="300"/></ExtChannelAddValue>
            </ExtChannelDiagItem><ExtChannelDiagItem ErrorType="2"><Name/></ExtChannelDiagItem></ExtChannelDiagList>
        </ChannelDiagItem>
        <SystemDefinedChannelDiagItem ErrorType="3"/><Other/></ChannelDiagList>)",
                     &TChannelDiagList::Read_ChannelDiagList));
    ASSERT_EQ(l.ChannelDiagItemList.size(), 1u);
    EXPECT_EQ(l.SystemDefinedChannelDiagItemList.size(), 1u);
    EXPECT_TRUE(l.ProfileChannelDiagItemList.empty());
    const TChannelDiagItem& c = *l.ChannelDiagItemList[0];
    // 256 does not wrap here, so the error type is wider than one byte. The Id checked at the end
    // is one byte wide: 300 - 256 = 44.
    EXPECT_EQ(c.ErrorType(), 256);
    EXPECT_EQ(c.MaintenanceAlarmState(), "MR");
    EXPECT_EQ(c.Name(), "T1");
    EXPECT_EQ(c.Help(), "");
    ASSERT_EQ(c.ExtChannelDiagList.size(), 2u);
    const auto& values = c.ExtChannelDiagList[0]->ExtChannelAddValueList;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->DataType(), "Unsigned8");
    EXPECT_EQ(values[1]->Id(), 44);
}

TEST(GsdmlDiagnosis, UnitDiagnosisAndLogBook)
{
    TUnitDiagTypeList u;
    ASSERT_TRUE(read(u, R"(<UnitDiagTypeList><UnitDiagTypeItem UserStructureIdentifier="0x1000">
        <Ref ByteOffset="0" DataType="Unsigned16" ValueItemTarget="V"/><Ref ByteOffset="2"/></UnitDiagTypeItem>
        <ProfileUnitDiagTypeItem API="0x3A00" UserStructureIdentifier="1"><Name TextId="N"/></ProfileUnitDiagTypeItem>
        </UnitDiagTypeList>)",
                     &TUnitDiagTypeList::Read_UnitDiagTypeList));
    // Both kinds of item share one vector of base pointers in file order. The API exists in the
    // profile kind alone, so the second entry has to be cast before it can be read.
    ASSERT_EQ(u.UnitDiagTypeList.size(), 2u);
    EXPECT_EQ(u.UnitDiagTypeList[0]->UserStructureIdentifier(), 0x1000);
    EXPECT_EQ(u.UnitDiagTypeList[0]->ValueItemReferenceList.size(), 2u);
    auto* profile = dynamic_cast<TProfileUnitDiagTypeItem*>(u.UnitDiagTypeList[1].get());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->API(), 0x3A00u);
    EXPECT_EQ(profile->Name(), "N");

    TLogBookEntryItem no_name;
    // What fails is the empty ErrorCode2Value, which has no Name; the accepted entry below differs
    // in having no such element. Its object stays behind while the valid ErrorCode2List after it
    // is not read.
    EXPECT_FALSE(read(no_name, R"(<LogBookEntryItem Status="5"><ErrorCode2Value/><ErrorCode2List>
        <ErrorCode2Item ErrorCode2="1"><Name TextId="N"/></ErrorCode2Item></ErrorCode2List></LogBookEntryItem>)",
                      &TLogBookEntryItem::Read_LogBookEntryItem));
    EXPECT_TRUE(no_name.ErrorCode2Value);
    EXPECT_TRUE(no_name.ErrorCode2List.empty());
    TLogBookEntryItem ok;
    ASSERT_TRUE(read(ok, R"(<LogBookEntryItem Status="5"><ErrorCode2List><ErrorCode2Item ErrorCode2="258"><Name TextId="N"/>
        <Help TextId="H"/></ErrorCode2Item><ErrorCode2Item><Name TextId="M"/></ErrorCode2Item></ErrorCode2List></LogBookEntryItem>)",
                     &TLogBookEntryItem::Read_LogBookEntryItem));
    EXPECT_EQ(ok.Status(), 5u);
    EXPECT_FALSE(ok.ErrorCode2Value);
    ASSERT_EQ(ok.ErrorCode2List.size(), 2u);
    // The code is one byte: 258 - 256 = 2, although the file holds a number that looks distinct.
    EXPECT_EQ(ok.ErrorCode2List[0]->ErrorCode2(), 2);
    EXPECT_EQ(ok.ErrorCode2List[0]->Help(), "H");
}

TEST(GsdmlDiagnosis, ProfileExtensionsReadTheirBaseFirst)
{
    TProfileExtChannelDiagItem d;
    // The nested item has no Name and fails, and the result is false. The item's own API is read
    // all the same.
    EXPECT_FALSE(read(d, R"(<ProfileExtChannelDiagItem API="7" ErrorType="2"><ExtChannelDiagList>
        <ExtChannelDiagItem/></ExtChannelDiagList></ProfileExtChannelDiagItem>)",
                      [](TProfileExtChannelDiagItem& x, pugi::xml_node n) { return x.Read_ProfileExtChannelDiagItem(n); }));
    EXPECT_EQ(d.API(), 7u);  // read although the nested list failed
    EXPECT_EQ(d.ErrorType(), 2);

    TProfileExtChannelProcessAlarmItem a;
    // The alarm counterpart handles the same kind of failure differently: its base part fails
    // first and the API keeps its default of 0. After a failed read the two classes cannot be
    // treated alike.
    EXPECT_FALSE(read(a, R"(<ProfileExtChannelProcessAlarmItem API="7"><ExtChannelProcessAlarmList>
        <ExtChannelProcessAlarmItem/></ExtChannelProcessAlarmList></ProfileExtChannelProcessAlarmItem>)",
                      [](TProfileExtChannelProcessAlarmItem& x, pugi::xml_node n) {
                          return x.Read_ProfileExtChannelProcessAlarmItem(n);
                      }));
    EXPECT_EQ(a.API(), 0u);  // not read after the base failed

    TChannelProcessAlarmList l;
    ASSERT_TRUE(read(l, R"(<ChannelProcessAlarmList>
        <ChannelProcessAlarmItem Reason="1"><Name TextId="N"/><ExtChannelProcessAlarmList>
          <ExtChannelProcessAlarmItem Reason="2"><Name TextId="E"/><ProcessAlarmReasonAddValue><DataItem Id="3"/>
          </ProcessAlarmReasonAddValue></ExtChannelProcessAlarmItem></ExtChannelProcessAlarmList></ChannelProcessAlarmItem>
        <SystemDefinedChannelProcessAlarmItem Reason="4"><ExtChannelProcessAlarmList>
          <ExtChannelProcessAlarmItem><Name TextId="E"/></ExtChannelProcessAlarmItem>
          <ProfileExtChannelProcessAlarmItem API="9" Reason="5"/></ExtChannelProcessAlarmList>
        </SystemDefinedChannelProcessAlarmItem>
        <ProfileChannelProcessAlarmItem API="1" Reason="6"><Name TextId="P"/></ProfileChannelProcessAlarmItem>
        </ChannelProcessAlarmList>)",
                     &TChannelProcessAlarmList::Read_ChannelProcessAlarmList));
    ASSERT_EQ(l.ChannelProcessAlarmItem.size(), 1u);
    EXPECT_EQ(l.ChannelProcessAlarmItem[0]->ExtChannelProcessAlarmList[0]->ProcessAlarmReasonAddValueList.size(), 1u);
    ASSERT_EQ(l.SystemDefinedChannelProcessAlarmItem.size(), 1u);
    const auto& ext = l.SystemDefinedChannelProcessAlarmItem[0]->ExtChannelProcessAlarmList;
    // The plain and the profile extension share this vector in file order. The profile one has no
    // Name and passes, while a plain ExtChannelProcessAlarmItem without a Name fails, as the test
    // above shows.
    ASSERT_EQ(ext.size(), 2u);
    EXPECT_TRUE(dynamic_cast<TExtChannelProcessAlarmItem*>(ext[0].get()));
    auto* profile = dynamic_cast<TProfileExtChannelProcessAlarmItem*>(ext[1].get());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->API(), 9u);
    EXPECT_EQ(l.ProfileChannelProcessAlarmItem.size(), 1u);
}

TEST(GsdmlDiagnosis, NestingHasADepthLimit)
{
    // Builds `depth` profile items inside each other below one system-defined item, so the
    // outermost item is not part of the count. The end tags are put in front of those already
    // there, to close the innermost element first.
    auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += R"(<ExtChannelDiagList><ProfileExtChannelDiagItem ErrorType="1">)";
            close = "</ProfileExtChannelDiagItem></ExtChannelDiagList>" + close;
        }
        return "<SystemDefinedChannelDiagItem>" + open + close + "</SystemDefinedChannelDiagItem>";
    };
    // Follows the first extension of each level and counts the steps down. A null from the cast
    // means an item that cannot nest further and ends the walk, so `at` is not used after it.
    auto depth_of = [](const TSystemDefinedChannelDiagItem& s) {
        int depth = 0;
        const TSystemDefinedChannelDiagItem* at = &s;
        while (!at->ExtChannelDiagList.empty()) {
            at = dynamic_cast<const TSystemDefinedChannelDiagItem*>(at->ExtChannelDiagList[0].get());
            if (!at)
                break;
            ++depth;
        }
        return depth;
    };
    auto reader = [](TSystemDefinedChannelDiagItem& s, pugi::xml_node n) { return s.Read_SystemDefinedChannelDiagItem(n); };
    TSystemDefinedChannelDiagItem ok;
    // The outermost item uses up one level itself, so kMaxDiagnosisDepth - 1 nested items are the
    // most that pass. The depth is measured too, because a reader that silently dropped the lower
    // levels would also return true.
    EXPECT_TRUE(read(ok, nested(kMaxDiagnosisDepth - 1), reader));
    EXPECT_EQ(depth_of(ok), kMaxDiagnosisDepth - 1);
    TSystemDefinedChannelDiagItem deep;
    // One more level than above, the first that must be refused; the two checks together pin the
    // limit exactly.
    EXPECT_FALSE(read(deep, nested(kMaxDiagnosisDepth), reader));
    // Far deeper than any description needs: refused, without exhausting the stack.
    TSystemDefinedChannelDiagItem very_deep;
    // A reader that checked the depth only after descending would go 20000 calls deep here before
    // it could refuse.
    EXPECT_FALSE(read(very_deep, nested(20000), reader));
    TGSDML g;
    // Through a whole file the limit must surface as the error message. The depth of 100 is a
    // plain number and has to stay at or above kMaxDiagnosisDepth; raising the constant beyond it
    // would let this description decode.
    EXPECT_FALSE(g.Decode_GSDML_Bytes(description(kDap, "<ChannelDiagList>" + nested(100) + "</ChannelDiagList>")));
    EXPECT_NE(g.Error_Message().find("too deep"), std::string::npos) << g.Error_Message();
}

} // namespace

namespace {

TEST(GsdmlDocument, MessagesNameTheLine)
{
    struct Case {
        std::string bytes;
        const char* expected;
    };
    // In UTF-8 each of the high bytes used below takes two bytes, so a position in the converted
    // text runs ahead of the one in the original. Counting lines at such a position in the wrong
    // buffer would give a line too far down.
    const std::string latin1_decl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    const Case cases[] = {
        {"<ISO15745Profile>\n<ProfileHeader>\n</ISO15745Profile>", "at line 3"},
        {latin1_decl + "<!-- \xE4\xF6\xFC\xE4\xF6\xFC -->\n<ISO15745Profile>\n<ProfileHeader>\n</ISO15745Profile>",
         "at line 5"},
        {"<ISO15745Profile>\n<ProfileHeader/>\n<ProfileBody>\n<DeviceIdentity/>\n</ProfileBody></ISO15745Profile>",
         "(line 3)"},
        {latin1_decl + "<!-- \xE4\xF6\xFC\xE4\xF6\xFC\xE4\xF6\xFC -->\n<ISO15745Profile>\n<ProfileHeader/>\n<ProfileBody>\n"
                       "<DeviceIdentity/><DeviceFunction><Family/></DeviceFunction>\n<ApplicationProcess/>\n"
                       "</ProfileBody></ISO15745Profile>",
         "(line 7)"},
        // Line breaks inside tags and values, which the parse of a file
        // overwrites where it lies.
        {"<ISO15745Profile\n  a=\"1\"\n>\n<ProfileHeader\n b=\"x\ny\"\r\n>\n</ISO15745Profile>", "at line 8"},
        {"<ISO15745Profile\n>\n<ProfileHeader\n/>\n<ProfileBody\n>\n<DeviceIdentity\n/>\n</ProfileBody></ISO15745Profile>",
         "(line 5)"},
    };
    txtest::TempDir dir;
    for (const Case& c : cases) {
        TGSDML g;
        EXPECT_FALSE(g.Decode_GSDML_Bytes(c.bytes));
        EXPECT_NE(g.Error_Message().find(c.expected), std::string::npos) << g.Error_Message();
        // From a file: the same message after the file's name.
        const std::string from_bytes = g.Error_Message();
        // The same file is written anew for each case, so its name in the expected message stays
        // the same.
        dir.write("GSDML-broken.xml", c.bytes);
        TGSDML f;
        EXPECT_FALSE(f.Decode_GSDML(dir.path().string() + "/", "GSDML-broken.xml"));
        // Compares the complete message, so the line number must match between decoding from
        // memory and from a file, with the joined file name and a colon in front as the sole
        // difference.
        EXPECT_EQ(f.Error_Message(), dir.path().string() + "/GSDML-broken.xml: " + from_bytes);
    }
}

} // namespace
