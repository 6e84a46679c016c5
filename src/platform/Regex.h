#pragma once
// Regular expressions over PCRE2 (8-bit, UTF-8).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tx {

class Regex {
public:
    // nullopt when the pattern does not compile. `caseless` adds PCRE2_CASELESS.
    [[nodiscard]] static std::optional<Regex> compile(std::string_view pattern, bool caseless = false);

    // True when the pattern matches the whole text: anchored at the start and
    // at the true end (PCRE2_DOLLAR_ENDONLY semantics: a trailing newline fails).
    bool match_whole(std::string_view text) const;
    // True when the pattern matches somewhere in the text.
    bool search(std::string_view text) const;

    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    ~Regex();

private:
    struct Impl;
    explicit Regex(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace tx
