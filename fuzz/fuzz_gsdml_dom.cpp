// The GSDML decoder's own XML reader against pugixml: whatever the reader
// takes (as UTF-8 or as Latin-1), pugixml must take too and read into the
// same tree, values and (for UTF-8) offsets. A tree read as UTF-8 is made
// of valid UTF-8 only, and bytes it calls not UTF-8 are not.
#include "FuzzSupport.h"
#include "platform/Text.h"
#include "profinet/GsdmlDom.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <string>

namespace {

void compare(const std::string& bytes, bool latin1)
{
    using tx::profinet::gsdml::Dom;
    using tx::profinet::gsdml::Node;
    Dom dom;
    const bool taken = dom.parse(bytes.c_str(), bytes.size(), latin1);
    if (!latin1 && (taken || !dom.utf8()) && tx::text::is_valid_utf8(bytes) != dom.utf8())
        std::abort();  // UTF-8 judged otherwise than the check of the whole text
    if (!taken)
        return;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default,
                         latin1 ? pugi::encoding_latin1 : pugi::encoding_utf8))
        std::abort();  // taken here, refused by pugixml
    if (outline(dom.document(), !latin1) != outline(Node(doc), !latin1))
        std::abort();  // read differently
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(txfuzz::bytes(data, size));
    compare(bytes, false);
    compare(bytes, true);
    return 0;
}
