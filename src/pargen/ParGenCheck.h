#pragma once
// The checks the parameter editor runs before it saves ParGen.xml. They run
// group by group in a fixed order and stop at the first field that fails; the
// result names the language text of the message and the number or name that
// fills it, so the form shows one error box and stays open.
#include "pargen/ParGenValues.h"

#include <string>

namespace pargen {

struct [[nodiscard]] Check_Result {
    bool ok = true;
    int text = 0;          // Lang_Texts number of the message
    std::string argument;  // fills the text's "%d" or "%s"; empty when it has none
    std::string element;   // the ParGen.xml element of the field that failed; empty when not one field

    static Check_Result pass() { return {}; }
    static Check_Result fail(int text, std::string argument = {}, std::string element = {})
    {
        return {false, text, std::move(argument), std::move(element)};
    }
};

// What the layout shows of the PROFINET panel: its tunnelling-port and
// diagnostic rows are checked only while they are visible (the editor's
// layout keeps both hidden).
struct Check_Layout {
    bool profinet_tunnel_port_visible = false;
    bool profinet_diagnostic_visible = false;
};

// Refused certificate or key field: not a bare file name. "%s" is the text.
inline constexpr int Text_Certificate_Not_Bare_Name = 904;

Check_Result Controllo_Dati(const ParGen_Values& values, const Check_Layout& layout = {});

// The message of a failed check in the current language, its "%d" or "%s"
// replaced literally by the argument.
std::string Check_Message(const Check_Result& r);

} // namespace pargen
