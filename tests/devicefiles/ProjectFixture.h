#pragma once
// A small hand-made project folder for the compile step: ParGen.xml written
// from a list of elements, a bin and a Certificates folder, and helpers to
// build expected bank images from hand-written fields.
#include "devicefiles/USaveBincc.h"

#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace dftest {

using Elements = std::vector<std::pair<std::string, std::string>>;

class Project {
public:
    Project()
    {
        std::filesystem::create_directories(dir_.path() / "bin");
        std::filesystem::create_directories(dir_.path() / "Certificates");
    }

    const std::filesystem::path& path() const { return dir_.path(); }

    // ParGen.xml as the parameter editor writes it; element texts are put in
    // as given (already XML-escaped by the test).
    void pargen(const Elements& elements) const
    {
        std::string xml = "<Par_Gen>\r\n  <!--SW_VERSION = 1.000-->\r\n";
        for (const auto& [name, text] : elements)
            xml += "  <" + name + ">" + text + "</" + name + ">\r\n";
        xml += "</Par_Gen>\r\n";
        dir_.write("ParGen.xml", xml);
    }

    void write(std::string_view name, std::string_view bytes) const { dir_.write(name, bytes); }
    std::string bin(std::string_view name) const { return dir_.read("bin/" + std::string(name)); }
    bool has_bin(std::string_view name) const { return std::filesystem::exists(dir_.path() / "bin" / name); }

    tx::devicefiles::ComposeContext context(int product_type) const
    {
        auto ctx = tx::devicefiles::ComposeContext::for_project(product_type, dir_.path());
        ctx.defaults.ntp_server = "ntp.example.org";
        ctx.defaults.primary_dns = "8.8.8.8";
        ctx.defaults.secondary_dns = "8.8.4.4";
        return ctx;
    }

private:
    txtest::TempDir dir_;
};

// A 2048-byte image: zeros with the given fields laid in.
struct Field {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

inline Field text_field(std::size_t offset, std::string_view text)
{
    return {offset, std::vector<std::uint8_t>(text.begin(), text.end())};
}

inline std::string image(const std::vector<Field>& fields)
{
    std::string out(2048, '\0');
    for (const auto& f : fields)
        for (std::size_t i = 0; i < f.bytes.size(); ++i)
            out.at(f.offset + i) = static_cast<char>(f.bytes[i]);
    return out;
}

// The fields every image starts with.
inline std::vector<Field> initial_fields()
{
    return {
        {0, {0x90, 0xD0, 0x03, 0x00, 0x90, 0xD0, 0x03, 0x00}},
        {12, {0x80, 0x25, 0x00, 0x00}},
        {44, {0xFF, 0xFF, 0xFF, 0x00}},
        {48, {0xFF, 0xFF, 0xFF, 0xFF}},
        {52, {0x10, 0x27, 0x11, 0x27, 0x11, 0x27}},
        {436, {8, 8, 8, 8, 8, 8, 8, 8}},
    };
}

class RecordingReporter : public tx::devicefiles::ComposeReporter {
public:
    void error_box(std::string_view text) override { boxes.emplace_back(text); }
    std::vector<std::string> boxes;
};

} // namespace dftest
