/*
 * Picks the parameter file and turns its XML into a TUpdateParams, checking values before they are
 * accepted. ReadUpdateData_File stops at the first problem and puts the reason in `why`;
 * read_operations does the same for one list of operations. The fields are filled as reading goes
 * on, so after Invalid they may be half filled, and only the result Read makes them fit for use.
 */
#include "netflasher/UReadParams.h"

#include "platform/Icmp.h"
#include "platform/Xml.h"

namespace nf {

std::filesystem::path Parameter_File_Path(const std::vector<std::string>& args, const std::string& program_folder)
{
    // An empty first argument counts as no argument, so the file in the program folder is used.
    if (!args.empty() && !args.front().empty())
        return args.front();
    return std::filesystem::path(program_folder) / Parameter_File_Name;
}

namespace {

bool read_operations(pugi::xml_node list, std::vector<TOperation>& out, std::string& why)
{
    // Comments and text between the operations are siblings too and are passed over. The name of
    // an operation's element is not checked.
    for (pugi::xml_node op = list.first_child(); op; op = op.next_sibling()) {
        if (op.type() != pugi::node_element)
            continue;
        auto endPoint = tx::xml::child_text(op, "EndPoint");
        auto fileName = tx::xml::child_text(op, "FileName");
        auto status = tx::xml::child_text(op, "EndPointStatus");
        auto description = tx::xml::child_text(op, "Description");
        if (!endPoint || !fileName || !status || !description) {
            why = std::string("An operation of ") + list.name() + " lacks " +
                  (!endPoint ? "EndPoint" : !fileName ? "FileName" : !status ? "EndPointStatus" : "Description");
            return false;
        }
        // End points are paths on the device: anything else could point a
        // request (and the device login) at another host.
        auto is_path = [](const std::string& p) { return !p.empty() && p[0] == '/' && p.find('@') == std::string::npos; };
        // Device_Url joins address and path with nothing between them, so text without the leading
        // slash would become part of the host. "/api/x" passes, "x/api" and "/a@b" do not.
        // EndPointStatus may be empty, EndPoint may not.
        if (!is_path(*endPoint) || (!status->empty() && !is_path(*status))) {
            why = std::string("An operation of ") + list.name() + " has an end point that is not a device path: " +
                  (!is_path(*endPoint) ? *endPoint : *status);
            return false;
        }
        out.emplace_back(*endPoint, *fileName, *status, *description);
    }
    return true;
}

} // namespace

TReadResult ReadUpdateData_File(const std::filesystem::path& path, TUpdateParams& params, std::string& why)
{
    // Drops what an earlier read left and restores the default caption, which stays when there is
    // no Title.
    params = {};
    std::error_code ec;
    // An absent path may itself set ec, so that code is left out of the system messages and gets
    // the plain wording at the end.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            why = ec.message();
        else if (std::filesystem::exists(path, ec))
            why = "it is not a file";
        else
            why = "it does not exist";
        return TReadResult::Missing;
    }
    pugi::xml_document doc;
    if (auto st = tx::xml::load_file(doc, path); !st) {
        why = st.message;
        return TReadResult::Invalid;
    }
    pugi::xml_node root = tx::xml::root(doc);
    if (!root) {
        why = "The parameter file has no root element";
        return TReadResult::Invalid;
    }
    if (auto title = tx::xml::child_text(root, "Title"))
        params.Caption = *title;
    struct Field {
        const char* name;
        std::string* target;
    } fields[] = {
        {"IP_Address_Dev", &params.Ip_Device},     {"PathFirmwareSitara", &params.PathFirmwareSitara},
        {"SoftwareName", &params.Soft_Name},       {"SoftwareVersion", &params.Version_Soft},
        {"HardwareName", &params.Hard_Name},
    };
    // The table ties an element name to its target in params; the first absent element in table
    // order is the one reported.
    for (const auto& f : fields) {
        auto v = tx::xml::child_text(root, f.name);
        if (!v) {
            why = std::string("The parameter file lacks ") + f.name;
            return TReadResult::Invalid;
        }
        *f.target = *v;
    }
    // The address becomes part of every device URL (and receives the login):
    // only an IPv4 literal is taken.
    if (!tx::icmp::is_ipv4_literal(params.Ip_Device)) {
        why = "The device address is not an IPv4 address: " + params.Ip_Device;
        return TReadResult::Invalid;
    }
    if (pugi::xml_node k = root.child("OperationsKinetis"))
        if (!read_operations(k, params.Kinetis_Operations, why))
            return TReadResult::Invalid;
    // Unlike OperationsKinetis this element must exist, but it may hold no operations; the
    // configuration step then has nothing to send.
    pugi::xml_node s = root.child("OperationsSitara");
    if (!s) {
        why = "The parameter file lacks OperationsSitara";
        return TReadResult::Invalid;
    }
    if (!read_operations(s, params.Sitara_Operations, why))
        return TReadResult::Invalid;
    return TReadResult::Read;
}

} // namespace nf
