// Writes one document of a container (its body, a header or footer, an input field's text, a
// text frame's text) as a section: its default font and margins, the formats its runs use, its
// lists and its frame tree of blocks, tables and frames.
#pragma once

#include "ContainerBudget.h"

#include <QSet>
#include <QString>

QT_BEGIN_NAMESPACE
class QDataStream;
class QTextDocument;
QT_END_NAMESPACE

namespace qx::platform::Container {

// Adds the names of the pictures the section shows to imageNames. Throws ComError
// (TextControlError::DocumentTooLarge) for a document the reader would refuse.
void writeSection(QDataStream &out,
                  const QTextDocument &document,
                  bool utf16,
                  LayoutBudget &budget,
                  QSet<QString> &imageNames);

} // namespace qx::platform::Container
