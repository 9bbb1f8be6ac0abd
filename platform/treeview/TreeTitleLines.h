// A node's title as a row of the tree shows it when titles may take several lines.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QFont;
QT_END_NAMESPACE

namespace qx::platform::TreeTitleLines {

// The title broken at word boundaries (inside a word only where the word alone is wider) into
// lines no wider than width in font, joined by QChar::LineSeparator. At most maxLines lines: the
// last one shown ends in an ellipsis when the title goes on beyond it.
QString wrapped(const QString &title, const QFont &font, int width, int maxLines);

} // namespace qx::platform::TreeTitleLines
