#pragma once
// A success flag with the message that explains a failure. Layers return it
// instead of throwing; the caller decides how to show the message.
#include <string>
#include <utility>

namespace tx {

struct [[nodiscard]] Status {
    bool ok = true;
    std::string message;

    static Status success() { return {}; }
    static Status failure(std::string msg) { return {false, std::move(msg)}; }
    explicit operator bool() const { return ok; }
};

} // namespace tx
