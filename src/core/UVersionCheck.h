#pragma once
// The configurator's version check against the maker's web server: the query
// address, the reading of the server's answer, the compare with the built-in
// version and the links to the download and product pages. No widgets here;
// the options form and the main window's update timer show the outcome.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace tx::version {

// --- the HTTP GET the check goes through ------------------------------------

struct HttpLimits {
    std::chrono::milliseconds connect{5000}; // to open the connection
    std::chrono::milliseconds total{10000};  // for the whole request
};

struct HttpReply {
    bool ok = false;   // a 2xx answer arrived whole
    long status = 0;   // HTTP status, 0 when none arrived
    std::string body;  // the answer's bytes
    std::string error; // why the request failed
};

class HttpGetter {
public:
    virtual ~HttpGetter() = default;
    // One plain-HTTP GET; never throws, never outlasts `limits.total` by much.
    virtual HttpReply get(const std::string& url, const HttpLimits& limits) = 0;
};

// The getter in use (the programs' HTTP client by default).
HttpGetter& http_getter();
// Replaces the getter (tests); nullptr restores the default.
void set_http_getter(std::unique_ptr<HttpGetter> getter);

// Time limits of the version query; tests shorten them.
HttpLimits http_limits();
void set_http_limits(const HttpLimits& limits);

// The default getter over tx::http::Client: HTTP 1.0, no cookies, no
// redirects, plain HTTP only, the accept and user-agent headers the maker's
// server expects, answers of at most 64 KiB.
std::unique_ptr<HttpGetter> make_http_getter();

// --- product identity used by the check --------------------------------------

// The code the version query sends for a product type (its configurator
// code, "CFK9H98" for 300); empty for a type outside the 93 valid values.
std::string configurator_code(int product_type);
// Hardware code: "GWK9" and the letter and two digits of the configurator code.
// A type outside the valid values gives "GWK9C00".
std::string hardware_code(int product_type);
// Built-in version text: "1.001" for 7, 103 and 222, "1.000" for the others.
std::string built_in_version(int product_type);

// --- addresses on the maker's web server --------------------------------------

// The host of the maker's web server, the setting Maker_Web_Server (may carry
// a port, "host:8080").
std::string maker_web_server();

std::string version_query_url(const std::string& host, const std::string& code);
std::string download_page_url(const std::string& host, int product_type);
std::string product_page_url(const std::string& host, const std::string& code);

// Link-label markup: <a href="address">text</a>, with the text and address
// escaped so that the label shows them as they are.
std::string link_markup(const std::string& address, const std::string& text);

// --- reading and comparing ----------------------------------------------------

// Version number of a version text ("1.002" -> 1002, "VER. 1.002" -> 1002);
// -1 when the text gives no number.
int Conv_Version(std::string_view text);

enum class Outcome {
    Newer,        // the server names a higher version
    NotNewer,     // the same or a lower version
    NoVersion,    // the server knows no version for the code
    CouldNotCheck // no usable answer: the request failed or the answer was unreadable
};

// Judges one answer of the server against the built-in version text.
Outcome judge_answer(std::string_view answer, std::string_view built_in);

// The full check for `product_type` against `host` through the current getter.
Outcome check(int product_type, const std::string& host);

// The check for the running build (Product_Type, Maker_Web_Server). Never throws.
Outcome Check_Version_Outcome();
// True exactly when the server offers a newer version.
bool Check_Version();

} // namespace tx::version
