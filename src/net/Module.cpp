// The entry point of the network module (see platform/NetModule.h).
#include "net/Keys.h"
#include "net/Transport.h"

namespace {

using namespace tx::netmodule;

const tx::net::Api api = {
    tx::net::kInterfaceVersion,
    tx::net::layout_stamp(),
    &new_transport,
    &free_transport,
    &perform,
    &shut_down_sockets,
    &key_fingerprint_of_pem,
    &generate_rsa_public_key,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const tx::net::Api* tx_net_module_api()
{
    return &api;
}
