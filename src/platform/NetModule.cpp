#include "platform/NetModule.h"

#include <dlfcn.h>

#include <mutex>

#ifndef TX_NET_MODULE_FILE
#error "TX_NET_MODULE_FILE names the network module's file (set by the build)"
#endif

namespace tx::net {

namespace fs = std::filesystem;

namespace {

std::string loader_error()
{
    const char* text = ::dlerror();
    return text ? std::string(text) : std::string("unknown reason");
}

} // namespace

const char* module_file_name() { return TX_NET_MODULE_FILE; }

Loaded load_module(const fs::path& file)
{
    Loaded out;
    const std::string prefix = "The network module " + file.string() + " cannot be loaded: ";
    if (!file.is_absolute()) {
        // A relative name would be looked up along the library search path.
        out.error = prefix + "its path is not absolute";
        return out;
    }
    // RTLD_NOW: a missing symbol of libcurl or OpenSSL shows here, not in the
    // middle of a request. The handle is never closed.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        out.error = prefix + loader_error();
        return out;
    }
    ::dlerror();
    void* symbol = ::dlsym(handle, kEntryPoint);
    if (!symbol) {
        out.error = prefix + loader_error();
        return out;
    }
    const Api* api = reinterpret_cast<EntryPoint>(symbol)();
    if (!api || api->interface_version != kInterfaceVersion || api->layout != layout_stamp() || !api->new_transport || !api->free_transport ||
        !api->perform || !api->shut_down_sockets || !api->key_fingerprint_of_pem ||
        !api->generate_rsa_public_key) {
        out.error = prefix + "it was built for another version of the programs";
        return out;
    }
    out.api = api;
    return out;
}

const Loaded& module()
{
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] {
        // The program's own file, never the current folder or a search path,
        // so that no one can put another module in its way.
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec || !exe.is_absolute()) {
            loaded.error = std::string("The network module ") + module_file_name() +
                           " cannot be loaded: the program's own folder is unknown (" +
                           (ec ? ec.message() : exe.string()) + ")";
            return;
        }
        loaded = load_module(exe.parent_path() / module_file_name());
    });
    return loaded;
}

GeneratedKey generate_rsa_public_key(int bits)
{
    const Loaded& m = module();
    if (!m.api)
        return {std::string(), m.error};
    return m.api->generate_rsa_public_key(bits);
}

} // namespace tx::net
