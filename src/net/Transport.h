#pragma once
// The module's HTTP(S) transport over libcurl: the entry points behind
// tx::net::Api (see platform/NetModule.h).
#include "platform/NetModule.h"

namespace tx::netmodule {

// Null when libcurl cannot make a handle.
net::Transport* new_transport();
void free_transport(net::Transport* transport);
http::Response perform(net::Transport* transport, const http::Request& request, const http::Options& options,
                       const std::atomic<bool>& abort, const net::Exchange& exchange,
                       std::optional<http::KeyChange>& change);
void shut_down_sockets(net::Transport* transport);

} // namespace tx::netmodule
