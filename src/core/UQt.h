#pragma once
// The language texts as Qt texts.
#include "core/UComon.h"
#include "ui/QtText.h"

using tx::ui::qs;

// Text n of Lang_Texts as a QString.
inline QString QLang(int n) { return qs(Lang_View(n)); }
