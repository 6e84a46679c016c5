/*
 * Passes the UTF-8 error text with its explicit length, since a string_view need not end in a
 * null.
 */
#include "devicefiles/UiComposeReporter.h"

#include "ui/MessageBox.h"

namespace tx::devicefiles {

void UiComposeReporter::error_box(std::string_view text)
{
    ui::show_error(parent_, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace tx::devicefiles
