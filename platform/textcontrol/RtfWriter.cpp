/*
 * Turns a text document, with its headers, footers, text frames and pictures, into one RTF byte
 * stream. A Writer serves a single conversion: Write builds it and calls document(). The body is
 * written first and the head last, because paragraphs and runs enter their fonts, colours and
 * lists into shared tables as they meet them, while RTF wants those tables ahead of the text that
 * refers to them by number. Parts are written from laid-out copies, since table columns get their
 * widths from a layout. Blocks then go out as paragraph words, list marker and runs, and tables as
 * rows of cell definitions followed by cell contents.
 */
#include "RtfWriter.h"

#include "FlowLayout.h"
#include "PageLayout.h"
#include "TableEdges.h"
#include "TableGeometry.h"
#include "TextControl.h"
#include "TextProperties.h"

#include <platform/runtime/SafeResources.h>
#include <platform/runtime/Twips.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::RtfWriter {

namespace {

// The widest border line RTF knows, twips.
constexpr int MaxBorderWidth = 75;
// Hanging indent of a list item's marker, twips.
constexpr int ListMarkerIndent = 360;

// Rounds to the nearest twip instead of cutting off, so that widths converted one by one do not
// all drift downwards. Lengths that come from document formats and layouts pass through here; page
// settings and frame geometry are written as twips already.
int twips(qreal pixels)
{
    return int(std::lround(pixels * TwipsPerPixel));
}

// Text as RTF: 7-bit characters, the rest as \u with "?" for readers without Unicode (\uc1).
QString escaped(QStringView text)
{
    // The result is pure 7-bit text, which document() relies on when it converts the whole output
    // with toLatin1.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        // The marks dropped here and further down stand for anchors, frames and objects in Qt's
        // text. A reader would show them as stray characters, so they leave no trace.
        case TextProperty::AnchorMark:
            break;
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'{':
            out += u"\\{"_s;
            break;
        case u'}':
            out += u"\\}"_s;
            break;
        case u'\t':
            // The blank after a control word ends the word and is swallowed by the reader. Without
            // it a following letter would become part of the word: a tab before "le" would read as
            // \table.
            out += u"\\tab "_s;
            break;
        case u'\n':
        case u'\r':
        case 0x2028: // a line break inside the paragraph
            out += u"\\line "_s;
            break;
        case 0x00A0:
            out += u"\\~"_s;
            break;
        case 0x00AD:
            out += u"\\-"_s;
            break;
        case 0xFDD0: // the beginning and end marks of frames in a block's text
        case 0xFDD1:
        case 0xFFFC:
            break;
        default:
            if (u >= 0x20 && u < 0x80)
                out += c;
            else if (u >= 0x80)
                out += u"\\u"_s + QString::number(qint16(u)) + u'?';
            break;
        }
    }
    return out;
}

// A brush that shows: a transparent one (web pages and converted documents carry
// "background-color:transparent") must not become a black colour-table entry.
bool paints(const QBrush &brush)
{
    // Both tests are needed: an unset background has no brush style, while "transparent" has a
    // solid style with alpha 0. The colour table has no alpha, so such a colour would come out
    // opaque.
    return brush.style() != Qt::NoBrush && brush.color().alpha() > 0;
}

// Masks off the vertical bits first. A format without a horizontal alignment falls through to
// left.
QString alignmentWord(Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignJustify)
        return u"\\qj"_s;
    if (h & Qt::AlignHCenter)
        return u"\\qc"_s;
    if (h & (Qt::AlignRight | Qt::AlignTrailing))
        return u"\\qr"_s;
    return u"\\ql"_s;
}

// Decides in both listIndex and writeListMarker whether a list shows a sign or a number, so that
// the list table and the marker text agree.
bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
           || style == QTextListFormat::ListSquare;
}

// Yields the sign itself; a disc and any style without a case get the round bullet.
QChar bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return QChar(0x25E6);
    case QTextListFormat::ListSquare:
        return QChar(0x25AA);
    default:
        return QChar(0x2022);
    }
}

// The number kinds of RTF's list levels (\levelnfc).
int numberKind(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    case QTextListFormat::ListDecimal:
        return 0;
    default:
        return 23; // bullet
    }
}

// The paragraph's tab stops: a contents page indents its levels and sets its page numbers
// right with them.
QString tabStopWords(const QTextBlockFormat &format)
{
    QString words;
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        // The kind word has to stand before the \tx it applies to. A left tab has no kind word, as
        // it is what a bare \tx means.
        switch (tab.type) {
        case QTextOption::RightTab:
            words += u"\\tqr"_s;
            break;
        case QTextOption::CenterTab:
            words += u"\\tqc"_s;
            break;
        case QTextOption::DelimiterTab:
            words += u"\\tqdec"_s;
            break;
        default:
            break;
        }
        // A stop left of the paragraph's origin is moved to 0.
        words += u"\\tx"_s + QString::number(std::max(0, twips(tab.position)));
    }
    return words;
}

// A link's target that other programs can follow: web, mail and file addresses. Memo links mean
// nothing outside the program and stay text.
QString followableTarget(const QString &target)
{
    const QString trimmed = target.trimmed();
    // A plain path has no scheme and would fail the test below, so it is turned into a file URL
    // first. Full encoding keeps the result to plain ASCII; a blank becomes %20.
    if (trimmed.startsWith(u'/'))
        return QUrl::fromLocalFile(trimmed).toString(QUrl::FullyEncoded);
    const QUrl url(trimmed);
    // A target without a scheme, such as a bare host name, is not in the list either and yields an
    // empty string, which makes fieldInstruction treat the link as ordinary text.
    static const QStringList schemes{u"http"_s, u"https"_s, u"ftp"_s, u"mailto"_s, u"file"_s};
    if (url.isValid() && schemes.contains(url.scheme().toLower()))
        return url.toString(QUrl::FullyEncoded);
    return {};
}

// The instruction of a field that word processors work out themselves (a followable link, the
// page number, the page count); empty for one that is written as the text it shows.
QString fieldInstruction(const QTextCharFormat &format)
{
    switch (format.intProperty(TextProperty::FieldKind)) {
    case TextControl::FieldLink: {
        const QString target = followableTarget(format.stringProperty(TextProperty::FieldData));
        if (target.isEmpty())
            return {};
        // The target stands between quotes in the instruction, so a quote inside it would end it
        // early; it is replaced by its URL code. Escaping comes last, for backslashes and braces
        // that RTF itself would read.
        return u"HYPERLINK \""_s + escaped(QString(target).replace(u'"', u"%22"_s)) + u'"';
    }
    case TextControl::FieldPageNumber:
        return u"PAGE"_s;
    case TextControl::FieldPageCount:
        return u"NUMPAGES"_s;
    default:
        return {};
    }
}

// Holds the state of one conversion. The font, colour and list tables grow while the body is
// written, and an index once given stays valid because entries are only appended. The parts are
// held by reference and must outlive the writer.
class Writer
{
public:
    explicit Writer(const DocumentParts &parts)
        : m_parts(parts)
    {}

    // To be called once: a second call would find the tables already filled, and the default font
    // might no longer be entry 0.
    QByteArray document();

private:
    // Kept until the end of the writing: lists are told apart by their address.
    QTextDocument *laidOutCopy(const QTextDocument &source);
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);
    int listIndex(QTextList *list);

    void writeFrameContent(QString &out, QTextFrame *frame);
    // The blocks of a frame in order, nested frames' blocks included.
    static void collectBlocks(QTextFrame *frame, QList<QTextBlock> &blocks);
    void writeBlock(QString &out, const QTextBlock &block, bool inTable, bool lastInCell);
    QString paragraphWords(const QTextBlock &block, bool inTable);
    void writeListMarker(QString &out, const QTextBlock &block);
    void writeRuns(QString &out, const QTextBlock &block);
    QString characterWords(const QTextCharFormat &format);
    void writePicture(QString &out, const QTextImageFormat &format);
    void writeTable(QString &out, QTextTable *table);
    QString cellWords(const QTextTable &table, const QTextTableCell &cell, int row);
    void writePart(QString &out, const char16_t *destination, const QTextDocument *part);
    void writeTextFrames(QString &out);

    const DocumentParts &m_parts;
    // The body's default font. It also stands in for missing families and sizes in headers,
    // footers and frames.
    QFont m_defaultFont;
    // Position in the list is the number after \f. The default font is entered first, to match
    // \deff0.
    QStringList m_fonts;
    // Position plus one is the number used by \cf, \cbpat, \highlight and \clcbpat.
    QList<QColor> m_colors;
    // Position plus one serves as both \listid and \ls.
    QList<QTextList *> m_lists;
    // The finished \list groups, in the order of m_lists.
    QString m_listTable;
    // Owns the copies. Were one freed early, a list of a later copy could get the address of a
    // dead one and be written with that one's number and style.
    std::vector<std::unique_ptr<QTextDocument>> m_copies;
};

// Works on a clone, so that setting a width and a layout leaves the caller's document as it was.
// The returned document belongs to the writer.
QTextDocument *Writer::laidOutCopy(const QTextDocument &source)
{
    // Laid out at the page's text width, so that the tables get the widths they print with.
    std::unique_ptr<QTextDocument> copy(source.clone());
    for (auto it = m_parts.Images.cbegin(); it != m_parts.Images.cend(); ++it)
        copy->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    refuseOtherPictures(*copy, m_parts.Images.keys());
    FlowLayout::InstallIfSuited(*copy);
    // The document margin lies inside the text width on both sides, so it is added twice: with a
    // margin of 4 pixels the layout gets 8 more and the text keeps the page's full text width.
    copy->setTextWidth(PageLayout::TextWidthOf(m_parts.Page) + 2 * copy->documentMargin());
    m_copies.push_back(std::move(copy));
    return m_copies.back().get();
}

// Finds or enters a family and returns its number. An empty name means the default font, so runs
// without a family share entry 0.
int Writer::fontIndex(const QString &family)
{
    const QString name = family.isEmpty() ? m_defaultFont.family() : family;
    qsizetype index = m_fonts.indexOf(name);
    if (index < 0) {
        m_fonts.append(name);
        index = m_fonts.size() - 1;
    }
    return int(index);
}

int Writer::colorIndex(const QColor &color)
{
    // Entry 0 of the table is the reader's automatic colour.
    const QColor rgb = color.toRgb();
    // rgb() leaves out the alpha, so colours that differ only in transparency share an entry. The
    // first colour entered gets 1, the next new one 2.
    for (qsizetype i = 0; i < m_colors.size(); ++i) {
        if (m_colors.at(i).rgb() == rgb.rgb())
            return int(i) + 1;
    }
    m_colors.append(rgb);
    return int(m_colors.size());
}

// Returns the list's number and, at its first use, adds its definition to the list table.
// Paragraphs of the same QTextList therefore share one number and count on together.
int Writer::listIndex(QTextList *list)
{
    qsizetype index = m_lists.indexOf(list);
    if (index >= 0)
        return int(index) + 1;
    m_lists.append(list);
    const int id = int(m_lists.size());
    const QTextListFormat format = list->format();
    const QTextListFormat::Style style = format.style();
    QString levelText;
    QString levelNumbers;
    if (isBullet(style)) {
        // \'01 is the length of the level text: one character, the bullet. With no number in it,
        // \levelnumbers stays empty.
        levelText = u"{\\leveltext\\'01"_s + escaped(QString(bulletOf(style))) + u";}"_s;
        levelNumbers = u"{\\levelnumbers;}"_s;
    } else {
        const QString prefix = format.numberPrefix();
        // An unset suffix means a full stop, whereas one explicitly set to empty stays empty.
        const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix)
                                       ? format.numberSuffix()
                                       : u"."_s;
        // The level text begins with its length, and \'00 marks where the number goes.
        // \levelnumbers gives that place, counted from 1. With "(" and ")" the length is 3 and the
        // place 2: \'03(\'00) and \'02. With no prefix and the default suffix they are \'02\'00.
        // and \'01.
        const int length = int(prefix.size() + 1 + suffix.size());
        levelText = u"{\\leveltext\\'%1"_s.arg(length, 2, 16, QChar(u'0')) + escaped(prefix)
                    + u"\\'00"_s + escaped(suffix) + u";}"_s;
        levelNumbers = u"{\\levelnumbers\\'%1;}"_s.arg(int(prefix.size() + 1), 2, 16, QChar(u'0'));
    }
    const int indent = twips(format.indent() * list->document()->indentWidth());
    m_listTable += u"{\\list\\listtemplateid%1\\listsimple{\\listlevel\\levelnfc%2\\levelnfcn%2"
                   u"\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0"_s
                           .arg(id)
                           .arg(numberKind(style))
                   + levelText + levelNumbers
                   + u"\\fi-%1\\li%2}\\listid%3}"_s.arg(ListMarkerIndent).arg(indent).arg(id);
    return id;
}

// Flattens a frame into plain paragraphs for places that cannot hold a table of their own here:
// the inside of a cell, and a positioned text frame.
void Writer::collectBlocks(QTextFrame *frame, QList<QTextBlock> &blocks)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                // A table inside a cell becomes its cells' paragraphs, row by row.
                for (int row = 0; row < table->rows(); ++row) {
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        // cellAt returns a spanning cell for each position it covers. Taking it
                        // only at its top-left one keeps its text from being written repeatedly:
                        // for a cell over columns 0 and 1, the pass at column 1 finds column() 0
                        // and skips it.
                        if (cell.row() != row || cell.column() != column)
                            continue;
                        for (auto c = cell.begin(); !c.atEnd(); ++c) {
                            if (c.currentBlock().isValid())
                                blocks.append(c.currentBlock());
                            else if (c.currentFrame())
                                collectBlocks(c.currentFrame(), blocks);
                        }
                    }
                }
            } else {
                collectBlocks(child, blocks);
            }
        } else if (it.currentBlock().isValid()) {
            blocks.append(it.currentBlock());
        }
    }
}

// Writes a frame's blocks and tables in document order. A nested frame that is not a table loses
// its box and its content joins the surrounding text. Unlike collectBlocks it keeps tables as
// tables.
void Writer::writeFrameContent(QString &out, QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                writeTable(out, table);
            else
                writeFrameContent(out, child);
        } else if (it.currentBlock().isValid()) {
            writeBlock(out, it.currentBlock(), /*inTable*/ false, false);
        }
    }
}

QString Writer::paragraphWords(const QTextBlock &block, bool inTable)
{
    const QTextBlockFormat format = block.blockFormat();
    const QTextDocument *document = block.document();
    // \pard and \plain reset paragraph and character properties, so values at their default need
    // no words below. writeTextFrames replaces exactly these two words at the start of the result;
    // they must stay first and unchanged.
    QString words = u"\\pard\\plain"_s;
    if (inTable)
        words += u"\\intbl"_s;
    words += alignmentWord(format.alignment());
    int left = twips(format.leftMargin() + format.indent() * document->indentWidth());
    int first = twips(format.textIndent());
    if (QTextList *list = block.textList()) {
        // This call comes before anything else refers to the list and enters it in the list table.
        const int id = listIndex(list);
        // The block's own indent and the list's add up. The marker then hangs 360 twips to the
        // left of the text, in place of any first-line indent the block has.
        left += twips(list->format().indent() * document->indentWidth());
        first = -ListMarkerIndent;
        words += u"\\ls%1\\ilvl0"_s.arg(id);
    }
    if (left)
        words += u"\\li"_s + QString::number(left);
    if (first)
        words += u"\\fi"_s + QString::number(first);
    if (format.rightMargin() > 0)
        words += u"\\ri"_s + QString::number(twips(format.rightMargin()));
    if (format.topMargin() > 0)
        words += u"\\sb"_s + QString::number(twips(format.topMargin()));
    if (format.bottomMargin() > 0)
        words += u"\\sa"_s + QString::number(twips(format.bottomMargin()));
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        words += u"\\pagebb"_s;
    if (paints(format.background()))
        words += u"\\cbpat"_s + QString::number(colorIndex(format.background().color()));
    words += tabStopWords(format);
    // The paragraph's own character size, so that an empty paragraph keeps its height.
    words += characterWords(block.charFormat());
    // The closing blank ends the last control word; otherwise text beginning with a digit would be
    // read as part of its number, \f0 and "1" as \f01.
    return words + u' ';
}

void Writer::writeListMarker(QString &out, const QTextBlock &block)
{
    QTextList *list = block.textList();
    if (!list)
        return;
    // For readers without lists: the marker as text.
    const QTextListFormat::Style style = list->format().style();
    // itemText gives the number together with its prefix and suffix, as Qt counts it.
    const QString marker = isBullet(style) ? QString(bulletOf(style)) : list->itemText(block);
    out += u"{\\listtext\\pard\\plain "_s + escaped(marker) + u"\\tab}"_s;
}

// Describes the format in full, since runs are written in groups of their own after \plain. Of
// several font families the first one counts.
QString Writer::characterWords(const QTextCharFormat &format)
{
    QString words;
    const QStringList families = format.fontFamilies().toStringList();
    words += u"\\f"_s + QString::number(fontIndex(families.value(0)));
    const qreal points = format.fontPointSize() > 0 ? format.fontPointSize()
                                                    : m_defaultFont.pointSizeF();
    // RTF counts character sizes in half points: 10.5 points give \fs21. A default font sized in
    // pixels reports no point size (-1), and then the word is left out.
    if (points > 0)
        words += u"\\fs"_s + QString::number(std::lround(points * 2));
    if (format.fontWeight() >= QFont::DemiBold)
        words += u"\\b"_s;
    if (format.fontItalic())
        words += u"\\i"_s;
    // Wavy, dotted and other underline styles all become a single line.
    if (format.fontUnderline() || format.underlineStyle() != QTextCharFormat::NoUnderline)
        words += u"\\ul"_s;
    if (format.fontStrikeOut())
        words += u"\\strike"_s;
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words += u"\\super"_s;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words += u"\\sub"_s;
    if (format.foreground().style() != Qt::NoBrush)
        words += u"\\cf"_s + QString::number(colorIndex(format.foreground().color()));
    if (paints(format.background()))
        words += u"\\highlight"_s + QString::number(colorIndex(format.background().color()));
    return words;
}

void Writer::writePicture(QString &out, const QTextImageFormat &format)
{
    QByteArray bytes = m_parts.Images.value(format.name());
    // A picture that is missing from the parts leaves nothing behind in the text.
    if (bytes.isEmpty())
        return;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The kind is detected from the bytes and not from the picture's name. The size usually comes
    // from the header, so PNG and JPEG data pass through without being decoded and encoded again.
    const QByteArray kind = reader.format();
    QSize size = reader.size();
    QString blip;
    if (kind == "png") {
        blip = u"\\pngblip"_s;
    } else if (kind == "jpeg" || kind == "jpg") {
        blip = u"\\jpegblip"_s;
    } else {
        // What word processors do not read goes as PNG.
        QImage image;
        buffer.seek(0);
        // Data that Qt cannot decode is left out, as no reader could be given a valid picture.
        if (!image.loadFromData(bytes))
            return;
        size = image.size();
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        image.save(&pngBuffer, "PNG");
        bytes = png;
        blip = u"\\pngblip"_s;
    }
    if (!size.isValid())
        return;
    const qreal width = format.width() > 0 ? format.width() : size.width();
    const qreal height = format.height() > 0 ? format.height() : size.height();
    // \picw and \pich are the picture's own pixels, the goal words the size it is shown at, in
    // twips.
    out += u"{\\pict"_s + blip + u"\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n"_s.arg(size.width())
                   .arg(size.height())
                   .arg(twips(width))
                   .arg(twips(height));
    const QByteArray hex = bytes.toHex();
    // 128 hex digits, 64 bytes, to a line; line breaks inside the data mean nothing to a reader.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += QString::fromLatin1(hex.mid(i, 128)) + u'\n';
    out += u'}';
}

void Writer::writeRuns(QString &out, const QTextBlock &block)
{
    // The field whose result is being written: its shown text is the result a reader shows
    // until it updates the field.
    int openField = 0;
    const auto closeField = [&] {
        // Closes the three groups left open at the start of a field: the inner and outer result
        // groups and the field itself.
        if (openField)
            out += u"}}}"_s;
        openField = 0;
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const int field = format.intProperty(TextProperty::FieldId);
        // A field can span several fragments when its formatting changes. They carry the same id,
        // so the field stays open across them and closes at the first fragment with another id or
        // none.
        if (field != openField)
            closeField();
        if (field > 0 && !openField) {
            const QString instruction = fieldInstruction(format);
            // A field without an instruction leaves openField at 0, so its text is written as
            // plain runs and there is nothing to close.
            if (!instruction.isEmpty()) {
                out += u"{\\field{\\*\\fldinst{"_s + instruction + u"}}{\\fldrslt{"_s;
                openField = field;
            }
        }
        const QString text = fragment.text();
        if (text == QChar(TextProperty::AnchorMark))
            continue; // a link target shows nothing
        if (format.isImageFormat()) {
            // Equal pictures next to each other share one fragment, with one replacement character
            // for each, so the picture is written once per character.
            for (const QChar c : text) {
                if (c == QChar::ObjectReplacementCharacter)
                    writePicture(out, format.toImageFormat());
            }
            continue;
        }
        QString shown = text;
        if (format.objectType() == TextProperty::EmbeddedObjectType) {
            // An input field's window: its text stands in the paragraph.
            const auto content = m_parts.Embedded.find(format.intProperty(TextProperty::ObjectId));
            // Line breaks stay inside the paragraph: escaped turns the separator into \line. An
            // object with no content gives an empty run.
            shown = content != m_parts.Embedded.end() && content->second
                            ? content->second->toPlainText().replace(u'\n', QChar::LineSeparator)
                            : QString();
        }
        // The braces confine the character words to this run, so the next one starts from the
        // paragraph's own format again.
        out += u'{' + characterWords(format) + u' ' + escaped(shown) + u'}';
    }
    closeField();
}

void Writer::writeBlock(QString &out, const QTextBlock &block, bool inTable, bool lastInCell)
{
    out += paragraphWords(block, inTable);
    writeListMarker(out, block);
    writeRuns(out, block);
    // \cell ends both the paragraph and the cell. A \par before it would add an empty line at the
    // bottom of the cell.
    out += lastInCell ? u"\\cell\n"_s : u"\\par\n"_s;
    if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        out += u"\\page\n"_s;
}

// Describes one cell for the row definition. The words apply to the \cellx that the caller writes
// directly after them.
QString Writer::cellWords(const QTextTable &table, const QTextTableCell &cell, int row)
{
    QString words;
    // The first row of a cell spanning rows starts the merge and the rows below continue it. A
    // cell over rows 0 to 2 gets \clvmgf in row 0 and \clvmrg in rows 1 and 2.
    if (cell.rowSpan() > 1)
        words += cell.row() == row ? u"\\clvmgf"_s : u"\\clvmrg"_s;
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const qreal border = TableEdges::CellLine(table, cell);
    if (border > 0) {
        // A hairline that rounds to 0 twips is raised to 1 so that it still shows, and a line
        // above RTF's limit is cut to 75.
        const QString line = u"\\brdrs\\brdrw"_s
                             + QString::number(std::clamp(twips(border), 1, MaxBorderWidth));
        for (const char16_t *side : {u"t", u"l", u"b", u"r"})
            words += u"\\clbrdr"_s + QString::fromUtf16(side) + line;
    }
    if (paints(format.background()))
        words += u"\\clcbpat"_s + QString::number(colorIndex(format.background().color()));
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignMiddle:
        words += u"\\clvertalc"_s;
        break;
    case QTextCharFormat::AlignBottom:
        words += u"\\clvertalb"_s;
        break;
    default:
        break;
    }
    return words;
}

// Writes each row as a definition with the right edges of its cells, then the cell contents. The
// two passes must give the same number of cells, one \cell for each \cellx, or the text would slip
// into the wrong columns. The table must come from a laid-out document.
void Writer::writeTable(QString &out, QTextTable *table)
{
    const TableGeometry::Grid grid = TableGeometry::Measure(*table);
    if (grid.isEmpty())
        return;
    const qreal left = grid.columnEdges.first();
    const int gap = twips(table->format().cellPadding());
    for (int row = 0; row < table->rows(); ++row) {
        out += u"\\trowd\\trgaph"_s + QString::number(gap) + u"\\trleft0"_s;
        // Cells spanning columns are one wide cell; those spanning rows are merged downwards.
        QList<QTextTableCell> cells;
        for (int column = 0; column < table->columns();) {
            const QTextTableCell cell = table->cellAt(row, column);
            const int span = std::max(1, cell.columnSpan());
            // The edges are the column borders, one more than there are columns. With edges 0,
            // 100, 200, 300 a cell at column 1 spanning 2 ends at edge 3, so \cellx is 300 in
            // twips. Edges count from the table's left one because the row starts at \trleft0.
            const int right = std::min(column + span, int(grid.columnEdges.size()) - 1);
            out += cellWords(*table, cell, row) + u"\\cellx"_s
                   + QString::number(twips(grid.columnEdges.at(right) - left));
            cells.append(cell);
            column += span;
        }
        out += u'\n';
        for (const QTextTableCell &cell : std::as_const(cells)) {
            // The continuation of a cell from a row above: its text was written there, but the row
            // still needs its \cell.
            if (cell.row() != row) {
                out += u"\\pard\\intbl\\cell\n"_s;
                continue;
            }
            QList<QTextBlock> blocks;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (it.currentFrame())
                    collectBlocks(it.currentFrame(), blocks);
                else if (it.currentBlock().isValid())
                    blocks.append(it.currentBlock());
            }
            // Even a cell without blocks must be closed, to keep the count.
            if (blocks.isEmpty())
                out += u"\\pard\\intbl\\cell\n"_s;
            for (qsizetype i = 0; i < blocks.size(); ++i)
                writeBlock(out, blocks.at(i), /*inTable*/ true, i == blocks.size() - 1);
        }
        out += u"\\row\n"_s;
    }
}

// Writes a header or footer as a group under its destination word. Nothing is written for a null
// part. A part passed twice, for the first page and for the others, is copied twice, and its lists
// get numbers of their own.
void Writer::writePart(QString &out, const char16_t *destination, const QTextDocument *part)
{
    if (!part)
        return;
    out += u'{' + QString::fromUtf16(destination) + u'\n';
    writeFrameContent(out, laidOutCopy(*part)->rootFrame());
    out += u"}\n"_s;
}

void Writer::writeTextFrames(QString &out)
{
    // Frames stand at their place on the first page, measured from the margins.
    for (const DocumentParts::Frame &frame : m_parts.Frames) {
        if (!frame.Content)
            continue;
        const TextFrameGeometry &g = frame.Geometry;
        // The geometry is in twips and needs no conversion. The minus sign makes the height exact;
        // a positive value would let the frame grow with its text.
        QString position = u"\\phmrg\\pvmrg\\posx%1\\posy%2\\absw%3\\absh-%4\\dxfrtext0"_s.arg(g.Left)
                                   .arg(g.Top)
                                   .arg(g.Width)
                                   .arg(g.Height);
        if (g.BorderWidth > 0)
            position += u"\\box\\brdrs\\brdrw"_s
                        + QString::number(std::clamp(g.BorderWidth, 1, MaxBorderWidth));
        QList<QTextBlock> blocks;
        // Tables in a text frame are written as their cells' paragraphs.
        collectBlocks(laidOutCopy(*frame.Content)->rootFrame(), blocks);
        for (const QTextBlock &block : std::as_const(blocks)) {
            QString paragraph;
            writeBlock(paragraph, block, /*inTable*/ false, false);
            // The frame's position joins each of its paragraphs' words.
            paragraph.replace(0, qsizetype(u"\\pard\\plain"_s.size()), u"\\pard\\plain"_s + position);
            out += paragraph;
        }
    }
    // Ends the last frame's position words before the body begins.
    if (!m_parts.Frames.isEmpty())
        out += u"\\pard\n"_s;
}

// Builds the body before the head, so that the tables are complete when they are written. Without
// a body document the result is empty, not an RTF file with no text.
QByteArray Writer::document()
{
    if (!m_parts.Body)
        return {};
    m_defaultFont = m_parts.Body->defaultFont();
    // Must be the first font entered, so that it becomes \f0, the one \deff0 names.
    fontIndex(m_defaultFont.family());

    QString body;
    const PageSettings &page = m_parts.Page;
    // Width and height go out as they are set; \landscape is only added and swaps nothing.
    body += u"\\paperw%1\\paperh%2\\margl%3\\margr%4\\margt%5\\margb%6"_s.arg(page.PageWidth)
                    .arg(page.PageHeight)
                    .arg(page.MarginLeft)
                    .arg(page.MarginRight)
                    .arg(page.MarginTop)
                    .arg(page.MarginBottom);
    if (page.Orientation == 1)
        body += u"\\landscape"_s;
    // One distance per section: the first page's parts stand where the others do. \titlepg
    // is a section word and comes after \sectd, which resets them.
    body += u"\\sectd\\headery%1\\footery%2"_s.arg(m_parts.Distances.Header)
                    .arg(m_parts.Distances.Footer);
    const bool firstPageOwn = m_parts.FirstHeader || m_parts.FirstFooter;
    if (firstPageOwn)
        body += u"\\titlepg"_s;
    body += u'\n';
    writePart(body, u"\\header", m_parts.Header);
    writePart(body, u"\\footer", m_parts.Footer);
    // \titlepg gives the first page a header and a footer of its own at once, so both are written
    // even if just one differs.
    if (firstPageOwn) {
        // Without its own part the first page shows the others' one.
        writePart(body, u"\\headerf", m_parts.FirstHeader ? m_parts.FirstHeader : m_parts.Header);
        writePart(body, u"\\footerf", m_parts.FirstFooter ? m_parts.FirstFooter : m_parts.Footer);
    }
    // Before the body, so that the frames are anchored on the first page.
    writeTextFrames(body);
    writeFrameContent(body, laidOutCopy(*m_parts.Body)->rootFrame());

    QString head = u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl"_s;
    for (qsizetype i = 0; i < m_fonts.size(); ++i)
        head += u"{\\f%1\\fnil\\fcharset0 "_s.arg(i) + escaped(m_fonts.at(i)) + u";}"_s;
    // The semicolon right after the word is the empty entry 0, the automatic colour. It is why
    // colorIndex counts from 1.
    head += u"}\n{\\colortbl;"_s;
    for (const QColor &color : std::as_const(m_colors))
        head += u"\\red%1\\green%2\\blue%3;"_s.arg(color.red()).arg(color.green()).arg(color.blue());
    head += u"}\n"_s;
    if (!m_lists.isEmpty()) {
        head += u"{\\*\\listtable\n"_s + m_listTable + u"}\n{\\*\\listoverridetable"_s;
        // Paragraphs name an override with \ls and not the list itself, so each list gets one that
        // changes nothing, under the same number.
        for (qsizetype i = 1; i <= m_lists.size(); ++i)
            head += u"{\\listoverride\\listid%1\\listoverridecount0\\ls%1}"_s.arg(i);
        head += u"}\n"_s;
    }
    head += u"\\viewkind1\n"_s;
    return (head + body + u"}\n"_s).toLatin1();
}

} // namespace

QByteArray Write(const DocumentParts &parts)
{
    return Writer(parts).document();
}

} // namespace qx::platform::RtfWriter
