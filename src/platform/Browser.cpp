#include "platform/Browser.h"

#include "platform/Process.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tx {

namespace {

// Hands the address to xdg-open, which finds the user's browser. Openers that
// are still running are kept so that their end can be collected later.
class XdgOpener : public UrlOpener {
public:
    bool open(const std::string& url) override
    {
        // An address that starts with '-' would be read as an option.
        if (url.empty() || url.front() == '-')
            return false;
        std::lock_guard lock(m_);
        started_.erase(std::remove_if(started_.begin(), started_.end(), [](Process& p) { return !p.running(); }),
                       started_.end());
        Process p;
        if (!p.start("xdg-open", {url}))
            return false;
        started_.push_back(std::move(p));
        return true;
    }

private:
    std::mutex m_;
    std::vector<Process> started_;
};

std::mutex g_mutex;
std::unique_ptr<UrlOpener> g_replacement;

UrlOpener& default_opener()
{
    static XdgOpener opener;
    return opener;
}

} // namespace

UrlOpener& url_opener()
{
    std::lock_guard lock(g_mutex);
    return g_replacement ? *g_replacement : default_opener();
}

void set_url_opener(std::unique_ptr<UrlOpener> opener)
{
    std::lock_guard lock(g_mutex);
    g_replacement = std::move(opener);
}

} // namespace tx
