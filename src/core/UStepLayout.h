#pragma once
// The step column of the main window: which tool buttons a product type
// shows, and where the rows and the tools row go.
#include <string>
#include <vector>

// Names of the tool buttons of a product type at creation, top to bottom.
// Product type 300 starts with none (its list follows the project's
// protocol); types without a layout of their own also get none.
std::vector<std::string> Tool_Buttons_Of(int product_type);

struct Step_Layout {
    std::vector<int> tool_tops;  // top of each tool button, in order (left 80)
    int create_bin_top = 0;      // Btn_CreateBin
    int steps = 0;               // step labels 1..steps are shown
    int tarvex_top = 0;          // L_Tarvex, beside the last shown step label
    int shape1_top = 0;          // line under Btn_CreateBin
    int tools_label_top = 0;     // L_Tools
    int change_pass_top = 0;     // BtnChangeUserPass
    int shape3_top = 0;          // line under BtnChangeUserPass
    int client_width = 694;
    int client_height = 0;
};

// Row r of the step column has its top at 112 + 44 * r.
constexpr int Step_Row_Top(int row) { return 112 + 44 * row; }
// Step label n (1 to 8) sits beside row n - 1.
constexpr int Step_Label_Top(int n) { return 128 + 44 * (n - 1); }

Step_Layout Lay_Out_Steps(int tool_count);
