/*
 * Forwards the ordering-code lookup unchanged to the parameter editor's own product code table.
 */
#include "devicefiles/UBootOrdering.h"

#include "pargen/ProductCodes.h"

namespace devicefiles {

int Ordering_Code_Index(int product_type, std::string_view code)
{
    return pargen::Product_Code_Index(product_type, code);
}

} // namespace devicefiles
