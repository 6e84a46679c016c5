#pragma once
// Opening an address in the user's browser. Tests install a recorder.
#include <memory>
#include <string>

namespace tx {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns at once; the program does not wait for the browser.
    virtual bool open(const std::string& url) = 0;
};

// The opener in use (xdg-open by default).
UrlOpener& url_opener();
// Replaces the opener (tests); nullptr restores the default.
void set_url_opener(std::unique_ptr<UrlOpener> opener);

} // namespace tx
