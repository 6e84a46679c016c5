#pragma once
// Reading and writing ParGen.xml, the communication parameters of a project.
#include "pargen/ParGenValues.h"
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pargen {

// Loads `path` into `values`. Every field first returns to its factory value,
// so nothing of a project read before survives. A missing file leaves the
// factory values and succeeds. Otherwise the groups that the product type
// writes are read element by element; a missing element takes its fallback.
// A file that cannot be read or parsed reports its error and leaves the
// factory values (the caller must not then save over the file unasked).
tx::Status Load_ParGen(const std::filesystem::path& path, ParGen_Values& values);
// The same from the bytes of a file.
tx::Status Parse_ParGen(std::string_view bytes, ParGen_Values& values);

// The document as it is saved: root Par_Gen, the SW_VERSION comment after it,
// the elements of the written groups in order.
std::string ParGen_To_String(const ParGen_Values& values);

// Writes the whole file through the atomic save, readable by its owner only
// (it holds passwords and PINs). A failure leaves the old file whole.
tx::Status Save_ParGen(const std::filesystem::path& path, const ParGen_Values& values);

} // namespace pargen
