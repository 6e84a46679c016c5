#pragma once
// Value checks shared by the forms: what the user types into address, URL and
// name fields, Boolean texts, and the protocol chosen for the programmable unit.
// The checks never fail: an unusable text gives false.
#include "platform/Result.h"
#include "platform/Strings.h"  // Str_Is_True

#include <string>
#include <string_view>

// A dotted IPv4 address: four parts split at the first three ".", each trimmed
// and made of decimal digits only, each 0 to 255. The octet outputs receive the
// trimmed parts as typed, as far as the splitting came; outputs that were not
// reached keep what the caller put in them.
bool Check_IP_Address(std::string_view address, std::string& octet1, std::string& octet2,
                      std::string& octet3, std::string& octet4);

// The text has the form of a URL: optional http/https/ftp scheme, a dotted host
// name (top label of two or more letters) or four dotted digit groups, an
// optional port and a path without white space. The whole text must match; a
// trailing line break fails.
bool Check_URL(std::string_view text);

// True as soon as the text holds a character other than ASCII 0-9, A-Z, a-z.
// An empty text gives false.
bool Check_Invalid_Chars(std::string_view text);

// The protocol of the programmable unit stored in ParGen_File (element
// Select_Protocol_Name under the root); empty when the file, the root or the
// element is missing. A file that exists but does not parse also gives the
// empty text; `error`, when given, then receives the parser's message.
std::string Get_Protocol_Name(tx::Status* error = nullptr);
