// The pictures of the memo tree by number: picture n is the picture "Img" + n of the icon
// registry (the tree's own pictures below 25, the tag pictures from 25 on), which the program
// tags file fills when the first memo window loads (TreeTags::RegisterTreePictures).
#pragma once

#include <QIcon>

namespace qx::TreePictures {

// The picture of number n. Without the program tags file the tree's own pictures come from the
// desktop theme and tags have none.
QIcon picture(int number);

} // namespace qx::TreePictures
