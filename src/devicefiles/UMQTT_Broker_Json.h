#pragma once
// mqttBroker.json: the gateway broker's listener (from ParGen.xml), the topic
// permissions of the anonymous access and of each named user (from
// MQTTBroker.xml) and the bridges to remote brokers (from MQTT_Bridges.xml).
#include "devicefiles/USaveBincc.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tx::devicefiles {

struct TMQTT_ParGen {
    std::string Port = "1883";
    std::string BindInterface;  // "eth0", "eth1", or empty for every interface
    std::string CertFile;       // texts of the certificate, key and client CA
    std::string KeyFile;
    std::string CAFile;
    std::string PersistentClient = "10000";  // hours
};

struct TMQTT_Broker_Topic {
    std::string Permission;  // "read", "write", "readwrite", "deny"
    std::string Topic;
};

struct TMQTT_Broker_User {
    std::string Username;
    std::string Password;
    std::vector<TMQTT_Broker_Topic> Topic_List;
};

struct TMQTT_Broker {
    TMQTT_Broker_User AnonymousUser;  // only its topics are used
    std::vector<TMQTT_Broker_User> User_List;
};

struct TMQTT_Bridges_Topic {
    std::string LocalTopic;
    std::string RemoteTopic;
    std::string Direction;  // "in", "out", "both"
    std::string QoS;        // "0", "1", "2"
    std::string Description;
    std::string Topic;      // always empty
};

struct TMQTT_Bridges_Bridge {
    std::string Address;
    std::string Port;
    std::string Version;  // lower-cased
    bool CleanSession = false;
    std::string KeepAliveInterval;
    bool Retain = false;
    bool Unsecure = false;
    std::string RemoteIDClient;
    std::string Username;
    std::string Password;
    bool EnableTLS = false;
    std::string CAFile;  // texts, loaded only for a bridge with TLS
    std::string CertFile;
    std::string KeyFile;
    std::vector<TMQTT_Bridges_Topic> Topic_List;
};

struct TMQTT_Bridges {
    std::vector<TMQTT_Bridges_Bridge> Bridge_List;
};

// "eth0" and "eth1" in any letter case, and the parameter editor's
// "Ethernet 0" and "Ethernet 1", give the device's interface name; anything
// else ("All", nothing) the empty text, which the file writes as null.
std::string Bind_Interface_Name(std::string_view text);
// "QoS0".."QoS2" in any letter case give "0".."2"; anything else "0".
std::string QoS_Code(std::string_view text);

// The readers end as a writer does: Written when read, ReadFailed when the
// rule file is broken (a missing element or attribute, a file that does not
// load: the error box), Failed with a message (a certificate reference that
// is refused or cannot be read).
[[nodiscard]] WriterOutcome Read_MQTT_ParGen(const ComposeContext& ctx, TMQTT_ParGen& out);
[[nodiscard]] WriterOutcome Read_MQTT_Broker(const std::filesystem::path& file, TMQTT_Broker& out);
[[nodiscard]] WriterOutcome Read_MQTT_Bridges(const ComposeContext& ctx, const std::filesystem::path& file, TMQTT_Bridges& out);

// The tree of the file; a port, keep-alive or expiry that is not a whole
// number fails with a message naming it.
[[nodiscard]] Status MQTT_Broker_Json(const TMQTT_ParGen& listener, const TMQTT_Broker& broker, const TMQTT_Bridges& bridges,
                        json::Value& out);

// The writer of the compile step's slot.
[[nodiscard]] WriterOutcome Create_MQTT_Broker_Json(const ComposeContext& ctx);

} // namespace tx::devicefiles
