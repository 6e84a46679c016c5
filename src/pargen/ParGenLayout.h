#pragma once
// The arrangement of the parameter editor, free of widgets: the design of the
// seventeen category panels (every control at its design place), the tab
// captions, which panels a tab shows in which order under which numbered
// titles, and, from the current values, each row's visibility and position,
// the disabled controls, the label texts and each panel's height. The form
// applies what these functions return; tests check them without a display.
#include "pargen/ParGenCheck.h"
#include "pargen/ParGenFields.h"
#include "pargen/ParGenValues.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pargen {

// ------------------------------------------------------------------ design

enum class Control_Kind {
    Label,        // caption text
    Title,        // title label of an interface block
    Check,        // check box with caption and hint
    Edit,         // one-line edit
    Octet,        // octet edit of an IPv4 address
    Dot,          // the "." between two octet edits
    Combo,        // drop-down list
    File_Name,    // one-line field of a certificate or key file name
    File_Button,  // the "..." button beside it
    Button,       // push button
    Memo,         // read-only multi-line text
};

struct Design_Control {
    std::string name;
    Control_Kind kind;
    int left;
    int dy;  // offset of the control's top from the row's top
    int width;
    int height;
    int text = 0;  // caption text number (0: none)
    int hint = 0;  // hint text number (0: none)
};

struct Design_Row {
    std::string id;  // the row's first control (its label or check box)
    int top;         // design Top of the row (the label's Top)
    std::vector<Design_Control> controls;
};

struct Panel_Design {
    Group panel;
    const char* name;  // CP_...
    int title_text;
    bool general;  // in the general group (tab 0), else the protocol group
    std::vector<Design_Row> rows;
};

// Heights of the controls on the panel grid.
inline constexpr int Label_Height = 13;
inline constexpr int Check_Height = 17;
inline constexpr int Edit_Height = 21;
inline constexpr int Combo_Height = 22;
inline constexpr int File_Height = 23;
inline constexpr int Panel_Header_Height = 24;
inline constexpr int Row_Pitch = 28;

// The panels in the order of the groups.
const std::vector<Panel_Design>& Panel_Designs();
const Panel_Design& Design_Of(Group g);
// The design control of that name and its row; nullptr when unknown.
const Design_Control* Find_Design_Control(std::string_view name, const Design_Row** row = nullptr);

// The built-in English hint of an octet edit, by its text number: "Insert ",
// the ordinal of the octet, " byte of " and the name of the address. Empty
// for numbers that are no octet hint.
std::string Octet_Hint_Default(int text);

// ------------------------------------------------------------------ tabs

// Text numbers of the two tab captions; 0 leaves the caption empty.
struct Tab_Texts {
    int tab0 = 0;
    int tab1 = 0;
};
Tab_Texts Configure_Tab_Texts(int product_type);

// ------------------------------------------------------------------ panels of a tab

struct Panel_Slot {
    Group panel;
    int number;    // position on the tab, 1-based
    bool visible;  // hidden slots keep their number
};

// The panels of tab 0 (general) or tab 1 (protocol) in order.
std::vector<Panel_Slot> Order_Panels(int tab, const ParGen_Values& values);
// "<number>. <title text>" in the current language.
std::string Panel_Title(const Panel_Slot& slot);

// ------------------------------------------------------------------ rows of a panel

struct Row_Place {
    bool visible = true;
    int top = 0;  // the row's label Top
};

struct Panel_Arrangement {
    Group panel;
    int height = 0;
    std::map<std::string, Row_Place> rows;   // by row id, every row of the panel
    std::set<std::string> disabled;          // controls the rules disable; the others are enabled
    std::map<std::string, int> label_texts;  // labels whose text the arrangement chooses

    const Row_Place& row(std::string_view id) const;
    // Top of a control as the form places it: row top + its offset.
    int control_top(std::string_view control) const;
    bool control_visible(std::string_view control) const;
};

Panel_Arrangement Arrange_Panel(Group g, const ParGen_Values& values);

// What the validation needs to know of the layout.
Check_Layout Layout_For_Check(const ParGen_Values& values);

// ------------------------------------------------------------------ field rules

// The octet edit that "." in `control` moves the focus to, before the test
// whether that edit can take the focus; empty when the chain ends there or
// `control` is in no chain. `visible` tells whether a control is shown.
std::string Dot_Next(std::string_view control, int product_type, std::string_view protocol,
                     const std::function<bool(std::string_view)>& visible);

// The two SIM boxes after a click on one of them: at most one stays ticked.
struct Sim_Boxes {
    bool physical = false;
    bool esim = false;
    bool operator==(const Sim_Boxes&) const = default;
};
Sim_Boxes Sim_Box_Click(Sim_Boxes now, bool clicked_physical);

// Drivers: a change of this control lays the panels out again.
bool Change_Relayouts(std::string_view control);
bool Click_Relayouts(std::string_view control);

} // namespace pargen
