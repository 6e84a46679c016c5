// Text decoding by byte-order mark, UTF-8 and Windows-1252, and the integer parser.
#include "FuzzSupport.h"
#include "platform/Integers.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view in = txfuzz::bytes(data, size);
    const std::string utf8 = tx::text::decode(in, tx::text::Fallback::Utf8);
    (void)tx::text::utf8_to_utf16(utf8);
    (void)tx::text::utf8_to_ansi(utf8);
    (void)tx::text::ansi_to_utf8(in);
    (void)tx::parse_int(in);
    (void)tx::parse_int(in, -5, 70000);
    (void)tx::parse_hex(in);
    (void)tx::to_int_def(in);
    return 0;
}
