/*
 * Asks the maker's web server for the current version of a product and compares the answer with
 * the built-in one. The path runs from the product type to its code, the query address, the getter
 * in use and judge_answer, which reduces the reply to an Outcome. The getter and the time limits
 * are shared by the whole process and guarded by one mutex.
 */
#include "core/UVersionCheck.h"

#include "core/UComon.h"
#include "core/UProductIdentity.h"
#include "platform/HttpClient.h"
#include "platform/Integers.h"
#include "platform/Settings.h"
#include "platform/Strings.h"

#include <mutex>

namespace tx::version {

namespace {

// The answer is a short text; anything much longer is not a version answer.
constexpr std::size_t Max_Answer_Bytes = 64 * 1024;

// --- the getter over the programs' HTTP client --------------------------------

// The maker's server answers only what an old browser would ask.
constexpr const char* User_Agent = "Mozilla/3.0 (compatible; Indy Library)";
constexpr const char* Accept_Header = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

class ClientGetter : public HttpGetter {
public:
    HttpReply get(const std::string& url, const HttpLimits& limits) override
    {
        tx::http::Options options;
        options.connect_timeout_ms = static_cast<long>(limits.connect.count());
        options.total_timeout_ms = static_cast<long>(limits.total.count());
        options.http_version = tx::http::HttpVersion::Http10;
        options.user_agent = User_Agent;
        options.protocols = "http";
        // A proxy of the environment never sees loopback requests.
        options.no_proxy = "localhost,127.0.0.1,::1";
        tx::http::Client client(options);

        tx::http::Request request;
        request.url = url;
        request.headers = {Accept_Header};
        request.max_body = Max_Answer_Bytes;
        const tx::http::Response response = client.perform(request);

        HttpReply reply;
        // The status is copied before the result is judged, so a failed reply still carries it: a
        // 404 gives ok false, status 404 and the error "HTTP status 404".
        reply.status = response.status;
        if (response.outcome == tx::http::Outcome::TooLong) {
            reply.error = "answer too long";
        } else if (!response.answered()) {
            reply.error = response.error.empty() ? tx::http::outcome_name(response.outcome) : response.error;
        } else if (response.status < 200 || response.status > 299) {
            reply.error = "HTTP status " + std::to_string(response.status);
        } else {
            reply.ok = true;
            reply.body = response.body;
        }
        return reply;
    }
};

std::mutex g_mutex;
std::unique_ptr<HttpGetter> g_getter;
HttpLimits g_limits;

} // namespace

std::unique_ptr<HttpGetter> make_http_getter() { return std::make_unique<ClientGetter>(); }

HttpGetter& http_getter()
{
    // The getter is created on first use, and again after set_http_getter(nullptr). The lock
    // covers the creation, not the request; the returned reference stays valid until
    // set_http_getter replaces the object.
    std::lock_guard lock(g_mutex);
    if (!g_getter)
        g_getter = make_http_getter();
    return *g_getter;
}

void set_http_getter(std::unique_ptr<HttpGetter> getter)
{
    std::lock_guard lock(g_mutex);
    g_getter = std::move(getter);
}

HttpLimits http_limits()
{
    std::lock_guard lock(g_mutex);
    return g_limits;
}

void set_http_limits(const HttpLimits& limits)
{
    std::lock_guard lock(g_mutex);
    g_limits = limits;
}

std::string configurator_code(int t) { return Identity_Of(t).version_code; }

std::string hardware_code(int t)
{
    const std::string code = Identity_Of(t).hardware_code;
    return code.empty() ? "GWK9C00" : code;
}

std::string built_in_version(int t)
{
    const std::string v = Identity_Of(t).conf_version;
    return v.empty() ? "1.000" : v;
}

std::string maker_web_server() { return tx::settings::get(tx::settings::Setting::Maker_Web_Server); }

std::string version_query_url(const std::string& host, const std::string& code)
{
    return "http://" + host + "/home/download/GetversionSW.asp?nomesw=" + code;
}

std::string download_page_url(const std::string& host, int product_type)
{
    // The part after # is the hardware code, so a type without one leads to #GWK9C00.
    return "http://" + host + "/Home/download/download.asp#" + hardware_code(product_type);
}

std::string product_page_url(const std::string& host, const std::string& code)
{
    return "http://" + host + "/HOME/default.asp?frompg=" + code;
}

std::string link_markup(const std::string& address, const std::string& text)
{
    return "<a href=\"" + tx::markup_escape(address) + "\">" + tx::markup_escape(text) + "</a>";
}

// Takes what follows the first blank, or the whole text, and reads characters 0, 2, 3 and 4 as one
// number; character 1 is skipped whatever it is. "VER. 1.002" leaves "1.002", then "1002", so
// 1002. This needs one digit before the separator and three after it; characters beyond the fifth
// are ignored.
int Conv_Version(std::string_view text)
{
    const auto blank = text.find(' ');
    std::string_view part = blank == std::string_view::npos ? text : text.substr(blank + 1);
    part = tx::trim_controls(part);
    if (part.size() < 5)
        return -1;
    const std::string digits{part[0], part[2], part[3], part[4]};
    const auto n = tx::parse_int(digits, 0, 9999);
    return n ? static_cast<int>(*n) : -1;
}

Outcome judge_answer(std::string_view answer, std::string_view built_in)
{
    const std::string_view trimmed = tx::trim_controls(answer);
    const std::string upper = tx::upper_ascii(trimmed);
    // Compared in capitals, so "ver. 0.000" also counts as no version. This has to come before the
    // conversion, which would read it as the number 0 and report NotNewer.
    if (upper.empty() || upper == "VER. 0.000")
        return Outcome::NoVersion;
    const int mine = Conv_Version(built_in);
    const int theirs = Conv_Version(trimmed);
    // An answer that names no version (an error page, a portal's greeting)
    // tells nothing about updates: the check could not be made.
    if (mine < 0 || theirs < 0)
        return Outcome::CouldNotCheck;
    // "VER. 1.002" against "1.001" compares 1002 with 1001 and gives Newer.
    return theirs > mine ? Outcome::Newer : Outcome::NotNewer;
}

Outcome check(int product_type, const std::string& host)
{
    const std::string code = configurator_code(product_type);
    // Without a code or a host no request is sent.
    if (code.empty() || host.empty())
        return Outcome::CouldNotCheck;
    HttpReply reply;
    // A replaced getter might throw in spite of its interface. An exception passing through here
    // would leave the update timer's tick before it re-arms the timer.
    try {
        reply = http_getter().get(version_query_url(host, code), http_limits());
    } catch (...) {
        return Outcome::CouldNotCheck;
    }
    if (!reply.ok)
        return Outcome::CouldNotCheck;
    return judge_answer(reply.body, built_in_version(product_type));
}

Outcome Check_Version_Outcome() { return check(Product_Type, maker_web_server()); }

// The other three outcomes all become false, so a caller that must tell a failed check from an
// up-to-date version needs Check_Version_Outcome.
bool Check_Version() { return Check_Version_Outcome() == Outcome::Newer; }

} // namespace tx::version
