#pragma once
// mqttClientConverter.json: the publish and subscribe rules of the gateway's
// MQTT client converter, read from MQTT_Set_Topic.xml, with the client's
// connection settings (fixed: the project does not configure them).
#include "devicefiles/USaveBincc.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tx::devicefiles {

struct TMQTT_Publish {
    std::string Topic;
    bool Retained = false;
    std::string QoS;
    std::string DataType;   // Data_Type_Code
    std::string Size;
    std::string Position;
    std::string Template;
    bool OnChange = false;
    bool OnCommand = false;
    std::string OnTimer;    // the send period when timed sending is on, else "0"
    int row = 0;            // the row element it came from, 1 first (for messages)
};

struct TMQTT_Subscribe {
    std::string Topic;
    std::string QoS;
    std::string DataType;
    std::string Size;
    std::string Position;
    std::string Template;
    std::string TemplateType;
    int row = 0;
};

struct TMQTT_Client {
    std::vector<TMQTT_Publish> Publish_List;
    std::vector<TMQTT_Subscribe> Subscribe_List;
};

// The data type code ("0" to "6") of a data type name, any case.
std::string Data_Type_Code(std::string_view name);

// The rules of MQTT_Set_Topic.xml; nullopt when the file cannot be loaded,
// lacks MQTT_Publish or MQTT_Subscribe, or a row lacks Topic, Retained (publish)
// or QoS.
std::optional<TMQTT_Client> Read_MQTT_Client(const std::filesystem::path& path);

// The JSON tree of the file; fails naming the project file, the table and the
// row when a number copied from the rules is not a whole number.
Status MQTT_Client_Json(const TMQTT_Client& client, json::Value& out);

// The compile step's writer: reads the rules (none when the project has no
// MQTT_Set_Topic.xml) and writes bin/mqttClientConverter.json.
WriterOutcome Create_MQTT_Client_Json(const ComposeContext& ctx);

} // namespace tx::devicefiles
