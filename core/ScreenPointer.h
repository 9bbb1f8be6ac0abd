// The application-wide mouse pointer, as one setting rather than a stack: whoever sets it last
// decides what the user sees.
#pragma once

#include <QCursor>

#include <optional>

namespace qx::ScreenPointer {

// The pointer set for the whole application; none when the widgets' own pointers show.
std::optional<QCursor> Current();

// Sets the application-wide pointer; none gives every widget its own pointer back.
void Set(const std::optional<QCursor> &cursor);

} // namespace qx::ScreenPointer
