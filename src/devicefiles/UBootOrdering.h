#pragma once
// Where the update files learn the position of an ordering code in the
// parameter editor's list of the product type.
#include <string_view>

namespace devicefiles {

// Position of `code` in the ordering-code list of the product type; -1 when it
// is not in the list (or the type has no list).
int Ordering_Code_Index(int product_type, std::string_view code);

} // namespace devicefiles
