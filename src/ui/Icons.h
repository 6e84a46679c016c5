#pragma once
// Button icons drawn in code at whatever size they are shown: no image file
// is read and no image format plugin is loaded for them, and each draws once
// per size.
#include <QIcon>

namespace tx::ui {

enum class Icon_Kind { Information, Options, Close };

QIcon drawn_icon(Icon_Kind kind);

} // namespace tx::ui
