/*
 * Converts attribute text to numbers, flags and value lists, hands out raw blocks for the element
 * pool, and records why a decode failed. Both list readers pass their tokens through to_int32 and
 * drop what does not read or is negative, so a bad token never fails a whole list. The failure
 * functions share a per-thread pointer to the innermost living FailureNote, which lets a reader
 * deep in the tree report without being handed one.
 */
#include "profinet/GsdmlRead.h"

#include "platform/Strings.h"
#include "platform/Integers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tx::profinet::gsdml {

namespace {

// Null while no FailureNote lives on this thread; note() then does nothing.
thread_local FailureNote* current_note = nullptr;

} // namespace

std::optional<std::int32_t> to_int32(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // A bare "0x" is too short for this branch and goes to the decimal readers.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Eight or fewer hexadecimal digits cannot leave the range: read here.
        if (text.size() <= 10) {
            std::uint32_t n = 0;
            bool digits = true;
            for (char c : text.substr(2)) {
                std::uint32_t d;
                if (c >= '0' && c <= '9')
                    d = static_cast<std::uint32_t>(c - '0');
                else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                    d = static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
                else {
                    digits = false;
                    break;
                }
                // Each digit moves the earlier ones up four bits: "0x1F" gives 1, then 1 * 16 + 15
                // = 31.
                n = n << 4 | d;
            }
            if (digits)
                return static_cast<std::int32_t>(n);
        }
        // parse_hex takes off exactly this one prefix.
        auto v = tx::parse_hex(text, 0, 0xFFFFFFFFLL);
        if (!v)
            return std::nullopt;
        // Going through the unsigned type keeps the bit pattern, so 0xFFFFFFFF becomes -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
    }
    // Anything but a short plain number goes to the general reader.
    if (std::int32_t n; detail::short_decimal(text, n))
        return n;
    auto v = tx::parse_int(text, INT32_MIN, INT32_MAX);
    if (!v)
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::string_view trim_ctl(std::string_view text) { return tx::trim_controls(text); }

bool str_is_true(std::string_view text) { return ::Str_Is_True(text); }

float to_single_def(std::string_view text, float def)
{
    text = trim_ctl(text);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return def;
    double v = 0;
    // from_chars reads the C-locale form only, whatever the user's settings.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // A value beyond the range of the stored 32-bit number does not read either.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
        std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return def;
    return static_cast<float>(v);
}

std::vector<std::int32_t> expand_value_list(std::string_view text, std::size_t max_count, bool* truncated)
{
    std::vector<std::int32_t> out;
    if (truncated)
        *truncated = false;
    // Asked before each append, so `truncated` is set only when a further number exists: with a
    // cap of 2, "1 2" leaves it false and "1 2 3" sets it.
    auto full = [&]() {
        if (out.size() < max_count)
            return false;
        if (truncated)
            *truncated = true;
        return true;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t blank = text.find(' ', pos);
        std::string_view token =
            trim_ctl(text.substr(pos, blank == std::string_view::npos ? std::string_view::npos : blank - pos));
        pos = blank == std::string_view::npos ? text.size() : blank + 1;
        if (token.empty())
            continue;
        std::size_t dots = token.find("..");
        if (dots == std::string_view::npos) {
            auto v = to_int32(token);
            if (v && *v >= 0) {
                if (full())
                    break;
                out.push_back(*v);
            }
            continue;
        }
        auto lo = to_int32(trim_ctl(token.substr(0, dots)));
        auto hi = to_int32(trim_ctl(token.substr(dots + 2)));
        // A range with an unreadable or negative end, or one that runs downwards such as "5..3",
        // adds nothing; "3..3" adds one number.
        if (!lo || !hi || *lo < 0 || *hi < *lo)
            continue;
        // Count in 64 bits so the last value of a range ending at INT32_MAX ends the loop.
        for (std::int64_t v = *lo; v <= *hi; ++v) {
            if (full())
                return out;
            out.push_back(static_cast<std::int32_t>(v));
        }
    }
    return out;
}

std::vector<std::int32_t> plain_value_list(std::string_view text, std::size_t max_count)
{
    std::vector<std::int32_t> out;
    while (!text.empty() && out.size() < max_count) {
        std::string_view token;
        const std::size_t blank = text.find(' ');
        if (blank == std::string_view::npos) {
            token = trim_ctl(text);
            text = {};
        } else {
            token = trim_ctl(text.substr(0, blank));
            text = trim_ctl(text.substr(blank + 1));
        }
        // The default of -1 lets one test drop both unreadable tokens and negative numbers.
        const std::int32_t v = to_int32_def(token, -1);
        if (v >= 0)
            out.push_back(v);
    }
    return out;
}

namespace pool {

// Called by allocate when the free list of the class is empty, with `cls` from 1 to 31, so a block
// has at most 496 bytes. Class 3, for example, takes 48 bytes.
void* carve(std::size_t cls)
{
    const std::size_t size = cls * kGrain;
    // On a thread's first call both pointers are null, so the room is 0 and a chunk is fetched.
    if (static_cast<std::size_t>(lists.end - lists.next) < size) {
        // The tail of the old chunk (smaller than one block) is left unused.
        constexpr std::size_t kChunk = 64 * 1024;
        lists.next = static_cast<char*>(::operator new(kChunk));
        lists.end = lists.next + kChunk;
    }
    void* p = lists.next;
    lists.next += size;
    return p;
}

} // namespace pool

// Notes nest like a stack: each must end on the thread that made it, in reverse order of creation,
// or the restored pointer would be wrong.
FailureNote::FailureNote() : previous_(current_note) { current_note = this; }

FailureNote::~FailureNote() { current_note = previous_; }

void FailureNote::note(Node where, std::string what)
{
    FailureNote* n = current_note;
    // The first reason wins. An inner reader notes its failure before its callers add their "could
    // not be read", so the most specific text stays.
    if (!n || !n->text_.empty())
        return;
    n->text_ = std::string("<").append(where.name()) + ">: " + std::move(what);
    n->offset_ = where.offset_debug();
}

FailureNote::Ignore::Ignore() : had_text_(current_note && !current_note->text_.empty()) {}

FailureNote::Ignore::~Ignore()
{
    // Only a reason noted during this object's life is erased; one that was there before still
    // explains the failed decode.
    if (current_note && !had_text_) {
        current_note->text_.clear();
        current_note->offset_ = -1;
    }
}

bool missing(Node parent, std::string_view name)
{
    // The absent child has no node of its own, so the note carries the parent's name and offset.
    FailureNote::note(parent, std::string("required element <").append(name).append("> is missing"));
    return false;
}

} // namespace tx::profinet::gsdml
