#pragma once
// A URL opener for tests: keeps every address it is asked to open and answers
// with a fixed result instead of starting a browser.
#include "platform/Browser.h"

#include <string>
#include <vector>

namespace txtest {

class RecordingOpener : public tx::UrlOpener {
public:
    explicit RecordingOpener(std::vector<std::string>& seen, bool answer = true)
        : seen_(seen), answer_(answer)
    {
    }
    bool open(const std::string& url) override
    {
        seen_.push_back(url);
        return answer_;
    }

private:
    std::vector<std::string>& seen_;
    bool answer_;
};

} // namespace txtest
