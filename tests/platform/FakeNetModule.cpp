// Files that stand where the network module should and are not it: built once
// as a module of another build (its interface's layout differs) and once
// without the entry point.
#include "platform/NetModule.h"

#ifndef TX_FAKE_WITHOUT_ENTRY_POINT
namespace {
tx::net::Api other_build()
{
    tx::net::Api api;
    api.interface_version = tx::net::kInterfaceVersion;
    api.layout = tx::net::layout_stamp() + 1;
    return api;
}
const tx::net::Api api = other_build();
} // namespace

extern "C" __attribute__((visibility("default"))) const tx::net::Api* tx_net_module_api()
{
    return &api;
}
#else
extern "C" __attribute__((visibility("default"))) int tx_net_something_else()
{
    return 0;
}
#endif
