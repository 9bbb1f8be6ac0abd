// Window coordinates stay in twips (1/1440 inch) in the program's logic; these convert at
// the widget boundary.
#pragma once

#include <cmath>

namespace qx::platform {

// 96 dpi: 1440 / 96. The program's layout numbers were made for that density.
inline constexpr int TwipsPerPixel = 15;

inline constexpr int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// Halves go to the even neighbour, as the layout code rounds everywhere.
inline int twipsToPixels(double twips)
{
    return int(std::nearbyint(twips / TwipsPerPixel));
}

} // namespace qx::platform
