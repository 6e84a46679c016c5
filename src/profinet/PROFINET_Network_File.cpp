/*
 * Writes a PROFINET network to an XML file and rebuilds the devices from it. Loading does not take
 * a device's structure from the XML: it decodes the named GSDML file, lets Build_Device create the
 * slots, and then lays the saved choices, addresses and parameter values over them by position.
 * The overlay goes from slot to subslot to parameter, and a level whose count differs from the
 * GSDML's is skipped. A device whose GSDML file cannot be used is left out with a note, while a
 * bad required number stops the whole load.
 */
#include "profinet/PROFINET_Network_File.h"

#include "platform/Folders.h"
#include "platform/Integers.h"
#include "platform/Xml.h"

#include <pugixml.hpp>

#include <filesystem>

namespace tx::profinet {

namespace fs = std::filesystem;

namespace {

// Text and comment nodes are not counted, so indentation or a remark in the file does not upset
// the count comparisons made while reading.
std::size_t element_count(pugi::xml_node n)
{
    std::size_t k = 0;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            ++k;
    return k;
}

// The element children of `n`, by position and whatever their names.
std::vector<pugi::xml_node> elements(pugi::xml_node n)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.push_back(c);
    return out;
}

// Both overloads end in text; numbers are written in decimal, as required_int reads them back.
void put(pugi::xml_node n, const char* name, const std::string& v) { n.append_attribute(name).set_value(v.c_str()); }
void put(pugi::xml_node n, const char* name, std::int64_t v) { put(n, name, std::to_string(v)); }

void write_device(pugi::xml_node network, const TPROFINET_Device& d)
{
    pugi::xml_node dev = network.append_child("Device");
    // Only the file name is saved; loading joins it to the GSDML folder it is given, so the
    // project can be moved.
    put(dev, "GSDML_FileName", d.GSDML() ? d.GSDML()->GSDML_FileName() : std::string());
    put(dev, "NameOfStation", d.NameOfStation);
    put(dev, "DeviceName", d.DeviceName);
    put(dev, "DeviceNameID", d.DeviceNameID);
    put(dev, "DeviceCategoryRef", d.DeviceCategoryRef);
    put(dev, "IPAddress", d.IPAddress);
    put(dev, "NewSessionSPI", std::string(d.NewSessionSPI ? "1" : "0"));
    put(dev, "ResetDataOnFail", std::string(d.ResetDataOnFail ? "1" : "0"));
    // This is the index of the update time. Loading sets the device from it, and the clock and
    // ratio written next must merely be present and numeric.
    put(dev, "UpdateTime", d.UpdateTime());
    put(dev, "SendClock", d.SendClock());
    put(dev, "ReductionRadio", d.ReductionRadio());
    put(dev, "AnswerTime", d.AnswerTime);
    const TDeviceAccessPointItem* dap = d.Find_Access_Point();
    // A device without an access point gets 1, so the attribute is always there.
    put(dev, "ObjectUUID_LocalIndex", dap ? std::int64_t{dap->ObjectUUID_LocalIndex()} : 1);
    if (d.SlotList.empty())
        return;
    pugi::xml_node slots = dev.append_child("Slots");
    // Empty slots are written too. Loading pairs slots by position and compares the counts, so
    // leaving one out would make it skip all of them.
    for (const TPROFINET_Slot& s : d.SlotList) {
        pugi::xml_node slot = slots.append_child("Slot");
        put(slot, "Module_ID", s.Selected_Module ? s.Selected_Module->ID : std::string());
        put(slot, "ModuleIdentNumber", s.Selected_Module ? std::int64_t{s.Selected_Module->ModuleIdentNumber} : 0);
        put(slot, "SlotNumber", s.SlotNum);
        if (!s.Selected_Module || s.SubSlotList.empty())
            continue;
        // As with slots, each subslot gets an element even when nothing is plugged in it, to keep
        // positions and count intact.
        pugi::xml_node subslots = slot.append_child("Subslots");
        for (const TPROFINET_Subslot& ss : s.SubSlotList) {
            pugi::xml_node sub = subslots.append_child("Subslot");
            const TPROFINET_Submodule* m = ss.Selected_SubModule.get();
            put(sub, "SubslotNumber", ss.SubslotNum);
            put(sub, "Submodule_ID", m ? m->ID : std::string());
            // The ident number, lengths, API and the flag for parameterization are copied from the
            // submodule for readers of the file; loading here uses just the ID and takes the rest
            // from the GSDML.
            put(sub, "Submodule_IdentNumber", m ? std::int64_t{m->IdentNumber} : 0);
            put(sub, "Submodule_LenIN", m ? m->DataLenIn : 0);
            put(sub, "Submodule_LenOUT", m ? m->DataLenOut : 0);
            put(sub, "API", m ? std::int64_t{m->API} : 0);
            put(sub, "ParameterizationDisallowed", std::string(m && m->ParameterizationDisallowed ? "true" : "false"));
            put(sub, "StartAddIn", ss.StartAddIn);
            put(sub, "QuantityIn", ss.QuantityIn);
            put(sub, "StartAddOut", ss.StartAddOut);
            put(sub, "QuantityOut", ss.QuantityOut);
            // Yes and no are spelled differently by attribute: "1"/"0" on the device, "Y"/"N"
            // here, "true"/"false" above. The reader compares with the exact spelling, so the two
            // sides must change together.
            put(sub, "Status", std::string(ss.Status ? "Y" : "N"));
            put(sub, "Word_Pos", std::string(ss.Word_Pos ? "Y" : "N"));
            put(sub, "Mnemonic", ss.Mnemonic);
            if (ss.ParametersList.empty())
                continue;
            pugi::xml_node params = sub.append_child("Parameters");
            for (const TParametersGroup& g : ss.ParametersList) {
                pugi::xml_node group = params.append_child("ParamGroup");
                put(group, "GroupName", g.GroupName);
                put(group, "Index", g.Ind);
                put(group, "DataConst", g.DataConst);
                put(group, "DataByteOffset", g.DataByteOffset);
                put(group, "Length", g.Length);
                // Of these attributes only Value and Mnemonic are read back, matched by the
                // parameter's position in its group and not by Name.
                for (const TParam& p : g.Parameters_List) {
                    pugi::xml_node param = group.append_child("Param");
                    put(param, "Value", p.Value);
                    put(param, "Mnemonic", p.Mnemonic);
                    put(param, "ByteOffset", p.ByteOffset);
                    put(param, "BitOffset", p.BitOffset);
                    put(param, "BitLength", p.BitLength);
                    put(param, "Name", p.Name);
                    put(param, "Length", p.Length);
                    put(param, "DataType", p.DataType);
                    put(param, "DefaultValue", p.DefaultValue);
                }
            }
        }
    }
}

void build_document(pugi::xml_document& doc, const std::vector<TPROFINET_Device>& devices,
                    const std::string& conf_version)
{
    pugi::xml_node root = doc.append_child("PROFINET_Master_Network");
    // Appended to the document after the root, so the version comment stands behind the closing
    // root tag. Loading does not look at it.
    doc.append_child(pugi::node_comment).set_value(("SW_VERSION = " + conf_version).c_str());
    pugi::xml_node network = root.append_child("Network");
    for (const TPROFINET_Device& d : devices)
        write_device(network, d);
}

// ---- reading ---------------------------------------------------------------

std::string text(pugi::xml_node n, const char* name) { return n.attribute(name).value(); }
// An exact comparison: a missing attribute, or "y" where "Y" is expected, counts as false.
bool flag(pugi::xml_node n, const char* name, const char* yes) { return text(n, name) == yes; }

// The first fault of a reading: a required integer attribute that is missing
// or not a number. Once set, every further read gives 0 and the reading stops.
struct Fault {
    std::string message;

    std::int32_t required_int(pugi::xml_node n, const char* name, const std::string& where)
    {
        // Keeps the first message; callers may read several attributes in a row and test message
        // once afterwards.
        if (!message.empty())
            return 0;
        const pugi::xml_attribute a = n.attribute(name);
        if (!a) {
            message = where + ": the attribute " + name + " is missing";
            return 0;
        }
        // Blanks around the number are allowed, and the bounds make the cast below lossless. An
        // empty attribute is reported as not a number.
        const auto v = tx::parse_int(tx::trim(a.value()), INT32_MIN, INT32_MAX);
        if (!v) {
            message = where + ": the attribute " + name + " is not a number (\"" + a.value() + "\")";
            return 0;
        }
        return static_cast<std::int32_t>(*v);
    }
};

// Lays one saved subslot over the one built from the GSDML. The submodule is settled first, since
// selecting it brings its own parameter groups, which would replace values filled in earlier.
void overlay_subslot(TPROFINET_Subslot& ss, pugi::xml_node node, const std::string& where, Fault& fault)
{
    const std::string id = text(node, "Submodule_ID");
    if (id.empty()) {
        ss.Select_Submodule(nullptr);
    } else {
        // An ID that no candidate has changes nothing: the subslot keeps the submodule it already
        // had, and the saved values are laid over that one.
        for (const TSubmoduleRef& c : ss.SubmodulesList)
            if (c && c->ID == id) {
                ss.Select_Submodule(c);
                break;
            }
    }
    // Without a submodule the numbers are not read at all, so their absence is no fault for an
    // empty subslot.
    if (!ss.Selected_SubModule)
        return;
    ss.StartAddIn = fault.required_int(node, "StartAddIn", where);
    ss.QuantityIn = fault.required_int(node, "QuantityIn", where);
    ss.StartAddOut = fault.required_int(node, "StartAddOut", where);
    ss.QuantityOut = fault.required_int(node, "QuantityOut", where);
    // After a fault the numbers may be placeholder zeros; the caller stops and gives the device
    // up.
    if (!fault.message.empty())
        return;
    ss.Status = flag(node, "Status", "Y");
    ss.Word_Pos = flag(node, "Word_Pos", "Y");
    ss.Mnemonic = text(node, "Mnemonic");
    const pugi::xml_node params = node.child("Parameters");
    // Groups are matched by position, so with 2 groups in the file and 3 in the GSDML none can be
    // assigned, and all parameters keep the submodule's values.
    if (!params || element_count(params) != ss.ParametersList.size())
        return;
    const std::vector<pugi::xml_node> groups = elements(params);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        std::vector<TParam>& list = ss.ParametersList[k].Parameters_List;
        // The same test inside one group: a differing number of parameters skips this group alone,
        // and the others are still read.
        if (element_count(groups[k]) != list.size())
            continue;
        const std::vector<pugi::xml_node> ps = elements(groups[k]);
        for (std::size_t m = 0; m < ps.size(); ++m) {
            list[m].Value = text(ps[m], "Value");
            list[m].Mnemonic = text(ps[m], "Mnemonic");
        }
    }
}

void overlay_slots(TPROFINET_Device& d, pugi::xml_node node, const std::string& where, Fault& fault)
{
    const pugi::xml_node slots = node.child("Slots");
    // Slots carry no key that is compared here; equal counts are the condition for pairing them by
    // position. Otherwise the device keeps the slots Build_Device gave it.
    if (!slots || d.SlotList.empty() || element_count(slots) != d.SlotList.size())
        return;
    const std::vector<pugi::xml_node> list = elements(slots);
    for (std::size_t i = 0; i < list.size(); ++i) {
        TPROFINET_Slot& s = d.SlotList[i];
        const std::string id = text(list[i], "Module_ID");
        // An empty ID means the slot was saved without a module, so a module plugged by default
        // must be taken out.
        if (id.empty()) {
            s.Select_Module(nullptr);
        } else {
            // Select_Module comes before the subslots are compared, because it sets up the
            // SubSlotList they are laid over. An unknown ID leaves the slot's present module in
            // place.
            for (const TModuleRef& c : s.ModulesList)
                if (c && c->ID == id) {
                    s.Select_Module(c);
                    break;
                }
        }
        if (!s.Selected_Module)
            continue;
        const pugi::xml_node subslots = list[i].child("Subslots");
        if (!subslots || element_count(subslots) != s.SubSlotList.size())
            continue;
        const std::vector<pugi::xml_node> subs = elements(subslots);
        // The loop ends at the first fault, so the message names the slot and subslot where it
        // happened.
        for (std::size_t j = 0; j < subs.size() && fault.message.empty(); ++j)
            overlay_subslot(s.SubSlotList[j], subs[j],
                            where + ", slot " + std::to_string(s.SlotNum) + ", subslot " +
                                std::to_string(s.SubSlotList[j].SubslotNum),
                            fault);
        if (!fault.message.empty())
            return;
    }
}

// Names a device for messages: the station name if there is one, else the device name, else the
// number alone, as in Device 2 "Pump" or Device 2.
std::string device_label(pugi::xml_node node, std::size_t position)
{
    std::string name = text(node, "NameOfStation");
    if (name.empty())
        name = text(node, "DeviceName");
    return "Device " + std::to_string(position) + (name.empty() ? std::string() : " \"" + name + "\"");
}

} // namespace

std::string Network_File_Text(const std::vector<TPROFINET_Device>& devices, const std::string& conf_version)
{
    pugi::xml_document doc;
    build_document(doc, devices, conf_version);
    return tx::xml::to_string(doc);
}

Status Save_PROFINET_Netword_Project(const std::string& file, const std::vector<TPROFINET_Device>& devices,
                                     const std::string& conf_version)
{
    // The complete text is built in memory before the file is touched.
    return tx::atomic_save(file, Network_File_Text(devices, conf_version));
}

Network_Load Load_PROFINET_Network_Project(const std::string& file, const std::string& gsdml_dir)
{
    Network_Load out;
    std::error_code ec;
    // A project without a network file is no error: the result comes back as it was created, with
    // no devices and no notes.
    if (!fs::exists(file, ec))
        return out;
    pugi::xml_document doc;
    if (Status st = tx::xml::load_file(doc, file); !st.ok) {
        out.status = st;
        return out;
    }
    const pugi::xml_node root = tx::xml::root(doc);
    // An element of another name means some other XML file; loading it as an empty network would
    // hide the mistake.
    if (std::string(root.name()) != "PROFINET_Master_Network") {
        out.status = Status::failure(file + " is not a PROFINET network file (no PROFINET_Master_Network).");
        return out;
    }
    const pugi::xml_node network = root.child("Network");
    if (!network) {
        out.status = Status::failure(file + " holds no Network.");
        return out;
    }
    std::size_t position = 0;
    for (pugi::xml_node node : elements(network)) {
        // Counted before any device is left out, so the number in a message is the place in the
        // file, starting at 1, and not the index in out.devices.
        ++position;
        const std::string where = device_label(node, position);
        const std::string name = text(node, "GSDML_FileName");
        // The name is joined to gsdml_dir below, so one with folder parts could lead to a file
        // outside that folder.
        if (!tx::folders::is_bare_file_name(name)) {
            out.dropped.push_back(where + ": \"" + name + "\" is not a file name of the project's GSDML folder; the device was left out.");
            continue;
        }
        // A new document for each device, even when two of them name the same GSDML file.
        auto g = std::make_shared<TGSDML>();
        if (!fs::is_regular_file(fs::path(gsdml_dir) / name, ec)) {
            out.dropped.push_back(where + ": its GSDML file " + name + " is missing from the project's GSDML folder; the device was left out.");
            continue;
        }
        if (!g->Decode_GSDML(gsdml_dir + "/", name)) {
            out.dropped.push_back(where + ": its GSDML file " + name + " cannot be read (" + g->Error_Message() + "); the device was left out.");
            continue;
        }
        // Creates the device with its slots from the GSDML, which the overlay needs to be in
        // place. The document g is moved in and must not be used after this.
        TPROFINET_Device d =
            Build_Device(std::move(g), text(node, "DeviceNameID"), text(node, "DeviceName"), text(node, "DeviceCategoryRef"));
        d.NameOfStation = text(node, "NameOfStation");
        d.DeviceName = text(node, "DeviceName");
        d.IPAddress = text(node, "IPAddress");
        d.NewSessionSPI = flag(node, "NewSessionSPI", "1");
        d.ResetDataOnFail = flag(node, "ResetDataOnFail", "1");
        // One Fault per device collects the first bad number from here down to the last subslot.
        Fault fault;
        const std::int32_t update = fault.required_int(node, "UpdateTime", where);
        // The pair follows the index; the saved pair is checked but not used.
        fault.required_int(node, "SendClock", where);
        fault.required_int(node, "ReductionRadio", where);
        d.AnswerTime = fault.required_int(node, "AnswerTime", where);
        // Set from the index alone. If the index was faulty it is 0 here, but the device is then
        // discarded below.
        d.UpdateTime(update);
        // Skipped after a fault, so the message about the device's own attributes is the one
        // reported.
        if (fault.message.empty())
            overlay_slots(d, node, where, fault);
        if (!fault.message.empty()) {
            // Unlike a missing GSDML file, this ends the load. Devices read before it are still in
            // out.devices, so a caller must look at status before using them.
            out.status = Status::failure("Reading " + file + " stopped: " + fault.message + ".");
            return out;
        }
        out.devices.push_back(std::move(d));
    }
    return out;
}

} // namespace tx::profinet
