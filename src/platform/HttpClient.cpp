/*
 * Sends requests through a transport of the network module, which is made on the first request and
 * kept in Easy for the client's life. perform() calls perform_once(), which fetches the transport
 * under the lock, lets the lock go and hands over the request with callbacks for header lines and
 * device keys. When that reports a changed key, perform() asks accept_new_key, stores the key if
 * there is a store and repeats the request once. abort() shares the lock and raises a flag that
 * stops later requests too, until it is reset.
 */
#include "platform/HttpClient.h"

#include "platform/Integers.h"
#include "platform/NetModule.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace tx::http {

namespace {

std::string lower(std::string s)
{
    // The lambda takes an unsigned char because passing a negative char to tolower is undefined
    // behaviour.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// One header line of an answer, as libcurl hands it over (line end included).
void read_header_line(std::string_view data, Response& response)
{
    std::string line(data);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer (after an interim "100 Continue" or a retry).
        response.status_line = line;
        // Values from the earlier header block must not carry over: if a 100 answer is followed by
        // a 200 without Content-Length, the length has to read -1, unknown.
        response.content_length = -1;
        response.chunked = false;
        return;
    }
    auto colon = line.find(':');
    if (colon == std::string::npos)
        return;
    std::string name = lower(line.substr(0, colon));
    std::string value(trim(std::string_view(line).substr(colon + 1)));
    if (name == "content-length") {
        // A value that parse_int rejects leaves the length as it was.
        if (auto v = parse_int(value, 0))
            response.content_length = *v;
    } else if (name == "transfer-encoding") {
        if (lower(value).find("chunked") != std::string::npos)
            response.chunked = true;
    }
}

// What the module asks of this side during a request: the answer's header
// lines and the device keys of the client's store (none: keys are not kept).
net::Exchange exchange_over(PinStore* pins)
{
    net::Exchange e;
    // The callbacks capture nothing; the store reaches them as `context`, a plain pointer whose
    // object the client's options keep alive during the request.
    e.context = pins;
    e.header_line = [](void*, std::string_view line, Response& response) { read_header_line(line, response); };
    e.stored_key = [](void* context, const std::string& address) {
        auto* store = static_cast<PinStore*>(context);
        return store ? store->key_of(address).value_or("") : std::string();
    };
    e.keep_first_key = [](void* context, const std::string& address, const std::string& key) {
        auto* store = static_cast<PinStore*>(context);
        return store ? store->trust(address, key) : Status::success();
    };
    return e;
}

Response failed(Outcome outcome, std::string error)
{
    Response r;
    r.outcome = outcome;
    r.error = std::move(error);
    return r;
}

} // namespace

struct Client::Easy {
    std::mutex m;  // guards the members below; never held during a transfer
    bool made = false;
    const net::Api* api = nullptr;
    net::Transport* transport = nullptr;
    std::string error;  // why there is no transport

    Easy() = default;
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;
    ~Easy()
    {
        // The transport comes from `api`, so a non-null transport implies a non-null `api`.
        if (transport)
            api->free_transport(transport);
    }
};

const char* outcome_name(Outcome o)
{
    switch (o) {
    case Outcome::Answered: return "Answered";
    case Outcome::Timeout: return "Timeout";
    case Outcome::Socket: return "Socket";
    case Outcome::Tls: return "TLS";
    case Outcome::KeyRefused: return "Key refused";
    case Outcome::Aborted: return "Aborted";
    case Outcome::LocalFile: return "File";
    case Outcome::TooLong: return "Too long";
    case Outcome::Other: return "Other";
    }
    return "Other";
}

Client::Client(Options options) : options_(std::move(options)), easy_(std::make_unique<Easy>()) {}

Client::~Client() = default;

void Client::abort()
{
    // The flag goes up before the lock is taken. A request that has not yet fetched its transport
    // sees the flag after its own locked step, and one that already has it gets its sockets shut
    // down.
    abort_ = true;
    std::lock_guard lock(easy_->m);
    if (easy_->transport)
        easy_->api->shut_down_sockets(easy_->transport);
}

Response Client::get(const std::string& url, std::optional<Login> login)
{
    Request r;
    r.url = url;
    r.login = std::move(login);
    return perform(r);
}

Response Client::perform(const Request& request)
{
    std::optional<KeyChange> change;
    Response r = perform_once(request, change);
    if (!change)
        return r;
    // Without a callback a changed key is refused. The flag is tested first, so an aborted client
    // does not put the question.
    if (options_.accept_new_key && !abort_ && options_.accept_new_key(*change)) {
        if (options_.pins) {
            if (Status kept = options_.pins->trust(change->address, change->new_key); !kept)
                return failed(Outcome::KeyRefused,
                              "The device's new certificate key cannot be stored, so the device is not trusted (" +
                                  kept.message + ")");
        }
        // The second round is the last: if it reports a changed key again, the request is refused
        // without another question.
        std::optional<KeyChange> again;
        r = perform_once(request, again);
        if (!again)
            return r;
    }
    return failed(Outcome::KeyRefused, "The device's certificate key has changed and was not accepted");
}

Response Client::perform_once(const Request& request, std::optional<KeyChange>& change)
{
    // The module is loaded outside the lock, so that abort() never waits for it.
    const net::Loaded& module = net::module();
    net::Transport* transport = nullptr;
    {
        std::lock_guard lock(easy_->m);
        if (!easy_->made) {
            // Set before the attempt, so a failed load or creation is not tried again and later
            // requests fail with the kept error.
            easy_->made = true;
            easy_->api = module.api;
            if (!module.api)
                easy_->error = module.error;
            else if (!(easy_->transport = module.api->new_transport()))
                easy_->error = "The HTTP client could not be created";
        }
        transport = easy_->transport;
        if (!transport)
            return failed(Outcome::Other, easy_->error);
    }
    if (abort_)
        return failed(Outcome::Aborted, "Aborted");
    return module.api->perform(transport, request, options_, abort_, exchange_over(options_.pins.get()), change);
}

} // namespace tx::http
