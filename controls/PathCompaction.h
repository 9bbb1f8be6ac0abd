// Shortens a one-line text to a pixel width the way path links show long paths: inner parts
// give way to "..." and the last part stays. No length limit; the cost grows with the
// logarithm of the length in measurements.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QFontMetrics;
QT_END_NAMESPACE

namespace qx {

// text unchanged when it fits; else the longest head of it, "..." and its last part (from the
// last "\" or "/"); when even "..." and the last part are too wide, the longest head of the
// last part followed by "..."; an empty text when not even "..." fits.
QString CompactPath(const QString &text, const QFontMetrics &metrics, int pixelWidth);

} // namespace qx
