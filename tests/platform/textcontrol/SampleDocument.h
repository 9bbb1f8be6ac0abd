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

// A form: two tables (the second one split in two), three embedded input fields with their
// texts, two pictures (one scaled) and a text frame with text, between paragraphs. The
// fields' windows are the control's own.
void fillFormDocument(platform::TextControl &control);

// Paragraphs of formatted text, one line each at the default page width, with a header and a
// footer.
void fillPages(platform::TextControl &control, int lines);

// About textBytes of formatted paragraphs, with a table and two photo-like pictures in between
// when asked for.
void fillLargeDocument(platform::TextControl &control, int textBytes, bool tableAndPictures);

} // namespace qx::test
