// The parameter file ParGen.xml, read for several product types.
#include "FuzzSupport.h"
#include "pargen/ParGenValues.h"
#include "pargen/ParGenFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const int types[] = {0, 7, 9, 103, 222, 300};
    // A first byte of 8 gives 8 % 6 = 2, so type 9; the bytes after it are the file, which may be
    // empty.
    pargen::ParGen_Values v{pargen::Product_Profile(types[data[0] % 6])};
    if (pargen::Parse_ParGen(txfuzz::bytes(data + 1, size - 1), v).ok)
        (void)pargen::ParGen_To_String(v);
    return 0;
}
