// The names a screen reader reads for controls that show no text of their own: a button with a
// picture alone, an edit field or a box, a tab with a picture alone take their tool tip.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {

// Names each such control below root (and root) that has no name yet; names already given stay.
void NameControlsForReaders(QWidget &root);

} // namespace qx::platform
