// What a stored text document may hold: the range of every number the editor itself produces,
// the kinds of format values, and how many tables and cells a document carries.
#pragma once

#include "DocumentContent.h"
#include "PageSettings.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QFont;
class QTextFormat;
class QVariant;
QT_END_NAMESPACE

// The reader refuses a document outside these limits; the writer keeps every document inside
// them (numbers clamped, values of other kinds dropped, too many tables refused), so the
// program never stores what it would refuse to read. The limits also bound the cost of a load:
// a document with large or deeply nested tables is laid out by the text control's own layout
// (FlowLayout), at a few microseconds a cell and once per table however deep it lies, so a
// cell costs the same at any depth (a frame costs one cell). MaxCost keeps reading, laying out
// and showing the largest tables at about half a second, also when half of their cells hold
// text (MaxRuns bounds how many do); everything else of a document within the limits loads and
// shows in well under one.
namespace qx::platform::DocumentLimits {

inline constexpr double MaxLength = 5000;       // pixels: margins, paddings, borders, indents
inline constexpr double MaxImageLength = 32768; // pixels a picture is shown at
inline constexpr double MaxPercent = 1000;      // percentage lengths and baselines
inline constexpr double MinPointSize = 1;
inline constexpr double MaxPointSize = 1638;
inline constexpr int MaxPixelSize = 2184;  // 1638 points at 96 dpi
inline constexpr int MaxTableNesting = 16; // tables inside tables
inline constexpr int MaxNesting = 256;     // tables and frames inside each other
inline constexpr int MaxColumns = 1000;
inline constexpr qint64 MaxCost = 100'000;   // cells of tables side by side
inline constexpr int MaxPageTwips = 131'072; // page sizes and margins
inline constexpr int MaxListedValues = 256;  // font families, anchor names, dash patterns
inline constexpr int MaxFieldId = 1 << 30;
// Each embedded input field is a window of its own; text frames and styles are listed apart.
inline constexpr int MaxEmbeddedObjects = 1000;
inline constexpr int MaxTextFrames = 1000;
inline constexpr int MaxStyles = 1000;
// Qt lays out a paragraph as a whole, and again after each change in it, shaping each change
// of format on its own: the reader goes on in a new paragraph past these. The paragraphs, the
// changes of format and the text of a whole document are bounded so that the page view, which
// lays out all of it, shows it within a second. The first paragraph of a table cell or frame,
// and the one behind it, come with its cost and are not counted among the paragraphs.
inline constexpr qint64 MaxParagraphLength = 32'768;
inline constexpr qint64 MaxParagraphRuns = 4'096;
inline constexpr qint64 MaxParagraphs = 50'000;
inline constexpr qint64 MaxRuns = 50'000;
inline constexpr qint64 MaxCharacters = 4'000'000;
// Text frame positions reach down a long document: about 1,000 pages.
inline constexpr int MaxFrameTop = 1 << 24;

// The cost of rows x columns cells in a table with level - 1 tables around it (level 1: a
// table of the text itself); a frame costs one cell at its level. The level adds nothing.
qint64 TableCost(qint64 cells, int level);

// Whether a table of this many cells may come with this many bytes of stored cells. A stored
// cell takes many bytes; a table larger than a small one whose cells take fewer bytes than
// it has cells is damage (or spans merge nearly all of it), and Qt would have to build all
// of its cells from a few bytes.
bool CellsFitBytes(qint64 cells, qint64 bytes);

// The value is of a kind the container stores (plain numbers, texts, colours, plain brushes
// and pens, lengths and lists of lengths).
bool IsStoredKind(const QVariant &value);

// Why the format is outside the limits; empty when it is inside.
QString Check(const QTextFormat &format);
QString Check(const QFont &font);
QString Check(const PageSettings &page);
QString Check(const TextFrameGeometry &frame);

// The nearest value inside the limits. A number that is no number at all (NaN) is dropped, so
// that the format falls back on the editor's default.
void Clamp(QTextFormat &format);
void Clamp(QFont &font);
PageSettings Clamped(const PageSettings &page);
TextFrameGeometry Clamped(const TextFrameGeometry &frame);
double ClampedLength(double pixels);

} // namespace qx::platform::DocumentLimits
