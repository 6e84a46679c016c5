/*
 * Turns the ParGen.xml document into field values and back, driven both ways by the catalogue from
 * Fields() and by the product profile, which decides the groups that take part. Reading runs from
 * Load_ParGen through Parse_ParGen to read_root, after a reset to factory values, so a failed read
 * or parse leaves those. Saving runs through build_document, which the text and the file output
 * share, so both hold the same elements. The two directions walk the groups in different orders.
 */
#include "pargen/ParGenFile.h"

#include "platform/AtomicSave.h"
#include "platform/Text.h"
#include "platform/Xml.h"

#include <pugixml.hpp>

#include <system_error>

namespace pargen {

namespace {

constexpr const char* Root_Name = "Par_Gen";

// The groups in the order the reader takes them: the protocol of the
// programmable unit comes right after the VPN group, because the groups after
// it depend on it.
constexpr Group Read_Order[] = {
    Group::Product_Code,        Group::Ethernet_Interfaces, Group::MQTT_Broker,
    Group::HTTP_REST_Server,    Group::HTTP_REST_Client,    Group::SandBox,
    Group::NTP,                 Group::Mobile_Internet,     Group::VPN,
    Group::Select_Protocol,     Group::Ethernet_Connection, Group::Modbus_TCP_Master,
    Group::Modbus_TCP_Slave,    Group::BACnet_Slave,        Group::PROFINET,
    Group::PROFINET_Master,     Group::MQTT_Broker2,
};

// The subtraction holds only for a reference into the Fields() array itself; a copied Field would
// give a meaningless index.
std::size_t index_of(const Field& f) { return static_cast<std::size_t>(&f - Fields().data()); }

void read_root(pugi::xml_node root, ParGen_Values& values)
{
    const Product_Profile& profile = values.profile();
    for (Group g : Read_Order) {
        // The protocol is asked again for each group, so a value just read from Select_Protocol
        // already decides the groups after it. A skipped group keeps its factory values.
        if (!profile.writes(g, values.protocol()))
            continue;
        for (const Field& f : Group_Fields(g)) {
            const std::size_t i = index_of(f);
            if (!f.read) {
                values.apply_fallback(i);
                continue;
            }
            pugi::xml_node n = root.child(f.element);
            if (!n)
                values.apply_fallback(i);
            else
                values.apply_read(i, n.text().get());
        }
    }
}

tx::Status parse_into(pugi::xml_document& doc, std::string_view bytes)
{
    // Whitespace-only element texts (a password of blanks) are kept; the
    // indentation between elements is not.
    return tx::xml::load_string(doc, bytes);
}

} // namespace

tx::Status Parse_ParGen(std::string_view bytes, ParGen_Values& values)
{
    values.reset_to_factory();
    pugi::xml_document doc;
    tx::Status st = parse_into(doc, bytes);
    if (!st)
        return st;
    read_root(tx::xml::root(doc), values);
    return tx::Status::success();
}

tx::Status Load_ParGen(const std::filesystem::path& path, ParGen_Values& values)
{
    // Needed although Parse_ParGen resets too, because the returns for a missing or unreadable
    // file come before that call.
    values.reset_to_factory();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return tx::Status::success();
    auto bytes = tx::read_file(path);
    if (!bytes)
        return tx::Status::failure("Cannot read " + path.string());
    tx::Status st = Parse_ParGen(*bytes, values);
    // Parse_ParGen knows only the bytes, so the path is put before its message here.
    if (!st)
        st.message = path.string() + ": " + st.message;
    return st;
}

namespace {

void build_document(pugi::xml_document& doc, const ParGen_Values& values)
{
    pugi::xml_node root = doc.append_child(Root_Name);
    doc.append_child(pugi::node_comment).set_value(values.profile().sw_version());
    const Product_Profile& profile = values.profile();
    // Enum order is the write order; the protocol is already settled here, so its group need not
    // come early.
    for (int gi = 0; gi < Group_Count; ++gi) {
        const Group g = static_cast<Group>(gi);
        if (!profile.writes(g, values.protocol()))
            continue;
        for (const Field& f : Group_Fields(g))
            root.append_child(f.element).text().set(values.get(index_of(f)).c_str());
    }
}

} // namespace

std::string ParGen_To_String(const ParGen_Values& values)
{
    pugi::xml_document doc;
    build_document(doc, values);
    return tx::xml::to_string(doc);
}

tx::Status Save_ParGen(const std::filesystem::path& path, const ParGen_Values& values)
{
    pugi::xml_document doc;
    build_document(doc, values);
    return tx::xml::save_file(doc, path, tx::FileAccess::OwnerOnly);
}

} // namespace pargen
