#pragma once
// The one bridge between the program's UTF-8 std::string texts and Qt.
#include <QString>

#include <string>
#include <string_view>

namespace tx::ui {

// A UTF-8 text as a QString.
inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline QString qs(const char* text) { return QString::fromUtf8(text); }

} // namespace tx::ui
