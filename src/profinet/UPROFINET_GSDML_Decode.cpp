/*
 * Turns a GSDML file, the XML description of a PROFINET device, into a tree of C++ objects and
 * answers lookups on that tree. Control enters through Decode_GSDML or Decode_GSDML_Bytes, passes
 * decode_bytes and decode_document, which pick a parser by the encoding of the bytes, and then
 * descends from read_document through one reading method per XML element. Attributes are copied by
 * way of the kAttrs tables. A reading method that returns false stops its caller, unless that
 * caller drops the result and keeps what was read so far. A failure noted on the way becomes
 * FError_Message, with a line number where one can be counted. Only a successful decode builds the
 * text index that GetString_ExternalTextList needs to turn text identifiers into texts.
 */
#include "profinet/UPROFINET_GSDML_Decode.h"

#include "platform/AtomicSave.h"
#include "platform/Text.h"
#include "platform/Xml.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tx::profinet {

using gsdml::A;
using gsdml::item;
using gsdml::missing;
using gsdml::read_attrs;
using gsdml::read_child;
using gsdml::read_child_ignored;
using gsdml::read_into_ignored;
using gsdml::read_child_attr;
using gsdml::read_items;
using gsdml::read_items_in;
using gsdml::read_items_of;
using gsdml::first_children;
using gsdml::Strict;

namespace {

// The text content of `node`: all its text and CDATA pieces, nested ones
// included, in document order (a comment may split the text in two).
std::string text_content(gsdml::Node node)
{
    // The pieces are joined without a separator: "12", a comment and "34" give "1234". An element
    // without any text gives an empty string.
    std::string text;
    // Depth first without recursion, so no nesting exhausts the stack.
    gsdml::Node n = node.first_child();
    // Counts the levels below `node`: 1 stands for its own children. When it falls to 0 the walk
    // has climbed back to `node` itself and must end, or it would go on into the siblings of
    // `node` and collect text that belongs to other elements.
    int depth = 1;
    while (n && depth > 0) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        // Children come before siblings, which keeps the document order. The `continue` lets the
        // child be tested for text itself before the walk moves on.
        if (gsdml::Node c = n.first_child()) {
            n = c;
            ++depth;
            continue;
        }
        // Climbs out of finished branches until some ancestor has a next sibling. With an element
        // a that holds b (text "x") and then the text "y", the walk goes from "x" at depth 2 up to
        // b at depth 1 and on to "y"; from "y" it climbs to a, depth 0, and stops.
        while (depth > 0 && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        // At depth 0 `n` is the starting node, whose next sibling lies outside the element.
        if (depth > 0)
            n = n.next_sibling();
    }
    return text;
}

// The text content of the first child `name`, when present.
void child_text(gsdml::Node parent, const char* name, std::string& field)
{
    // An absent child leaves the field as it was, while a child that is present but empty sets it
    // to an empty string.
    if (const gsdml::Node c = parent.child(name))
        field = text_content(c);
}

} // namespace

// ---- document frame --------------------------------------------------------

constinit const gsdml::Attr<TFamily> TFamily::kAttrs[] = {A("MainFamily", &TFamily::FMainFamily),
                                                A("ProductFamily", &TFamily::FProductFamily)};

// The pattern of the plain elements: the table pairs each attribute name with a pointer to the
// member that receives it, and read_attrs goes through the table for this object. A new attribute
// needs a field and a table row, but no change in the reading method.
bool TFamily::Read_Family(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

// Has no way to fail: absent parts simply leave their fields alone and the result is true.
// read_document tests the result all the same, so a check added here would take effect at once and
// keep the profile body from being read.
bool TProfileHeader::Read_ProfileHeader(gsdml::Node node)
{
    child_text(node, "ProfileIdentification", ProfileIdentification);
    child_text(node, "ProfileRevision", ProfileRevision);
    child_text(node, "ProfileName", ProfileName);
    child_text(node, "ProfileSource", ProfileSource);
    child_text(node, "ProfileClassID", ProfileClassID);
    child_text(node, "ProfileDate", ProfileDate);
    // The three reference fields sit one level deeper, so they are looked up below this child and
    // not below the header.
    if (const gsdml::Node ref = node.child("ISO15745Reference")) {
        child_text(ref, "ISO15745Part", ISO15745Reference.ISO15745Part);
        child_text(ref, "ISO15745Edition", ISO15745Reference.ISO15745Edition);
        // The element name and the field name differ here: ProfileTechnology fills
        // ISO15745Technology.
        child_text(ref, "ProfileTechnology", ISO15745Reference.ISO15745Technology);
    }
    // This element may occur several times. Each occurrence adds one entry, in document order,
    // whereas the fields above take only the first child of their name.
    for (gsdml::Node c = node.child("IASInterfaceType"); c; c = c.next_sibling("IASInterfaceType"))
        IASInterfaceType.push_back(text_content(c));
    return true;
}

// The `constinit` makes the compiler refuse a table that would need code at start-up. The tables
// are therefore complete before any dynamic initialisation runs, in whatever order the program's
// source files are initialised.
constinit const gsdml::Attr<TDeviceIdentity> TDeviceIdentity::kAttrs[] = {
    A("VendorID", &TDeviceIdentity::FVendorID, 0), A("DeviceID", &TDeviceIdentity::FDeviceID, 1)};

// None of the three results is used, so an identity without an info text or vendor name still
// reads. What Read_ProfileBody does insist on is that the DeviceIdentity element exists.
bool TDeviceIdentity::Read_DeviceIdentity(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    read_child_attr(node, "InfoText", "TextId", FInfoText);
    read_child_attr(node, "VendorName", "Value", FVendorName);
    return true;
}

// The Family element is required here, although the same type is not demanded in TModuleInfo. A
// failure goes up through Read_ProfileBody and ends the whole decode.
bool TDeviceFunction::Read_DeviceFunction(gsdml::Node node)
{
    const gsdml::Node f = node.child("Family");
    if (!f)
        return missing(node, "Family");
    return Family.Read_Family(f);
}

// ---- texts, graphics, categories -------------------------------------------

constinit const gsdml::Attr<TTextItem> TTextItem::kAttrs[] = {A("TextId", &TTextItem::FTextId),
                                                    A("Value", &TTextItem::FValue)};

bool TTextItem::Read_TextItem(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

// The order of this list matters later: build_text_index stores the positions of its entries, and
// GetString_ExternalTextList goes back to the list by those positions.
bool TPrimaryLanguage::Read_PrimaryLanguage(gsdml::Node node)
{
    return read_items(node, item<TTextItem>("Text", TextList, &TTextItem::Read_TextItem));
}

// The attribute is matched by its full written name, prefix included; no namespace is resolved.
constinit const gsdml::Attr<TLanguage> TLanguage::kAttrs[] = {A("xml:lang", &TLanguage::FLang)};

bool TLanguage::Read_Language(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    return read_items(node, item<TTextItem>("Text", TextList, &TTextItem::Read_TextItem));
}

// The two parts are treated differently: the result of the primary language is dropped, but the
// result of the other languages is returned and, through Read_ApplicationProcess, can fail the
// decode. Text lookups use the primary language only.
bool TExternalTextList::Read_ExternalTextList(gsdml::Node node)
{
    // A failing text of the primary language only shortens its list.
    read_into_ignored(node, "PrimaryLanguage", PrimaryLanguage, &TPrimaryLanguage::Read_PrimaryLanguage);
    return read_items(node, item<TLanguage>("Language", LanguageList, &TLanguage::Read_Language));
}

constinit const gsdml::Attr<TGraphicItem> TGraphicItem::kAttrs[] = {A("ID", &TGraphicItem::FID),
                                                          A("GraphicFile", &TGraphicItem::FGraphicFile)};

bool TGraphicItem::Read_GraphicItem(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

bool TGraphicsList::Read_GraphicsList(gsdml::Node node)
{
    return read_items(node, item<TGraphicItem>("GraphicItem", GraphicsList, &TGraphicItem::Read_GraphicItem));
}

constinit const gsdml::Attr<TCategoryItem> TCategoryItem::kAttrs[] = {A("ID", &TCategoryItem::FID),
                                                            A("TextId", &TCategoryItem::FTextId),
                                                            A("InfoText", &TCategoryItem::FInfoText)};

bool TCategoryItem::Read_CategoryItem(gsdml::Node node)
{
    // The attributes come first on purpose of order: an InfoText attribute and the TextId of an
    // InfoText child go to the same field, so the child, read second, wins when both are there.
    read_attrs(node, *this, kAttrs);
    // Description files carry the category's info text as a child element.
    read_child_attr(node, "InfoText", "TextId", FInfoText);
    return true;
}

bool TCategoryList::Read_CategoryList(gsdml::Node node)
{
    return read_items(node, item<TCategoryItem>("CategoryItem", CategoryList, &TCategoryItem::Read_CategoryItem));
}

// ---- module information ----------------------------------------------------

constinit const gsdml::Attr<TModuleInfo> TModuleInfo::kAttrs[] = {A("CategoryRef", &TModuleInfo::FCategoryRef),
                                                        A("SubCategory1Ref", &TModuleInfo::FSubCategory1Ref)};

// Name and InfoText are required, the other children are not. The stored Name is a text identifier
// and not the text itself; find_dap compares it either as it stands or after resolving it.
bool TModuleInfo::Read_ModuleInfo(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    // The names on the left are bound by position to the strings on the right. All of them have
    // the same node type, so swapping two on one side only would still compile and would put, for
    // instance, the order number into the vendor name.
    const auto [name, info, vendor, order, hardware, software, family] = first_children(
        node, {"Name", "InfoText", "VendorName", "OrderNumber", "HardwareRelease", "SoftwareRelease", "Family"});
    if (!read_child_attr(name, "TextId", FName))
        return missing(node, "Name");
    if (!read_child_attr(info, "TextId", FInfoText))
        return missing(node, "InfoText");
    // The results of these four are not used, so a module without them still reads and the fields
    // keep their earlier values.
    read_child_attr(vendor, "Value", FVendorName);
    read_child_attr(order, "Value", FOrderNumber);
    read_child_attr(hardware, "Value", FHardwareRelease);
    read_child_attr(software, "Value", FSoftwareRelease);
    // The result of Family is the result of the method: a Family that fails to read fails the
    // module information as a whole.
    return read_child(family, Family, &TFamily::Read_Family);
}

// ---- PROFIsafe F-parameters --------------------------------------------------

constinit const gsdml::Attr<TF_ParameterRecordDataItem> TF_ParameterRecordDataItem::kAttrs[] = {
    A("F_ParamDescCRC", &TF_ParameterRecordDataItem::FF_ParamDescCRC),
    A("F_SupportedParameters", &TF_ParameterRecordDataItem::FF_SupportedParameters),
    A("Index", &TF_ParameterRecordDataItem::FIndex),
    A("TransferSequence", &TF_ParameterRecordDataItem::FTransferSequence),
    A("ChangeableWithBump", &TF_ParameterRecordDataItem::FChangeableWithBump)};

// Creates the nine required parameters up front, so their pointers are set even when the read
// stops half way; `required` in the reading method dereferences them without a test. F_CRC_Seed,
// F_Passivation and F_iPar_CRC are not created here, since they are optional.
TF_ParameterRecordDataItem::TF_ParameterRecordDataItem()
    : F_Check_iPar(std::make_unique<TF_Check_iPar>()),
      F_SIL(std::make_unique<TF_SIL>()),
      F_CRC_Length(std::make_unique<TF_CRC_Length>()),
      F_Block_ID(std::make_unique<TF_Block_ID>()),
      F_Par_Version(std::make_unique<TF_Par_Version>()),
      F_Source_Add(std::make_unique<TF_Source_Add>()),
      F_Dest_Add(std::make_unique<TF_Dest_Add>()),
      F_WD_Time(std::make_unique<TF_WD_Time>()),
      F_Par_CRC(std::make_unique<TF_Par_CRC>())
{
}

bool TF_ParameterRecordDataItem::Read_F_ParameterRecordDataItem(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    // Each parameter is the first child of its name, wherever it stands. A
    // missing or failing required one ends the read; later ones, optional
    // ones included, are not looked at.
    auto required = [&](const char* name, auto& obj, auto read) {
        // The child is looked up by name, so the order in the document plays no part; the order of
        // the calls below alone decides what is read first.
        const gsdml::Node c = node.child(name);
        if (!c)
            return missing(node, name);
        return std::invoke(read, *obj, c);
    };
    // The result is dropped, so a failing optional parameter does not stop the required ones that
    // follow it.
    auto optional = [&](const char* name, auto& slot, auto read) { read_child_ignored(node, name, slot, read); };
    // The chain stops at the first failure. If F_SIL is missing, for example, F_Check_iPar has
    // been read, while F_CRC_Length and everything after it keep the state the constructor gave
    // them.
    if (!required("F_Check_iPar", F_Check_iPar, &TF_Check_iPar::Read_F_Check_iPar) ||
        !required("F_SIL", F_SIL, &TF_SIL::Read_F_SIL) ||
        !required("F_CRC_Length", F_CRC_Length, &TF_CRC_Length::Read_F_CRC_Length))
        return false;
    optional("F_CRC_Seed", F_CRC_Seed, &TF_CRC_Seed::Read_F_CRC_Seed);
    optional("F_Passivation", F_Passivation, &TF_Passivation::Read_F_Passivation);
    // Reached only when the first three required parameters were read. The optional ones before
    // this line stay filled even if one of these six then fails.
    if (!required("F_Block_ID", F_Block_ID, &TF_Block_ID::Read_F_Block_ID) ||
        !required("F_Par_Version", F_Par_Version, &TF_Par_Version::Read_F_Par_Version) ||
        !required("F_Source_Add", F_Source_Add, &TF_Source_Add::Read_F_Source_Add) ||
        !required("F_Dest_Add", F_Dest_Add, &TF_Dest_Add::Read_F_Dest_Add) ||
        !required("F_WD_Time", F_WD_Time, &TF_WD_Time::Read_F_WD_Time) ||
        !required("F_Par_CRC", F_Par_CRC, &TF_Par_CRC::Read_F_Par_CRC))
        return false;
    // Read last, so an F_iPar_CRC is present only in a record whose nine required parameters were
    // all read.
    optional("F_iPar_CRC", F_iPar_CRC, &TF_iPar_CRC::Read_F_iPar_CRC);
    return true;
}

// ---- parameter records and value lists -------------------------------------

constinit const gsdml::Attr<TRecordDataReference> TRecordDataReference::kAttrs[] = {
    A("ID", &TRecordDataReference::FID),
    A("TextId", &TRecordDataReference::FTextId),
    A("ValueItemTarget", &TRecordDataReference::FValueItemTarget),
    A("ByteOffset", &TRecordDataReference::FByteOffset),
    A("BitOffset", &TRecordDataReference::FBitOffset),
    A("DataType", &TRecordDataReference::FDataType),
    A("Length", &TRecordDataReference::FLength),
    A("BitLength", &TRecordDataReference::FBitLength),
    A("DefaultValue", &TRecordDataReference::FDefaultValue),
    A("AllowedValues", &TRecordDataReference::FAllowedValues),
    A("Changeable", &TRecordDataReference::FChangeable),
    A("Visible", &TRecordDataReference::FVisible)};

bool TRecordDataReference::Read_RecordDataReference(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs);
}

constinit const gsdml::Attr<TRecordDataConst> TRecordDataConst::kAttrs[] = {A("Data", &TRecordDataConst::FData),
                                                                  A("ByteOffset", &TRecordDataConst::FByteOffset)};

bool TRecordDataConst::Read_RecordDataConst(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TParameterRecordDataItem> TParameterRecordDataItem::kAttrs[] = {
    A("Index", &TParameterRecordDataItem::FIndex_),
    A("TransferSequence", &TParameterRecordDataItem::FTransferSequence),
    A("ChangeableWithBump", &TParameterRecordDataItem::FChangeableWithBump),
    A("Length", &TParameterRecordDataItem::FLen)};

// Const and Ref children are told apart by element name and go to separate lists. The Length
// attribute, kept in FLen, sets the size of the buffer that GetConstData fills from the Const
// list. The name is optional, as its result is not used.
bool TParameterRecordDataItem::Read_ParameterRecordDataItem(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    read_child_attr(node, "Name", "TextId", FName);
    return read_items(node,
                      item<TRecordDataConst>("Const", RecordDataConstList, &TRecordDataConst::Read_RecordDataConst),
                      item<TRecordDataReference>("Ref", RecordDataReferenceList,
                                                 &TRecordDataReference::Read_RecordDataReference));
}

// Builds the constant bytes of the record as text such as "0x00,0x0A". The Const entries are laid
// into a buffer of FLen bytes at their own offsets, and then the whole buffer is printed. With
// FLen 4 and one Const at offset 1 whose data is the numbers 10 and 255, the result is
// "0x00,0x0A,0xFF,0x00".
std::string TParameterRecordDataItem::GetConstData() const
{
    // A length no record can have gives no data rather than a huge buffer.
    if (FLen <= 0 || FLen > 65535)
        return {};
    // Filled with zeros, so bytes that no Const covers come out as 0x00. The result therefore
    // describes FLen bytes however few the Const entries supply.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(FLen), 0);
    for (const auto& c : RecordDataConstList) {
        // Counts within one Const and starts again for the next, because each entry has its own
        // offset. Where two entries overlap, the later one in the list overwrites the earlier one.
        std::int64_t counter = 0;
        std::string_view rest = c->Data();
        // The loop ends at the bottom and not in its condition, because the last token has no
        // comma behind it and must still be stored.
        while (true) {
            std::string_view token;
            const std::size_t comma = rest.find(',');
            if (comma != std::string_view::npos) {
                token = gsdml::trim_ctl(rest.substr(0, comma));
                rest = gsdml::trim_ctl(rest.substr(comma + 1));
            } else {
                token = gsdml::trim_ctl(rest);
                rest = {};
            }
            // The default of -1 lies outside the byte range, so a token that is not a number fails
            // the range test below and stores nothing.
            const std::int32_t v = gsdml::to_int32_def(token, -1);
            // Added up in 64 bits, so a large offset plus the counter cannot wrap round into a
            // position inside the buffer.
            const std::int64_t pos = static_cast<std::int64_t>(c->ByteOffset()) + counter;
            // Both the value and the position are checked before the write. The counter moves on
            // only when a byte was stored.
            if (v >= 0 && v <= 255 && pos >= 0 && pos < FLen) {
                buffer[static_cast<std::size_t>(pos)] = static_cast<unsigned char>(v);
                ++counter;
            }
            // Also ends the loop after a trailing comma: "1,2," leaves nothing behind the second
            // comma, so no third token is made.
            if (rest.empty())
                break;
        }
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Each byte takes five characters, "0x", two digits and a comma; the last byte has no comma,
    // so the reserve is one more than needed.
    out.reserve(buffer.size() * 5);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (i)
            out += ',';
        out += "0x";
        // The upper four bits pick the first digit and the lower four the second: 165 is 10 and 5,
        // printed as A5.
        out += hex[buffer[i] >> 4];
        out += hex[buffer[i] & 0x0F];
    }
    return out;
}

// The two kinds of record carry different weight: the result of the F-parameter record is dropped,
// but a failing ParameterRecordDataItem fails the list, and the owner of the list decides whether
// that stops it too.
bool TRecordDataList::Read_RecordDataList(gsdml::Node node)
{
    // A partly read F-parameter record stays; its result is not used.
    read_child_ignored(node, "F_ParameterRecordDataItem", F_ParameterRecordDataItem,
               &TF_ParameterRecordDataItem::Read_F_ParameterRecordDataItem);
    return read_items(node, item<TParameterRecordDataItem>("ParameterRecordDataItem", ParameterRecordDataItemList,
                                                           &TParameterRecordDataItem::Read_ParameterRecordDataItem));
}

constinit const gsdml::Attr<TAssign> TAssign::kAttrs[] = {A("TextId", &TAssign::FTextId), A("Content", &TAssign::FContent)};

bool TAssign::Read_Assign(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TValueItem> TValueItem::kAttrs[] = {A("ID", &TValueItem::FID)};

// The Assign entries lie one level down, below Assignments, so that node is fetched first and its
// items are read from there. The help text is optional.
bool TValueItem::Read_ValueItem(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    const auto [help, assignments] = first_children(node, {"Help", "Assignments"});
    read_child_attr(help, "TextId", FHelp);
    return read_items_in(assignments, item<TAssign>("Assign", AssignmentsList, &TAssign::Read_Assign));
}

bool TValueList::Read_ValueList(gsdml::Node node)
{
    return read_items(node, item<TValueItem>("ValueItem", ValueItemList, &TValueItem::Read_ValueItem));
}

// ---- I/O data --------------------------------------------------------------

constinit const gsdml::Attr<TData> TData::kAttrs[] = {A("BitOffset", &TData::FBitOffset), A("BitLength", &TData::FBitLength)};

bool TData::Read_Data(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TQuality> TQuality::kAttrs[] = {A("BitOffset", &TQuality::FBitOffset),
                                                  A("Format", &TQuality::FFormat),
                                                  A("OppositeDirection", &TQuality::FOppositeDirection)};

bool TQuality::Read_Quality(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TChannel> TChannel::kAttrs[] = {A("Number", &TChannel::FNumber)};

// Data is required and its failure fails the channel. Quality is read when it is there, and since
// its result is not used a channel with a faulty Quality still counts as read.
bool TChannel::Read_Channel(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    const auto [data, quality] = first_children(node, {"Data", "Quality"});
    if (!data)
        return missing(node, "Data");
    if (!Data.Read_Data(data))
        return false;
    read_child(quality, Quality, &TQuality::Read_Quality);
    return true;
}

constinit const gsdml::Attr<TBitDataItem> TBitDataItem::kAttrs[] = {A("BitOffset", &TBitDataItem::FBitOffset),
                                                          A("TextId", &TBitDataItem::FTextId)};

bool TBitDataItem::Read_BitDataItem(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TDataItem> TDataItem::kAttrs[] = {
    A("DataType", &TDataItem::FDataType), A("Length", &TDataItem::FLength), A("UseAsBits", &TDataItem::FUseAsBits),
    A("Subordinate", &TDataItem::FSubordinate), A("TextId", &TDataItem::FTextId)};

bool TDataItem::Read_DataItem(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    return read_items(node, item<TBitDataItem>("BitDataItem", BitDataItemList, &TBitDataItem::Read_BitDataItem));
}

// The length of the item in bytes. A Length attribute other than 0 wins over the data type;
// otherwise the type is looked up in the table. Float32 without a length gives 4, Float32+Status8
// gives 5, and the same Float32 with Length 8 gives 8. A type that is not in the table gives 0 and
// so adds nothing to the sums of TIOData.
int TDataItem::GetLenData() const
{
    if (FLength != 0)
        return FLength;
    struct Size {
        const char* type;
        int bytes;
    };
    // Static, so the table is set up once and not at every call. It holds types with a fixed size;
    // types whose size varies have to bring their own Length.
    static const Size sizes[] = {
        {"Integer8", 1}, {"Unsigned8", 1}, {"Boolean", 1}, {"Unsigned8_S", 1},
        {"Integer16", 2}, {"Unsigned16", 2}, {"Unsigned8+Unsigned8", 2}, {"Unsigned16_S", 2},
        {"Integer16_S", 2}, {"N2", 2}, {"V2", 2}, {"L2", 2}, {"R2", 2}, {"T2", 2}, {"D2", 2},
        {"E2", 2}, {"X2", 2}, {"Unipolar2.16", 2},
        {"OctetString2+Unsigned8", 3},
        {"Integer32", 4}, {"Unsigned32", 4}, {"Float32", 4}, {"TimeOfDay without date indication", 4},
        {"TimeDifference without date indication", 4}, {"F_MessageTrailer4Byte", 4}, {"N4", 4},
        {"T4", 4}, {"C4", 4}, {"X4", 4},
        {"Float32+Status8", 5}, {"Float32+Unsigned8", 5}, {"F_MessageTrailer5Byte", 5},
        {"TimeOfDay with date indication", 6}, {"TimeDifference with date indication", 6},
        {"Date", 7},
        {"Integer64", 8}, {"Unsigned64", 8}, {"Float64", 8}, {"NetworkTime", 8},
        {"NetworkTimeDifference", 8}, {"TimeStampDifferenceShort", 8},
        {"TimeStamp", 12}, {"TimeStampDifference", 12}};
    // The type name is compared exactly, upper and lower case and blanks included, because several
    // names differ only by a suffix: Unsigned8 has 1 byte and Unsigned8+Unsigned8 has 2.
    for (const Size& s : sizes)
        if (FDataType == s.type)
            return s.bytes;
    return 0;
}

constinit const gsdml::Attr<TInputOutput> TInputOutput::kAttrs[] = {A("Consistency", &TInputOutput::FConsistency)};

// DataItem and Channel children are sorted into their own lists in one call. Only the DataItem
// list counts for the data length.
bool TInputOutput::Read_InputOutput(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    return read_items(node, item<TDataItem>("DataItem", DataItemList, &TDataItem::Read_DataItem),
                      item<TChannel>("Channel", ChannelList, &TChannel::Read_Channel));
}

constinit const gsdml::Attr<TIOData> TIOData::kAttrs[] = {
    A("F_IO_StructureDescVersion", &TIOData::FF_IO_StructureDescVersion),
    A("F_IO_StructureDescCRC", &TIOData::FF_IO_StructureDescCRC)};

// The Output element is not read when Input fails. Each of the two has its own pointer, which
// Get_Input and Get_Output hand to data_length.
bool TIOData::Read_IOData(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    const auto [input, output] = first_children(node, {"Input", "Output"});
    return read_child(input, Input, &TInputOutput::Read_InputOutput) &&
           read_child(output, Output, &TInputOutput::Read_InputOutput);
}

namespace {

// The sum of the item lengths of one direction. The pointer may be null, when the element is
// absent, and then the sum is 0. Items of type Unsigned16 and Float32 without a Length give 2 + 4
// = 6.
int data_length(const std::unique_ptr<TInputOutput>& io)
{
    int sum = 0;
    if (io)
        for (const auto& d : io->DataItemList)
            sum += d->GetLenData();
    return sum;
}

} // namespace

// The length in bytes as the data items state it. A result of 0 does not tell an absent Input from
// one whose items have no known length.
int TIOData::Get_Input() const { return data_length(Input); }
int TIOData::Get_Output() const { return data_length(Output); }

// ---- PROFIenergy, reporting system events, slot cluster, isochrone mode ----

constinit const gsdml::Attr<TIsochroneMode> TIsochroneMode::kAttrs[] = {
    A("T_DC_Base", &TIsochroneMode::FT_DC_Base), A("T_DC_Min", &TIsochroneMode::FT_DC_Min),
    A("T_DC_Max", &TIsochroneMode::FT_DC_Max), A("T_IO_Base", &TIsochroneMode::FT_IO_Base),
    A("T_IO_InputMin", &TIsochroneMode::FT_IO_InputMin), A("T_IO_OutputMin", &TIsochroneMode::FT_IO_OutputMin),
    A("IsochroneModeRequired", &TIsochroneMode::FIsochroneModeRequired)};

bool TIsochroneMode::Read_IsochroneMode(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TSlotCluster> TSlotCluster::kAttrs[] = {A("Count", &TSlotCluster::FCount),
                                                          A("FieldbusType", &TSlotCluster::FFieldbusType)};

bool TSlotCluster::Read_SlotCluster(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TObserver> TObserver::kAttrs[] = {A("TypeObserver", &TObserver::FTypeObserver)};

bool TObserver::Read_Observer(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

bool TReportingSystemEvents::Read_ReportingSystemEvents(gsdml::Node node)
{
    return read_items(node, item<TObserver>("Observer", ObserverList, &TObserver::Read_Observer));
}

constinit const gsdml::Attr<TEnergySavingModeItem> TEnergySavingModeItem::kAttrs[] = {
    A("ID", &TEnergySavingModeItem::FID),
    A("TimeToPause", &TEnergySavingModeItem::FTimeToPause),
    A("RTTO", &TEnergySavingModeItem::FRTTO),
    A("TimeMinLengthOfStay", &TEnergySavingModeItem::FTimeMinLengthOfStay),
    A("PowerConsumption", &TEnergySavingModeItem::FPowerConsumption),
    A("EnergyConsumptionToDestination", &TEnergySavingModeItem::FEnergyConsumptionToDestination),
    A("EnergyConsumptionToOperation", &TEnergySavingModeItem::FEnergyConsumptionToOperation)};

bool TEnergySavingModeItem::Read_EnergySavingModeItem(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs);
}

bool TEnergySavingModeList::Read_EnergySavingModeList(gsdml::Node node)
{
    return read_items(node, item<TEnergySavingModeItem>("EnergySavingModeItem", EnergySavingModeItemList,
                                                        &TEnergySavingModeItem::Read_EnergySavingModeItem));
}

constinit const gsdml::Attr<TMeasurementValue> TMeasurementValue::kAttrs[] = {
    A("ID", &TMeasurementValue::FID), A("AccuracyDomain", &TMeasurementValue::FAccuracyDomain),
    A("AccuracyClass", &TMeasurementValue::FAccuracyClass)};

bool TMeasurementValue::Read_MeasurementValue(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TMeasurementItem> TMeasurementItem::kAttrs[] = {Strict("Number", &TMeasurementItem::FNumber)};

// Unlike in many of the other elements, the result of the attributes is tested here. A number that
// read_attrs refuses ends the item before any of its values is read.
bool TMeasurementItem::Read_MeasurementItem(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs) &&
           read_items(node, item<TMeasurementValue>("MeasurementValue", MeasurementValueList,
                                                    &TMeasurementValue::Read_MeasurementValue));
}

bool TMeasurementList::Read_MeasurementList(gsdml::Node node)
{
    return read_items(node, item<TMeasurementItem>("MeasurementItem", MeasurementItemList,
                                                   &TMeasurementItem::Read_MeasurementItem));
}

constinit const gsdml::Attr<TPROFIenergy> TPROFIenergy::kAttrs[] = {
    A("ProfileVersion", &TPROFIenergy::FProfileVersion), A("EntityClass", &TPROFIenergy::FEntityClass),
    A("EntitySubclass", &TPROFIenergy::FEntitySubclass),
    A("DynamicTimeAndEnergyValues", &TPROFIenergy::FDynamicTimeAndEnergyValues),
    A("PESAP_uses_PROFIenergyASE", &TPROFIenergy::FPESAP_uses_PROFIenergyASE)};

// The result is true in every case, so this element cannot break the chain of children in
// Read_SubmoduleItemBase, where the reporting system events follow it.
bool TPROFIenergy::Read_PROFIenergy(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    // A list cut short by a failing item does not fail the element.
    const auto [modes, measurements] = first_children(node, {"EnergySavingModeList", "MeasurementList"});
    // The results are dropped on purpose of the rule above: either list keeps the items read
    // before the failing one, and the second list is read even if the first was cut short.
    read_child_ignored(modes, EnergySavingModeList, &TEnergySavingModeList::Read_EnergySavingModeList);
    read_child_ignored(measurements, MeasurementList, &TMeasurementList::Read_MeasurementList);
    return true;
}

// ---- graphic references ----------------------------------------------------

constinit const gsdml::Attr<TGraphicItemRef> TGraphicItemRef::kAttrs[] = {
    A("Type", &TGraphicItemRef::FTypeGraph), A("GraphicItemTarget", &TGraphicItemRef::FGraphicItemTarget)};

bool TGraphicItemRef::Read_GraphicItemRef(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

bool TGraphics::Read_Graphics(gsdml::Node node)
{
    return read_items(node,
                      item<TGraphicItemRef>("GraphicItemRef", GraphicItemRefList, &TGraphicItemRef::Read_GraphicItemRef));
}

// ---- timing properties and application relations ---------------------------

constinit const gsdml::Attr<TTimingPropertiesAppRel> TTimingPropertiesAppRel::kAttrs[] = {
    A("SendClock", &TTimingPropertiesAppRel::FSendClock),
    A("ReductionRatio", &TTimingPropertiesAppRel::FReductionRatio)};

bool TTimingPropertiesAppRel::Read_TimingProperties(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TApplicationRelations> TApplicationRelations::kAttrs[] = {
    A("AR_BlockVersion", &TApplicationRelations::FAR_BlockVersion),
    A("IOCR_BlockVersion", &TApplicationRelations::FIOCR_BlockVersion),
    A("AlarmCR_BlockVersion", &TApplicationRelations::FAlarmCR_BlockVersion),
    A("SubmoduleDataBlockVersion", &TApplicationRelations::FSubmoduleDataBlockVersion)};

// Returns the result of TimingProperties, but the access point that holds these relations drops
// it. A failure here costs the rest of the timing data and not the access point.
bool TApplicationRelations::Read_ApplicationRelations(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    return read_child(node, "TimingProperties", TimingProperties, &TTimingPropertiesAppRel::Read_TimingProperties);
}

constinit const gsdml::Attr<TTimingProperties> TTimingProperties::kAttrs[] = {
    A("SendClock", &TTimingProperties::FSendClock), A("ReductionRatio", &TTimingProperties::FReductionRatio),
    A("ReductionRatioPow2", &TTimingProperties::FReductionRatioPow2),
    A("PreferredSendClock", &TTimingProperties::FPreferredSendClock)};

bool TTimingProperties::Read_TimingProperties(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TRT_Class3TimingProperties> TRT_Class3TimingProperties::kAttrs[] = {
    A("SendClock", &TRT_Class3TimingProperties::FSendClock),
    A("ReductionRatio", &TRT_Class3TimingProperties::FReductionRatio),
    A("ReductionRatioPow2", &TRT_Class3TimingProperties::FReductionRatioPow2),
    A("MaxReductionRatioIsochroneMode", &TRT_Class3TimingProperties::FMaxReductionRatioIsochroneMode),
    A("PreferredSendClock", &TRT_Class3TimingProperties::FPreferredSendClock)};

bool TRT_Class3TimingProperties::Read_RT_Class3TimingProperties(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs);
}

constinit const gsdml::Attr<TApplicationRelationsIntSubItem> TApplicationRelationsIntSubItem::kAttrs[] = {
    A("StartupMode", &TApplicationRelationsIntSubItem::FStartupMode),
    A("NumberOfAdditionalInputCR", &TApplicationRelationsIntSubItem::FNumberOfAdditionalInputCR),
    A("NumberOfAdditionalOutputCR", &TApplicationRelationsIntSubItem::FNumberOfAdditionalOutputCR),
    A("NumberOfAdditionalMulticastProviderCR", &TApplicationRelationsIntSubItem::FNumberOfAdditionalMulticastProviderCR),
    A("NumberOfMulticastConsumerCR", &TApplicationRelationsIntSubItem::FNumberOfMulticastConsumerCR),
    A("PullModuleAlarmSupported", &TApplicationRelationsIntSubItem::FPullModuleAlarmSupported),
    A("NumberOfAR", &TApplicationRelationsIntSubItem::FNumberOfAR)};

// The RT class 3 timing is read only after the ordinary timing succeeded. The result is returned,
// and Read_InterfaceSubmoduleItem does use it: a failure keeps the media redundancy from being
// read.
bool TApplicationRelationsIntSubItem::Read_ApplicationRelationsIntSubItem(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    const auto [timing, rt3] = first_children(node, {"TimingProperties", "RT_Class3TimingProperties"});
    return read_child(timing, TimingProperties, &TTimingProperties::Read_TimingProperties) &&
           read_child(rt3, RT_Class3TimingProperties, &TRT_Class3TimingProperties::Read_RT_Class3TimingProperties);
}

// ---- interface submodules --------------------------------------------------

bool TGeneral::Read_General(gsdml::Node node)
{
    // The result is not used, so an element without the child reads as well and the method gives
    // true.
    read_child_attr(node, "DCP_FlashOnceSignalUnit", "TextId", FDCP_FlashOnceSignalUnit);
    return true;
}

constinit const gsdml::Attr<TRT_Class3Properties> TRT_Class3Properties::kAttrs[] = {
    A("StartupMode", &TRT_Class3Properties::FStartupMode),
    A("ForwardingMode", &TRT_Class3Properties::FForwardingMode),
    A("MaxBridgeDelay", &TRT_Class3Properties::FMaxBridgeDelay),
    A("MaxBridgeDelayFFW", &TRT_Class3Properties::FMaxBridgeDelayFFW),
    A("MaxDFP_Feed", &TRT_Class3Properties::FMaxDFP_Feed),
    A("MaxDFP_Frames", &TRT_Class3Properties::FMaxDFP_Frames),
    A("AlignDFP_Subframes", &TRT_Class3Properties::FAlignDFP_Subframes),
    A("DFP_OutboundTruncationSupported", &TRT_Class3Properties::FDFP_OutboundTruncationSupported),
    A("DFP_RedundantPathLayoutSupported", &TRT_Class3Properties::FDFP_RedundantPathLayoutSupported),
    A("MaxNumberIR_FrameData", &TRT_Class3Properties::FMaxNumberIR_FrameData),
    A("MaxRangeIR_FrameID", &TRT_Class3Properties::FMaxRangeIR_FrameID),
    A("FragmentationType", &TRT_Class3Properties::FFragmentationType),
    A("MaxRedPeriodLength", &TRT_Class3Properties::FMaxRedPeriodLength),
    A("MinFSO", &TRT_Class3Properties::FMinFSO),
    A("MinRTC3_Gap", &TRT_Class3Properties::FMinRTC3_Gap),
    A("MinYellowTime", &TRT_Class3Properties::FMinYellowTime),
    A("YellowSafetyMargin", &TRT_Class3Properties::FYellowSafetyMargin),
    A("MaxRetentionTime", &TRT_Class3Properties::FMaxRetentionTime)};

bool TRT_Class3Properties::Read_RT_Class3Properties(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TSynchronisationMode> TSynchronisationMode::kAttrs[] = {
    A("SupportedRole", &TSynchronisationMode::FSupportedRole),
    A("MaxLocalJitter", &TSynchronisationMode::FMaxLocalJitter),
    A("T_PLL_MAX", &TSynchronisationMode::FT_PLL_MAX),
    A("PeerToPeerJitter", &TSynchronisationMode::FPeerToPeerJitter),
    A("SupportedSyncProtocols", &TSynchronisationMode::FSupportedSyncProtocols)};

bool TSynchronisationMode::Read_SynchronisationMode(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TInterconnection> TInterconnection::kAttrs[] = {
    A("SupportedMRP_InterconnRole", &TInterconnection::FSupportedMRP_InterconnRole),
    A("MaxMRP_InterconnInstances", &TInterconnection::FMaxMRP_InterconnInstances)};

bool TInterconnection::Read_Interconnection(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TMediaRedundancy> TMediaRedundancy::kAttrs[] = {
    A("SupportedRole", &TMediaRedundancy::FSupportedRole),
    A("SupportedMultipleRole", &TMediaRedundancy::FSupportedMultipleRole),
    A("MaxMRP_Instances", &TMediaRedundancy::FMaxMRP_Instances),
    A("MRPD_Supported", &TMediaRedundancy::FMRPD_Supported),
    A("MRT_Supported", &TMediaRedundancy::FMRT_Supported),
    A("AdditionalProtocolsSupported", &TMediaRedundancy::FAdditionalProtocolsSupported),
    A("AdditionalForwardingRulesSupported", &TMediaRedundancy::FAdditionalForwardingRulesSupported)};

bool TMediaRedundancy::Read_MediaRedundancy(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    return read_child(node, "Interconnection", Interconnection, &TInterconnection::Read_Interconnection);
}

constinit const gsdml::Attr<TInterfaceSubmoduleItem> TInterfaceSubmoduleItem::kAttrs[] = {
    A("ID", &TInterfaceSubmoduleItem::FID),
    A("SubmoduleIdentNumber", &TInterfaceSubmoduleItem::FSubmoduleIdentNumber),
    A("TextId", &TInterfaceSubmoduleItem::FTextId),
    A("SubslotNumber", &TInterfaceSubmoduleItem::FSubslotNumber),
    A("SupportedRT_Class", &TInterfaceSubmoduleItem::FSupportedRT_Class),
    A("SupportedRT_Classes", &TInterfaceSubmoduleItem::FSupportedRT_Classes),
    A("IsochroneModeSupported", &TInterfaceSubmoduleItem::FIsochroneModeSupported),
    A("IsochroneModeInRT_Classes", &TInterfaceSubmoduleItem::FIsochroneModeInRT_Classes),
    A("SupportedProtocols", &TInterfaceSubmoduleItem::FSupportedProtocols),
    A("NetworkComponentDiagnosisSupported", &TInterfaceSubmoduleItem::FNetworkComponentDiagnosisSupported),
    A("DCP_HelloSupported", &TInterfaceSubmoduleItem::FDCP_HelloSupported),
    A("PTP_BoundarySupported", &TInterfaceSubmoduleItem::FPTP_BoundarySupported),
    A("DCP_BoundarySupported", &TInterfaceSubmoduleItem::FDCP_BoundarySupported),
    A("MulticastBoundarySupported", &TInterfaceSubmoduleItem::FMulticastBoundarySupported),
    A("ParameterizationDisallowed", &TInterfaceSubmoduleItem::FParameterizationDisallowed),
    A("DelayMeasurementSupported", &TInterfaceSubmoduleItem::FDelayMeasurementSupported),
    A("Writeable_IM_Records", &TInterfaceSubmoduleItem::FWriteable_IM_Records),
    A("IM5_Supported", &TInterfaceSubmoduleItem::FIM5_Supported),
    A("MaxFrameStartTime", &TInterfaceSubmoduleItem::FMaxFrameStartTime),
    A("MinNRT_Gap", &TInterfaceSubmoduleItem::FMinNRT_Gap),
    A("PDEV_CombinedObjectSupported", &TInterfaceSubmoduleItem::FPDEV_CombinedObjectSupported),
    A("UsesStaticARP_CacheEntries", &TInterfaceSubmoduleItem::FUsesStaticARP_CacheEntries)};

// The children are read in the order of the chain below, whatever their order in the document, and
// the first failure leaves the later ones unread. What the failure costs depends on the owner:
// below a module it fails the module, below an access point it is dropped.
bool TInterfaceSubmoduleItem::Read_InterfaceSubmoduleItem(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    // The six names are bound by position, so the two lists have to be kept in the same order.
    const auto [general, records, rt3, sync, relations, redundancy] =
        first_children(node, {"General", "RecordDataList", "RT_Class3Properties", "SynchronisationMode",
                              "ApplicationRelations", "MediaRedundancy"});
    return read_child(general, General, &TGeneral::Read_General) &&
           read_child(records, RecordDataList, &TRecordDataList::Read_RecordDataList) &&
           read_child(rt3, RT_Class3Properties, &TRT_Class3Properties::Read_RT_Class3Properties) &&
           read_child(sync, SynchronisationMode, &TSynchronisationMode::Read_SynchronisationMode) &&
           read_child(relations, ApplicationRelationsIntSubItem,
                      &TApplicationRelationsIntSubItem::Read_ApplicationRelationsIntSubItem) &&
           read_child(redundancy, MediaRedundancy, &TMediaRedundancy::Read_MediaRedundancy);
}

// ---- port submodules, MAU types, system-defined submodules -----------------

constinit const gsdml::Attr<TMAUTypeItem> TMAUTypeItem::kAttrs[] = {A("Value", &TMAUTypeItem::FValue),
                                                          A("Extension", &TMAUTypeItem::FExtension),
                                                          A("AdjustSupported", &TMAUTypeItem::FAdjustSupported)};

bool TMAUTypeItem::Read_MAUTypeItem(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TMAUTypeList> TMAUTypeList::kAttrs[] = {A("ExtensionSupported", &TMAUTypeList::FExtensionSupported)};

bool TMAUTypeList::Read_MAUTypeList(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    return read_items(node, item<TMAUTypeItem>("MAUTypeItem", MAUTypeItemList, &TMAUTypeItem::Read_MAUTypeItem));
}

// Holds what both uses of a port share. SubslotNumber and TextId are not here but in the table of
// the derived TPortSubmoduleItem.
constinit const gsdml::Attr<TPortSubmoduleItemBase> TPortSubmoduleItemBase::kAttrs[] = {
    A("ID", &TPortSubmoduleItemBase::FID),
    A("SubmoduleIdentNumber", &TPortSubmoduleItemBase::FSubmoduleIdentNumber),
    A("MAUType", &TPortSubmoduleItemBase::FMAUType),
    A("MAUTypes", &TPortSubmoduleItemBase::FMAUTypes),
    A("FiberOpticTypes", &TPortSubmoduleItemBase::FFiberOpticTypes),
    Strict("MaxPortTxDelay", &TPortSubmoduleItemBase::FMaxPortTxDelay),
    Strict("MaxPortRxDelay", &TPortSubmoduleItemBase::FMaxPortRxDelay),
    A("PortDeactivationSupported", &TPortSubmoduleItemBase::FPortDeactivationSupported),
    A("LinkStateDiagnosisCapability", &TPortSubmoduleItemBase::FLinkStateDiagnosisCapability),
    A("PowerBudgetControlSupported", &TPortSubmoduleItemBase::FPowerBudgetControlSupported),
    A("SupportsRingportConfig", &TPortSubmoduleItemBase::FSupportsRingportConfig),
    A("IsDefaultRingport", &TPortSubmoduleItemBase::FIsDefaultRingport),
    A("SupportsMRP_InterconnPortConfig", &TPortSubmoduleItemBase::FSupportsMRP_InterconnPortConfig),
    A("ParameterizationDisallowed", &TPortSubmoduleItemBase::FParameterizationDisallowed),
    A("Writeable_IM_Records", &TPortSubmoduleItemBase::FWriteable_IM_Records),
    A("IM5_Supported", &TPortSubmoduleItemBase::FIM5_Supported),
    A("CheckMAUTypeSupported", &TPortSubmoduleItemBase::FCheckMAUTypeSupported),
    A("CheckMAUTypeDifferenceSupported", &TPortSubmoduleItemBase::FCheckMAUTypeDifferenceSupported),
    A("ShortPreamble100MBitSupported", &TPortSubmoduleItemBase::FShortPreamble100MBitSupported)};

// The attributes are tested first, and a refused one ends the port before its two lists are looked
// at. The lists themselves cannot fail the port.
bool TPortSubmoduleItemBase::Read_PortSubmoduleItemBase(gsdml::Node node)
{
    if (!read_attrs(node, *this, kAttrs))
        return false;
    // Lists cut short by a failing item do not fail the port.
    read_into_ignored(node, "MAUTypeList", MAUTypeList, &TMAUTypeList::Read_MAUTypeList);
    read_into_ignored(node, "RecordDataList", RecordDataList, &TRecordDataList::Read_RecordDataList);
    return true;
}

constinit const gsdml::Attr<TPortSubmoduleItem> TPortSubmoduleItem::kAttrs[] = {
    A("SubslotNumber", &TPortSubmoduleItem::FSubslotNumber), A("TextId", &TPortSubmoduleItem::FTextId)};

// One XML element is read in two passes, first for the fields of the base class and then for those
// of this class. Inside this method `kAttrs` means the table of TPortSubmoduleItem, which hides
// the one of the base.
bool TPortSubmoduleItem::Read_PortSubmoduleItem(gsdml::Node node)
{
    return Read_PortSubmoduleItemBase(node) && read_attrs(node, *this, kAttrs);
}

// Exactly the first InterfaceSubmoduleItem is used, and it is required. It is read before the
// ports, so when it is missing or fails the port list stays empty.
bool TSystemDefinedSubmoduleList::Read_SystemDefinedSubmoduleList(gsdml::Node node)
{
    const gsdml::Node i = node.child("InterfaceSubmoduleItem");
    if (!i)
        return missing(node, "InterfaceSubmoduleItem");
    if (!InterfaceSubmoduleItem.Read_InterfaceSubmoduleItem(i))
        return false;
    return read_items(node, item<TPortSubmoduleItem>("PortSubmoduleItem", PortSubmoduleItemList,
                                                     &TPortSubmoduleItem::Read_PortSubmoduleItem));
}

// ---- submodule base, slots, useable submodules -----------------------------

constinit const gsdml::Attr<TSubmoduleItemBase> TSubmoduleItemBase::kAttrs[] = {
    A("ID", &TSubmoduleItemBase::FID),
    A("SubmoduleIdentNumber", &TSubmoduleItemBase::FSubmoduleIdentNumber),
    A("API", &TSubmoduleItemBase::FAPI),
    A("PROFIsafeSupported", &TSubmoduleItemBase::FPROFIsafeSupported),
    A("Writeable_IM_Records", &TSubmoduleItemBase::FWriteable_IM_Records),
    A("IM5_Supported", &TSubmoduleItemBase::FIM5_Supported),
    A("Max_iParameterSize", &TSubmoduleItemBase::FMax_iParameterSize),
    A("SubsysModuleDirIndex", &TSubmoduleItemBase::FSubsysModuleDirIndex),
    A("SupportedSubstitutionModes", &TSubmoduleItemBase::FSupportedSubstitutionModes),
    A("MayIssueProcessAlarm", &TSubmoduleItemBase::FMayIssueProcessAlarm)};

// The part that virtual and pluggable submodules have in common. Only IOData is required; it is
// tested before the chain starts, so a submodule without it has its attributes and nothing else.
// After that each child is read only if those before it succeeded.
bool TSubmoduleItemBase::Read_SubmoduleItemBase(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    // Eight names bound by position to the eight strings below; a new child must be added at the
    // same place on both sides.
    const auto [io, records, info, graphics, isochrone, cluster, energy, events] =
        first_children(node, {"IOData", "RecordDataList", "ModuleInfo", "Graphics", "IsochroneMode", "SlotCluster",
                              "PROFIenergy", "ReportingSystemEvents"});
    if (!io)
        return missing(node, "IOData");
    // The `&&` chain sets the order. A Graphics element that fails, for example, also leaves
    // isochrone mode, slot cluster, PROFIenergy and events unread, and the submodule as a whole
    // fails.
    return IOData.Read_IOData(io) && read_child(records, RecordDataList, &TRecordDataList::Read_RecordDataList) &&
           read_child(info, ModuleInfo, &TModuleInfo::Read_ModuleInfo) &&
           read_child(graphics, Graphics, &TGraphics::Read_Graphics) &&
           read_child(isochrone, IsochroneMode, &TIsochroneMode::Read_IsochroneMode) &&
           read_child(cluster, SlotCluster, &TSlotCluster::Read_SlotCluster) &&
           read_child(energy, PROFIenergy, &TPROFIenergy::Read_PROFIenergy) &&
           read_child(events, ReportingSystemEvents, &TReportingSystemEvents::Read_ReportingSystemEvents);
}

constinit const gsdml::Attr<TVirtualSubmoduleItem> TVirtualSubmoduleItem::kAttrs[] = {
    A("FixedInSubslots", &TVirtualSubmoduleItem::FFixedInSubslots)};

// The own attribute is read from the same node after the base part, and only when the base part
// succeeded. A failed submodule therefore has no FixedInSubslots.
bool TVirtualSubmoduleItem::Read_VirtualSubmoduleItem(gsdml::Node node)
{
    return Read_SubmoduleItemBase(node) && read_attrs(node, *this, kAttrs);
}

bool TVirtualSubmoduleList::Read_VirtualSubmoduleList(gsdml::Node node)
{
    return read_items(node, item<TVirtualSubmoduleItem>("VirtualSubmoduleItem", VirtualSubmoduleItelList,
                                                        &TVirtualSubmoduleItem::Read_VirtualSubmoduleItem));
}

constinit const gsdml::Attr<TSubmoduleItemRef> TSubmoduleItemRef::kAttrs[] = {
    A("SubmoduleItemTarget", &TSubmoduleItemRef::FSubmoduleItemTarget),
    A("AllowedInSubslots", &TSubmoduleItemRef::FAllowedInSubslots),
    A("UsedInSubslots", &TSubmoduleItemRef::FUsedInSubslots),
    A("FixedInSubslots", &TSubmoduleItemRef::FFixedInSubslots)};

bool TSubmoduleItemRef::Read_SubmoduleItemRef(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

bool TUseableSubmodules::Read_UseableSubmodules(gsdml::Node node)
{
    return read_items(node, item<TSubmoduleItemRef>("SubmoduleItemRef", SubmoduleItemRefList,
                                                    &TSubmoduleItemRef::Read_SubmoduleItemRef));
}

constinit const gsdml::Attr<TSlotItem> TSlotItem::kAttrs[] = {A("SlotNumber", &TSlotItem::FSlotNumber),
                                                    A("TextId", &TSlotItem::FTextId)};

// The slot's TextId is an identifier, which becomes readable text only through
// GetString_ExternalTextList.
bool TSlotItem::Read_SlotItem(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

bool TSlotList::Read_SlotList(gsdml::Node node)
{
    return read_items(node, item<TSlotItem>("SlotItem", SlotItemList, &TSlotItem::Read_SlotItem));
}

constinit const gsdml::Attr<TSlotGroup> TSlotGroup::kAttrs[] = {A("SlotList", &TSlotGroup::FSlotList),
                                                      A("Name", &TSlotGroup::FName),
                                                      A("InfoText", &TSlotGroup::FInfoText)};

bool TSlotGroup::Read_SlotGroup(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

bool TSlotGroups::Read_SlotGroups(gsdml::Node node)
{
    return read_items(node, item<TSlotGroup>("SlotGroup", SlotGroupList, &TSlotGroup::Read_SlotGroup));
}

constinit const gsdml::Attr<TFieldbusIntegrationSlots> TFieldbusIntegrationSlots::kAttrs[] = {
    A("MaxSupported", &TFieldbusIntegrationSlots::FMaxSupported, 1), A("Range", &TFieldbusIntegrationSlots::FRange)};

bool TFieldbusIntegrationSlots::Read_FieldbusIntegrationSlots(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs);
}

constinit const gsdml::Attr<TSystemRedundancy> TSystemRedundancy::kAttrs[] = {
    A("DeviceType", &TSystemRedundancy::FDeviceType),
    A("MaxSwitchOverTime", &TSystemRedundancy::FMaxSwitchOverTime, 1),
    A("PrimaryAR_OnBothNAPsSupported", &TSystemRedundancy::FPrimaryAR_OnBothNAPsSupported),
    A("RT_InputOnBackupAR_Supported", &TSystemRedundancy::FRT_InputOnBackupAR_Supported),
    A("NumberOfAR_Sets", &TSystemRedundancy::FNumberOfAR_Sets, 1),
    A("MinRDHT", &TSystemRedundancy::FMinRDHT, 1),
    A("DataInvalidOnBackupAR_Supported", &TSystemRedundancy::FDataInvalidOnBackupAR_Supported),
    A("S2MaxInputOnBackupDelay", &TSystemRedundancy::FS2MaxInputOnBackupDelay, 1),
    A("R2MaxInputOnBackupDelay", &TSystemRedundancy::FR2MaxInputOnBackupDelay, 1)};

bool TSystemRedundancy::Read_SystemRedundancy(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TRequest> TRequest::kAttrs[] = {A("API", &TRequest::FAPI),
                                                  A("APStructureIdentifier", &TRequest::FAPStructureIdentifier)};

bool TRequest::Read_Request(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

bool TARVendorBlock::Read_ARVendorBlock(gsdml::Node node)
{
    return read_items(node, item<TRequest>("Request", RequestList, &TRequest::Read_Request));
}

// ---- device access points --------------------------------------------------

constinit const gsdml::Attr<TCertificationInfo> TCertificationInfo::kAttrs[] = {
    A("ConformanceClass", &TCertificationInfo::FConformanceClass),
    A("ApplicationClass", &TCertificationInfo::FApplicationClass),
    A("NetloadClass", &TCertificationInfo::FNetloadClass)};

bool TCertificationInfo::Read_CertificationInfo(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TSubslotItem> TSubslotItem::kAttrs[] = {A("SubslotNumber", &TSubslotItem::FSubslotNumber),
                                                          A("TextId", &TSubslotItem::FTextId)};

bool TSubslotItem::Read_SubSlotItem(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

// These items give Get_SubslotName its answers: the subslot number is the key and the text
// identifier the value.
bool TSubslotList::Read_SubslotList(gsdml::Node node)
{
    return read_items(node, item<TSubslotItem>("SubslotItem", SubslotItemList, &TSubslotItem::Read_SubSlotItem));
}

constinit const gsdml::Attr<TIOConfigData> TIOConfigData::kAttrs[] = {
    A("MaxInputLength", &TIOConfigData::FMaxInputLength),
    A("MaxOutputLength", &TIOConfigData::FMaxOutputLength),
    A("MaxDataLength", &TIOConfigData::FMaxDataLength),
    A("ApplicationLengthIncludesIOxS", &TIOConfigData::FApplicationLengthIncludesIOxS),
    A("MaxApplicationInputLength", &TIOConfigData::FMaxApplicationInputLength),
    A("MaxApplicationOutputLength", &TIOConfigData::FMaxApplicationOutputLength),
    A("MaxApplicationDataLength", &TIOConfigData::FMaxApplicationDataLength)};

bool TIOConfigData::Read_IOConfigData(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TModulesItemRef> TModulesItemRef::kAttrs[] = {
    A("ModuleItemTarget", &TModulesItemRef::FModuleItemTarget), A("AllowedInSlots", &TModulesItemRef::FAllowedInSlots),
    A("UsedInSlots", &TModulesItemRef::FUsedInSlots), A("FixedInSlots", &TModulesItemRef::FFixedInSlots)};

bool TModulesItemRef::Read_ModulesItemRef(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

bool TUseableModules::Read_UseableModules(gsdml::Node node)
{
    return read_items(node,
                      item<TModulesItemRef>("ModuleItemRef", ModuleItemRefList, &TModulesItemRef::Read_ModulesItemRef));
}

using DAP = TDeviceAccessPointItem;
// The largest of the tables. Each row stands alone, so their order does not matter to the fields,
// but the string must match the attribute name in the description letter for letter.
constinit const gsdml::Attr<DAP> DAP::kAttrs[] = {
    A("ID", &DAP::FID),
    A("ModuleIdentNumber", &DAP::FModuleIdentNumber, 1),
    A("PNIO_Version", &DAP::FPNIO_Version),
    A("PhysicalSlots", &DAP::FPhysicalSlots),
    A("MinDeviceInterval", &DAP::FMinDeviceInterval),
    A("ImplementationType", &DAP::FImplementationType),
    A("DNS_CompatibleName", &DAP::FDNS_CompatibleName),
    A("AddressAssignment", &DAP::FAddressAssignment),
    A("AllowedInSlots", &DAP::FAllowedInSlots),
    A("FixedInSlots", &DAP::FFixedInSlots),
    A("ObjectUUID_LocalIndex", &DAP::FObjectUUID_LocalIndex),
    A("RequiredSchemaVersion", &DAP::FRequiredSchemaVersion),
    A("MultipleWriteSupported", &DAP::FMultipleWriteSupported),
    A("IOXS_Required", &DAP::FIOXS_Required),
    A("PhysicalSubslots", &DAP::FPhysicalSubslots),
    A("RemoteApplicationTimeout", &DAP::FRemoteApplicationTimeout),
    A("MaxSupportedRecordSize", &DAP::FMaxSupportedRecordSize),
    A("PowerOnToCommReady", &DAP::FPowerOnToCommReady),
    A("ParameterizationSpeedupSupported", &DAP::FParameterizationSpeedupSupported),
    A("NameOfStationNotTransferable", &DAP::FNameOfStationNotTransferable),
    A("SharedDeviceSupported", &DAP::FSharedDeviceSupported),
    A("SharedInputSupported", &DAP::FSharedInputSupported),
    A("DeviceAccessSupported", &DAP::FDeviceAccessSupported),
    A("NumberOfDeviceAccessAR", &DAP::FNumberOfDeviceAccessAR),
    A("NumberOfImplicitAR", &DAP::FNumberOfImplicitAR),
    A("WebServer", &DAP::FWebServer),
    A("AutoConfigurationSupported", &DAP::FAutoConfigurationSupported),
    A("CIR_Supported", &DAP::FCIR_Supported),
    A("PrmBeginPrmEndSequenceSupported", &DAP::FPrmBeginPrmEndSequenceSupported),
    A("LLDP_NoD_Supported", &DAP::FLLDP_NoD_Supported),
    A("ResetToFactoryModes", &DAP::FResetToFactoryModes),
    A("IO_SupervisorSupported", &DAP::FIO_SupervisorSupported),
    A("CheckDeviceID_Allowed", &DAP::FCheckDeviceID_Allowed),
    A("PROFIenergyASE_Supported", &DAP::FPROFIenergyASE_Supported),
    A("AdaptsRealIdentification", &DAP::FAdaptsRealIdentification),
    A("NumberOfSubmodules", &DAP::FNumberOfSubmodules)};

// Reads in two moods. Until ModuleInfo is read a failure ends the access point; afterwards the
// only thing that can still fail it is a missing IOConfigData. This is more lenient than
// Read_ModuleItem, where each failing child fails the module.
bool TDeviceAccessPointItem::Read_DeviceAccessPointItem(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    const gsdml::Node mi = node.child("ModuleInfo");
    if (!mi)
        return missing(node, "ModuleInfo");
    // The module information must read completely, since the name and category that find_dap
    // compares are taken from it.
    if (!ModuleInfo.Read_ModuleInfo(mi))
        return false;
    // From here on a failing child stays, filled as far as it was read, and
    // the access point still reads.
    read_child_ignored(node, "CertificationInfo", CertificationInfo, &TCertificationInfo::Read_CertificationInfo);
    read_child_ignored(node, "SubslotList", SubslotList, &TSubslotList::Read_SubslotList);
    // Only the presence of the element is required. It is tested after CertificationInfo and
    // SubslotList, so these two are already filled when the access point fails here, while
    // everything below is not.
    const gsdml::Node io = node.child("IOConfigData");
    if (!io)
        return missing(node, "IOConfigData");
    IOConfigData.Read_IOConfigData(io);  // its result is not used
    read_child_ignored(node, "UseableModules", UseableModules, &TUseableModules::Read_UseableModules);
    read_child_ignored(node, "ARVendorBlock", ARVendorBlock, &TARVendorBlock::Read_ARVendorBlock);
    read_child_ignored(node, "VirtualSubmoduleList", VirtualSubmoduleList, &TVirtualSubmoduleList::Read_VirtualSubmoduleList);
    read_child_ignored(node, "SystemDefinedSubmoduleList", SystemDefinedSubmoduleList,
               &TSystemDefinedSubmoduleList::Read_SystemDefinedSubmoduleList);
    read_child_ignored(node, "Graphics", Graphics, &TGraphics::Read_Graphics);
    // Only whether the element is there is recorded; its content is not read.
    FAssetManagement = static_cast<bool>(node.child("AssetManagement"));
    read_child_ignored(node, "ApplicationRelations", ApplicationRelations, &TApplicationRelations::Read_ApplicationRelations);
    read_child_ignored(node, "SystemRedundancy", SystemRedundancy, &TSystemRedundancy::Read_SystemRedundancy);
    read_child_ignored(node, "UseableSubmodules", UseableSubmodules, &TUseableSubmodules::Read_UseableSubmodules);
    read_child_ignored(node, "SlotList", SlotList, &TSlotList::Read_SlotList);
    read_child_ignored(node, "SlotGroups", SlotGroups, &TSlotGroups::Read_SlotGroups);
    read_child_ignored(node, "FieldbusIntegrationSlots", FieldbusIntegrationSlots,
               &TFieldbusIntegrationSlots::Read_FieldbusIntegrationSlots);
    return true;
}

// Gives the text identifier of the subslot and not its text, so a caller that wants to show it has
// to pass it through GetString_ExternalTextList. The result is empty when there is no subslot list
// or no entry with this number; of several entries with the same number the first counts.
std::string TDeviceAccessPointItem::Get_SubslotName(int SubSlotNum) const
{
    if (SubslotList)
        for (const auto& s : SubslotList->SubslotItemList)
            if (s->SubslotNumber() == SubSlotNum)
                return std::string(s->TextId());
    return {};
}

// The result is used: Read_ApplicationProcess puts it first in its chain, so an access point that
// fails ends the decode of the whole file.
bool TDeviceAccessPointList::Read_DeviceAccessPointList(gsdml::Node node)
{
    return read_items(node, item<TDeviceAccessPointItem>("DeviceAccessPointItem", DevAccPointItemList,
                                                         &TDeviceAccessPointItem::Read_DeviceAccessPointItem));
}

namespace {

// The search behind both public lookups. With `resolve_name` the argument `name` is a displayed
// text, without it a text identifier. The category is compared as displayed text in both cases.
// Suppose two access points share the name "IO", one in category "Basic" and one in "Extended":
// the category "Extended" gives the second, an empty category the first.
TDeviceAccessPointItem* find_dap(const TGSDMLList<TDeviceAccessPointItem>& list, std::string_view name,
                                 std::string_view category, const TGSDML& gsdml, bool resolve_name)
{
    for (const auto& d : list) {
        // The lookup returns the identifier itself when it has no text, so an access point without
        // a name text can still be found by its identifier here.
        const std::string n = resolve_name ? gsdml.GetString_ExternalTextList(d->ModuleInfo.Name())
                                           : std::string(d->ModuleInfo.Name());
        if (n != name)
            continue;
        // An empty category matches every access point. Otherwise a name that fits in the wrong
        // category does not end the search, since the same name may follow in another category.
        if (!category.empty() && gsdml.GetString_ExternalTextList(d->ModuleInfo.CategoryRef()) != category)
            continue;
        // The list keeps ownership. The caller gets a plain pointer that is valid only as long as
        // the list holds this element.
        return d.get();
    }
    return nullptr;
}

} // namespace

// Finds an access point by the name the user sees. The texts come from the index, so this works as
// intended only after a successful decode; before that identifiers stand in for the texts.
TDeviceAccessPointItem* TDeviceAccessPointList::Get_DeviceAccessPointItem(std::string_view Name_Device,
                                                                          std::string_view DeviceCategoryRef,
                                                                          const TGSDML& GSDML) const
{
    return find_dap(DevAccPointItemList, Name_Device, DeviceCategoryRef, GSDML, true);
}

// Compares the identifier of the name text and not the ID attribute of the access point;
// Get_Index_DevAccPointItem is the one that uses the ID. The category is still given as text,
// which is the pair of values the catalog form keeps in Selected_Device_ID and
// Selected_CategoryRef.
TDeviceAccessPointItem* TDeviceAccessPointList::Get_DeviceAccessPointItemByID(std::string_view Name_Device,
                                                                              std::string_view DeviceCategoryRef,
                                                                              const TGSDML& GSDML) const
{
    return find_dap(DevAccPointItemList, Name_Device, DeviceCategoryRef, GSDML, false);
}

// Here the argument is matched against the ID attribute, although it is called Name_Device. The
// result counts from 0 and is -1 when no access point has this ID.
int TDeviceAccessPointList::Get_Index_DevAccPointItem(std::string_view Name_Device) const
{
    for (std::size_t i = 0; i < DevAccPointItemList.size(); ++i)
        if (DevAccPointItemList[i]->ID() == Name_Device)
            return static_cast<int>(i);
    return -1;
}

// ---- modules and submodules ------------------------------------------------

constinit const gsdml::Attr<TModuleItem> TModuleItem::kAttrs[] = {
    A("ID", &TModuleItem::FID), A("ModuleIdentNumber", &TModuleItem::FModuleIdentNumber, 1),
    A("RequiredSchemaVersion", &TModuleItem::FRequiredSchemaVersion),
    A("PhysicalSubslots", &TModuleItem::FPhysicalSubslots), A("FieldbusType", &TModuleItem::FFieldbusType)};

// Stricter than the access point: ModuleInfo is required and any child that fails to read fails
// the module, with the children after it left unread. The failure goes on to the module list and
// from there to Read_ApplicationProcess.
bool TModuleItem::Read_ModuleItem(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    // Bound by position like the other calls of this kind: six names, six strings, the same order.
    const auto [info, subslots, virtuals, system, useable, graphics] =
        first_children(node, {"ModuleInfo", "SubslotList", "VirtualSubmoduleList", "SystemDefinedSubmoduleList",
                              "UseableSubmodules", "Graphics"});
    if (!info)
        return missing(node, "ModuleInfo");
    return ModuleInfo.Read_ModuleInfo(info) && read_child(subslots, SubslotList, &TSubslotList::Read_SubslotList) &&
           read_child(virtuals, VirtualSubmoduleList, &TVirtualSubmoduleList::Read_VirtualSubmoduleList) &&
           read_child(system, SystemDefinedSubmoduleList,
                      &TSystemDefinedSubmoduleList::Read_SystemDefinedSubmoduleList) &&
           read_child(useable, UseableSubmodules, &TUseableSubmodules::Read_UseableSubmodules) &&
           read_child(graphics, Graphics, &TGraphics::Read_Graphics);
}

bool TModuleList::Read_ModuleList(gsdml::Node node)
{
    return read_items(node, item<TModuleItem>("ModuleItem", ModuleItemList, &TModuleItem::Read_ModuleItem));
}

// A plain search in list order for the exact ID. The result is null when no module has it, and
// otherwise points to an object the list owns.
TModuleItem* TModuleList::Get_ModuleItem(std::string_view Module_ID) const
{
    for (const auto& m : ModuleItemList)
        if (m->ID() == Module_ID)
            return m.get();
    return nullptr;
}

constinit const gsdml::Attr<TSubmoduleItem> TSubmoduleItem::kAttrs[] = {
    A("RequiredSchemaVersion", &TSubmoduleItem::FRequiredSchemaVersion)};

// Shares its base part with the virtual submodules, so an IOData element is required here too.
bool TSubmoduleItem::Read_SubmoduleItem(gsdml::Node node)
{
    return Read_SubmoduleItemBase(node) && read_attrs(node, *this, kAttrs);
}

// Ordinary and port submodules go into the same list, which is why the list holds the common base
// type and Get_SubmoduleItem has to find out the type of each entry.
bool TSubmoduleList::Read_SubModuleList(gsdml::Node node)
{
    return read_items(node, item<TSubmoduleItem>("SubmoduleItem", SubmoduleList, &TSubmoduleItem::Read_SubmoduleItem),
                      item<TPortSubmoduleItem>("PortSubmoduleItem", SubmoduleList,
                                               &TPortSubmoduleItem::Read_PortSubmoduleItem));
}

// Ordinary and port submodules each have an ID of their own class and the common base is what the
// list holds, so each entry is cast to one type and then to the other before its ID can be
// compared. The first match of either kind is returned, null when there is none; the list stays
// the owner.
TGSDMLObject* TSubmoduleList::Get_SubmoduleItem(std::string_view Submodule_ID) const
{
    for (const auto& s : SubmoduleList) {
        if (const auto* sub = dynamic_cast<const TSubmoduleItem*>(s.get()); sub && sub->ID() == Submodule_ID)
            return s.get();
        if (const auto* port = dynamic_cast<const TPortSubmoduleItem*>(s.get()); port && port->ID() == Submodule_ID)
            return s.get();
    }
    return nullptr;
}

// ---- diagnosis and alarm descriptions --------------------------------------

namespace {

// The required `Name` and optional `Help` identifiers shared by the
// diagnosis items.
bool read_name_help(gsdml::Node node, gsdml::Text& name, gsdml::Text& help, bool name_required)
{
    const auto [n, h] = first_children(node, {"Name", "Help"});
    // The name is read before `name_required` is looked at, so an optional name is still stored
    // when it is there. The flag only decides whether its absence ends the read.
    if (!read_child_attr(n, "TextId", name) && name_required)
        return missing(node, "Name");
    // The help text is optional, so its result does not matter.
    read_child_attr(h, "TextId", help);
    return true;
}

// The required `Name` and optional `Help` identifiers, then the items of the
// list holder `holder` (found in the same pass over the children).
template <class... K>
bool read_name_help_items(gsdml::Node node, gsdml::Text& name, gsdml::Text& help, std::string_view holder,
                          const K&... kinds)
{
    // The holder's name is the third string, so one pass finds the two identifiers and the list.
    // The item kinds are then read from below the holder and not from below `node`.
    const auto [n, h, list] = first_children(node, {"Name", "Help", holder});
    // A missing name ends the read before the list is touched, so such an item has neither help
    // text nor entries.
    if (!read_child_attr(n, "TextId", name))
        return missing(node, "Name");
    read_child_attr(h, "TextId", help);
    return read_items_in(list, kinds...);
}

// Profile items can contain further profile items, and each level is another nested call. The
// limit keeps a deeply nested description from using up the stack. Depth counts from 0, so the
// levels 0 to kMaxDiagnosisDepth - 1 are read and the next one is refused.
bool too_deep(gsdml::Node node, int depth)
{
    if (depth < kMaxDiagnosisDepth)
        return false;
    // The note is what read_document later turns into the error message, so the user sees this
    // reason and not just a general failure.
    gsdml::FailureNote::note(node, "diagnosis items nest too deep");
    return true;
}

} // namespace

constinit const gsdml::Attr<TExtChannelAddValue> TExtChannelAddValue::kAttrs[] = {A("Id", &TExtChannelAddValue::FId),
                                                                        A("DataType", &TExtChannelAddValue::FDataType)};

bool TExtChannelAddValue::Read_ExtChannelAddValue(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TProcessAlarmReasonAddValue> TProcessAlarmReasonAddValue::kAttrs[] = {
    A("Id", &TProcessAlarmReasonAddValue::FId), A("DataType", &TProcessAlarmReasonAddValue::FDataType)};

bool TProcessAlarmReasonAddValue::Read_ProcessAlarmReasonAddValue(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs);
}

constinit const gsdml::Attr<TExtChannelDiagItem> TExtChannelDiagItem::kAttrs[] = {
    A("ErrorType", &TExtChannelDiagItem::FErrorType),
    A("MaintenanceAlarmState", &TExtChannelDiagItem::FMaintenanceAlarmState)};

// Goes from the attributes to name and help and then to the entries, and stops at the first part
// that fails. The entries are DataItem elements below an ExtChannelAddValue element.
bool TExtChannelDiagItem::Read_ExtChannelDiagItem(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs) && read_name_help_items(node, FName, FHelp, "ExtChannelAddValue",
                         item<TExtChannelAddValue>("DataItem", ExtChannelAddValueList,
                                                   &TExtChannelAddValue::Read_ExtChannelAddValue));
}

constinit const gsdml::Attr<TChannelDiagItem> TChannelDiagItem::kAttrs[] = {
    A("ErrorType", &TChannelDiagItem::FErrorType), A("MaintenanceAlarmState", &TChannelDiagItem::FMaintenanceAlarmState)};

// The extensions in this list are of the plain kind, which hold no further extensions, so no depth
// has to be passed on.
bool TChannelDiagItem::Read_ChannelDiagItem(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs) && read_name_help_items(node, FName, FHelp, "ExtChannelDiagList",
                         item<TExtChannelDiagItem>("ExtChannelDiagItem", ExtChannelDiagList,
                                                   &TExtChannelDiagItem::Read_ExtChannelDiagItem));
}

constinit const gsdml::Attr<TSystemDefinedChannelDiagItem> TSystemDefinedChannelDiagItem::kAttrs[] = {
    A("ErrorType", &TSystemDefinedChannelDiagItem::FErrorType)};

// Part of a recursion: this method reads nested profile items, and those call this method again
// for their own content. `depth` is the level of this item, 0 when it stands directly in the
// channel diagnosis list.
bool TSystemDefinedChannelDiagItem::Read_SystemDefinedChannelDiagItem(gsdml::Node node, int depth)
{
    // Tested before anything is read, so a refused item has no attributes and no extensions.
    if (too_deep(node, depth))
        return false;
    read_attrs(node, *this, kAttrs);
    // A nested item is one level deeper. A lambda is needed because the item reader gets only the
    // object and the node, and the depth has to be carried along.
    auto nested = [depth](TProfileExtChannelDiagItem& p, gsdml::Node c) {
        return p.Read_ProfileExtChannelDiagItem(c, depth + 1);
    };
    // Both kinds of extension go into one list, so whoever goes through it must tell them apart by
    // type.
    return read_items_of(node, "ExtChannelDiagList",
                         item<TExtChannelDiagItem>("ExtChannelDiagItem", ExtChannelDiagList,
                                                   &TExtChannelDiagItem::Read_ExtChannelDiagItem),
                         item<TProfileExtChannelDiagItem>("ProfileExtChannelDiagItem", ExtChannelDiagList, nested));
}

constinit const gsdml::Attr<TProfileExtChannelDiagItem> TProfileExtChannelDiagItem::kAttrs[] = {
    A("API", &TProfileExtChannelDiagItem::FAPI)};

// Reads the shared part at its own depth, as the caller has already added the level. The API
// attribute is read even when the shared part failed, but the result is that of the shared part.
bool TProfileExtChannelDiagItem::Read_ProfileExtChannelDiagItem(gsdml::Node node, int depth)
{
    const bool ok = Read_SystemDefinedChannelDiagItem(node, depth);
    read_attrs(node, *this, kAttrs);
    return ok;
}

constinit const gsdml::Attr<TProfileChannelDiagItem> TProfileChannelDiagItem::kAttrs[] = {
    A("API", &TProfileChannelDiagItem::FAPI), A("ErrorType", &TProfileChannelDiagItem::FErrorType),
    A("MaintenanceAlarmState", &TProfileChannelDiagItem::FMaintenanceAlarmState)};

bool TProfileChannelDiagItem::Read_ProfileChannelDiagItem(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs) && read_name_help_items(node, FName, FHelp, "ExtChannelDiagList",
                         item<TExtChannelDiagItem>("ExtChannelDiagItem", ExtChannelDiagList,
                                                   &TExtChannelDiagItem::Read_ExtChannelDiagItem));
}

// Sorts three kinds of items into three lists by element name. The lambda starts the recursion of
// the system-defined items at depth 0.
bool TChannelDiagList::Read_ChannelDiagList(gsdml::Node node)
{
    auto system = [](TSystemDefinedChannelDiagItem& s, gsdml::Node c) {
        return s.Read_SystemDefinedChannelDiagItem(c, 0);
    };
    return read_items(
        node, item<TChannelDiagItem>("ChannelDiagItem", ChannelDiagItemList, &TChannelDiagItem::Read_ChannelDiagItem),
        item<TSystemDefinedChannelDiagItem>("SystemDefinedChannelDiagItem", SystemDefinedChannelDiagItemList, system),
        item<TProfileChannelDiagItem>("ProfileChannelDiagItem", ProfileChannelDiagItemList,
                                      &TProfileChannelDiagItem::Read_ProfileChannelDiagItem));
}

constinit const gsdml::Attr<TExtChannelProcessAlarmItem> TExtChannelProcessAlarmItem::kAttrs[] = {
    A("Reason", &TExtChannelProcessAlarmItem::FReason)};

bool TExtChannelProcessAlarmItem::Read_ExtChannelProcessAlarmItem(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs) && read_name_help_items(node, FName, FHelp, "ProcessAlarmReasonAddValue",
                         item<TProcessAlarmReasonAddValue>("DataItem", ProcessAlarmReasonAddValueList,
                                                           &TProcessAlarmReasonAddValue::Read_ProcessAlarmReasonAddValue));
}

constinit const gsdml::Attr<TChannelProcessAlarmItem> TChannelProcessAlarmItem::kAttrs[] = {
    A("Reason", &TChannelProcessAlarmItem::FReason)};

bool TChannelProcessAlarmItem::Read_ChannelProcessAlarmItem(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs) && read_name_help_items(node, FName, FHelp, "ExtChannelProcessAlarmList",
                         item<TExtChannelProcessAlarmItem>("ExtChannelProcessAlarmItem", ExtChannelProcessAlarmList,
                                                           &TExtChannelProcessAlarmItem::Read_ExtChannelProcessAlarmItem));
}

namespace {

// The extension list shared by the system-defined and profile alarm items:
// plain extensions and profile extensions, the latter nesting one level deeper.
bool read_alarm_extensions(gsdml::Node node, TGSDMLList<TGSDMLObject>& list, int depth)
{
    // The depth grows only here. The recursion runs from this helper to the profile item, on to
    // the system-defined reader and back to this helper; the depth test in the system-defined
    // reader is what ends it.
    auto nested = [depth](TProfileExtChannelProcessAlarmItem& p, gsdml::Node c) {
        return p.Read_ProfileExtChannelProcessAlarmItem(c, depth + 1);
    };
    return read_items_of(node, "ExtChannelProcessAlarmList",
                         item<TExtChannelProcessAlarmItem>("ExtChannelProcessAlarmItem", list,
                                                           &TExtChannelProcessAlarmItem::Read_ExtChannelProcessAlarmItem),
                         item<TProfileExtChannelProcessAlarmItem>("ProfileExtChannelProcessAlarmItem", list, nested));
}

} // namespace

constinit const gsdml::Attr<TSystemDefinedChannelProcessAlarmItem> TSystemDefinedChannelProcessAlarmItem::kAttrs[] = {
    A("Reason", &TSystemDefinedChannelProcessAlarmItem::FReason)};

// Keeps the same order as its diagnosis counterpart: depth test, attributes, extensions. For
// profile extensions it serves as the base part and is then called with a depth above 0.
bool TSystemDefinedChannelProcessAlarmItem::Read_SystemDefinedChannelProcessAlarmItem(gsdml::Node node, int depth)
{
    if (too_deep(node, depth))
        return false;
    read_attrs(node, *this, kAttrs);
    return read_alarm_extensions(node, ExtChannelProcessAlarmList, depth);
}

constinit const gsdml::Attr<TProfileExtChannelProcessAlarmItem> TProfileExtChannelProcessAlarmItem::kAttrs[] = {
    A("API", &TProfileExtChannelProcessAlarmItem::FAPI)};

// The API attribute is read only when the shared part succeeded; the diagnosis counterpart,
// Read_ProfileExtChannelDiagItem, reads it in either case.
bool TProfileExtChannelProcessAlarmItem::Read_ProfileExtChannelProcessAlarmItem(gsdml::Node node, int depth)
{
    return Read_SystemDefinedChannelProcessAlarmItem(node, depth) && read_attrs(node, *this, kAttrs);
}

constinit const gsdml::Attr<TProfileChannelProcessAlarmItem> TProfileChannelProcessAlarmItem::kAttrs[] = {
    A("API", &TProfileChannelProcessAlarmItem::FAPI), A("Reason", &TProfileChannelProcessAlarmItem::FReason)};

// Not itself part of the recursion, so it has no depth argument. It enters the shared extension
// list at 0, and a profile extension directly below it is read at depth 1.
bool TProfileChannelProcessAlarmItem::Read_ProfileChannelProcessAlarmItem(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs) && read_name_help(node, FName, FHelp, true) &&
           read_alarm_extensions(node, ExtChannelProcessAlarmList, 0);
}

// As in the diagnosis list, each kind of item has its own list, and the system-defined ones start
// at depth 0.
bool TChannelProcessAlarmList::Read_ChannelProcessAlarmList(gsdml::Node node)
{
    auto system = [](TSystemDefinedChannelProcessAlarmItem& s, gsdml::Node c) {
        return s.Read_SystemDefinedChannelProcessAlarmItem(c, 0);
    };
    return read_items(node,
                      item<TChannelProcessAlarmItem>("ChannelProcessAlarmItem", ChannelProcessAlarmItem,
                                                     &TChannelProcessAlarmItem::Read_ChannelProcessAlarmItem),
                      item<TSystemDefinedChannelProcessAlarmItem>("SystemDefinedChannelProcessAlarmItem",
                                                                  SystemDefinedChannelProcessAlarmItem, system),
                      item<TProfileChannelProcessAlarmItem>("ProfileChannelProcessAlarmItem",
                                                            ProfileChannelProcessAlarmItem,
                                                            &TProfileChannelProcessAlarmItem::Read_ProfileChannelProcessAlarmItem));
}

constinit const gsdml::Attr<TValueItemReference> TValueItemReference::kAttrs[] = {
    A("ValueItemTarget", &TValueItemReference::FValueItemTarget), A("ByteOffset", &TValueItemReference::FByteOffset),
    A("BitOffset", &TValueItemReference::FBitOffset),         A("BitLength", &TValueItemReference::FBitLength),
    A("TextId", &TValueItemReference::FTextId),               A("Length", &TValueItemReference::FLength),
    A("DataType", &TValueItemReference::FDataType),           A("DefaultValue", &TValueItemReference::FDefaultValue)};

bool TValueItemReference::Read_ValueItemReference(gsdml::Node node) { return read_attrs(node, *this, kAttrs); }

constinit const gsdml::Attr<TUnitDiagTypeItem> TUnitDiagTypeItem::kAttrs[] = {
    A("UserStructureIdentifier", &TUnitDiagTypeItem::FUserStructureIdentifier)};

// The one diagnosis item whose name may be absent: the flag is false and the result is not used.
// Its success depends on the Ref entries alone.
bool TUnitDiagTypeItem::Read_UnitDiagTypeItem(gsdml::Node node)
{
    read_attrs(node, *this, kAttrs);
    read_name_help(node, FName, FHelp, false);
    return read_items(node,
                      item<TValueItemReference>("Ref", ValueItemReferenceList, &TValueItemReference::Read_ValueItemReference));
}

constinit const gsdml::Attr<TProfileUnitDiagTypeItem> TProfileUnitDiagTypeItem::kAttrs[] = {
    A("API", &TProfileUnitDiagTypeItem::FAPI)};

// The result of the shared part is kept first so that the API attribute is read in any case. The
// item succeeds only when both did.
bool TProfileUnitDiagTypeItem::Read_ProfileUnitDiagTypeItem(gsdml::Node node)
{
    const bool ok = Read_UnitDiagTypeItem(node);
    return read_attrs(node, *this, kAttrs) && ok;
}

// Both kinds share one list. A profile item is also a valid entry of the plain kind, with the API
// number added.
bool TUnitDiagTypeList::Read_UnitDiagTypeList(gsdml::Node node)
{
    return read_items(node,
                      item<TUnitDiagTypeItem>("UnitDiagTypeItem", UnitDiagTypeList, &TUnitDiagTypeItem::Read_UnitDiagTypeItem),
                      item<TProfileUnitDiagTypeItem>("ProfileUnitDiagTypeItem", UnitDiagTypeList,
                                                     &TProfileUnitDiagTypeItem::Read_ProfileUnitDiagTypeItem));
}

bool TErrorCode2Value::Read_ErrorCode2Value(gsdml::Node node) { return read_name_help(node, FName, FHelp, true); }

constinit const gsdml::Attr<TErrorCode2Item> TErrorCode2Item::kAttrs[] = {A("ErrorCode2", &TErrorCode2Item::FErrorCode2)};

bool TErrorCode2Item::Read_ErrorCode2Item(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs) && read_name_help(node, FName, FHelp, true);
}

constinit const gsdml::Attr<TLogBookEntryItem> TLogBookEntryItem::kAttrs[] = {A("Status", &TLogBookEntryItem::FStatus)};

// The ErrorCode2Value comes before the ErrorCode2List, and a value without a name fails the entry
// before the list is read.
bool TLogBookEntryItem::Read_LogBookEntryItem(gsdml::Node node)
{
    return read_attrs(node, *this, kAttrs) &&
           read_child(node, "ErrorCode2Value", ErrorCode2Value, &TErrorCode2Value::Read_ErrorCode2Value) &&
           read_items_of(node, "ErrorCode2List",
                         item<TErrorCode2Item>("ErrorCode2Item", ErrorCode2List, &TErrorCode2Item::Read_ErrorCode2Item));
}

bool TLogBookEntryList::Read_LogBookEntryList(gsdml::Node node)
{
    return read_items(node,
                      item<TLogBookEntryItem>("LogBookEntryItem", LogBookEntryList, &TLogBookEntryItem::Read_LogBookEntryItem));
}

// ---- application process, profile body, document root ----------------------

bool TApplicationProcess::Read_ApplicationProcess(gsdml::Node node)
{
    // The list of access points and the list of texts are the two children whose absence is
    // reported here, the first before anything is read and the second at the end.
    const gsdml::Node daps = node.child("DeviceAccessPointList");
    if (!daps)
        return missing(node, "DeviceAccessPointList");
    // Stored in the member before it is filled, so the access points read before a failure stay
    // reachable in the object. The decode still counts as failed.
    DeviceAccessPointList = std::make_unique<TDeviceAccessPointList>();
    // The chain fixes the order of reading, independent of the order in the document. The first
    // list that fails leaves all later ones unread, the texts included, because they are read only
    // after the chain has succeeded.
    bool ok = DeviceAccessPointList->Read_DeviceAccessPointList(daps) &&
              read_child(node, "ModuleList", ModuleList, &TModuleList::Read_ModuleList) &&
              read_child(node, "SubmoduleList", SubmoduleList, &TSubmoduleList::Read_SubModuleList) &&
              read_child(node, "ValueList", ValueList, &TValueList::Read_ValueList) &&
              read_child(node, "ChannelDiagList", ChannelDiagList, &TChannelDiagList::Read_ChannelDiagList) &&
              read_child(node, "ChannelProcessAlarmList", ChannelProcessAlarmList,
                         &TChannelProcessAlarmList::Read_ChannelProcessAlarmList) &&
              read_child(node, "UnitDiagTypeList", UnitDiagTypeList, &TUnitDiagTypeList::Read_UnitDiagTypeList) &&
              read_child(node, "LogBookEntryList", LogBookEntryList, &TLogBookEntryList::Read_LogBookEntryList) &&
              read_child(node, "GraphicsList", GraphicsList, &TGraphicsList::Read_GraphicsList) &&
              read_child(node, "CategoryList", CategoryList, &TCategoryList::Read_CategoryList);
    if (!ok)
        return false;
    const gsdml::Node texts = node.child("ExternalTextList");
    if (!texts)
        return missing(node, "ExternalTextList");
    // Exists after every successful read, so build_text_index has a list to work on. Names and
    // categories were stored as identifiers until now, and their texts become available through
    // this list.
    ExternalTextList = std::make_unique<TExternalTextList>();
    return ExternalTextList->Read_ExternalTextList(texts);
}

// Reads the three required parts one after the other. A part that is missing or fails ends the
// read, so the application process, by far the largest part, is read only when the identity and
// the function of the device are in order.
bool TProfileBody::Read_ProfileBody(gsdml::Node node)
{
    auto required = [&](const char* name, auto& obj, auto read) {
        // Here `obj` is the member itself, not a pointer as in the F-parameter record, and so it
        // is passed on without a dereference.
        const gsdml::Node c = node.child(name);
        return c ? std::invoke(read, obj, c) : missing(node, name);
    };
    return required("DeviceIdentity", DeviceIdentity, &TDeviceIdentity::Read_DeviceIdentity) &&
           required("DeviceFunction", DeviceFunction, &TDeviceFunction::Read_DeviceFunction) &&
           required("ApplicationProcess", ApplicationProcess, &TApplicationProcess::Read_ApplicationProcess);
}

namespace {

// Whether the XML declaration at the start of `bytes` names an encoding
// that the parser converts itself (Latin-1).
bool declares_latin1(std::string_view bytes)
{
    // Without a declaration at the very first byte the answer is no, and the encoding is left to
    // the checks in decode_document.
    if (bytes.substr(0, 5) != "<?xml")
        return false;
    // Limits the search to the declaration, so a mention of an encoding further down in the text
    // has no influence.
    const std::size_t end = bytes.find("?>");
    if (end == std::string_view::npos)
        return false;
    // A copy, because it is turned to lower case for the comparison and the input must not change.
    // Only the letters A to Z are converted, without regard to the locale.
    std::string decl(bytes.substr(0, end));
    for (char& c : decl)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const std::size_t enc = decl.find("encoding");
    if (enc == std::string::npos)
        return false;
    // Looks only behind the word "encoding". A declaration with encoding="ISO-8859-1" gives true
    // and one with encoding="utf-8" gives false. The value is not cut out exactly, so this test is
    // looser than pugixml_reads_latin1; decode_document compares the two.
    return decl.find("iso-8859-1", enc) != std::string::npos || decl.find("latin1", enc) != std::string::npos;
}

// Whether pugixml reads `bytes` as Latin-1: a declaration "<?xml" and a
// blank, then (before any '?') an encoding field whose value is
// "iso-8859-1" or "latin1", letters in any case.
bool pugixml_reads_latin1(std::string_view bytes)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // The blank after "<?xml" is required, because other processing instructions may start with
    // the same five characters, such as "<?xml-stylesheet".
    if (bytes.size() < 6 || bytes.substr(0, 5) != "<?xml" || !blank(bytes[5]))
        return false;
    // Starts behind that blank and looks for the letters "en". The first place that has them
    // decides: what stands there is either the encoding field or the answer is no.
    for (std::size_t i = 6; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == '?')
            return false;
        if (bytes[i] != 'e' || bytes[i + 1] != 'n')
            continue;
        std::size_t at = i;
        if (bytes.substr(at, 8) != "encoding")
            return false;
        // Steps over the eight letters of "encoding". Blanks are accepted on both sides of the
        // equals sign.
        at += 8;
        while (at < bytes.size() && blank(bytes[at]))
            ++at;
        if (at >= bytes.size() || bytes[at] != '=')
            return false;
        ++at;
        while (at < bytes.size() && blank(bytes[at]))
            ++at;
        // Takes a double quote if one is there and otherwise expects a single one. The same
        // character has to close the value.
        const char quote = at < bytes.size() && bytes[at] == '"' ? '"' : '\'';
        if (at >= bytes.size() || bytes[at] != quote)
            return false;
        // Moves past the opening quote and remembers where the value begins.
        const std::size_t start = ++at;
        auto name_char = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == ':' || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
        };
        // Stops at the first character that cannot be in a name. If that is not the closing quote,
        // the field is malformed and does not count.
        while (at < bytes.size() && name_char(bytes[at]))
            ++at;
        if (at >= bytes.size() || bytes[at] != quote)
            return false;
        const std::string_view enc = bytes.substr(start, at - start);
        // Setting the bit of the blank, 0x20, turns an upper-case letter into its lower-case form:
        // 'I' is 0x49 and becomes 0x69, 'i'. A lower-case letter stays as it is.
        auto letter = [](char c, char lower) { return (c | ' ') == lower; };
        // The length picks the candidate: "iso-8859-1" has 10 characters and "latin1" has 6. Only
        // the letters are compared in any case, the digits and hyphens exactly.
        if (enc.size() == 10)
            return letter(enc[0], 'i') && letter(enc[1], 's') && letter(enc[2], 'o') && enc.substr(3) == "-8859-1";
        if (enc.size() == 6)
            return letter(enc[0], 'l') && letter(enc[1], 'a') && letter(enc[2], 't') && letter(enc[3], 'i') &&
                   letter(enc[4], 'n') && enc[5] == '1';
        return false;
    }
    return false;
}

// 1-based line of the parsed text's byte `offset`, counted in `bytes`; for
// Latin-1 input every byte from 0x80 up took two bytes in the parsed text.
std::size_t line_of(std::string_view bytes, std::ptrdiff_t offset, bool latin1 = false)
{
    // A negative offset means that no position is known; 0 cannot be mistaken for a line, as lines
    // count from 1.
    if (offset < 0)
        return 0;
    std::size_t line = 1;
    std::ptrdiff_t at = 0;
    // Stops once the offset is reached, so a line break that stands at the offset itself is not
    // counted yet.
    for (std::size_t i = 0; i < bytes.size() && at < offset; ++i) {
        if (bytes[i] == '\n')
            ++line;
        at += latin1 && static_cast<unsigned char>(bytes[i]) >= 0x80 ? 2 : 1;
    }
    return line;
}

} // namespace

// Reads the file and decodes it. On false FError_Message says why and names the file. The object
// may then hold part of a description, but no text index.
bool TGSDML::Decode_GSDML(const std::string& GSDML_Path, const std::string& GSDML_FileName)
{
    // The two parts are joined as they are, so the path has to end with its separator.
    const std::string file = GSDML_Path + GSDML_FileName;
    tx::File_Bytes bytes = tx::read_regular_file(file);
    // Returns before name and path are stored, so after this failure the object still carries
    // those it had before.
    if (bytes.outcome == tx::File_Bytes::not_a_file) {
        FError_Message = "File not found: " + file;
        return false;
    }
    FGSDML_FileName = GSDML_FileName;
    FGSDML_Path = GSDML_Path;
    if (bytes.outcome != tx::File_Bytes::read) {
        FError_Message = "Cannot read " + file;
        return false;
    }
    // The buffer belongs to this method, so it is handed over a second time as writable and the
    // parser may work in it. It lives until the decode is over, which parsing in place requires.
    // The file name goes along in case the file must be read again to count lines.
    const bool ok = decode_bytes(std::string_view(bytes.data.get(), bytes.size), true, bytes.data.get(), file);
    // The messages set further down do not know the file, so its name is put in front here.
    if (!ok)
        FError_Message = file + ": " + FError_Message;
    return ok;
}

// A view promises no zero byte behind its end, hence `terminated` is false and the text is copied
// for the reader that needs one. Without a buffer of our own nothing is parsed in place, and the
// caller's bytes stay as they are.
bool TGSDML::Decode_GSDML_Bytes(std::string_view bytes) { return decode_bytes(bytes, false, nullptr, std::string()); }

// A std::string has a zero byte behind its text, so the copy that the view version needs is left
// out here. The null pointer still keeps the parser from writing into the caller's string.
bool TGSDML::Decode_GSDML_Bytes(const std::string& bytes)
{
    return decode_bytes(bytes, true, nullptr, std::string());
}

// The common path of the three entry points: clear the results of an earlier decode, decode, and
// build the text index when that succeeded.
bool TGSDML::decode_bytes(std::string_view bytes, bool terminated, char* own, const std::string& file)
{
    FError_Message.clear();
    // The old index has to go before the decode: its views point into texts of the earlier decode,
    // and after a failure no new index replaces it.
    FTextIdViews.clear();
    FTextSlots.clear();
    // Stays in force until the method returns, and so covers the building of the index, which
    // stores views into the texts kept here.
    gsdml::Keep_Texts keep(FKept_Texts);
    const bool ok = decode_document(bytes, terminated, own, file);
    // After a failure the index stays empty, and GetString_ExternalTextList then returns each
    // identifier unchanged.
    if (ok)
        build_text_index();
    return ok;
}

// Works on the root element, whichever parser delivered it. `original` is a function and not a
// text, because getting at the unchanged bytes may mean reading the file again, which is worth it
// only after a failure. `latin1` says whether the offsets count converted bytes.
template <class Original>
bool TGSDML::read_document(gsdml::Node root, Original original, bool latin1)
{
    // Has to exist before the first reading method runs, since the reason of a failure is noted
    // during the read and taken from here afterwards.
    gsdml::FailureNote note;
    bool ok = false;
    // Catches well-formed XML of another kind, such as a project file, with a clear message before
    // any part of it is looked at.
    if (!root || root.name() != "ISO15745Profile") {
        FError_Message = "The root element is not ISO15745Profile";
        return false;
    }
    const gsdml::Node header = root.child("ProfileHeader");
    if (!header) {
        // The result is not needed, as `ok` is still false; the call is made for the reason it
        // notes, which the message below uses.
        missing(root, "ProfileHeader");
    } else if (ProfileHeader.Read_ProfileHeader(header)) {
        const gsdml::Node body = root.child("ProfileBody");
        ok = body ? ProfileBody.Read_ProfileBody(body) : missing(root, "ProfileBody");
    }
    if (!ok) {
        // The general sentence is used only when a reading method failed without noting a reason.
        FError_Message = note.text().empty() ? std::string("The description could not be read") : note.text();
        // A line number is added only when the failure has a position and the unchanged text is at
        // hand; otherwise the message stands without one.
        if (note.offset() >= 0) {
            const std::optional<std::string_view> text = original();
            if (text)
                FError_Message += " (line " + std::to_string(line_of(*text, note.offset(), latin1)) + ")";
        }
    }
    return ok;
}

// Chooses between two parsers. The decoder's own reader gets the common case first; what it does
// not accept goes to pugixml, either as it stands or through the ANSI path. Both ways end in
// read_document.
bool TGSDML::decode_document(std::string_view bytes, bool terminated, char* own, const std::string& file)
{
    // The parser converts UTF-8, UTF-16 (by byte-order mark) and declared
    // Latin-1 itself; bytes that are none of these are read as ANSI text.
    const bool bom = bytes.size() >= 2 && ((bytes[0] == '\xEF' && bytes.size() >= 3 && bytes[1] == '\xBB' &&
                                            bytes[2] == '\xBF') ||
                                           (bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                           (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    // Line numbers are given for UTF-8 and Latin-1 input, whose parsed text
    // lines up with the file byte by byte or nearly so.
    const bool utf16 = bom && bytes[0] != '\xEF';
    // What the declaration says according to the looser of the two checks. It also decides below
    // how offsets are converted into lines.
    const bool latin1 = declares_latin1(bytes);
    // Parsed as the bytes stand: UTF-16, declared Latin-1 or valid UTF-8.
    // The decoder's own reader finds out the last as it reads.
    bool parsed_as_is = false;
    // Text that pugixml parsed where it lies in a buffer of our own is
    // changed: a failing line is then counted in the file read again.
    bool in_place = false;
    std::optional<std::string> reread;
    // Gives the bytes in which lines can be counted, or nothing. It refers to the flags above by
    // reference, so their values at the time of the failure count and not those at this point.
    auto original = [&]() -> std::optional<std::string_view> {
        if (!parsed_as_is)
            return std::nullopt;
        if (!in_place)
            return bytes;
        // Read at most once and kept outside the lambda, because the view returned below points
        // into it.
        if (!reread)
            reread = tx::read_file(file);
        return reread ? std::optional<std::string_view>(*reread) : std::nullopt;
    };

    // Files without a byte-order mark, in UTF-8 or in Latin-1 as both this
    // check and pugixml see it, are read by the decoder's own reader. It
    // needs a zero byte after the text, and never changes it: bytes that
    // lack the zero are copied.
    bool not_utf8 = false;
    // A zero among the first two bytes is the mark of UTF-16 or UTF-32 without a byte-order mark,
    // which is left to pugixml. The two Latin-1 checks must agree; if they differ, the parsers
    // could read the same letters differently.
    if (!bom && bytes.size() >= 4 && bytes[0] && bytes[1] && latin1 == pugixml_reads_latin1(bytes)) {
        // Declared before the document, so the copy outlives it: local objects are destroyed in
        // reverse order.
        std::optional<gsdml::Text_Copy> copy;
        const char* text = terminated ? bytes.data() : copy.emplace(bytes.data(), bytes.size()).text();
        gsdml::Dom dom;
        // Its offsets count the file's bytes, Latin-1 or not.
        if (dom.parse(text, bytes.size(), latin1)) {
            parsed_as_is = true;
            return read_document(dom.document_element(), original, false);
        }
        // Left to pugixml, which names what is wrong; bytes the reader found
        // not to be UTF-8 are read as ANSI text.
        not_utf8 = !dom.utf8();
    }
    // For UTF-16 no line numbers are given, so it does not count as parsed as is, though pugixml
    // still converts it below. If the own reader already found that the bytes are not UTF-8, the
    // second check is skipped. A declared Latin-1 needs no check.
    parsed_as_is = !utf16 && (latin1 || (!not_utf8 && tx::text::is_valid_utf8(bytes)));

    pugi::xml_document doc;
    // Makes the document reachable through the member while it is being read. The document is a
    // local object, so the member must not keep the address beyond this method.
    Xml1 = &doc;
    // Clears the member on every way out, the early returns and exceptions included. It is
    // declared after the document and is therefore destroyed first, so the member never points to
    // a dead document.
    struct Reset {
        pugi::xml_document*& xml;
        ~Reset() { xml = nullptr; }
    } reset{Xml1};
    const unsigned options = pugi::parse_default;  // comments are never read
    if (bom || parsed_as_is) {
        // UTF-8 in a buffer of our own is parsed where it lies, without a copy
        // (Latin-1 and UTF-16 are converted into a new buffer anyway).
        in_place = own && !bom && !latin1;
        // Parsing in place writes into the buffer: it ends strings with zeros and resolves
        // entities there. That is why `in_place` is set beforehand, as `original` must then read
        // the file again and not count in the changed buffer.
        const pugi::xml_parse_result r =
            in_place ? doc.load_buffer_inplace(own, bytes.size(), options, pugi::encoding_auto)
                     : doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
        if (!r) {
            // At this point no element has been read, so the message comes from the parser and not
            // from a noted failure.
            FError_Message = std::string("XML error: ") + r.description();
            if (const std::optional<std::string_view> text = original())
                FError_Message += " at line " + std::to_string(line_of(*text, r.offset, latin1));
            return false;
        }
    } else {
        // For bytes that are neither marked, nor declared Latin-1, nor valid UTF-8. `parsed_as_is`
        // is false here, so failures on this path are reported without a line number.
        const Status st = tx::xml::load_string(doc, bytes);
        if (!st) {
            FError_Message = st.message;
            return false;
        }
    }
    return read_document(doc.document_element(), original, latin1);
}

namespace {

// The hash for the text index, used the same way when the index is built and when it is searched.
// It never leaves memory, so its values may differ between machines. The length goes into the
// start value, so texts that differ only in trailing zero bytes differ from the outset.
std::size_t text_hash(std::string_view s)
{
    // Eight bytes a step, each step mixed by a multiply; no allocation.
    std::uint64_t h = 1469598103934665603ULL ^ s.size();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        // Copied and not read through a cast pointer, because the text may start at any address
        // and a cast would break the alignment and aliasing rules.
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 32;
    }
    // The last one to seven bytes: the word that ends with them, shifted
    // down, when the text is that long, else byte by byte.
    std::uint64_t tail = 0;
    // Between 0 and 7. For 0 the branch below must not be taken, since a shift by 64 bits is
    // undefined.
    const std::size_t rest = s.size() - i;
    if (rest != 0 && s.size() >= 8) {
        // With 11 bytes, one step has used the bytes 0 to 7 and 3 remain. The last word covers the
        // bytes 3 to 10; shifted down by 40 bits it keeps, on a little-endian machine, just the
        // bytes 8 to 10.
        std::memcpy(&tail, s.data() + s.size() - 8, 8);
        tail >>= 8 * (8 - rest);
    } else {
        for (std::size_t k = 0; k < rest; ++k)
            tail |= std::uint64_t{static_cast<unsigned char>(s[i + k])} << (8 * k);
    }
    h = (h ^ tail) * 0x9E3779B97F4A7C15ULL;
    // A multiply carries only upwards: the low bits, which pick the slot,
    // get the upper ones mixed in, or identifiers that differ in their last
    // bytes (a number at the end, as most have) crowd into a few slots.
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

} // namespace

namespace {

// A slot of the text index: position + 1 below, the hash's upper half above.
constexpr std::uint64_t kPositionBits = 0xFFFFFFFFu;

// The part of the hash that is stored in the slot. It allows most strangers in a probe to be
// passed over without touching their text; equality is still decided by comparing the texts.
std::uint64_t hash_tag(std::size_t hash) { return static_cast<std::uint64_t>(hash) & ~kPositionBits; }

} // namespace

// Builds a hash table with open addressing over the primary texts. A slot holds the position plus
// 1, so the value 0 is free to mean an empty slot, and next to it the upper half of the hash. The
// table is only filled here and never changed afterwards.
void TGSDML::build_text_index()
{
    const TExternalTextList* texts = ProfileBody.ApplicationProcess.ExternalTextList.get();
    if (!texts)
        return;
    const auto& list = texts->PrimaryLanguage.TextList;
    // Right after the decode every identifier lies in the kept texts.
    FTextIdViews.reserve(list.size());
    // The views take the same order as the list, so one position serves both.
    for (const auto& t : list)
        FTextIdViews.push_back(t->TextId());
    // A power of two, so that a mask can replace the division, and at least twice the number of
    // texts, so that empty slots always remain to end a search. For 100 texts the size goes 16,
    // 32, 64, 128, 256.
    std::size_t size = 16;
    while (size < list.size() * 2)
        size *= 2;
    FTextSlots.assign(size, 0);
    for (std::size_t i = 0; i < FTextIdViews.size(); ++i) {
        const std::size_t hash = text_hash(FTextIdViews[i]);
        const std::uint64_t tag = hash_tag(hash);
        // Starts at the slot the low bits name and goes on to the next one, wrapping round at the
        // end. An empty slot is sure to come, as at most half of them are filled.
        for (std::size_t slot = hash & (size - 1);; slot = (slot + 1) & (size - 1)) {
            const std::uint64_t s = FTextSlots[slot];
            if (s == 0) {
                FTextSlots[slot] = tag | static_cast<std::uint64_t>(i + 1);
                break;
            }
            // The stored halves are compared first, and the texts only when these agree. Because
            // the first text of an identifier stays, a duplicate further down the list is never
            // returned.
            if ((s & ~kPositionBits) == tag && FTextIdViews[(s & kPositionBits) - 1] == FTextIdViews[i])
                break;  // an earlier text of the same identifier keeps the slot
        }
    }
}

// Gives the text for an identifier in the primary language. An identifier that is unknown, or any
// identifier while no index exists, comes back unchanged, so a caller always has something to show
// and need not test for failure.
std::string TGSDML::GetString_ExternalTextList(std::string_view Str) const
{
    const TExternalTextList* texts = ProfileBody.ApplicationProcess.ExternalTextList.get();
    // Also protects the mask below: with an empty table the size minus 1 would wrap round to a
    // huge number.
    if (!texts || FTextSlots.empty())
        return std::string(Str);
    const std::size_t mask = FTextSlots.size() - 1;
    const std::size_t hash = text_hash(Str);
    const std::uint64_t tag = hash_tag(hash);
    // Follows the same path of slots as the building did. An empty slot proves that the identifier
    // is not in the index, because the building would have used it.
    for (std::size_t slot = hash & mask; FTextSlots[slot] != 0; slot = (slot + 1) & mask) {
        const std::uint64_t s = FTextSlots[slot];
        const std::size_t position = (s & kPositionBits) - 1;
        // A slot of another identifier that landed on this path; the search goes on with the next
        // slot.
        if ((s & ~kPositionBits) != tag || FTextIdViews[position] != Str)
            continue;
        const auto& list = texts->PrimaryLanguage.TextList;
        // The position is checked against the list as it is now, since the list may have changed
        // since the index was built. The identifier must still stand at that place before its
        // value is used.
        if (position < list.size() && list[position]->TextId() == Str)
            return std::string(list[position]->Value());
        // The list was changed after the decode: look the text up the slow way.
        for (const auto& t : list)
            if (t->TextId() == Str)
                return std::string(t->Value());
        // The index knows the identifier, but the list no longer contains it, so it is treated
        // like an unknown one.
        return std::string(Str);
    }
    return std::string(Str);
}

// Replaces the earlier content of ArrValueList with the values of the given text. The result is
// true in every case and says nothing about whether values were found.
bool TGSDML::GetValuesFromValueList(std::string_view ValueList)
{
    ArrValueList = gsdml::plain_value_list(ValueList);
    return true;
}

} // namespace tx::profinet
