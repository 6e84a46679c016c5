#pragma once
// Small bridges between the program-wide state (UTF-8 std::string) and Qt.
#include "core/UComon.h"

#include <QString>

// Text n of Lang_Texts as a QString.
inline QString QLang(int n) { return QString::fromStdString(Lang(n)); }
inline QString QStr(const std::string& s) { return QString::fromStdString(s); }
