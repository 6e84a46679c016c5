#pragma once
// The network module: everything that needs libcurl or OpenSSL lives in a
// shared module built beside the programs (libtx_net.so, src/net), so that a
// program links neither and starts without loading them. The module is loaded
// on the first request (or key operation) from the folder of the running
// program file only, never through a search path. When it cannot be loaded,
// every request fails with the file's name and the loader's reason.
//
// This header is the whole interface between the two sides. The module is
// built in the same tree with the same compiler, so C++ types cross it; the
// module calls nothing of this layer except what is inline here or in the
// types it is handed (it is linked with -z defs to keep it so). Whatever it
// needs of this layer during a request, it asks through `Exchange`.
//
// The entry points are plain function pointers and the module's objects are
// opaque here: no class with virtual functions crosses, since the two sides
// keep type information of their own (the module's is hidden), and neither
// a virtual call's type check under the sanitizers nor a dynamic_cast could
// match them.
#include "platform/HttpClient.h"
#include "platform/Result.h"

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tx::net {

// Raised whenever the interface below changes, so that a module left over
// from another build is refused instead of called wrongly.
inline constexpr int kInterfaceVersion = 1;

// What the module asks of the calling side during one request; each call
// gets `context` back.
struct Exchange {
    void* context = nullptr;
    // One header line of the answer, as libcurl hands it over (line end included).
    void (*header_line)(void* context, std::string_view line, http::Response& response) = nullptr;
    // The key kept for a device address; empty when there is none.
    std::string (*stored_key)(void* context, const std::string& address) = nullptr;
    // Keeps the key seen at the first contact with an address. Without a key
    // store the key is trusted for this request only and success is returned.
    Status (*keep_first_key)(void* context, const std::string& address, const std::string& key) = nullptr;
};

// One libcurl handle of the module; its connections are kept between requests.
struct Transport;

struct GeneratedKey {
    std::string pem;    // the public key, PEM ("-----BEGIN PUBLIC KEY-----")
    std::string error;  // why it failed; empty on success
};

// The module's entry points.
struct Api {
    int interface_version = 0;
    std::size_t layout = 0;  // layout_stamp() as the module was built
    // Null when libcurl could not make a handle.
    Transport* (*new_transport)() = nullptr;
    void (*free_transport)(Transport* transport) = nullptr;
    // Runs one request. `change` is set when a pinned device showed a key
    // other than the stored one (the request then fails as Tls).
    http::Response (*perform)(Transport* transport, const http::Request& request, const http::Options& options,
                              const std::atomic<bool>& abort, const Exchange& exchange,
                              std::optional<http::KeyChange>& change) = nullptr;
    // Shuts the transport's open sockets down, so that a transfer waiting for
    // its peer ends at once. Safe from any thread while a request runs.
    void (*shut_down_sockets)(Transport* transport) = nullptr;
    // Hex SHA-256 of a PEM certificate's public key; empty when it does not read.
    std::string (*key_fingerprint_of_pem)(const std::string& cert_pem) = nullptr;
    // A new RSA key pair of `bits` bits; only its public half is kept.
    GeneratedKey (*generate_rsa_public_key)(int bits) = nullptr;
};

// The sizes of the types that cross, as one side was compiled: a module built
// from other headers than the program is refused even when nobody raised
// kInterfaceVersion.
constexpr std::size_t layout_stamp()
{
    std::size_t stamp = 0;
    for (std::size_t size : {sizeof(http::Request), sizeof(http::Response), sizeof(http::Options),
                             sizeof(http::KeyChange), sizeof(http::Progress), sizeof(Exchange), sizeof(Api),
                             sizeof(GeneratedKey), sizeof(Status)})
        stamp = stamp * 1000003u + size;
    return stamp;
}

// The one function the module exports, by this name.
inline constexpr const char* kEntryPoint = "tx_net_module_api";
using EntryPoint = const Api* (*)();

struct Loaded {
    const Api* api = nullptr;  // null when loading failed
    std::string error;         // why, naming the file
};

// Loads the module file `file` (an absolute path) and checks its interface.
// Each call loads again; the programs use module() instead. A module that was
// loaded stays loaded until the program ends.
Loaded load_module(const std::filesystem::path& file);

// The file name of the module, beside the program file.
const char* module_file_name();

// The module beside the running program, loaded once on the first call (from
// any thread; later calls wait for the first and get its result).
const Loaded& module();

// A new RSA key pair of `bits` bits, made by the module; only its public half
// is kept. When the module cannot be loaded, the error says why.
GeneratedKey generate_rsa_public_key(int bits);

} // namespace tx::net
