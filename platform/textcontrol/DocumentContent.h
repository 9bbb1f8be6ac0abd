// Everything one text document consists of: the text with its formats, headers and footers,
// input-field contents, text frames, styles, page settings, page colour and the encoded
// pictures the texts show.
#pragma once

#include "PageSettings.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qx::platform {

// Where a text frame stands and how it is drawn, in twips: the position is relative to the
// top-left corner of the text area of the first page, as if the pages were one long sheet.
struct TextFrameGeometry
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int BorderWidth = 0;
    // Space between the border and the frame's text.
    int DistanceLeft = 0;
    int DistanceTop = 0;
    int DistanceRight = 0;
    int DistanceBottom = 0;

    friend bool operator==(const TextFrameGeometry &, const TextFrameGeometry &) = default;
};

// A named paragraph style: the character and paragraph formats it gives a paragraph.
struct TextStyle
{
    QString Name;
    QTextCharFormat Characters;
    QTextBlockFormat Paragraph;

    // By the properties' values: QTextFormat's own comparison also weighs the order in which
    // the properties were set.
    friend bool operator==(const TextStyle &a, const TextStyle &b)
    {
        return a.Name == b.Name && a.Characters.properties() == b.Characters.properties()
               && a.Paragraph.properties() == b.Paragraph.properties();
    }
};

struct StoredTextFrame
{
    int Id = 0;
    TextFrameGeometry Geometry;
    std::unique_ptr<QTextDocument> Content;
};

struct DocumentContent
{
    std::unique_ptr<QTextDocument> Body;
    std::unique_ptr<QTextDocument> Header; // null: none
    std::unique_ptr<QTextDocument> Footer; // null: none
    // Of the first page only; null: the first page shows the others'.
    std::unique_ptr<QTextDocument> FirstHeader;
    std::unique_ptr<QTextDocument> FirstFooter;
    // The texts of the input fields embedded in the body, by their object id.
    std::map<int, std::unique_ptr<QTextDocument>> Embedded;
    std::vector<StoredTextFrame> Frames;
    QList<TextStyle> Styles;
    PageSettings Page;
    HeaderFooterDistances Distances;
    std::optional<int> PageColor; // Windows colour 0x00BBGGRR; none: the editor's own
    // Picture bytes as inserted (PNG, JPEG, ...) by the image resource name used in the text.
    QHash<QString, QByteArray> Images;
};

// What a save reads: the same parts, borrowed from their owner.
struct DocumentParts
{
    struct Frame
    {
        int Id = 0;
        TextFrameGeometry Geometry;
        const QTextDocument *Content = nullptr;
    };

    const QTextDocument *Body = nullptr;
    const QTextDocument *Header = nullptr;
    const QTextDocument *Footer = nullptr;
    const QTextDocument *FirstHeader = nullptr;
    const QTextDocument *FirstFooter = nullptr;
    std::map<int, const QTextDocument *> Embedded;
    QList<Frame> Frames;
    QList<TextStyle> Styles;
    PageSettings Page;
    HeaderFooterDistances Distances;
    std::optional<int> PageColor;
    QHash<QString, QByteArray> Images;
};

// What an edit brings into a document at a cursor, checked before it is made.
struct DocumentAddition
{
    // Content inserted at the cursor in place of its selection: its tables, frames, input
    // fields and characters.
    const QTextDocument *content = nullptr;
    // A new table of rows x columns at the cursor; with growsTable, the rows x columns cells
    // that the table around the cursor gains. tableWidth: the columns it then has, when more.
    int tableRows = 0;
    int tableColumns = 0;
    int tableWidth = 0;
    bool growsTable = false;
    int textFrames = 0;
    int embeddedObjects = 0;
    // Bytes stored besides the content's characters (typed text, pictures).
    qint64 bytes = 0;
};

} // namespace qx::platform
