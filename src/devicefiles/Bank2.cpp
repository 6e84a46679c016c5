// bank2.bin: the Modbus TCP master rule records and the BACnet object records
// with their name pool, read from the editors' rule files.
#include "devicefiles/Bank2.h"

#include "devicefiles/ParGenReader.h"

#include "platform/Integers.h"
#include "platform/Strings.h"
#include "platform/Text.h"
#include "platform/Xml.h"

#include <memory>

namespace tx::devicefiles {

namespace {

// ---- little-endian writers over a fixed region -------------------------------

// Writes `width` bytes of `value` at `offset`; refuses what would leave the
// buffer.
bool put_le(std::vector<std::uint8_t>& buf, std::size_t offset, std::size_t width, std::uint32_t value)
{
    // The offset is tested first so that the subtraction cannot wrap: with offset 10 in an 8-byte
    // buffer, 8 - 10 would become a huge unsigned value and let the write through. The callers
    // below ignore the result because they call ensure_size first.
    if (offset > buf.size() || width > buf.size() - offset)
        return false;
    // The low byte goes first: 0x1234 with width 2 is stored as 34 12. Width must stay at 4 or
    // less, since a 32-bit value may not be shifted by 32 bits or more.
    for (std::size_t i = 0; i < width; ++i)
        buf[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    return true;
}

// Grows the buffer and leaves a larger one as it is. Bytes already there are kept and new ones are
// zero, so a caller that needs a blank region in a used buffer has to fill it itself.
void ensure_size(std::vector<std::uint8_t>& buf, std::size_t size)
{
    if (buf.size() < size)
        buf.resize(size, 0);
}

// ---- the rows of a rule file ------------------------------------------------------

// One rule file as the compile step reads it: the document element and its
// named table elements, the rows being every child element of a table.
class RuleFile {
public:
    Status load(const std::filesystem::path& path)
    {
        // Set before the load is tried, because the failure messages here and in RowReader start
        // with the bare file name.
        path_ = path.filename().string();
        if (Status st = xml::load_file(doc_, path); !st)
            return Status::failure(path_ + " could not be read: " + st.message);
        root_ = xml::root(doc_);
        if (!root_)
            return Status::failure(path_ + " holds no root element");
        return Status::success();
    }

    // A missing table element is a failure, while a table without rows passes and gives no
    // records.
    Status table(const char* name, pugi::xml_node& out) const
    {
        out = root_.child(name);
        if (!out)
            return Status::failure(path_ + " holds no element " + name);
        return Status::success();
    }

    const std::string& name() const { return path_; }

private:
    // The nodes handed out are handles into doc_, so this object has to outlive the rows and
    // readers made from it.
    std::string path_;
    pugi::xml_document doc_;
    pugi::xml_node root_;
};

// Comments and text between the rows are left out, so they do not shift the row places that the
// callers count from 1.
std::vector<pugi::xml_node> rows_of(pugi::xml_node table)
{
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node e = table.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element)
            rows.push_back(e);
    return rows;
}

// Reads the attributes of one row and names the row in every failure.
class RowReader {
public:
    // Keeps a reference to the file and the bare pointer to the table name, so both must outlive
    // the reader. The readers in this file are locals made for one row at a time.
    RowReader(const RuleFile& file, const char* table, std::size_t place, pugi::xml_node row)
        : file_(file), table_(table), place_(place), row_(row)
    {
    }

    // Tells a missing attribute (no value) from an empty one (an empty string); required()
    // therefore accepts an empty attribute.
    std::optional<std::string> text(const char* name) const
    {
        pugi::xml_attribute a = row_.attribute(name);
        if (!a)
            return std::nullopt;
        return std::string(a.value());
    }

    // An attribute the row must have.
    Status required(const char* name, std::string& out) const
    {
        auto t = text(name);
        if (!t)
            return fail(std::string("has no attribute ") + name);
        out = std::move(*t);
        return Status::success();
    }

    // A decimal integer the row must have.
    Status number(const char* name, std::int64_t& out) const
    {
        std::string t;
        if (Status st = required(name, t); !st)
            return st;
        // The bounds are those of a 32-bit signed integer. The callers then cast the result down
        // to the width of the record field.
        auto v = parse_int(trim(t), INT32_MIN, INT32_MAX);
        if (!v)
            return fail(std::string("attribute ") + name + " \"" + t + "\" is not a whole number");
        out = *v;
        return Status::success();
    }

    // A decimal integer with a fallback for a missing attribute or a text that
    // is not a number.
    std::int64_t number_or(const char* name, std::int64_t fallback) const
    {
        auto t = text(name);
        if (!t)
            return fallback;
        auto v = parse_int(trim(*t), INT32_MIN, INT32_MAX);
        return v ? *v : fallback;
    }

    // Takes a capital "Y" and nothing else; "y", "Yes" or a missing attribute count as not set.
    // flag_upper also accepts "y", and which of the two is used differs by attribute and by table.
    bool flag_exact(const char* name) const
    {
        auto t = text(name);
        return t && *t == "Y";
    }
    bool flag_upper(const char* name) const
    {
        auto t = text(name);
        return t && upper_ascii(*t) == "Y";
    }

    Status fail(const std::string& what) const
    {
        return Status::failure(file_.name() + ", " + table_ + " row " + std::to_string(place_) + ": " + what);
    }

private:
    const RuleFile& file_;
    const char* table_;
    std::size_t place_;
    pugi::xml_node row_;
};

// "a.b.c.d" with four decimal octets; the first octet in the most significant byte.
Status ip_value(const RowReader& row, std::uint32_t& out)
{
    std::string text;
    if (Status st = row.required("IP_Address", text); !st)
        return st;
    std::uint32_t value = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = text.find('.', start);
        // The first three parts need a dot after them and the fourth must have none: "1.2.3" fails
        // at the third part and "1.2.3.4.5" at the fourth.
        if ((part < 3) != (dot != std::string::npos))
            return row.fail("IP_Address \"" + text + "\" is not four decimal octets");
        const std::string_view piece = trim(std::string_view(text).substr(start, part < 3 ? dot - start : std::string::npos));
        // The digit test comes before parse_int so that a sign or an empty piece is refused
        // whatever parse_int would accept. Blanks around an octet have been trimmed by then.
        bool digits = !piece.empty();
        for (char c : piece)
            digits = digits && c >= '0' && c <= '9';
        auto v = digits ? parse_int(piece, 0, 255) : std::nullopt;
        if (!v)
            return row.fail("IP_Address \"" + text + "\" is not four decimal octets");
        value = (value << 8) | static_cast<std::uint32_t>(*v);
        // After the fourth part dot is npos and this wraps to 0, which does no harm because the
        // loop ends there.
        start = dot + 1;
    }
    out = value;
    return Status::success();
}

// Keeps the low 32 bits, so a negative number is stored as its two's complement: -1 becomes
// 0xFFFFFFFF.
std::uint32_t low32(std::int64_t v) { return static_cast<std::uint32_t>(v); }

} // namespace

// ---- Modbus TCP master rules ----------------------------------------------------

std::uint8_t Modbus_Function_Code(bool write_row, std::string_view type, std::int64_t npoint)
{
    // The Type is compared without regard to ASCII case, but otherwise the whole text has to
    // match.
    const std::string t = upper_ascii(type);
    if (!write_row) {
        if (t == "COIL STATUS")
            return 1;
        if (t == "INPUT STATUS")
            return 2;
        if (t == "HOLDING REGISTER")
            return 3;
        if (t == "INPUT REGISTER")
            return 4;
        return 0;
    }
    // A single point uses the Modbus single-write codes 5 and 6. Any other count, 0 included, uses
    // the multiple-write codes 15 and 16. The two input types cannot be written in Modbus, so on a
    // write row they end at 0.
    if (t == "COIL STATUS")
        return npoint == 1 ? 5 : 15;
    if (t == "HOLDING REGISTER")
        return npoint == 1 ? 6 : 16;
    return 0;
}

std::uint8_t Modbus_Data_Bytes(std::uint8_t function, std::int64_t npoint)
{
    // Bits are packed eight to a byte and rounded up: 10 coils give (10 + 7) / 8 = 2 bytes.
    // Registers take two bytes each, so 10 of them give 20. Function 0 is counted like the
    // register functions.
    if (function == 1 || function == 2 || function == 5 || function == 15)
        return static_cast<std::uint8_t>((npoint + 7) / 8);
    return static_cast<std::uint8_t>(2 * (npoint & 0xFF));
}

// Blanks the records as well as the count. Modbus_Rules_To_Buffer writes the whole array whatever
// the count is, so leftovers in unused records would end up in the file.
void Clear_Modbus_Rules(TModbus_Rules& rules)
{
    rules.rules.fill(TModbus_Rule{});
    rules.count = 0;
}

namespace {

// Fills one record and stops at the first attribute that is missing or malformed, leaving r partly
// filled; the caller drops it then. Read and write rows differ in which attributes they must have
// and in how their flags are read.
Status read_modbus_row(const RowReader& row, bool write_row, TModbus_Rule& r)
{
    std::int64_t n = 0;
    std::string type;
    if (Status st = ip_value(row, r.IP_Address); !st)
        return st;
    // 502 is the standard Modbus TCP port, used when the row gives no usable number.
    r.Port = static_cast<std::uint16_t>(row.number_or("Port", 502));
    if (Status st = row.number("Slave_ID", n); !st)
        return st;
    r.Slave_ID = static_cast<std::uint8_t>(n);
    if (Status st = row.required("Type", type); !st)
        return st;
    std::int64_t npoint = 0;
    if (Status st = row.number("NPoint", npoint); !st)
        return st;
    r.NPoint = static_cast<std::uint16_t>(npoint);
    // Function has to be set before Data_Bytes, which is derived from it. Both take the npoint
    // parsed from the row, not the narrowed NPoint field.
    r.Function = Modbus_Function_Code(write_row, type, npoint);
    r.Data_Bytes = Modbus_Data_Bytes(r.Function, npoint);
    if (Status st = row.number("Address", n); !st)
        return st;
    r.Address = static_cast<std::uint16_t>(n);
    // The two kinds mirror each other: a write row must have Position and Bit and may leave out
    // PollTime and MaxError, while a read row must have PollTime and MaxError and may leave out
    // the other two. What is left out becomes 0.
    if (write_row) {
        r.PollTime = low32(row.number_or("PollTime", 0));
        r.MaxError = low32(row.number_or("MaxError", 0));
        if (Status st = row.number("Position", n); !st)
            return st;
        r.Position = static_cast<std::uint16_t>(n);
        if (Status st = row.number("Bit", n); !st)
            return st;
        r.Bit = static_cast<std::uint16_t>(n);
    } else {
        if (Status st = row.number("PollTime", n); !st)
            return st;
        r.PollTime = low32(n);
        if (Status st = row.number("MaxError", n); !st)
            return st;
        r.MaxError = low32(n);
        r.Position = static_cast<std::uint16_t>(row.number_or("Position", 0));
        r.Bit = static_cast<std::uint16_t>(row.number_or("Bit", 0));
    }
    r.Flags = 0;
    // The flags are single bits joined by OR: a write row with OnChange and Swap set gives 0x01 |
    // 0x04 = 0x05. The bits 0x01 and 0x10 come from write rows alone, and Index_Topic is taken
    // from read rows alone.
    if (write_row) {
        if (row.flag_upper("OnChange"))
            r.Flags |= 0x01;
        if (row.flag_upper("OnCMD"))
            r.Flags |= 0x10;
        if (row.flag_upper("Swap"))
            r.Flags |= 0x04;
        if (row.flag_upper("SwapWord"))
            r.Flags |= 0x08;
        r.Index_Topic = 0;
    } else {
        if (row.flag_exact("Swap"))
            r.Flags |= 0x04;
        if (row.flag_upper("SwapWord"))
            r.Flags |= 0x08;
        r.Index_Topic = static_cast<std::uint16_t>(row.number_or("Index_Topic", 0));
    }
    return Status::success();
}

} // namespace

Status Read_Modbus_Rules(const ComposeContext& ctx, TModbus_Rules& rules, TBank1& bank)
{
    // Both counts are zeroed before anything can return, so a missing file or a failed read leaves
    // no earlier count in the bank1 image. The records are not blanked here; the caller runs
    // Clear_Modbus_Rules first.
    rules.count = 0;
    bank.put_u32(kModbus_Rule_Count_Offset, 0);
    if (!project_file_exists(ctx.modbus_tcpm_file))
        return Status::success();
    RuleFile file;
    if (Status st = file.load(ctx.modbus_tcpm_file); !st)
        return st;
    pugi::xml_node read, write;
    if (Status st = file.table("Modbus_Read", read); !st)
        return st;
    if (Status st = file.table("Modbus_Write", write); !st)
        return st;
    // n runs on across both tables, so the enabled read rules come first and the write rules
    // follow without a gap.
    std::size_t n = 0;
    for (const auto& [table, name, write_row] :
         {std::tuple{read, "Modbus_Read", false}, std::tuple{write, "Modbus_Write", true}}) {
        std::size_t place = 0;
        for (pugi::xml_node e : rows_of(table)) {
            // Counted before the Enable test, so disabled rows keep their place in the messages.
            ++place;
            const RowReader row(file, name, place, e);
            auto enable = row.text("Enable");
            // A row without an Enable attribute counts as enabled. If the attribute is there, it
            // must come out as "Y" after trimming and upper-casing.
            if (enable && upper_ascii(trim_controls(*enable)) != "Y")
                continue;
            // Checked after the Enable test, so disabled rows take none of the 1024 places, and
            // before the store, which would otherwise run past the array.
            if (n >= kModbus_Rules)
                return Status::failure(file.name() + " holds more than " + std::to_string(kModbus_Rules) +
                                       " enabled rules; the device takes at most " +
                                       std::to_string(kModbus_Rules));
            TModbus_Rule r;
            if (Status st = read_modbus_row(row, write_row, r); !st)
                return st;
            rules.rules[n++] = r;
        }
    }
    // The counts are published once every row has been read. A failure halfway leaves some records
    // filled but the count at 0.
    rules.count = n;
    bank.put_u32(kModbus_Rule_Count_Offset, static_cast<std::uint32_t>(n));
    return Status::success();
}

std::size_t Modbus_Rules_To_Buffer(const TModbus_Rules& rules, std::size_t position, std::vector<std::uint8_t>& buffer)
{
    // Makes room for the full table up front, so that none of the put_le calls below can be
    // refused.
    ensure_size(buffer, position + kModbus_Rules * kModbus_Rule_Size);
    for (std::size_t i = 0; i < kModbus_Rules; ++i) {
        const TModbus_Rule& r = rules.rules[i];
        // Records lie at a fixed 32-byte step: with position 0, record 3 starts at byte 96. The
        // field offsets below are the file layout and do not follow the member order of
        // TModbus_Rule.
        const std::size_t at = position + i * kModbus_Rule_Size;
        put_le(buffer, at + 0, 2, r.Position);
        put_le(buffer, at + 2, 2, r.Bit);
        put_le(buffer, at + 4, 4, r.PollTime);
        put_le(buffer, at + 8, 1, r.Slave_ID);
        put_le(buffer, at + 9, 1, r.Function);
        put_le(buffer, at + 10, 2, r.Address);
        put_le(buffer, at + 12, 2, r.NPoint);
        put_le(buffer, at + 14, 2, r.Port);
        put_le(buffer, at + 16, 4, r.IP_Address);
        put_le(buffer, at + 20, 2, r.Index_Topic);
        // Bytes 22-23 and 28-29 belong to no field. They are written as zero explicitly because
        // the buffer may already hold other data at this position.
        put_le(buffer, at + 22, 2, 0);
        put_le(buffer, at + 24, 4, r.MaxError);
        put_le(buffer, at + 28, 2, 0);
        put_le(buffer, at + 30, 1, r.Data_Bytes);
        put_le(buffer, at + 31, 1, r.Flags);
    }
    return position + kModbus_Rules * kModbus_Rule_Size;
}

// ---- BACnet objects ------------------------------------------------------------

const std::array<BACnet_Group, kBACnet_Groups>& BACnet_Grouping()
{
    // The order matters twice: it is the order in which the objects are laid out in the file, and
    // its index is the index into TBACnet_Objects::counts. The count offsets do not rise with it
    // (ANALOG VALUE has 320 but stands after 364), so sorting by offset would reorder the records.
    static const std::array<BACnet_Group, kBACnet_Groups> groups = {{
        {"ANALOG INPUT", 312},
        {"ANALOG OUT", 316},
        {"BINARY INPUT", 324},
        {"BINARY OUT", 328},
        {"LARGE ANALOG VALUE", 336},
        {"DATETIME VALUE", 340},
        {"POSITIVE INTEGER VALUE", 344},
        {"CHARACTERSTRING VALUE", 348},
        {"INTEGER VALUE", 352},
        {"MULTI STATE INPUT", 356},
        {"MULTI STATE OUTPUT", 360},
        {"MULTI STATE VALUE", 364},
        {"ANALOG VALUE", 320},
        {"BINARY VALUE", 332},
        {"LIFE SAFETY POINT", 368},
        {"LIFE SAFETY ZONE", 372},
        {"ACCESS DOOR", 376},
        {"ACCUMULATOR", 380},
        {"OCTET STRING", 1792},
    }};
    return groups;
}

// These limits depend on each other. The pool starts right behind the 16-byte records: 1023 * 16 =
// 16368 = 0x3FF0 and 2047 * 16 = 32752 = 0x7FF0.
std::size_t BACnet_Table_Records(bool limit) { return limit ? 1023 : 2047; }
std::uint32_t BACnet_Table_Bytes(bool limit) { return limit ? 0x3FF0 : 0x7FF0; }
// With a closing zero per name and the first pool byte kept free, the worst cases are 1023 * 33 +
// 1 = 33760 and 2047 * 17 + 1 = 34800 bytes, both within the pool of 34816. Raising a name length
// or a record count needs this sum done again.
std::size_t BACnet_Longest_Name(bool limit) { return limit ? 32 : 16; }

// Leaves the counts by type alone; Clear_BACnet_Counts resets those.
void Clear_BACnet_Objects(TBACnet_Objects& objects)
{
    objects.objects.fill(TBACnet_Object{});
    objects.mnemonics.fill(0);
    objects.count = 0;
}

// Has to run before each Read_BACnet_Objects, which adds to the counts and does not reset them.
void Clear_BACnet_Counts(TBACnet_Objects& objects) { objects.counts.fill(0); }

namespace {

// A row with its type read in advance, since the rows are scanned again for every group.
struct BACnetRow {
    pugi::xml_node node;
    std::size_t place = 0;  // in its table, from 1
    std::string data_type;  // upper-cased
};

// Every row must have a Data_Type, even one whose type matches no group; a single row without it
// fails the whole read.
Status bacnet_rows(const RuleFile& file, pugi::xml_node table, const char* name, std::vector<BACnetRow>& out)
{
    std::size_t place = 0;
    for (pugi::xml_node e : rows_of(table)) {
        ++place;
        const RowReader row(file, name, place, e);
        std::string type;
        if (Status st = row.required("Data_Type", type); !st)
            return st;
        out.push_back({e, place, upper_ascii(type)});
    }
    return Status::success();
}

} // namespace

// Collects the rows of both tables, then goes through the groups and stores the matching rows as
// records, with their names packed into the pool. It expects cleared objects and counts, and
// `base` must be the address at which the table will be loaded, because the records hold absolute
// name addresses.
Status Read_BACnet_Objects(const ComposeContext& ctx, bool limit, std::uint32_t base, TBACnet_Objects& objects)
{
    if (!project_file_exists(ctx.bacnet_slave_file))
        return Status::success();
    RuleFile file;
    if (Status st = file.load(ctx.bacnet_slave_file); !st)
        return st;
    pugi::xml_node read_table, write_table;
    if (Status st = file.table("BACnet_in_Read", read_table); !st)
        return st;
    if (Status st = file.table("BACnet_in_Write", write_table); !st)
        return st;
    std::vector<BACnetRow> read_rows, write_rows;
    if (Status st = bacnet_rows(file, read_table, "BACnet_in_Read", read_rows); !st)
        return st;
    if (Status st = bacnet_rows(file, write_table, "BACnet_in_Write", write_rows); !st)
        return st;

    const std::size_t longest = BACnet_Longest_Name(limit);
    const std::size_t records = BACnet_Table_Records(limit);
    const std::uint32_t pool_address = base + BACnet_Table_Bytes(limit);
    // k is the next free pool byte and j the next free record. k starts at 1 because pool byte 0
    // stays zero and serves as the shared empty name.
    std::size_t k = 1;
    std::size_t j = 0;

    // Appends one object at j. `number` is passed in because the records are sorted by type and j
    // no longer tells where the row stood in the file.
    auto fill = [&](const BACnetRow& br, const char* table, bool write_row, std::size_t number) -> Status {
        const RowReader row(file, table, br.place, br.node);
        // Keeps the records clear of the pool, which begins right after the last permitted one.
        if (j >= records)
            return Status::failure(file.name() + " holds more BACnet objects than the device takes (at most " +
                                   std::to_string(records) + ")");
        TBACnet_Object& o = objects.objects[j];
        o = TBACnet_Object{};
        std::int64_t n = 0;
        if (Status st = row.number("Eng_Unit", n); !st)
            return st;
        o.Eng_Unit = static_cast<std::uint16_t>(n);
        if (Status st = row.number("Position", n); !st)
            return st;
        o.Position = low32(n);
        std::string bit;
        if (Status st = row.required("Bit", bit); !st)
            return st;
        // The attribute must be present, but unlike the other numbers a text that does not parse
        // is taken as 0 and does not fail the row.
        o.Bit = static_cast<std::uint8_t>(parse_int(trim(bit), INT32_MIN, INT32_MAX).value_or(0));
        if (Status st = row.number("Length", n); !st)
            return st;
        o.Length = static_cast<std::uint8_t>(n);
        o.Number = static_cast<std::uint16_t>(number);
        std::string mnemonic;
        if (Status st = row.required("Mnemonic", mnemonic); !st)
            return st;
        const std::u16string name = text::utf8_to_utf16(mnemonic);
        if (name.empty()) {
            // Points at the zero byte at the start of the pool, so an object without a name takes
            // no pool space.
            o.Name_Address = pool_address;
        } else {
            // Longer names are cut to the limit, counted in UTF-16 units and not in the UTF-8
            // bytes of the rule file.
            const std::size_t chars = std::min(name.size(), longest);
            if (k + chars + 1 > objects.mnemonics.size())
                return Status::failure(file.name() + ": the BACnet object names do not fit into the name pool of " +
                                       std::to_string(kBACnet_Mnemonics_Size) + " bytes");
            // Without the limit and with base 0x80000 the pool is at 0x87FF0. A first name "PUMP"
            // gets the address 0x87FF1, fills pool bytes 1 to 4 and has its zero at 5, so the next
            // name starts at k = 6, address 0x87FF6.
            o.Name_Address = pool_address + static_cast<std::uint32_t>(k);
            // One byte is stored per UTF-16 unit, its low byte: ASCII and Latin-1 characters keep
            // their code, such as 0xE9 for U+00E9.
            for (std::size_t i = 0; i < chars; ++i)
                objects.mnemonics[k + i] = static_cast<std::uint8_t>(name[i] & 0xFF);
            objects.mnemonics[k + chars] = 0;
            k += chars + 1;
        }
        o.Flags = write_row ? 0x01 : 0x00;
        if (row.flag_exact("Swap"))
            o.Flags |= 0x02;
        if (row.flag_exact("SwapWord"))
            o.Flags |= 0x04;
        // Advanced after the record is complete, so a row that fails does not count.
        ++j;
        return Status::success();
    };

    const auto& groups = BACnet_Grouping();
    // Lays the objects out group by group, read rows before write rows, each in file order. The
    // records of a type thus form one run whose length is counts[g]. Rows whose type is in no
    // group get no record.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const BACnetRow& r : read_rows)
            if (r.data_type == groups[g].data_type) {
                if (Status st = fill(r, "BACnet_in_Read", false, r.place); !st)
                    return st;
                ++objects.counts[g];
            }
        for (const BACnetRow& r : write_rows)
            if (r.data_type == groups[g].data_type) {
                // Write rows are numbered on from the read rows: with 5 read rows, the second
                // write row gets 7. Rows of an unlisted type still use up their number.
                if (Status st = fill(r, "BACnet_in_Write", true, read_rows.size() + r.place); !st)
                    return st;
                ++objects.counts[g];
            }
    }
    objects.count = j;
    return Status::success();
}

// Stores the count of every group, zeros included, so that no value from an earlier build stays in
// the bank1 image.
void Set_BACnet_Counts(const TBACnet_Objects& objects, TBank1& bank)
{
    const auto& groups = BACnet_Grouping();
    for (std::size_t g = 0; g < groups.size(); ++g)
        bank.put_u32(groups[g].count_offset, objects.counts[g]);
}

std::size_t BACnet_Objects_To_Buffer(const TBACnet_Objects& objects, bool limit, std::size_t position,
                                     std::vector<std::uint8_t>& buffer)
{
    ensure_size(buffer, position + kBank2_BACnet_Size);
    // ensure_size zeroes just the bytes it adds, so the region is blanked here for a buffer that
    // was already in use. What stays zero is the tail behind the pool: 67584 - 32752 - 34816 = 16
    // bytes, or 16400 with the limit.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(position),
              buffer.begin() + static_cast<std::ptrdiff_t>(position + kBank2_BACnet_Size), 0);
    const std::size_t records = BACnet_Table_Records(limit);
    // Writes every record the limit allows, used or not, because the pool must start at a fixed
    // place. `limit` must be the value given to Read_BACnet_Objects, or the name addresses miss
    // the pool.
    for (std::size_t i = 0; i < records; ++i) {
        const TBACnet_Object& o = objects.objects[i];
        const std::size_t at = position + i * kBACnet_Object_Size;
        put_le(buffer, at + 0, 4, o.Position);
        put_le(buffer, at + 4, 2, o.Eng_Unit);
        put_le(buffer, at + 6, 1, o.Length);
        put_le(buffer, at + 7, 1, o.Flags);
        put_le(buffer, at + 8, 4, o.Name_Address);
        put_le(buffer, at + 12, 2, o.Number);
        put_le(buffer, at + 14, 1, o.Bit);
        put_le(buffer, at + 15, 1, 0);
    }
    // With position 0 this equals BACnet_Table_Bytes(limit), the offset from which the name
    // addresses were computed.
    const std::size_t pool = position + records * kBACnet_Object_Size;
    std::copy(objects.mnemonics.begin(), objects.mnemonics.end(), buffer.begin() + static_cast<std::ptrdiff_t>(pool));
    return position + kBank2_BACnet_Size;
}

// ---- the compile step's builders --------------------------------------------------

WriterOutcome Build_Modbus_Bank2(const ComposeContext& ctx, TBank1& bank, std::vector<std::uint8_t>& bank2)
{
    // The table takes more than 32 KB, so it is held on the heap and not on the stack.
    auto rules = std::make_unique<TModbus_Rules>();
    Clear_Modbus_Rules(*rules);
    if (Status st = Read_Modbus_Rules(ctx, *rules, bank); !st)
        return WriterOutcome::failed(st.message);
    // bank2 is touched after the rules were read without failure, so a failed step leaves its
    // contents as they were. A project without a rule file still gives a full table, 32768 zero
    // bytes.
    bank2.clear();
    bank2.reserve(kBank2_Buffer_Size);
    const std::size_t count = Modbus_Rules_To_Buffer(*rules, 0, bank2);
    bank2.resize(count);
    return WriterOutcome::written();
}

WriterOutcome Build_BACnet_Bank2(const ComposeContext& ctx, TBank1& bank, std::vector<std::uint8_t>& bank2)
{
    auto objects = std::make_unique<TBACnet_Objects>();
    // Both clears are needed: the first one does not reset the counts that the read adds to.
    Clear_BACnet_Objects(*objects);
    Clear_BACnet_Counts(*objects);
    // Read once and handed to both the reader and the writer, which have to agree on the table
    // size.
    const bool limit = bank.BACnet_Desc_Limit;
    // The base address fits because the table is written at position 0 of bank2 below.
    if (Status st = Read_BACnet_Objects(ctx, limit, kBank2_Base_Address, *objects); !st)
        return WriterOutcome::failed(st.message);
    // Done after a successful read, so a failed one leaves the counts in the bank1 image
    // unchanged.
    Set_BACnet_Counts(*objects, bank);
    bank2.clear();
    bank2.reserve(kBank2_Buffer_Size);
    const std::size_t count = BACnet_Objects_To_Buffer(*objects, limit, 0, bank2);
    bank2.resize(count);
    return WriterOutcome::written();
}

} // namespace tx::devicefiles
