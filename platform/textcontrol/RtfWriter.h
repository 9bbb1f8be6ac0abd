// Writes a text document as Rich Text Format for word processors: paragraphs with their
// formats, lists, tables, pictures, links, input-field texts, text frames, header and footer and
// the page.
#pragma once

#include "DocumentContent.h"

#include <QByteArray>

namespace qx::platform::RtfWriter {

// The whole document as RTF 1.9 text in 7-bit characters: everything else is escaped. Tables
// get the column widths they have on the page.
QByteArray Write(const DocumentParts &parts);

} // namespace qx::platform::RtfWriter
