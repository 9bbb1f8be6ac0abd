// Colours a reader can tell apart: the contrast of two colours as the ratio of their relative
// luminances, and a palette whose selection stands out from the text on it.
#pragma once

#include <QColor>
#include <QPalette>

#include <initializer_list>

namespace qx::platform {

// The least ratio between a text and its background that stays readable.
constexpr double ReadableContrast = 4.5;

// 1 (the same luminance) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);

// The preferred colour when it stands out from every background by ReadableContrast; else
// black or white, whichever stands out more from the least different background.
QColor ReadableOn(const QColor &preferred, std::initializer_list<QColor> backgrounds);

// The palette with its selection background darkened (or lightened under dark text) until the
// selected text stands out from it by ReadableContrast.
QPalette WithReadableSelection(QPalette palette);

} // namespace qx::platform
