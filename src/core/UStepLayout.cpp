/*
 * Maps a product type to the names of its tool buttons, and a number of such buttons to the pixel
 * positions of the step column. The two functions share no state and touch no widgets. The layout
 * depends on the count alone, so it fits the screen when the caller passes the number of buttons
 * it really shows.
 */
#include "core/UStepLayout.h"

std::vector<std::string> Tool_Buttons_Of(int t)
{
    const std::string broker = "Btn_Set_MQTT_Broker", topic = "Btn_MQTT_Set_Topic",
                      bridges = "Btn_MQTT_Set_Bridges", http = "Btn_HTTP_REST";
    switch (t) {
    case 0: case 7: case 23:
        return {broker, topic, bridges};
    case 9:
        return {broker, topic, bridges, "Btn_BACnet_SetAccess", "Btn_BACnet_EDE_File"};
    case 27:
        return {broker, topic, bridges, "Btn_PROFINET_Master_Access"};
    case 100: case 102: case 104: case 111: case 114: case 127:
        return {http};
    case 101: case 103:
        return {http, "Btn_Modbus_Set_Access"};
    case 105:
        return {http, "Btn_BACnet_SetAccess"};
    case 106:
        return {http, "Btn_BACnet_SetAccess", "Btn_BACnet_EDE_File"};
    case 107: case 115: case 118:
        return {http, "Btn_CAN_Rec_Frame", "Btn_CAN_Send_Frame"};
    case 108:
        return {http, "Btn_SDO_Server_CANopen", "Btn_SDO_Client_CANopen", "Btn_PDO_CANopen", "Btn_CANopen_EDS"};
    case 109:
        return {http, "Btn_DALI_Access"};
    case 110:
        return {http, "Btn_DNet_Net", "Btn_DNet_Offset"};
    case 112:
        return {http, "Btn_DMX_Default"};
    case 116:
        return {http, "Btn_KNX_Access"};
    case 120:
        return {http, "Btn_PROFIBUS_GSD"};
    case 122: case 222:
        return {http, "Btn_PROFINET_XML"};
    case 123:
        return {http, "Btn_SNMP_Manager_Access"};
    case 124:
        return {http, "Btn_SNMP_Trap", "Btn_SNMP_MIB"};
    default:
        return {};
    }
}

// The tool buttons start at row 2, below two fixed rows, and Btn_CreateBin takes the row after
// them; hence count + 3 steps. With 3 tools the tops are 200, 244 and 288, create_bin_top is 332,
// steps is 6, tarvex_top is 348 and client_height is 550. Five tools, the longest list above, give
// 8 steps, the last label Step_Label_Top covers.
Step_Layout Lay_Out_Steps(int tool_count)
{
    Step_Layout l;
    for (int i = 0; i < tool_count; ++i)
        l.tool_tops.push_back(Step_Row_Top(2 + i));
    l.create_bin_top = Step_Row_Top(2 + tool_count);
    l.steps = tool_count + 3;
    l.tarvex_top = Step_Label_Top(l.steps);
    const int t = l.create_bin_top;
    l.shape1_top = t + 51;
    l.tools_label_top = t + 72;
    l.change_pass_top = t + 66;
    l.shape3_top = l.change_pass_top + 51;
    l.client_height = l.change_pass_top + 152;
    return l;
}
