// Fonts as the windows' layouts take them: sizes in points at 96 pixels an
// inch and the Arial family's metrics.
#pragma once

#include <QFont>

#include "platform/kit/types.h"

namespace kit::detail {

// A size in points as whole pixels at 96 pixels an inch, rounded as the
// layouts' own platform rounds it (8 points 11 pixels, 10 points 13, 12
// points 16), whatever resolution the screen reports: the layouts are in
// pixels, so their text must be too.
int pixelsOfPoints(int points);

// `base` with the family, size, weight and slant of `font` laid over it.
QFont withFont(QFont base, const Font& font);

// Faces with Arial's metrics for the families the programs name ("Arial",
// "MS Sans Serif") where those are not installed, so that a text takes the
// width its layout was made for. Call once the application exists.
void installFontSubstitutes();

}  // namespace kit::detail
