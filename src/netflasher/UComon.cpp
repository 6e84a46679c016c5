/*
 * Fills message templates by passing them to the platform's helper.
 */
#include "netflasher/UComon.h"

#include "platform/Strings.h"

namespace nf {

std::string Fill(const std::string& text, std::initializer_list<std::string> args)
{
    return tx::fill_args(text, args);
}

} // namespace nf
