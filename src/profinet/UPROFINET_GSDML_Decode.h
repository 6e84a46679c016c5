/*
 * Turns one GSDML file into a tree of typed objects that stays in memory for lookups. TGSDML is
 * the entry point: a decode parses the XML with pugixml, then the Read_ methods walk down from the
 * document element, an object's reader filling its attributes and children. Attribute texts are
 * views into an arena that TGSDML owns, so the tree is of use only while its TGSDML lives. When
 * the tree is complete, an index over the primary-language texts is built, and
 * GetString_ExternalTextList uses it to turn text identifiers into words. Children held by value
 * exist whether or not the file had them, while children held by unique_ptr can be null and need a
 * test before use.
 */
#pragma once
// GSDML device descriptions decoded into a tree of objects, one class per
// element that the program uses. Every class holds its attributes in private
// fields (F + attribute name) behind a property of the attribute's name
// (`x.VendorID()` reads, `x.VendorID(v)` writes), its child elements in public
// fields it owns, and its lists as plain lists of owned items in document
// order. `Read_<element>` fills an object from its XML element and gives
// whether the element was read; the caller has found the node by name.
#include "profinet/GsdmlRead.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tx::profinet {

// Makes a text attribute from one name: GSDML_TEXT(SendClock, "32") gives the private field
// FSendClock starting as "32", a getter SendClock() and a setter SendClock(v). The getter hands
// out a string_view, so a caller that outlives the document has to copy the characters. The
// expansion ends in the public section, so members written after it are public unless the class
// says otherwise.
#define GSDML_TEXT(Name, Def)                                                                      \
private:                                                                                           \
    gsdml::Text F##Name = Def;                                                                     \
                                                                                                   \
public:                                                                                            \
    std::string_view Name() const { return F##Name; }                                              \
    void Name(std::string_view v) { F##Name = gsdml::Text(v); }

// The counterpart for numbers and flags, read and written by value. Def is the value the field has
// before a read or a setter call, so a getter that returns Def does not show whether the file
// carried the attribute. A plain number given to the setter is converted to Type: 70000 written to
// a uint16_t attribute becomes 4464.
#define GSDML_VALUE(Type, Name, Def)                                                               \
private:                                                                                           \
    Type F##Name = Def;                                                                            \
                                                                                                   \
public:                                                                                            \
    Type Name() const { return F##Name; }                                                          \
    void Name(Type v) { F##Name = v; }

// Declares the class's table of attributes, which pairs an XML name with a pointer to the field,
// as the table in Read_Base does. It has to be a member because the F fields are private. The
// array has no bound here, so its size is known only after the definition with the rows. It is
// private too, so a derived class cannot use its base's table and declares one of its own, which
// hides the base's.
#define GSDML_ATTRS(Class)                                                                         \
private:                                                                                           \
    static const gsdml::Attr<Class> kAttrs[];                                                      \
                                                                                                   \
public:

// The root of every decoder class; lists holding items of several classes
// keep them as this base and callers tell them apart by their class.
class TGSDMLObject {
public:
    // Has to be written out, because declaring the copy constructor below suppresses the implicit
    // default constructor.
    TGSDMLObject() = default;
    // Objects own their children and are pointed to from outside, so a copy is refused. Declaring
    // this also means no move operations are generated, so an element object stays at its address
    // for life and is handed over by moving the pointer that owns it.
    TGSDMLObject(const TGSDMLObject&) = delete;
    TGSDMLObject& operator=(const TGSDMLObject&) = delete;
    // Virtual because lists typed as TGSDMLObject destroy items of other classes through this
    // base. It also makes dynamic_cast possible, which is how callers find out what such an item
    // is.
    virtual ~TGSDMLObject() = default;

    // Element objects are made and dropped in great numbers: see gsdml::pool.
    static void* operator new(std::size_t n) { return gsdml::pool::allocate(n); }
    // The pool takes the block back by size, so n must equal the size it was allocated with. The
    // virtual destructor guarantees that: deleting a TPortSubmoduleItem through a TGSDMLObject
    // pointer passes the size of the TPortSubmoduleItem, not of the base. Children held by value
    // are part of their parent's block and do not pass through here on their own.
    static void operator delete(void* p, std::size_t n) noexcept { gsdml::pool::release(p, n); }
};

// T may be a base class of the items really stored. Such a list gives out base pointers, and the
// caller has to cast before it can read attributes of the derived class.
template <class T>
using TGSDMLList = gsdml::List<T>;

// Declared ahead because the access point lookups take the document by reference to resolve texts,
// while the document class, which contains them, can only be defined at the end.
class TGSDML;

// ---- document frame --------------------------------------------------------

class TFamily final : public TGSDMLObject {
    GSDML_ATTRS(TFamily)
    GSDML_TEXT(MainFamily, "")
    GSDML_TEXT(ProductFamily, "")
public:
    bool Read_Family(gsdml::Node node);
};

// Has no reader and no attribute table of its own; it exists only as a part of TProfileHeader. Its
// strings own their characters, so they do not depend on the document's kept texts.
class TISO15745Reference : public TGSDMLObject {
public:
    std::string ISO15745Part, ISO15745Edition, ISO15745Technology;
};

class TProfileHeader : public TGSDMLObject {
public:
    // Plain strings rather than text properties: they are read and written directly and hold their
    // own copy of the characters.
    std::string ProfileIdentification, ProfileRevision, ProfileName, ProfileSource, ProfileClassID,
        ProfileDate;
    std::vector<std::string> IASInterfaceType;
    TISO15745Reference ISO15745Reference;
    bool Read_ProfileHeader(gsdml::Node node);
};

// The two numbers start differently, VendorID at 0 and DeviceID at 1, so a DeviceID of 1 may
// simply be the starting value. Both are 16 bits wide.
class TDeviceIdentity : public TGSDMLObject {
    GSDML_ATTRS(TDeviceIdentity)
    GSDML_VALUE(std::uint16_t, VendorID, 0)
    GSDML_VALUE(std::uint16_t, DeviceID, 1)
    GSDML_TEXT(InfoText, "")
    GSDML_TEXT(VendorName, "")
public:
    bool Read_DeviceIdentity(gsdml::Node node);
};

class TDeviceFunction : public TGSDMLObject {
public:
    // Held by value, so it exists even when the file names no family; its two texts are then
    // empty. TModuleInfo holds the same class by pointer, where null can express the absence.
    TFamily Family;
    bool Read_DeviceFunction(gsdml::Node node);
};

// ---- texts, graphics, categories -------------------------------------------

class TTextItem final : public TGSDMLObject {
    GSDML_ATTRS(TTextItem)
    GSDML_TEXT(TextId, "")
    GSDML_TEXT(Value, "")
public:
    bool Read_TextItem(gsdml::Node node);
};

// Differs from TLanguage in having no Lang attribute: the primary language is known by its place
// in the tree, not by a code.
class TPrimaryLanguage : public TGSDMLObject {
public:
    // The text index of TGSDML refers to items by their position in this list. Inserting, removing
    // or reordering items after a decode would make the index point to the wrong texts, so treat
    // the list as fixed from then on.
    TGSDMLList<TTextItem> TextList;
    bool Read_PrimaryLanguage(gsdml::Node node);
};

class TLanguage final : public TGSDMLObject {
    GSDML_ATTRS(TLanguage)
    GSDML_TEXT(Lang, "")
public:
    TGSDMLList<TTextItem> TextList;
    bool Read_Language(gsdml::Node node);
};

class TExternalTextList : public TGSDMLObject {
public:
    TPrimaryLanguage PrimaryLanguage;
    // Further languages are kept here for callers, but the text index covers the primary list
    // only, so GetString_ExternalTextList does not find a text that occurs only in one of these.
    TGSDMLList<TLanguage> LanguageList;
    bool Read_ExternalTextList(gsdml::Node node);
};

// Defines a graphic by ID and file name. Modules and access points do not hold this object: their
// TGraphics lists carry TGraphicItemRef entries whose target is the ID as text, so following a
// reference means searching the graphics list.
class TGraphicItem : public TGSDMLObject {
    GSDML_ATTRS(TGraphicItem)
    GSDML_TEXT(ID, "")
    GSDML_TEXT(GraphicFile, "")
public:
    bool Read_GraphicItem(gsdml::Node node);
};

class TGraphicsList : public TGSDMLObject {
public:
    TGSDMLList<TGraphicItem> GraphicsList;
    bool Read_GraphicsList(gsdml::Node node);
};

// TextId is an identifier, not the words to show. Get_DeviceAccessPointItem filters by the
// resolved category text, so a caller passes the words there and not this item's ID.
class TCategoryItem : public TGSDMLObject {
    GSDML_ATTRS(TCategoryItem)
    GSDML_TEXT(ID, "")
    GSDML_TEXT(TextId, "")
    GSDML_TEXT(InfoText, "")
public:
    bool Read_CategoryItem(gsdml::Node node);
};

class TCategoryList : public TGSDMLObject {
public:
    TGSDMLList<TCategoryItem> CategoryList;
    bool Read_CategoryList(gsdml::Node node);
};

// ---- module information ----------------------------------------------------

class TModuleInfo final : public TGSDMLObject {
    // Name is compared by the access point lookups both resolved and unresolved, so what is stored
    // is the identifier as the file has it. Pass it through GetString_ExternalTextList before
    // showing it.
    GSDML_ATTRS(TModuleInfo)
    GSDML_TEXT(CategoryRef, "")
    GSDML_TEXT(SubCategory1Ref, "")
    GSDML_TEXT(Name, "")
    GSDML_TEXT(InfoText, "")
    GSDML_TEXT(VendorName, "")
    GSDML_TEXT(OrderNumber, "")
    GSDML_TEXT(HardwareRelease, "")
    GSDML_TEXT(SoftwareRelease, "")
public:
    // Null until a family is read, so test it before use; the family of TDeviceFunction needs no
    // such test.
    std::unique_ptr<TFamily> Family;
    bool Read_ModuleInfo(gsdml::Node node);
};

// ---- PROFIsafe F-parameters --------------------------------------------------

// The shape shared by the F-parameter classes: a default value of type T, the
// allowed values as written and two flags with per-class defaults.
template <class T, bool ChangeableDef, bool VisibleDef>
class TF_ParameterBase : public TGSDMLObject {
    using Self = TF_ParameterBase<T, ChangeableDef, VisibleDef>;
    using Get = std::conditional_t<std::is_same_v<T, std::string>, const T&, T>;

private:
    // The braces give numeric types a start of 0 and strings a start of "", so the field has a
    // defined value before a read.
    T FDefaultValue{};
    // Kept as one unparsed text for numeric parameters as well, so comparing DefaultValue with the
    // allowed values means parsing this first.
    std::string FAllowedValues;
    // The starting flags come from the template arguments and therefore differ by parameter:
    // TF_SIL starts changeable and visible, TF_CRC_Seed starts visible but fixed, and
    // TF_Check_iPar starts with both off.
    bool FChangeable = ChangeableDef;
    bool FVisible = VisibleDef;

public:
    // Numbers are returned by value and strings by const reference, as the alias Get selects. A
    // reference kept from a string parameter shows later writes and ends with the object.
    Get DefaultValue() const { return FDefaultValue; }
    void DefaultValue(T v) { FDefaultValue = std::move(v); }
    const std::string& AllowedValues() const { return FAllowedValues; }
    void AllowedValues(std::string v) { FAllowedValues = std::move(v); }
    bool Changeable() const { return FChangeable; }
    void Changeable(bool v) { FChangeable = v; }
    bool Visible() const { return FVisible; }
    void Visible(bool v) { FVisible = v; }

protected:
    // Shared body of the generated Read_ methods, protected so that callers go through the method
    // named after the element. It gives back what read_attrs reports.
    bool Read_Base(gsdml::Node node)
    {
        // Built once, at the first call, for each instantiation of the template. Parameters with
        // equal template arguments share the instantiation and this table: TF_CRC_Seed and
        // TF_Passivation are both built on string, false, true. That works because the rows name
        // only fields of the base, so a parameter with an attribute of its own would need a
        // separate table.
        static const gsdml::Attr<Self> attrs[] = {
            gsdml::A("DefaultValue", &Self::FDefaultValue), gsdml::A("AllowedValues", &Self::FAllowedValues),
            gsdml::A("Changeable", &Self::FChangeable), gsdml::A("Visible", &Self::FVisible)};
        return gsdml::read_attrs(node, *this, attrs);
    }
};

// GSDML_F_PARAM(F_SIL, ...) makes the class TF_SIL with the method Read_F_SIL. A separate class
// for each element keeps the pointers apart by type, so a TF_Source_Add cannot be put where a
// TF_Dest_Add belongs although the two share one base.
#define GSDML_F_PARAM(Elem, Type, ChangeableDef, VisibleDef)                                       \
    class T##Elem : public TF_ParameterBase<Type, ChangeableDef, VisibleDef> {                     \
    public:                                                                                        \
        bool Read_##Elem(gsdml::Node node) { return Read_Base(node); }                          \
    };

// The columns are element, value type, changeable at the start and visible at the start. The value
// type sets the range: F_iPar_CRC has 32 bits where F_Par_CRC has 16, and F_Block_ID and
// F_Par_Version are signed. Adding a parameter takes a row here plus a member, and its reading, in
// TF_ParameterRecordDataItem.
GSDML_F_PARAM(F_Check_iPar, std::string, false, false)
GSDML_F_PARAM(F_SIL, std::string, true, true)
GSDML_F_PARAM(F_CRC_Length, std::string, false, false)
GSDML_F_PARAM(F_CRC_Seed, std::string, false, true)
GSDML_F_PARAM(F_Passivation, std::string, false, true)
GSDML_F_PARAM(F_Block_ID, std::int32_t, false, true)
GSDML_F_PARAM(F_Par_Version, std::int32_t, false, true)
GSDML_F_PARAM(F_Source_Add, std::uint16_t, true, true)
GSDML_F_PARAM(F_Dest_Add, std::uint16_t, true, true)
GSDML_F_PARAM(F_WD_Time, std::uint16_t, true, true)
GSDML_F_PARAM(F_Par_CRC, std::uint16_t, true, true)
GSDML_F_PARAM(F_iPar_CRC, std::uint32_t, true, true)
#undef GSDML_F_PARAM

class TF_ParameterRecordDataItem : public TGSDMLObject {
    // Attribute names that already begin with F_ get the field prefix on top, so F_ParamDescCRC is
    // stored in FF_ParamDescCRC; the property keeps the XML name. Those field names are the ones
    // the attribute table has to use.
    GSDML_ATTRS(TF_ParameterRecordDataItem)
    GSDML_VALUE(std::uint16_t, F_ParamDescCRC, 0)
    GSDML_TEXT(F_SupportedParameters, "")
    GSDML_VALUE(std::uint16_t, Index, 0)
    GSDML_VALUE(std::uint16_t, TransferSequence, 0)
    GSDML_VALUE(bool, ChangeableWithBump, false)
public:
    TF_ParameterRecordDataItem();
    std::unique_ptr<TF_Check_iPar> F_Check_iPar;
    std::unique_ptr<TF_SIL> F_SIL;
    std::unique_ptr<TF_CRC_Length> F_CRC_Length;
    std::unique_ptr<TF_CRC_Seed> F_CRC_Seed;        // only when present
    std::unique_ptr<TF_Passivation> F_Passivation;  // only when present
    std::unique_ptr<TF_Block_ID> F_Block_ID;
    std::unique_ptr<TF_Par_Version> F_Par_Version;
    std::unique_ptr<TF_Source_Add> F_Source_Add;
    std::unique_ptr<TF_Dest_Add> F_Dest_Add;
    std::unique_ptr<TF_WD_Time> F_WD_Time;
    std::unique_ptr<TF_Par_CRC> F_Par_CRC;
    std::unique_ptr<TF_iPar_CRC> F_iPar_CRC;  // only when present
    bool Read_F_ParameterRecordDataItem(gsdml::Node node);
};

// ---- parameter records and value lists -------------------------------------

class TRecordDataReference final : public TGSDMLObject {
    // DefaultValue and AllowedValues stay as text because their meaning depends on DataType, so a
    // caller converts them after looking at the type. Changeable and Visible start as true, unlike
    // the other flags declared through GSDML_VALUE, which start as false.
    GSDML_ATTRS(TRecordDataReference)
    GSDML_TEXT(ID, "")
    GSDML_TEXT(TextId, "")
    GSDML_TEXT(ValueItemTarget, "")
    GSDML_VALUE(std::uint32_t, ByteOffset, 0)
    GSDML_VALUE(std::int32_t, BitOffset, 0)
    GSDML_TEXT(DataType, "")
    GSDML_VALUE(std::uint16_t, Length, 0)
    GSDML_VALUE(std::int32_t, BitLength, 0)
    GSDML_TEXT(DefaultValue, "")
    GSDML_TEXT(AllowedValues, "")
    GSDML_VALUE(bool, Changeable, true)
    GSDML_VALUE(bool, Visible, true)
public:
    bool Read_RecordDataReference(gsdml::Node node);
};

// ByteOffset is signed here but unsigned in TRecordDataReference. Comparing the two directly
// converts the signed one, so -1 would count as 4294967295; convert both to a wider signed type
// first.
class TRecordDataConst final : public TGSDMLObject {
    GSDML_ATTRS(TRecordDataConst)
    GSDML_TEXT(Data, "")
    GSDML_VALUE(std::int32_t, ByteOffset, 0)
public:
    bool Read_RecordDataConst(gsdml::Node node);
};

class TParameterRecordDataItem final : public TGSDMLObject {
    // The index property is called Index_(), with the underscore, while the F-parameter record
    // calls its own Index(). Len is 32 bits wide, so a length such as 70000 keeps its value and
    // GetConstData can tell that it is out of range; in 16 bits it would look like 4464.
    GSDML_ATTRS(TParameterRecordDataItem)
    GSDML_VALUE(std::uint16_t, Index_, 0)
    GSDML_VALUE(std::uint16_t, TransferSequence, 0)
    GSDML_VALUE(bool, ChangeableWithBump, false)
    GSDML_VALUE(std::int32_t, Len, 0)
    GSDML_TEXT(Name, "")
public:
    // References and constants are kept in two lists, so how they alternated in the file is lost;
    // only the order within a list remains. Their byte offsets say where they lie in the record.
    TGSDMLList<TRecordDataReference> RecordDataReferenceList;
    TGSDMLList<TRecordDataConst> RecordDataConstList;
    bool Read_ParameterRecordDataItem(gsdml::Node node);
    // The record's default bytes as "0xHH,0xHH,..."; empty for a length of 0
    // and for a length outside 0..65535 (which no record can have).
    std::string GetConstData() const;
};

// Ordinary records form a list, whereas there is room for one F-parameter record, held apart
// because its class has a different shape. Code that handles all records of a submodule has to
// visit both members, and the pointer may be null.
class TRecordDataList : public TGSDMLObject {
public:
    TGSDMLList<TParameterRecordDataItem> ParameterRecordDataItemList;
    std::unique_ptr<TF_ParameterRecordDataItem> F_ParameterRecordDataItem;
    bool Read_RecordDataList(gsdml::Node node);
};

// Pairs a raw value, Content, with the identifier of the text to show for it. TValueItem collects
// such pairs under one ID.
class TAssign final : public TGSDMLObject {
    GSDML_ATTRS(TAssign)
    GSDML_TEXT(TextId, "")
    GSDML_TEXT(Content, "")
public:
    bool Read_Assign(gsdml::Node node);
};

// Value items are referred to by ID: ValueItemTarget in TRecordDataReference and
// TValueItemReference carries that ID as text, and nothing here turns it into a pointer.
class TValueItem final : public TGSDMLObject {
    GSDML_ATTRS(TValueItem)
    GSDML_TEXT(ID, "")
    GSDML_TEXT(Help, "")
public:
    TGSDMLList<TAssign> AssignmentsList;
    bool Read_ValueItem(gsdml::Node node);
};

class TValueList : public TGSDMLObject {
public:
    TGSDMLList<TValueItem> ValueItemList;
    bool Read_ValueList(gsdml::Node node);
};

// ---- I/O data --------------------------------------------------------------

class TData : public TGSDMLObject {
    GSDML_ATTRS(TData)
    GSDML_VALUE(std::uint16_t, BitOffset, 0)
    GSDML_VALUE(std::uint16_t, BitLength, 0)
public:
    bool Read_Data(gsdml::Node node);
};

class TQuality : public TGSDMLObject {
    GSDML_ATTRS(TQuality)
    GSDML_VALUE(std::uint16_t, BitOffset, 0)
    GSDML_TEXT(Format, "")
    GSDML_VALUE(bool, OppositeDirection, false)
public:
    bool Read_Quality(gsdml::Node node);
};

// Data is held by value and can be read directly; Quality is a pointer and has to be tested first.
class TChannel : public TGSDMLObject {
    GSDML_ATTRS(TChannel)
    GSDML_VALUE(std::uint16_t, Number, 0)
public:
    TData Data;
    std::unique_ptr<TQuality> Quality;
    bool Read_Channel(gsdml::Node node);
};

class TBitDataItem final : public TGSDMLObject {
    GSDML_ATTRS(TBitDataItem)
    GSDML_VALUE(std::uint8_t, BitOffset, 0)
    GSDML_TEXT(TextId, "")
public:
    bool Read_BitDataItem(gsdml::Node node);
};

// UseAsBits and the list of bits are stored independently, so a filled BitDataItemList does not by
// itself set the flag.
class TDataItem final : public TGSDMLObject {
    GSDML_ATTRS(TDataItem)
    GSDML_TEXT(DataType, "")
    GSDML_VALUE(std::uint16_t, Length, 0)
    GSDML_VALUE(bool, UseAsBits, false)
    GSDML_VALUE(bool, Subordinate, false)
    GSDML_TEXT(TextId, "")
public:
    TGSDMLList<TBitDataItem> BitDataItemList;
    bool Read_DataItem(gsdml::Node node);
    // No field holds this length, so do not confuse it with the Length() property, which only
    // gives back the attribute.
    int GetLenData() const;
};

// One class serves both directions. The object does not know which one it is: that follows only
// from whether TIOData holds it as Input or as Output, so pass the direction along when handing
// one to other code.
class TInputOutput final : public TGSDMLObject {
    GSDML_ATTRS(TInputOutput)
    GSDML_TEXT(Consistency, "")
public:
    // Data items and channels are two separate views of the I/O data; a caller that walks only one
    // of the lists misses whatever the other holds.
    TGSDMLList<TDataItem> DataItemList;
    TGSDMLList<TChannel> ChannelList;
    bool Read_InputOutput(gsdml::Node node);
};

class TIOData final : public TGSDMLObject {
    GSDML_ATTRS(TIOData)
    GSDML_VALUE(std::uint8_t, F_IO_StructureDescVersion, 0)
    GSDML_VALUE(std::uint32_t, F_IO_StructureDescCRC, 0)
public:
    // Input and Output are independent pointers and either may be null, for instance when a
    // submodule only sends or only receives. Test the one you need before walking its items.
    std::unique_ptr<TInputOutput> Input;
    std::unique_ptr<TInputOutput> Output;
    bool Read_IOData(gsdml::Node node);
    int Get_Input() const;
    int Get_Output() const;
};

// ---- PROFIenergy, reporting system events, slot cluster, isochrone mode ----

class TIsochroneMode : public TGSDMLObject {
    // In GSDML the T_DC minimum and maximum count steps of T_DC_Base, and the T_IO minima count
    // steps of T_IO_Base; the class stores the factors and multiplies nothing. Widen before
    // multiplying: 16-bit operands are promoted to int, and 65535 times 65535 is 4294836225, more
    // than a 32-bit int can hold.
    GSDML_ATTRS(TIsochroneMode)
    GSDML_VALUE(std::uint16_t, T_DC_Base, 0)
    GSDML_VALUE(std::uint16_t, T_DC_Min, 0)
    GSDML_VALUE(std::uint16_t, T_DC_Max, 0)
    GSDML_VALUE(std::uint32_t, T_IO_Base, 0)
    GSDML_VALUE(std::uint32_t, T_IO_InputMin, 0)
    GSDML_VALUE(std::uint32_t, T_IO_OutputMin, 0)
    GSDML_VALUE(bool, IsochroneModeRequired, false)
public:
    bool Read_IsochroneMode(gsdml::Node node);
};

class TSlotCluster : public TGSDMLObject {
    GSDML_ATTRS(TSlotCluster)
    GSDML_VALUE(std::uint16_t, Count, 0)
    GSDML_VALUE(std::uint16_t, FieldbusType, 0)
public:
    bool Read_SlotCluster(gsdml::Node node);
};

class TObserver : public TGSDMLObject {
    GSDML_ATTRS(TObserver)
    GSDML_TEXT(TypeObserver, "")
public:
    bool Read_Observer(gsdml::Node node);
};

// An object with an empty ObserverList is not the same as no object: TSubmoduleItemBase holds this
// class by pointer, so a null pointer is the sign that nothing was read.
class TReportingSystemEvents : public TGSDMLObject {
public:
    TGSDMLList<TObserver> ObserverList;
    bool Read_ReportingSystemEvents(gsdml::Node node);
};

// The consumption figures are single-precision floats with about seven significant digits, so
// compare them with a tolerance rather than for equality. The times are whole 32-bit numbers.
class TEnergySavingModeItem : public TGSDMLObject {
    GSDML_ATTRS(TEnergySavingModeItem)
    GSDML_VALUE(std::uint8_t, ID, 0)
    GSDML_VALUE(std::uint32_t, TimeToPause, 0)
    GSDML_VALUE(std::uint32_t, RTTO, 0)
    GSDML_VALUE(std::uint32_t, TimeMinLengthOfStay, 0)
    GSDML_VALUE(float, PowerConsumption, 0.0f)
    GSDML_VALUE(float, EnergyConsumptionToDestination, 0.0f)
    GSDML_VALUE(float, EnergyConsumptionToOperation, 0.0f)
public:
    bool Read_EnergySavingModeItem(gsdml::Node node);
};

class TEnergySavingModeList : public TGSDMLObject {
public:
    TGSDMLList<TEnergySavingModeItem> EnergySavingModeItemList;
    bool Read_EnergySavingModeList(gsdml::Node node);
};

// The ID is 16 bits wide, unlike the 8-bit ID of an energy saving mode, so the two kinds do not
// fit one narrow variable.
class TMeasurementValue : public TGSDMLObject {
    GSDML_ATTRS(TMeasurementValue)
    GSDML_VALUE(std::uint16_t, ID, 0)
    GSDML_VALUE(std::uint8_t, AccuracyDomain, 0)
    GSDML_VALUE(std::uint8_t, AccuracyClass, 0)
public:
    bool Read_MeasurementValue(gsdml::Node node);
};

class TMeasurementItem : public TGSDMLObject {
    GSDML_ATTRS(TMeasurementItem)
    GSDML_VALUE(std::uint16_t, Number, 0)
public:
    TGSDMLList<TMeasurementValue> MeasurementValueList;
    bool Read_MeasurementItem(gsdml::Node node);
};

// Measurements nest in two levels: a TMeasurementItem has a Number and holds the values, and a
// TMeasurementValue carries the ID and the accuracy.
class TMeasurementList : public TGSDMLObject {
public:
    TGSDMLList<TMeasurementItem> MeasurementItemList;
    bool Read_MeasurementList(gsdml::Node node);
};

class TPROFIenergy : public TGSDMLObject {
    GSDML_ATTRS(TPROFIenergy)
    GSDML_TEXT(ProfileVersion, "")
    GSDML_TEXT(EntityClass, "")
    GSDML_TEXT(EntitySubclass, "")
    GSDML_VALUE(bool, DynamicTimeAndEnergyValues, false)
    GSDML_VALUE(bool, PESAP_uses_PROFIenergyASE, false)
public:
    // Two levels of absence are possible: the pointer may be null, or it may point to a list
    // object without items. Loops over the modes have to test the pointer first and then cope with
    // an empty list.
    std::unique_ptr<TEnergySavingModeList> EnergySavingModeList;
    std::unique_ptr<TMeasurementList> MeasurementList;
    bool Read_PROFIenergy(gsdml::Node node);
};

// ---- graphic references ----------------------------------------------------

class TGraphicItemRef final : public TGSDMLObject {
    GSDML_ATTRS(TGraphicItemRef)
    GSDML_TEXT(TypeGraph, "")
    GSDML_TEXT(GraphicItemTarget, "")
public:
    bool Read_GraphicItemRef(gsdml::Node node);
};

// Holds references, not files: the file name comes from the TGraphicItem in the document's
// TGraphicsList whose ID equals the reference's target.
class TGraphics final : public TGSDMLObject {
public:
    TGSDMLList<TGraphicItemRef> GraphicItemRefList;
    bool Read_Graphics(gsdml::Node node);
};

// ---- timing properties and application relations ---------------------------

class TTimingPropertiesAppRel : public TGSDMLObject {
    // Unlike the classes TTimingProperties and TRT_Class3TimingProperties, this one starts with
    // usable values in both texts. The ratios are a blank-separated list, the form that
    // GetValuesFromValueList takes: the starting text yields ten numbers, from 1 to 512.
    GSDML_ATTRS(TTimingPropertiesAppRel)
    GSDML_TEXT(SendClock, "32")
    GSDML_TEXT(ReductionRatio, "1 2 4 8 16 32 64 128 256 512")
public:
    bool Read_TimingProperties(gsdml::Node node);
};

class TApplicationRelations : public TGSDMLObject {
    GSDML_ATTRS(TApplicationRelations)
    GSDML_VALUE(std::uint16_t, AR_BlockVersion, 0)
    GSDML_VALUE(std::uint16_t, IOCR_BlockVersion, 0)
    GSDML_VALUE(std::uint16_t, AlarmCR_BlockVersion, 0)
    GSDML_VALUE(std::uint16_t, SubmoduleDataBlockVersion, 0)
public:
    std::unique_ptr<TTimingPropertiesAppRel> TimingProperties;
    bool Read_ApplicationRelations(gsdml::Node node);
};

// The reader has the same name as the one in TTimingPropertiesAppRel, but the classes are
// unrelated and cannot stand in for each other. Here the texts start empty, so an empty SendClock
// means that no value is known, and the caller has to choose one.
class TTimingProperties : public TGSDMLObject {
    GSDML_ATTRS(TTimingProperties)
    GSDML_TEXT(SendClock, "")
    GSDML_TEXT(ReductionRatio, "")
    GSDML_TEXT(ReductionRatioPow2, "")
    GSDML_VALUE(std::uint16_t, PreferredSendClock, 0)
public:
    bool Read_TimingProperties(gsdml::Node node);
};

// Kept apart from TTimingProperties although most attributes agree, since it has
// MaxReductionRatioIsochroneMode in addition. A change to one of the shared attributes has to be
// made in both classes.
class TRT_Class3TimingProperties : public TGSDMLObject {
    GSDML_ATTRS(TRT_Class3TimingProperties)
    GSDML_TEXT(SendClock, "")
    GSDML_TEXT(ReductionRatio, "")
    GSDML_TEXT(ReductionRatioPow2, "")
    GSDML_VALUE(std::uint16_t, MaxReductionRatioIsochroneMode, 0)
    GSDML_VALUE(std::uint16_t, PreferredSendClock, 0)
public:
    bool Read_RT_Class3TimingProperties(gsdml::Node node);
};

class TApplicationRelationsIntSubItem : public TGSDMLObject {
    GSDML_ATTRS(TApplicationRelationsIntSubItem)
    GSDML_TEXT(StartupMode, "")
    GSDML_VALUE(std::uint16_t, NumberOfAdditionalInputCR, 0)
    GSDML_VALUE(std::uint16_t, NumberOfAdditionalOutputCR, 0)
    GSDML_VALUE(std::uint16_t, NumberOfAdditionalMulticastProviderCR, 0)
    GSDML_VALUE(std::uint16_t, NumberOfMulticastConsumerCR, 0)
    GSDML_VALUE(bool, PullModuleAlarmSupported, false)
    GSDML_VALUE(std::uint16_t, NumberOfAR, 0)
public:
    // The two timing objects are independent and either may be null; the presence of one says
    // nothing about the other.
    std::unique_ptr<TTimingProperties> TimingProperties;
    std::unique_ptr<TRT_Class3TimingProperties> RT_Class3TimingProperties;
    bool Read_ApplicationRelationsIntSubItem(gsdml::Node node);
};

// ---- interface submodules --------------------------------------------------

class TGeneral : public TGSDMLObject {
    // This class declares a text but no attribute table, so its reader has to set the text in
    // code. Another attribute would need a line in Read_General, or a table declared here.
    GSDML_TEXT(DCP_FlashOnceSignalUnit, "")
public:
    bool Read_General(gsdml::Node node);
};

class TRT_Class3Properties : public TGSDMLObject {
    // MinYellowTime and MaxRetentionTime are 32 bits wide and the other numbers 16. Since the
    // numbers start at 0 and the flags at false, a 0 can mean either a written zero or a missing
    // attribute.
    GSDML_ATTRS(TRT_Class3Properties)
    GSDML_TEXT(StartupMode, "")
    GSDML_TEXT(ForwardingMode, "")
    GSDML_VALUE(std::uint16_t, MaxBridgeDelay, 0)
    GSDML_VALUE(std::uint16_t, MaxBridgeDelayFFW, 0)
    GSDML_VALUE(std::uint16_t, MaxDFP_Feed, 0)
    GSDML_VALUE(std::uint16_t, MaxDFP_Frames, 0)
    GSDML_VALUE(bool, AlignDFP_Subframes, false)
    GSDML_VALUE(bool, DFP_OutboundTruncationSupported, false)
    GSDML_VALUE(bool, DFP_RedundantPathLayoutSupported, false)
    GSDML_VALUE(std::uint16_t, MaxNumberIR_FrameData, 0)
    GSDML_VALUE(std::uint16_t, MaxRangeIR_FrameID, 0)
    GSDML_TEXT(FragmentationType, "")
    GSDML_VALUE(std::uint16_t, MaxRedPeriodLength, 0)
    GSDML_VALUE(std::uint16_t, MinFSO, 0)
    GSDML_VALUE(std::uint16_t, MinRTC3_Gap, 0)
    GSDML_VALUE(std::uint32_t, MinYellowTime, 0)
    GSDML_VALUE(std::uint16_t, YellowSafetyMargin, 0)
    GSDML_VALUE(std::uint32_t, MaxRetentionTime, 0)
public:
    bool Read_RT_Class3Properties(gsdml::Node node);
};

class TSynchronisationMode : public TGSDMLObject {
    GSDML_ATTRS(TSynchronisationMode)
    GSDML_TEXT(SupportedRole, "")
    GSDML_VALUE(std::uint16_t, MaxLocalJitter, 0)
    GSDML_VALUE(std::uint16_t, T_PLL_MAX, 0)
    GSDML_VALUE(std::uint16_t, PeerToPeerJitter, 0)
    GSDML_TEXT(SupportedSyncProtocols, "")
public:
    bool Read_SynchronisationMode(gsdml::Node node);
};

class TInterconnection : public TGSDMLObject {
    GSDML_ATTRS(TInterconnection)
    GSDML_TEXT(SupportedMRP_InterconnRole, "")
    GSDML_VALUE(std::uint8_t, MaxMRP_InterconnInstances, 0)
public:
    bool Read_Interconnection(gsdml::Node node);
};

class TMediaRedundancy : public TGSDMLObject {
    GSDML_ATTRS(TMediaRedundancy)
    GSDML_TEXT(SupportedRole, "")
    GSDML_TEXT(SupportedMultipleRole, "")
    GSDML_VALUE(std::uint8_t, MaxMRP_Instances, 0)
    GSDML_VALUE(bool, MRPD_Supported, false)
    GSDML_VALUE(bool, MRT_Supported, false)
    GSDML_VALUE(bool, AdditionalProtocolsSupported, false)
    GSDML_VALUE(bool, AdditionalForwardingRulesSupported, false)
public:
    // Null when no interconnection was read, so test it before asking for the interconnection role
    // or the number of instances.
    std::unique_ptr<TInterconnection> Interconnection;
    bool Read_MediaRedundancy(gsdml::Node node);
};

class TInterfaceSubmoduleItem : public TGSDMLObject {
    // SupportedRT_Class and SupportedRT_Classes are two attributes with two fields, and the class
    // does not merge them. A caller that looks at only one misses a file that gives the other.
    GSDML_ATTRS(TInterfaceSubmoduleItem)
    GSDML_TEXT(ID, "")
    GSDML_VALUE(std::uint32_t, SubmoduleIdentNumber, 0)
    GSDML_TEXT(TextId, "")
    GSDML_VALUE(std::uint16_t, SubslotNumber, 0)
    GSDML_TEXT(SupportedRT_Class, "")
    GSDML_TEXT(SupportedRT_Classes, "")
    GSDML_VALUE(bool, IsochroneModeSupported, false)
    GSDML_TEXT(IsochroneModeInRT_Classes, "")
    GSDML_TEXT(SupportedProtocols, "")
    GSDML_VALUE(bool, NetworkComponentDiagnosisSupported, false)
    GSDML_VALUE(bool, DCP_HelloSupported, false)
    GSDML_VALUE(bool, PTP_BoundarySupported, false)
    GSDML_VALUE(bool, DCP_BoundarySupported, false)
    GSDML_VALUE(bool, MulticastBoundarySupported, false)
    GSDML_VALUE(bool, ParameterizationDisallowed, false)
    GSDML_VALUE(bool, DelayMeasurementSupported, false)
    GSDML_TEXT(Writeable_IM_Records, "")
    GSDML_VALUE(bool, IM5_Supported, false)
    GSDML_VALUE(std::uint16_t, MaxFrameStartTime, 0)
    GSDML_VALUE(std::uint16_t, MinNRT_Gap, 0)
    GSDML_VALUE(bool, PDEV_CombinedObjectSupported, false)
    GSDML_VALUE(bool, UsesStaticARP_CacheEntries, false)
public:
    std::unique_ptr<TGeneral> General;
    // A pointer here, while the port submodule holds its RecordDataList by value; code that treats
    // both kinds alike needs the null test only for this one.
    std::unique_ptr<TRecordDataList> RecordDataList;
    std::unique_ptr<TRT_Class3Properties> RT_Class3Properties;
    std::unique_ptr<TSynchronisationMode> SynchronisationMode;
    std::unique_ptr<TApplicationRelationsIntSubItem> ApplicationRelationsIntSubItem;
    std::unique_ptr<TMediaRedundancy> MediaRedundancy;
    bool Read_InterfaceSubmoduleItem(gsdml::Node node);
};

// ---- port submodules, MAU types, system-defined submodules -----------------

class TMAUTypeItem : public TGSDMLObject {
    GSDML_ATTRS(TMAUTypeItem)
    GSDML_VALUE(std::uint16_t, Value, 0)
    GSDML_VALUE(std::uint16_t, Extension, 0)
    GSDML_VALUE(bool, AdjustSupported, false)
public:
    bool Read_MAUTypeItem(gsdml::Node node);
};

class TMAUTypeList : public TGSDMLObject {
    // The flag belongs to the list as a whole, while the extension values sit in the items.
    GSDML_ATTRS(TMAUTypeList)
    GSDML_VALUE(bool, ExtensionSupported, false)
public:
    TGSDMLList<TMAUTypeItem> MAUTypeItemList;
    bool Read_MAUTypeList(gsdml::Node node);
};

class TPortSubmoduleItemBase : public TGSDMLObject {
    // Holds what a port has regardless of where it is used; the subslot and the name text are
    // added by TPortSubmoduleItem. MAUType, MAUTypes and the MAUTypeList object are three separate
    // sources of the medium types and are not combined here.
    GSDML_ATTRS(TPortSubmoduleItemBase)
    GSDML_TEXT(ID, "")
    GSDML_VALUE(std::uint32_t, SubmoduleIdentNumber, 0)
    GSDML_TEXT(MAUType, "")
    GSDML_TEXT(MAUTypes, "")
    GSDML_TEXT(FiberOpticTypes, "")
    GSDML_VALUE(std::uint16_t, MaxPortTxDelay, 0)
    GSDML_VALUE(std::uint16_t, MaxPortRxDelay, 0)
    GSDML_VALUE(bool, PortDeactivationSupported, false)
    GSDML_TEXT(LinkStateDiagnosisCapability, "")
    GSDML_VALUE(bool, PowerBudgetControlSupported, false)
    GSDML_VALUE(bool, SupportsRingportConfig, false)
    GSDML_VALUE(bool, IsDefaultRingport, false)
    GSDML_VALUE(bool, SupportsMRP_InterconnPortConfig, false)
    GSDML_VALUE(bool, ParameterizationDisallowed, false)
    GSDML_TEXT(Writeable_IM_Records, "")
    GSDML_VALUE(bool, IM5_Supported, false)
    GSDML_VALUE(bool, CheckMAUTypeSupported, false)
    GSDML_VALUE(bool, CheckMAUTypeDifferenceSupported, false)
    GSDML_VALUE(bool, ShortPreamble100MBitSupported, false)
public:
    // Both lists are held by value, so a port can be walked without null tests, and a port without
    // records simply has an empty list. The F-parameter record inside may still be null.
    TRecordDataList RecordDataList;
    TMAUTypeList MAUTypeList;
    bool Read_PortSubmoduleItemBase(gsdml::Node node);
};

// The base keeps its fields and its table private, so this class can fill the inherited attributes
// only through Read_PortSubmoduleItemBase or the setters. Objects of this class occur in two
// places: in a TSystemDefinedSubmoduleList and, mixed with TSubmoduleItem, in the document's
// TSubmoduleList.
class TPortSubmoduleItem : public TPortSubmoduleItemBase {
    GSDML_ATTRS(TPortSubmoduleItem)
    GSDML_VALUE(std::uint16_t, SubslotNumber, 0)
    GSDML_TEXT(TextId, "")
public:
    bool Read_PortSubmoduleItem(gsdml::Node node);
};

class TSystemDefinedSubmoduleList : public TGSDMLObject {
public:
    // Held by value, so it is there even for a device part that has ports but no interface. Its
    // existence therefore proves nothing; look at its attributes to see whether something was
    // read.
    TInterfaceSubmoduleItem InterfaceSubmoduleItem;
    TGSDMLList<TPortSubmoduleItem> PortSubmoduleItemList;
    bool Read_SystemDefinedSubmoduleList(gsdml::Node node);
};

// ---- submodule base, slots, useable submodules -----------------------------

class TSubmoduleItemBase : public TGSDMLObject {
    // Common part of the submodules built into a device or module, TVirtualSubmoduleItem, and
    // those listed on their own, TSubmoduleItem. Ports and interfaces do not derive from it, so
    // code that handles any kind of submodule needs a separate branch for them.
    GSDML_ATTRS(TSubmoduleItemBase)
    GSDML_TEXT(ID, "")
    GSDML_VALUE(std::uint32_t, SubmoduleIdentNumber, 0)
    GSDML_VALUE(std::uint32_t, API, 0)
    GSDML_VALUE(bool, PROFIsafeSupported, false)
    GSDML_TEXT(Writeable_IM_Records, "")
    GSDML_VALUE(bool, IM5_Supported, false)
    GSDML_VALUE(std::uint32_t, Max_iParameterSize, 0)
    GSDML_VALUE(std::uint16_t, SubsysModuleDirIndex, 0)
    GSDML_TEXT(SupportedSubstitutionModes, "")
    GSDML_VALUE(bool, MayIssueProcessAlarm, false)
public:
    // By value, unlike the other children, so the I/O lengths can be asked for without a null test
    // at this level. The Input and Output inside it may still be null.
    TIOData IOData;
    std::unique_ptr<TRecordDataList> RecordDataList;
    std::unique_ptr<TModuleInfo> ModuleInfo;
    std::unique_ptr<TGraphics> Graphics;
    std::unique_ptr<TIsochroneMode> IsochroneMode;
    std::unique_ptr<TSlotCluster> SlotCluster;
    std::unique_ptr<TPROFIenergy> PROFIenergy;
    std::unique_ptr<TReportingSystemEvents> ReportingSystemEvents;
    bool Read_SubmoduleItemBase(gsdml::Node node);
};

// FixedInSubslots starts as "1", so a virtual submodule for which nothing else was set belongs to
// subslot 1. In TSubmoduleItemRef the property of the same name starts empty.
class TVirtualSubmoduleItem : public TSubmoduleItemBase {
    GSDML_ATTRS(TVirtualSubmoduleItem)
    GSDML_TEXT(FixedInSubslots, "1")
public:
    bool Read_VirtualSubmoduleItem(gsdml::Node node);
};

class TVirtualSubmoduleList final : public TGSDMLObject {
public:
    // The member is spelled this way throughout its interface; renaming it means changing the code
    // that uses it as well.
    TGSDMLList<TVirtualSubmoduleItem> VirtualSubmoduleItelList;
    bool Read_VirtualSubmoduleList(gsdml::Node node);
};

class TSubmoduleItemRef final : public TGSDMLObject {
    // SubmoduleItemTarget names the submodule by ID, to be looked up with
    // TSubmoduleList::Get_SubmoduleItem. The subslot texts are kept as written, and
    // GetValuesFromValueList is not enough where they hold ranges: from "1 3..5 7" it takes 1 and
    // 7 and skips the range.
    GSDML_ATTRS(TSubmoduleItemRef)
    GSDML_TEXT(SubmoduleItemTarget, "")
    GSDML_TEXT(AllowedInSubslots, "")
    GSDML_TEXT(UsedInSubslots, "")
    GSDML_TEXT(FixedInSubslots, "")
public:
    bool Read_SubmoduleItemRef(gsdml::Node node);
};

// Says which submodules may be plugged, not what they are: the entries refer to objects that the
// document's TSubmoduleList owns, and one submodule can be referred to from several modules.
class TUseableSubmodules : public TGSDMLObject {
public:
    TGSDMLList<TSubmoduleItemRef> SubmoduleItemRefList;
    bool Read_UseableSubmodules(gsdml::Node node);
};

class TSlotItem : public TGSDMLObject {
    GSDML_ATTRS(TSlotItem)
    GSDML_VALUE(std::uint16_t, SlotNumber, 0)
    GSDML_TEXT(TextId, "")
public:
    bool Read_SlotItem(gsdml::Node node);
};

class TSlotList : public TGSDMLObject {
public:
    TGSDMLList<TSlotItem> SlotItemList;
    bool Read_SlotList(gsdml::Node node);
};

class TSlotGroup : public TGSDMLObject {
    // SlotList is a text property here and has nothing to do with the class TSlotList, which holds
    // named slots as objects.
    GSDML_ATTRS(TSlotGroup)
    GSDML_TEXT(SlotList, "")
    GSDML_TEXT(Name, "")
    GSDML_TEXT(InfoText, "")
public:
    bool Read_SlotGroup(gsdml::Node node);
};

class TSlotGroups : public TGSDMLObject {
public:
    TGSDMLList<TSlotGroup> SlotGroupList;
    bool Read_SlotGroups(gsdml::Node node);
};

class TFieldbusIntegrationSlots : public TGSDMLObject {
    // MaxSupported starts at 1 and Range empty, so an object whose attributes were not set claims
    // one slot without saying where. Check Range before using the number.
    GSDML_ATTRS(TFieldbusIntegrationSlots)
    GSDML_VALUE(std::uint16_t, MaxSupported, 1)
    GSDML_TEXT(Range, "")
public:
    bool Read_FieldbusIntegrationSlots(gsdml::Node node);
};

class TSystemRedundancy : public TGSDMLObject {
    // The numbers here start at 1, not 0, so a time or delay of 1 may be only the starting value.
    // The flags start as false.
    GSDML_ATTRS(TSystemRedundancy)
    GSDML_TEXT(DeviceType, "")
    GSDML_VALUE(std::uint16_t, MaxSwitchOverTime, 1)
    GSDML_VALUE(bool, PrimaryAR_OnBothNAPsSupported, false)
    GSDML_VALUE(bool, RT_InputOnBackupAR_Supported, false)
    GSDML_VALUE(std::uint8_t, NumberOfAR_Sets, 1)
    GSDML_VALUE(std::uint16_t, MinRDHT, 1)
    GSDML_VALUE(bool, DataInvalidOnBackupAR_Supported, false)
    GSDML_VALUE(std::uint16_t, S2MaxInputOnBackupDelay, 1)
    GSDML_VALUE(std::uint16_t, R2MaxInputOnBackupDelay, 1)
public:
    bool Read_SystemRedundancy(gsdml::Node node);
};

// One API and structure identifier pair; TARVendorBlock keeps them in the order of the file.
class TRequest : public TGSDMLObject {
    GSDML_ATTRS(TRequest)
    GSDML_VALUE(std::uint32_t, API, 0)
    GSDML_VALUE(std::uint16_t, APStructureIdentifier, 0)
public:
    bool Read_Request(gsdml::Node node);
};

class TARVendorBlock : public TGSDMLObject {
public:
    TGSDMLList<TRequest> RequestList;
    bool Read_ARVendorBlock(gsdml::Node node);
};

// ---- device access points --------------------------------------------------

class TCertificationInfo : public TGSDMLObject {
    GSDML_ATTRS(TCertificationInfo)
    GSDML_TEXT(ConformanceClass, "")
    GSDML_TEXT(ApplicationClass, "")
    GSDML_TEXT(NetloadClass, "")
public:
    bool Read_CertificationInfo(gsdml::Node node);
};

class TSubslotItem final : public TGSDMLObject {
    // Names one subslot: the number is the key and TextId the identifier of its text.
    // TDeviceAccessPointItem::Get_SubslotName gives such an identifier for a number, which still
    // has to be resolved before it is shown.
    GSDML_ATTRS(TSubslotItem)
    GSDML_VALUE(std::uint16_t, SubslotNumber, 0)
    GSDML_TEXT(TextId, "")
public:
    bool Read_SubSlotItem(gsdml::Node node);
};

class TSubslotList : public TGSDMLObject {
public:
    TGSDMLList<TSubslotItem> SubslotItemList;
    bool Read_SubslotList(gsdml::Node node);
};

class TIOConfigData : public TGSDMLObject {
    // The lengths are 16-bit, so add them in a wider type. ApplicationLengthIncludesIOxS decides
    // how the MaxApplication lengths are to be read, so do not compare those with the other maxima
    // without looking at it.
    GSDML_ATTRS(TIOConfigData)
    GSDML_VALUE(std::uint16_t, MaxInputLength, 0)
    GSDML_VALUE(std::uint16_t, MaxOutputLength, 0)
    GSDML_VALUE(std::uint16_t, MaxDataLength, 0)
    GSDML_VALUE(bool, ApplicationLengthIncludesIOxS, false)
    GSDML_VALUE(std::uint16_t, MaxApplicationInputLength, 0)
    GSDML_VALUE(std::uint16_t, MaxApplicationOutputLength, 0)
    GSDML_VALUE(std::uint16_t, MaxApplicationDataLength, 0)
public:
    bool Read_IOConfigData(gsdml::Node node);
};

class TModulesItemRef final : public TGSDMLObject {
    // ModuleItemTarget is the ID to pass to TModuleList::Get_ModuleItem. The three slot texts
    // answer different questions (where a module may go, where it is by default, where it cannot
    // be moved from), so they are not to be merged.
    GSDML_ATTRS(TModulesItemRef)
    GSDML_TEXT(ModuleItemTarget, "")
    GSDML_TEXT(AllowedInSlots, "")
    GSDML_TEXT(UsedInSlots, "")
    GSDML_TEXT(FixedInSlots, "")
public:
    bool Read_ModulesItemRef(gsdml::Node node);
};

class TUseableModules : public TGSDMLObject {
public:
    TGSDMLList<TModulesItemRef> ModuleItemRefList;
    bool Read_UseableModules(gsdml::Node node);
};

class TDeviceAccessPointItem : public TGSDMLObject {
    // FixedInSlots starts as "0", which places an access point without further details in slot 0;
    // the other texts start empty. ModuleIdentNumber starts at 0 here but at 1 in TModuleItem, so
    // one test for a missing number does not fit both classes.
    GSDML_ATTRS(TDeviceAccessPointItem)
    GSDML_TEXT(ID, "")
    GSDML_VALUE(std::uint32_t, ModuleIdentNumber, 0)
    GSDML_TEXT(PNIO_Version, "")
    GSDML_TEXT(PhysicalSlots, "")
    GSDML_VALUE(std::uint16_t, MinDeviceInterval, 0)
    GSDML_TEXT(ImplementationType, "")
    GSDML_TEXT(DNS_CompatibleName, "")
    GSDML_TEXT(AddressAssignment, "")
    GSDML_TEXT(AllowedInSlots, "")
    GSDML_TEXT(FixedInSlots, "0")
    GSDML_VALUE(std::uint16_t, ObjectUUID_LocalIndex, 0)
    GSDML_TEXT(RequiredSchemaVersion, "")
    GSDML_VALUE(bool, MultipleWriteSupported, false)
    GSDML_VALUE(bool, IOXS_Required, false)
    GSDML_TEXT(PhysicalSubslots, "")
    GSDML_VALUE(std::uint16_t, RemoteApplicationTimeout, 0)
    GSDML_VALUE(std::uint32_t, MaxSupportedRecordSize, 0)
    GSDML_VALUE(std::uint32_t, PowerOnToCommReady, 0)
    GSDML_VALUE(bool, ParameterizationSpeedupSupported, false)
    GSDML_VALUE(bool, NameOfStationNotTransferable, false)
    GSDML_VALUE(bool, SharedDeviceSupported, false)
    GSDML_VALUE(bool, SharedInputSupported, false)
    GSDML_VALUE(bool, DeviceAccessSupported, false)
    GSDML_VALUE(std::uint8_t, NumberOfDeviceAccessAR, 0)
    GSDML_VALUE(std::uint8_t, NumberOfImplicitAR, 0)
    GSDML_TEXT(WebServer, "")
    GSDML_VALUE(bool, AutoConfigurationSupported, false)
    GSDML_VALUE(bool, CIR_Supported, false)
    GSDML_VALUE(bool, PrmBeginPrmEndSequenceSupported, false)
    GSDML_VALUE(bool, LLDP_NoD_Supported, false)
    GSDML_TEXT(ResetToFactoryModes, "")
    GSDML_VALUE(bool, IO_SupervisorSupported, false)
    GSDML_VALUE(bool, CheckDeviceID_Allowed, false)
    GSDML_VALUE(bool, PROFIenergyASE_Supported, false)
    GSDML_VALUE(bool, AdaptsRealIdentification, false)
    GSDML_VALUE(std::uint32_t, NumberOfSubmodules, 0)
    GSDML_VALUE(bool, AssetManagement, false)
public:
    // By value, because an access point is found by the name and category stored in it; the
    // lookups can read it without a null test.
    TModuleInfo ModuleInfo;
    std::unique_ptr<TCertificationInfo> CertificationInfo;
    std::unique_ptr<TSubslotList> SubslotList;
    TIOConfigData IOConfigData;
    std::unique_ptr<TUseableModules> UseableModules;
    std::unique_ptr<TARVendorBlock> ARVendorBlock;
    // Submodules reach an access point by three routes: built in (this list), defined by the
    // system (interface and ports, next member) and pluggable (UseableSubmodules, by reference). A
    // complete picture of its subslots needs all three, and each pointer may be null.
    std::unique_ptr<TVirtualSubmoduleList> VirtualSubmoduleList;
    std::unique_ptr<TSystemDefinedSubmoduleList> SystemDefinedSubmoduleList;
    std::unique_ptr<TGraphics> Graphics;
    std::unique_ptr<TApplicationRelations> ApplicationRelations;
    std::unique_ptr<TSystemRedundancy> SystemRedundancy;
    std::unique_ptr<TUseableSubmodules> UseableSubmodules;
    std::unique_ptr<TSlotList> SlotList;
    std::unique_ptr<TSlotGroups> SlotGroups;
    std::unique_ptr<TFieldbusIntegrationSlots> FieldbusIntegrationSlots;
    bool Read_DeviceAccessPointItem(gsdml::Node node);
    // The name identifier of subslot `SubSlotNum`; empty when there is none.
    std::string Get_SubslotName(int SubSlotNum) const;
};

class TDeviceAccessPointList : public TGSDMLObject {
public:
    // Document order matters here: the lookups return the first match, so of two access points
    // with the same name and category the later one is not found by name.
    TGSDMLList<TDeviceAccessPointItem> DevAccPointItemList;
    bool Read_DeviceAccessPointList(gsdml::Node node);
    // The first access point whose resolved name is `Name_Device` and, when
    // `DeviceCategoryRef` is not empty, whose resolved category is that text.
    TDeviceAccessPointItem* Get_DeviceAccessPointItem(std::string_view Name_Device,
                                                      std::string_view DeviceCategoryRef,
                                                      const TGSDML& GSDML) const;
    // The same, with the name compared unresolved.
    TDeviceAccessPointItem* Get_DeviceAccessPointItemByID(std::string_view Name_Device,
                                                          std::string_view DeviceCategoryRef,
                                                          const TGSDML& GSDML) const;
    // Gives a position instead of a pointer, valid only while the list is unchanged. No TGSDML is
    // passed, so unlike Get_DeviceAccessPointItem it has no text list with which to resolve a
    // name.
    int Get_Index_DevAccPointItem(std::string_view Name_Device) const;
};

// ---- modules and submodules ------------------------------------------------

class TModuleItem final : public TGSDMLObject {
    // ModuleIdentNumber starts at 1, so a 1 may be the starting value rather than one from the
    // file.
    GSDML_ATTRS(TModuleItem)
    GSDML_TEXT(ID, "")
    GSDML_VALUE(std::uint32_t, ModuleIdentNumber, 1)
    GSDML_TEXT(RequiredSchemaVersion, "")
    GSDML_TEXT(PhysicalSubslots, "")
    GSDML_VALUE(std::uint16_t, FieldbusType, 0)
public:
    // By value, so name and order number can be read at once; the submodule lists and graphics
    // below are pointers and need a test.
    TModuleInfo ModuleInfo;
    std::unique_ptr<TSubslotList> SubslotList;
    std::unique_ptr<TVirtualSubmoduleList> VirtualSubmoduleList;
    std::unique_ptr<TSystemDefinedSubmoduleList> SystemDefinedSubmoduleList;
    std::unique_ptr<TUseableSubmodules> UseableSubmodules;
    std::unique_ptr<TGraphics> Graphics;
    bool Read_ModuleItem(gsdml::Node node);
};

class TModuleList : public TGSDMLObject {
public:
    TGSDMLList<TModuleItem> ModuleItemList;
    bool Read_ModuleList(gsdml::Node node);
    // The module stays owned by the list, so do not delete the result or keep it longer than the
    // document. Though the method is const, the pointer is not, and a change made through it
    // alters the decoded tree.
    TModuleItem* Get_ModuleItem(std::string_view Module_ID) const;
};

// Adds only RequiredSchemaVersion to the shared submodule attributes. As the base's fields are
// private, those are filled through Read_SubmoduleItemBase.
class TSubmoduleItem : public TSubmoduleItemBase {
    GSDML_ATTRS(TSubmoduleItem)
    GSDML_TEXT(RequiredSchemaVersion, "")
public:
    bool Read_SubmoduleItem(gsdml::Node node);
};

class TSubmoduleList : public TGSDMLObject {
public:
    // `TSubmoduleItem` and `TPortSubmoduleItem` objects in document order.
    TGSDMLList<TGSDMLObject> SubmoduleList;
    bool Read_SubModuleList(gsdml::Node node);
    // Returns the root class because two unrelated kinds share the list. ID() is declared
    // separately in TSubmoduleItemBase and TPortSubmoduleItemBase and not in the root, so a caller
    // needs a dynamic_cast to TSubmoduleItem or TPortSubmoduleItem before reading any attribute.
    TGSDMLObject* Get_SubmoduleItem(std::string_view Submodule_ID) const;
};

// ---- diagnosis and alarm descriptions --------------------------------------

// How deep items of a diagnosis or alarm description may nest inside each
// other's extension lists; deeper nesting fails the read.
inline constexpr int kMaxDiagnosisDepth = 8;

// Describes one value that accompanies an extended error: its Id and the type its bytes have.
// TProcessAlarmReasonAddValue has the same shape for alarms but is a separate class, so the lists
// cannot be mixed up.
class TExtChannelAddValue final : public TGSDMLObject {
    GSDML_ATTRS(TExtChannelAddValue)
    GSDML_VALUE(std::uint8_t, Id, 0)
    GSDML_TEXT(DataType, "")
public:
    bool Read_ExtChannelAddValue(gsdml::Node node);
};

class TProcessAlarmReasonAddValue final : public TGSDMLObject {
    GSDML_ATTRS(TProcessAlarmReasonAddValue)
    GSDML_VALUE(std::uint8_t, Id, 0)
    GSDML_TEXT(DataType, "")
public:
    bool Read_ProcessAlarmReasonAddValue(gsdml::Node node);
};

// A leaf of the nesting: it has additional values but no extension list, so the recursion bounded
// by kMaxDiagnosisDepth ends at such an item.
class TExtChannelDiagItem final : public TGSDMLObject {
    GSDML_ATTRS(TExtChannelDiagItem)
    GSDML_VALUE(std::uint16_t, ErrorType, 0)
    GSDML_TEXT(MaintenanceAlarmState, "")
    GSDML_TEXT(Name, "")
    GSDML_TEXT(Help, "")
public:
    TGSDMLList<TExtChannelAddValue> ExtChannelAddValueList;
    bool Read_ExtChannelDiagItem(gsdml::Node node);
};

class TChannelDiagItem final : public TGSDMLObject {
    GSDML_ATTRS(TChannelDiagItem)
    GSDML_VALUE(std::uint16_t, ErrorType, 0)
    GSDML_TEXT(MaintenanceAlarmState, "")
    GSDML_TEXT(Name, "")
    GSDML_TEXT(Help, "")
public:
    // Typed with the concrete class, since only TExtChannelDiagItem can occur here. The list of
    // the same name in TSystemDefinedChannelDiagItem mixes two classes and needs a cast.
    TGSDMLList<TExtChannelDiagItem> ExtChannelDiagList;
    bool Read_ChannelDiagItem(gsdml::Node node);
};

class TSystemDefinedChannelDiagItem : public TGSDMLObject {
    // Carries the error number without name or help texts, unlike TChannelDiagItem, so the words
    // for it have to come from elsewhere.
    GSDML_ATTRS(TSystemDefinedChannelDiagItem)
    GSDML_VALUE(std::uint16_t, ErrorType, 0)
public:
    // `TExtChannelDiagItem` and `TProfileExtChannelDiagItem` objects.
    TGSDMLList<TGSDMLObject> ExtChannelDiagList;
    // An outside caller leaves depth at 0. It is a parameter because the extension list may hold
    // TProfileExtChannelDiagItem objects, which derive from this class and so have such a list
    // themselves; a nested read has to pass a raised depth, or the nesting limit would not take
    // effect.
    bool Read_SystemDefinedChannelDiagItem(gsdml::Node node, int depth = 0);
};

// Being derived from TSystemDefinedChannelDiagItem, it is itself an extension that can hold
// further extensions. A dynamic_cast to the base succeeds for it too, so test for this class first
// when telling the two apart.
class TProfileExtChannelDiagItem : public TSystemDefinedChannelDiagItem {
    GSDML_ATTRS(TProfileExtChannelDiagItem)
    GSDML_VALUE(std::uint32_t, API, 0)
public:
    bool Read_ProfileExtChannelDiagItem(gsdml::Node node, int depth = 0);
};

// API and ErrorType belong together: the same error number under another API is another error, so
// search for both. Its extension list holds only TExtChannelDiagItem, whereas the matching alarm
// class also accepts profile extensions.
class TProfileChannelDiagItem : public TGSDMLObject {
    GSDML_ATTRS(TProfileChannelDiagItem)
    GSDML_VALUE(std::uint32_t, API, 0)
    GSDML_VALUE(std::uint16_t, ErrorType, 0)
    GSDML_TEXT(MaintenanceAlarmState, "")
    GSDML_TEXT(Name, "")
    GSDML_TEXT(Help, "")
public:
    TGSDMLList<TExtChannelDiagItem> ExtChannelDiagList;
    bool Read_ProfileChannelDiagItem(gsdml::Node node);
};

// The three kinds of diagnosis item are sorted into separate lists. A search for an error number
// has to go through all three, and their order relative to each other in the file is not kept.
class TChannelDiagList : public TGSDMLObject {
public:
    TGSDMLList<TChannelDiagItem> ChannelDiagItemList;
    TGSDMLList<TSystemDefinedChannelDiagItem> SystemDefinedChannelDiagItemList;
    TGSDMLList<TProfileChannelDiagItem> ProfileChannelDiagItemList;
    bool Read_ChannelDiagList(gsdml::Node node);
};

// The alarm counterpart of TExtChannelDiagItem, keyed by Reason instead of ErrorType, and likewise
// without an extension list, so nesting ends here.
class TExtChannelProcessAlarmItem final : public TGSDMLObject {
    GSDML_ATTRS(TExtChannelProcessAlarmItem)
    GSDML_VALUE(std::uint16_t, Reason, 0)
    GSDML_TEXT(Name, "")
    GSDML_TEXT(Help, "")
public:
    TGSDMLList<TProcessAlarmReasonAddValue> ProcessAlarmReasonAddValueList;
    bool Read_ExtChannelProcessAlarmItem(gsdml::Node node);
};

class TChannelProcessAlarmItem final : public TGSDMLObject {
    GSDML_ATTRS(TChannelProcessAlarmItem)
    GSDML_VALUE(std::uint16_t, Reason, 0)
    GSDML_TEXT(Name, "")
    GSDML_TEXT(Help, "")
public:
    TGSDMLList<TExtChannelProcessAlarmItem> ExtChannelProcessAlarmList;
    bool Read_ChannelProcessAlarmItem(gsdml::Node node);
};

class TSystemDefinedChannelProcessAlarmItem : public TGSDMLObject {
    GSDML_ATTRS(TSystemDefinedChannelProcessAlarmItem)
    GSDML_VALUE(std::uint16_t, Reason, 0)
public:
    // `TExtChannelProcessAlarmItem` and `TProfileExtChannelProcessAlarmItem` objects.
    TGSDMLList<TGSDMLObject> ExtChannelProcessAlarmList;
    // Works with depth as the diagnosis reader does: 0 from outside, raised for items inside an
    // extension list, and a failed read once the nesting goes beyond kMaxDiagnosisDepth.
    bool Read_SystemDefinedChannelProcessAlarmItem(gsdml::Node node, int depth = 0);
};

// Derives from the system-defined item and so inherits Reason and an extension list, which is what
// lets alarm descriptions nest. Read the inherited Reason together with API, as the number has its
// meaning within that API.
class TProfileExtChannelProcessAlarmItem : public TSystemDefinedChannelProcessAlarmItem {
    GSDML_ATTRS(TProfileExtChannelProcessAlarmItem)
    GSDML_VALUE(std::uint32_t, API, 0)
public:
    bool Read_ProfileExtChannelProcessAlarmItem(gsdml::Node node, int depth = 0);
};

class TProfileChannelProcessAlarmItem : public TGSDMLObject {
    GSDML_ATTRS(TProfileChannelProcessAlarmItem)
    GSDML_VALUE(std::uint32_t, API, 0)
    GSDML_VALUE(std::uint16_t, Reason, 0)
    GSDML_TEXT(Name, "")
    GSDML_TEXT(Help, "")
public:
    // `TExtChannelProcessAlarmItem` and `TProfileExtChannelProcessAlarmItem` objects.
    TGSDMLList<TGSDMLObject> ExtChannelProcessAlarmList;
    // Takes no depth, because an item of this class is not found inside another's extension list;
    // the counting starts with its own extensions.
    bool Read_ProfileChannelProcessAlarmItem(gsdml::Node node);
};

class TChannelProcessAlarmList : public TGSDMLObject {
public:
    // These three members are lists although their names are singular, unlike those of
    // TChannelDiagList, which end in List.
    TGSDMLList<TChannelProcessAlarmItem> ChannelProcessAlarmItem;
    TGSDMLList<TSystemDefinedChannelProcessAlarmItem> SystemDefinedChannelProcessAlarmItem;
    TGSDMLList<TProfileChannelProcessAlarmItem> ProfileChannelProcessAlarmItem;
    bool Read_ChannelProcessAlarmList(gsdml::Node node);
};

class TValueItemReference final : public TGSDMLObject {
    // Bit offset and bit length are unsigned here but signed in TRecordDataReference, so code
    // shared by the two should convert to one type first. ValueItemTarget may be empty, in which
    // case there is no value item to look up.
    GSDML_ATTRS(TValueItemReference)
    GSDML_TEXT(ValueItemTarget, "")
    GSDML_VALUE(std::uint32_t, ByteOffset, 0)
    GSDML_VALUE(std::uint32_t, BitOffset, 0)
    GSDML_VALUE(std::uint32_t, BitLength, 0)
    GSDML_TEXT(TextId, "")
    GSDML_VALUE(std::uint16_t, Length, 0)
    GSDML_TEXT(DataType, "")
    GSDML_TEXT(DefaultValue, "")
public:
    bool Read_ValueItemReference(gsdml::Node node);
};

class TUnitDiagTypeItem : public TGSDMLObject {
    GSDML_ATTRS(TUnitDiagTypeItem)
    GSDML_VALUE(std::uint16_t, UserStructureIdentifier, 0)
    GSDML_TEXT(Name, "")
    GSDML_TEXT(Help, "")
public:
    // Describes how the bytes of the diagnosis are divided: an entry gives offset, length and type
    // of one value and, through its target, the texts for it.
    TGSDMLList<TValueItemReference> ValueItemReferenceList;
    bool Read_UnitDiagTypeItem(gsdml::Node node);
};

// Stored in the same list as plain TUnitDiagTypeItem objects. Through the list's type the
// inherited attributes can be read directly, but API needs a dynamic_cast to this class.
class TProfileUnitDiagTypeItem : public TUnitDiagTypeItem {
    GSDML_ATTRS(TProfileUnitDiagTypeItem)
    GSDML_VALUE(std::uint32_t, API, 0)
public:
    bool Read_ProfileUnitDiagTypeItem(gsdml::Node node);
};

class TUnitDiagTypeList : public TGSDMLObject {
public:
    // `TUnitDiagTypeItem` and `TProfileUnitDiagTypeItem` objects.
    TGSDMLList<TUnitDiagTypeItem> UnitDiagTypeList;
    bool Read_UnitDiagTypeList(gsdml::Node node);
};

class TErrorCode2Value : public TGSDMLObject {
    // No attribute table here either, so Read_ErrorCode2Value sets both texts in code. It carries
    // no error number, which is what separates it from TErrorCode2Item.
    GSDML_TEXT(Name, "")
    GSDML_TEXT(Help, "")
public:
    bool Read_ErrorCode2Value(gsdml::Node node);
};

class TErrorCode2Item : public TGSDMLObject {
    GSDML_ATTRS(TErrorCode2Item)
    GSDML_VALUE(std::uint8_t, ErrorCode2, 0)
    GSDML_TEXT(Name, "")
    GSDML_TEXT(Help, "")
public:
    bool Read_ErrorCode2Item(gsdml::Node node);
};

class TLogBookEntryItem : public TGSDMLObject {
    GSDML_ATTRS(TLogBookEntryItem)
    GSDML_VALUE(std::uint32_t, Status, 0)
public:
    // One description without a code, as opposed to the list below, where a text belongs to one
    // value of ErrorCode2. A lookup should go through the list by code and test this pointer
    // before using it.
    std::unique_ptr<TErrorCode2Value> ErrorCode2Value;
    TGSDMLList<TErrorCode2Item> ErrorCode2List;
    bool Read_LogBookEntryItem(gsdml::Node node);
};

class TLogBookEntryList : public TGSDMLObject {
public:
    TGSDMLList<TLogBookEntryItem> LogBookEntryList;
    bool Read_LogBookEntryList(gsdml::Node node);
};

// ---- application process, profile body, document root ----------------------

class TApplicationProcess : public TGSDMLObject {
public:
    // The sections of the document are all optional here, so a path such as
    // ProfileBody.ApplicationProcess.ModuleList has to be tested before it is followed.
    // Cross-references between sections are texts: an access point names its modules by ID, and
    // the modules live in ModuleList.
    std::unique_ptr<TDeviceAccessPointList> DeviceAccessPointList;
    std::unique_ptr<TModuleList> ModuleList;
    std::unique_ptr<TSubmoduleList> SubmoduleList;
    std::unique_ptr<TValueList> ValueList;
    std::unique_ptr<TChannelDiagList> ChannelDiagList;
    std::unique_ptr<TChannelProcessAlarmList> ChannelProcessAlarmList;
    std::unique_ptr<TUnitDiagTypeList> UnitDiagTypeList;
    std::unique_ptr<TLogBookEntryList> LogBookEntryList;
    std::unique_ptr<TGraphicsList> GraphicsList;
    std::unique_ptr<TCategoryList> CategoryList;
    // The source of the resolved texts. When this is null there are no texts to index, and
    // GetString_ExternalTextList gives identifiers back unchanged.
    std::unique_ptr<TExternalTextList> ExternalTextList;
    bool Read_ApplicationProcess(gsdml::Node node);
};

class TProfileBody : public TGSDMLObject {
public:
    // The three parts are held by value, so the way from TGSDML down to the sections needs no null
    // test until a section itself.
    TDeviceIdentity DeviceIdentity;
    TDeviceFunction DeviceFunction;
    TApplicationProcess ApplicationProcess;
    bool Read_ProfileBody(gsdml::Node node);
};

// One decoded GSDML file. Decode once, then only read: the text index is
// built from the tree when the decode ends.
class TGSDML : public TGSDMLObject {
public:
    TProfileHeader ProfileHeader;
    TProfileBody ProfileBody;
    // Result of GetValuesFromValueList, shared by its callers: copy the numbers before calling
    // again. Because the call writes here, it is not a pure read, and two threads must not make it
    // on one document at the same time.
    std::vector<std::int32_t> ArrValueList;
    // The document while a decode runs; nothing otherwise.
    pugi::xml_document* Xml1 = nullptr;

    const std::string& GSDML_FileName() const { return FGSDML_FileName; }
    const std::string& GSDML_Path() const { return FGSDML_Path; }

    // Decodes the file GSDML_Path + GSDML_FileName (plainly concatenated, so
    // the path ends with a separator). False for a missing file, XML that does
    // not load, a wrong root, a missing required element or a failing item;
    // Error_Message then says why. Shows nothing.
    bool Decode_GSDML(const std::string& GSDML_Path, const std::string& GSDML_FileName);
    // Decodes the bytes of a GSDML file held in memory; the file name and
    // path stay as they were. Bytes in a string are read where they lie
    // (its closing zero marks their end); others are copied first.
    bool Decode_GSDML_Bytes(std::string_view bytes);
    // A separate overload because a std::string is guaranteed to have a zero after its last
    // character, which a string_view cannot promise. That zero is what allows parsing without a
    // copy.
    bool Decode_GSDML_Bytes(const std::string& bytes);
    // Needed for string literals: without it a const char* would convert equally well to
    // string_view and to std::string, and the call would be ambiguous. The length is found by
    // looking for the first zero, so the pointer must not be null and bytes with embedded zeros
    // need one of the other overloads.
    bool Decode_GSDML_Bytes(const char* bytes) { return Decode_GSDML_Bytes(std::string_view(bytes)); }
    // Names the file the decoded bytes now live in (after a decoded copy was
    // renamed into place).
    void Set_Source(std::string GSDML_Path, std::string GSDML_FileName)
    {
        // Only the two names change; nothing is read again and the tree stays as it is.
        FGSDML_Path = std::move(GSDML_Path);
        FGSDML_FileName = std::move(GSDML_FileName);
    }

    // Why the last decode gave False (empty after success).
    const std::string& Error_Message() const { return FError_Message; }

    // The primary-language text of identifier `Str`, or `Str` itself when
    // there is none; the first text of an identifier wins.
    std::string GetString_ExternalTextList(std::string_view Str) const;

    // Fills ArrValueList with the non-negative integers of a blank-separated
    // list; ranges and words are skipped.
    bool GetValuesFromValueList(std::string_view ValueList);

private:
    // `own`, when given, holds `bytes` and may be parsed where it lies; the
    // bytes are then read again from `file` only to name a failing line.
    // `terminated`: a zero byte follows `bytes`. `own`, when given, is
    // `bytes` itself, so terminated, and free to be changed.
    bool decode_bytes(std::string_view bytes, bool terminated, char* own, const std::string& file);
    // Takes its arguments under the same rules as decode_bytes. If own is given it is the memory
    // that bytes views, and parsing in place overwrites it, so after the parse bytes no longer
    // shows the file's original text.
    bool decode_document(std::string_view bytes, bool terminated, char* own, const std::string& file);
    // Reads the tree under the document element `root`; `original` gives
    // the file's bytes to name a failing line (empty: no line is named).
    template <class Original>
    bool read_document(gsdml::Node root, Original original, bool latin1);
    // Has to run after the tree is read, since it records positions in the finished primary text
    // list. Running it earlier, or changing the list afterwards, would leave slots that point to
    // nothing or to another text.
    void build_text_index();

    // Set by a decode from a file or by Set_Source; decoding from memory leaves both names alone,
    // so they may belong to an earlier file.
    std::string FGSDML_FileName;
    std::string FGSDML_Path;
    std::string FError_Message;
    // Every text the decodes read, for the life of the document (the text
    // fields view it).
    gsdml::Arena FKept_Texts;
    // The primary-language texts by identifier: an open-addressing table of
    // positions in the primary text list (position + 1 in the low 32 bits,
    // 0 for a free slot; the upper 32 bits of the identifier's hash above,
    // so that a probe compares identifiers only when their hashes agree),
    // over the identifiers as decoded, in the kept texts, so a field changed
    // later does not change the index. The first text of an identifier
    // takes its slot.
    std::vector<std::string_view> FTextIdViews;
    // An example: the item at position 4, whose hash has the upper half 0x9A3C10F2, is stored as
    // 0x9A3C10F200000005. The added 1 keeps the item at position 0 distinct from a free slot.
    // Equal upper halves do not prove equal identifiers, so a hit still has to be compared with
    // the identifier, and a probe ends at the first slot that is 0.
    std::vector<std::uint64_t> FTextSlots;
};

} // namespace tx::profinet

#undef GSDML_TEXT
#undef GSDML_VALUE
#undef GSDML_ATTRS
