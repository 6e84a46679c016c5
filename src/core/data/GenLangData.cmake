# Turns the table of built-in texts (lines "<number>\t<text>") into a C++
# source that holds it as one string, indexed when it compiles
# (core/ULangDefault.h). Run by the build:
#   cmake -DIN=<table> -DOUT=<source> -P GenLangData.cmake
file(READ "${IN}" table)
string(FIND "${table}" ")TXLANG\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw-string delimiter")
endif()
file(WRITE "${OUT}.tmp" "// Generated from ${IN}; do not edit.
#include \"core/ULangDefault.h\"

namespace {
constexpr char kTable[] = R\"TXLANG(${table})TXLANG\";
constexpr auto kSpans = Index_Lang_Default(std::string_view(kTable, sizeof kTable - 1));
} // namespace

std::optional<std::string_view> Lang_Default_Entry(int n)
{
    if (n < 0 || n >= Lang_Default_Count)
        return std::nullopt;
    const Lang_Default_Span s = kSpans[static_cast<std::size_t>(n)];
    if (s.size == Lang_Default_Span::missing)
        return std::nullopt;
    return std::string_view(kTable + s.offset, s.size);
}
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
