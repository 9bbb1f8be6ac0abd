// Reads one section of a container into a fresh document: the reverse of
// ContainerSectionWriter, checking every count, format and cell against the bytes and limits.
#pragma once

#include "ContainerBudget.h"

#include <memory>

QT_BEGIN_NAMESPACE
class QDataStream;
class QTextDocument;
QT_END_NAMESPACE

namespace qx::platform::Container {

// Throws ComError (TextControlError::InvalidDocument) for bytes it cannot read.
std::unique_ptr<QTextDocument> readSection(QDataStream &in, bool utf16, LayoutBudget &budget);

} // namespace qx::platform::Container
