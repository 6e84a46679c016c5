/*
 * Holds the parameter editor's values as text, one string per catalogue field, and decides from
 * the product type and the protocol which groups are written, checked and shown. Each value sits
 * at the same index as its entry in Fields(), so a lookup by element name goes through Field_Index
 * and then straight into the vector. Construction fills in the factory values; after that, the
 * setters refuse input that does not fit the field, while apply_read substitutes a value for it.
 */
#include "pargen/ParGenValues.h"

#include "platform/Integers.h"
#include "platform/Strings.h"

#include <cassert>

namespace pargen {

namespace {

// Folds only a to z, so the result does not depend on the locale, and bytes outside ASCII must
// match exactly.
bool same_ascii_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

bool is_type(int t, std::initializer_list<int> types)
{
    for (int x : types)
        if (t == x)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- profile

Product_Profile::Product_Profile(int product_type) : type_(product_type), codes_(Product_Codes(product_type)) {}

const char* Product_Profile::sw_version() const
{
    return is_type(type_, {7, 103, 222}) ? "SW_VERSION = 1.001" : "SW_VERSION = 1.000";
}

// Only type 300 depends on the protocol: PROFINET slave adds Ethernet_Connection and PROFINET,
// MQTT broker adds MQTT_Broker2. Other types are decided by number alone, and several cases can
// hold at once: type 103 writes HTTP_REST_Server by its range and Modbus_TCP_Master by its list.
bool Product_Profile::writes(Group g, std::string_view protocol) const
{
    const int t = type_;
    switch (g) {
    case Group::Product_Code:
    case Group::Ethernet_Interfaces:
    case Group::NTP:
    case Group::Mobile_Internet:
    case Group::VPN:
        return true;
    case Group::MQTT_Broker: return t < 100;
    case Group::HTTP_REST_Server: return t >= 100 && t <= 199;
    case Group::HTTP_REST_Client: return t >= 200 && t <= 299;
    case Group::SandBox: return t == 300;
    case Group::Ethernet_Connection: return t != 300 || protocol == Protocol_PROFINET_Slave;
    case Group::Modbus_TCP_Master: return is_type(t, {6, 103});
    case Group::Modbus_TCP_Slave: return is_type(t, {7, 104});
    case Group::BACnet_Slave: return is_type(t, {9, 106});
    case Group::PROFINET:
        return is_type(t, {23, 122, 222}) || (t == 300 && protocol == Protocol_PROFINET_Slave);
    case Group::PROFINET_Master: return is_type(t, {27, 121});
    case Group::Select_Protocol: return t == 300;
    case Group::MQTT_Broker2: return t == 300 && protocol == Protocol_MQTT_Broker;
    }
    return false;
}

// The groups named here are written without being checked; a group newly added to writes() is
// checked unless it is listed here too.
bool Product_Profile::validates(Group g, std::string_view protocol) const
{
    switch (g) {
    case Group::Product_Code:
    case Group::NTP:
    case Group::Mobile_Internet:
    case Group::VPN:
    case Group::Ethernet_Connection:
    case Group::Select_Protocol:
        return false;
    default:
        return writes(g, protocol);
    }
}

// Showing is narrower than writing for three groups. Mobile_Internet and VPN are written for every
// type but appear only when the options include them, and Ethernet_Connection is written for a
// type such as 8 yet has no panel there.
bool Product_Profile::shows_panel(Group g, std::string_view protocol, const Product_Options& options) const
{
    const int t = type_;
    switch (g) {
    case Group::Mobile_Internet: return options.M4Y;
    case Group::VPN: return options.VPN;
    case Group::Ethernet_Connection:
        return is_type(t, {6, 103, 7, 104, 9, 106, 23, 122, 222, 27, 121}) ||
               (t == 300 && protocol == Protocol_PROFINET_Slave);
    default:
        return writes(g, protocol);
    }
}

std::vector<std::string> Product_Profile::items(const Field& f) const
{
    // The ordering codes depend on the product type, so they come from the profile and not from
    // the catalogue entry; the list is empty for a type without codes.
    if (std::string_view(f.element) == "Select_Product_Code")
        return codes_;
    return {f.items.begin(), f.items.end()};
}

// ---------------------------------------------------------------- values

ParGen_Values::ParGen_Values(const Product_Profile& profile, const Network_Defaults& defaults)
    : profile_(profile), defaults_(defaults)
{
    reset_to_factory();
}

void ParGen_Values::reset_to_factory()
{
    const auto fields = Fields();
    // Sizes the vector to the catalogue first, since the loop writes by index and the other
    // methods rely on the same numbering.
    values_.assign(fields.size(), std::string{});
    unlisted_code_.clear();
    for (std::size_t i = 0; i < fields.size(); ++i)
        values_[i] = resolve(fields[i].factory);
}

std::string ParGen_Values::resolve(const Value_Source& source) const
{
    switch (source.kind) {
    case Value_Source::Kind::Literal: return source.text;
    case Value_Source::Kind::First_Code:
        return profile_.ordering_codes().empty() ? std::string{} : profile_.ordering_codes().front();
    case Value_Source::Kind::Public_DNS:
        // Octets count from 1, so octet 1 reads entry 0 and octet 4 reads entry 3; the remainder
        // keeps the index between 0 and 3.
        return defaults_.public_dns[static_cast<std::size_t>(source.octet - 1) % 4];
    case Value_Source::Kind::Second_Public_DNS:
        return defaults_.second_public_dns[static_cast<std::size_t>(source.octet - 1) % 4];
    case Value_Source::Kind::NTP_Host: return defaults_.ntp_host;
    }
    return {};
}

const std::string& ParGen_Values::get(std::string_view element) const
{
    static const std::string none;
    int i = Field_Index(element);
    assert(i >= 0 && "unknown ParGen element");
    return i < 0 ? none : values_[static_cast<std::size_t>(i)];
}

int ParGen_Values::number(std::string_view element) const { return tx::to_int_def(get(element), -1); }

int ParGen_Values::index(std::string_view element) const { return tx::to_int_def(get(element), -1); }

bool ParGen_Values::set_text(std::string_view element, std::string value)
{
    int i = Field_Index(element);
    if (i < 0 || Fields()[static_cast<std::size_t>(i)].form != Form::Text)
        return false;
    values_[static_cast<std::size_t>(i)] = std::move(value);
    return true;
}

// Writes the slot directly because set_choice() would refuse a code outside the list. From then on
// options() takes its flags from this code.
void ParGen_Values::keep_unlisted_product_code()
{
    const int i = Field_Index("Select_Product_Code");
    if (i >= 0 && !unlisted_code_.empty())
        values_[static_cast<std::size_t>(i)] = unlisted_code_;
}

bool ParGen_Values::set_box(std::string_view element, bool on)
{
    int i = Field_Index(element);
    if (i < 0 || Fields()[static_cast<std::size_t>(i)].form != Form::Box)
        return false;
    values_[static_cast<std::size_t>(i)] = on ? "1" : "0";
    return true;
}

bool ParGen_Values::set_choice(std::string_view element, std::string_view item)
{
    int i = Field_Index(element);
    if (i < 0)
        return false;
    const Field& f = Fields()[static_cast<std::size_t>(i)];
    if (f.form != Form::Choice)
        return false;
    for (const std::string& it : profile_.items(f))
        if (same_ascii_nocase(it, item)) {
            // Stores the list's spelling and not the caller's, so the value is the same whatever
            // letter case was passed in.
            values_[static_cast<std::size_t>(i)] = it;
            return true;
        }
    return false;
}

bool ParGen_Values::set_index(std::string_view element, int position)
{
    int i = Field_Index(element);
    if (i < 0)
        return false;
    const Field& f = Fields()[static_cast<std::size_t>(i)];
    if (f.form != Form::Index || position < 0 || static_cast<std::size_t>(position) >= f.items.size())
        return false;
    values_[static_cast<std::size_t>(i)] = std::to_string(position);
    return true;
}

void ParGen_Values::apply_fallback(std::size_t field_index)
{
    const Field& f = Fields()[field_index];
    values_[field_index] = resolve(f.fallback);
}

// Text that matches no item ends differently by form: a Choice takes the first item of its list,
// an Index the fallback from the catalogue.
void ParGen_Values::apply_read(std::size_t field_index, std::string_view text)
{
    const Field& f = Fields()[field_index];
    std::string& v = values_[field_index];
    switch (f.form) {
    case Form::Box:
        // Only the exact text "1" ticks the box; "true" or " 1" is stored as "0".
        v = text == "1" ? "1" : "0";
        return;
    case Form::Text:
        v = std::string(text);
        return;
    case Form::Choice: {
        const auto items = profile_.items(f);
        for (const std::string& it : items)
            if (same_ascii_nocase(it, text)) {
                v = it;
                return;
            }
        // An ordering code the type does not list reads as the base code; the
        // code read is remembered, so that the editor can say so and keep it.
        if (std::string_view(f.element) == "Select_Product_Code" && !tx::trim(text).empty())
            unlisted_code_ = std::string(text);
        v = items.empty() ? std::string{} : items.front();  // no such item: the first one
        return;
    }
    case Form::Index: {
        const int n = tx::to_int_def(text, -1);
        // The default of -1 lies outside every list, so text that is no number takes the same path
        // as a position that is too large.
        if (n >= 0 && static_cast<std::size_t>(n) < f.items.size())
            v = std::to_string(n);
        else
            apply_fallback(field_index);  // not a number, or outside the list
        return;
    }
    }
}

} // namespace pargen
