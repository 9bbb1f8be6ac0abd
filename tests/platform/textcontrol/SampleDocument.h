// Documents that text-control tests and benchmarks work on.
#pragma once

#include <QByteArray>
#include <QColor>

namespace qx::platform {
class TextControl;
}

namespace qx::test {

// A PNG of the given size; noise makes it incompressible, like a photo.
QByteArray samplePicture(int width, int height, const QColor &color, bool noise = false);

// Formatted text with umlauts, a numbered list, a table with a merged cell, a picture, a link
// field, an input field, header, footer, page settings and a page colour.
void fillSampleDocument(platform::TextControl &control);

// About textBytes of formatted paragraphs, with a table and two photo-like pictures in between
// when asked for.
void fillLargeDocument(platform::TextControl &control, int textBytes, bool tableAndPictures);

} // namespace qx::test
