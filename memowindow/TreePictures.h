// The pictures of the memo tree by number: picture n is the picture "Img" + n of the icon
// registry (the tree's own pictures below 25, the tag pictures from 25 on).
#pragma once

#include <QIcon>

namespace qx::TreePictures {

// The picture of number n. The tree's own pictures fall back to the desktop theme's icons;
// a tag without a picture of its own gets a coloured mark of its own hue.
QIcon picture(int number);

} // namespace qx::TreePictures
