// A language file <language>.lng.
#include "FuzzSupport.h"
#include "core/ULanguage.h"

// The default texts are set up once per process, by the first input, before any file loads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool texts = (Init_Lang_Default(), true);
    (void)texts;
    (void)Load_Lang_File(txfuzz::write_input("Fuzz.lng", data, size));
    return 0;
}
