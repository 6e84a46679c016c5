#pragma once
// The text fields of decoded GSDML elements. A description file holds
// thousands of short texts; giving each its own heap block cost more than
// reading the file. While a document decodes, the texts it reads are copied
// one after the other into room the document keeps (`Keep_Texts`), and a
// field only views its text there. A text set later, or read outside a
// decode, is the field's own copy, so a field never views text that may go
// before it.
#include "profinet/GsdmlDom.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace tx::profinet::gsdml {

// Room for the texts of the document decoding on this thread; none outside a
// decode. The room must live as long as every field read into it: the
// document keeps it, and never gives any of it back before it ends.
class Keep_Texts {
public:
    explicit Keep_Texts(Arena& room) : previous_(current_) { current_ = &room; }
    ~Keep_Texts() { current_ = previous_; }
    Keep_Texts(const Keep_Texts&) = delete;
    Keep_Texts& operator=(const Keep_Texts&) = delete;

    static Arena* current() { return current_; }

private:
    Arena* previous_;
    static inline thread_local Arena* current_ = nullptr;
};

class Text {
public:
    Text() = default;
    // A field's initial value: a literal, viewed where it lies.
    template <std::size_t N>
    constexpr Text(const char (&literal)[N]) : data_(literal), size_(static_cast<std::uint32_t>(N - 1))
    {
    }
    // A text of its own.
    Text(std::string_view v) { own(v); }
    Text(const std::string& v) : Text(std::string_view(v)) {}

    Text(const Text& o) { o.owned_ ? own(o.view()) : void(share(o)); }
    Text(Text&& o) noexcept : data_(o.data_), size_(o.size_), owned_(o.owned_) { o.forget(); }
    Text& operator=(const Text& o)
    {
        if (this != &o) {
            Text copy(o);
            swap(copy);
        }
        return *this;
    }
    Text& operator=(Text&& o) noexcept
    {
        Text moved(std::move(o));
        swap(moved);
        return *this;
    }
    ~Text() { release(); }

    // Stores `v`: in the room of the decoding document when there is one,
    // else as a text of its own.
    [[gnu::always_inline]] void keep(std::string_view v)
    {
        Arena* room = Keep_Texts::current();
        if (!room) {
            Text copy(v);
            swap(copy);
            return;
        }
        if (owned_)
            release();
        const std::size_t n = v.size();
        if (n == 0) {
            forget();
            return;
        }
        char* at = room->take(n);
        copy_bytes(at, v.data(), n);
        room->keep(at, at + n);
        data_ = at;
        size_ = static_cast<std::uint32_t>(n);
    }

    std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    void swap(Text& o) noexcept
    {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(owned_, o.owned_);
    }

    friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
    friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const Text& a, const char* b) { return a.view() == b; }
    friend bool operator==(const Text& a, const std::string& b) { return a.view() == b; }

private:
    // Most texts are a few bytes: up to 32 are copied with two overlapping
    // moves of a fitting width instead of a library call.
    static void copy_bytes(char* to, const char* from, std::size_t n)
    {
        if (n > 32)
            std::memcpy(to, from, n);
        else if (n >= 16)
            copy_ends<16>(to, from, n);
        else if (n >= 8)
            copy_ends<8>(to, from, n);
        else if (n >= 4)
            copy_ends<4>(to, from, n);
        else {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }
    // The first and the last W bytes of the n (W <= n <= 2 W) at `from`.
    template <std::size_t W>
    static void copy_ends(char* to, const char* from, std::size_t n)
    {
        char head[W], tail[W];
        std::memcpy(head, from, W);
        std::memcpy(tail, from + n - W, W);
        std::memcpy(to, head, W);
        std::memcpy(to + n - W, tail, W);
    }
    void own(std::string_view v)
    {
        if (v.empty())
            return;
        char* p = new char[v.size()];
        std::memcpy(p, v.data(), v.size());
        data_ = p;
        size_ = static_cast<std::uint32_t>(v.size());
        owned_ = true;
    }
    void share(const Text& o)
    {
        data_ = o.data_;
        size_ = o.size_;
    }
    void release() noexcept
    {
        if (owned_)
            delete[] data_;
        forget();
    }
    void forget() noexcept
    {
        data_ = "";
        size_ = 0;
        owned_ = false;
    }

    const char* data_ = "";
    std::uint32_t size_ = 0;
    bool owned_ = false;
};

} // namespace tx::profinet::gsdml
