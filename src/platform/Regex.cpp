/*
 * Compiles UTF-8 patterns with PCRE2 and runs them against texts. The compiled pattern is owned by
 * an Impl, and both match calls go through Impl::match, differing only in the anchoring options
 * they pass. Match data is created and freed within each call, so no result is kept between calls.
 */
#include "platform/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace tx {

struct Regex::Impl {
    pcre2_code* code = nullptr;
    ~Impl() { pcre2_code_free(code); }

    // True on a match; a subject that is not valid UTF-8 never matches.
    bool match(std::string_view text, uint32_t options) const
    {
        pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
        if (!md)
            return false;
        const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, options, md,
                                   nullptr);
        pcre2_match_data_free(md);
        // A negative result covers errors as well as a plain mismatch, so both read as false.
        return rc >= 0;
    }
};

std::optional<Regex> Regex::compile(std::string_view pattern, bool caseless)
{
    uint32_t options = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY;
    if (caseless)
        options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                     &error, &offset, nullptr);
    if (!code)
        return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->code = code;
    return Regex(std::move(impl));
}

Regex::Regex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
Regex::~Regex() = default;

bool Regex::match_whole(std::string_view text) const
{
    // The end anchor takes part in backtracking: a|ab matches the whole of "ab". A moved-from
    // object has no Impl and matches nothing.
    return impl_ && impl_->match(text, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

bool Regex::search(std::string_view text) const
{
    return impl_ && impl_->match(text, 0);
}

} // namespace tx
