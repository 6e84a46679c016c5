#include "devicefiles/UBootOrdering.h"

#include "devicefiles/UBootFiles.h"

#include <string>

namespace devicefiles {

int Ordering_Code_Index(int product_type, std::string_view code)
{
    static const char* const suffixes[] = {"-Y8", "-M4Y-Y8", "-M4Y-E-Y8", "-M4Y-VPN-Y8", "-M4Y-E-VPN-Y8"};
    const std::string base = Hardware_Code(product_type);
    if (base.empty())
        return -1;
    for (int i = 0; i < 5; ++i)
        if (code == base + suffixes[i])
            return i;
    return -1;
}

} // namespace devicefiles
