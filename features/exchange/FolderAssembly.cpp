/*
 * Assembles the chosen memos into one text document and numbers their pages. Prepare appends the
 * memos in list order and notes in each item the body page it reaches, then puts the table of
 * contents in front, whose own length shifts those pages. The contents are therefore written last
 * and repeated while the page count they assume differs from the one they take. Page numbers come
 * from the control's live layout, and asking for one moves its caret, so the steps that insert set
 * their own position first. AddPageNumberFooter works separately on the footer.
 */
#include "FolderAssembly.h"

#include <platform/textcontrol/PageLayout.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextProperties.h>
#include <platform/textcontrol/TextTables.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::FolderAssembly {

namespace {

using platform::TextControl;
using platform::TextTables;

// 1440 twips to the inch at 96 pixels to the inch.
constexpr double TwipsPerPixel = 15;
constexpr int DepthIndent = 300; // twips per level of the contents
constexpr int LongestLeader = 1024;
constexpr int HeaderBack = 0xECECEC;
constexpr int HeaderTitleColour = 0x303078;

// The lowest byte is red, so 0x303078 becomes red 0x78, green 0x30 and blue 0x30, a dark red.
QColor fromOle(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Sets every attribute explicitly, normal weight and the "off" values too, so that merging it over
// existing text removes bold, italic, underline and strikeout.
QTextCharFormat plainFormat(double points)
{
    QTextCharFormat format;
    format.setFontFamilies({u"Arial"_s});
    format.setFontPointSize(points);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    format.setForeground(Qt::black);
    format.setBackground(Qt::white);
    return format;
}

QTextCharFormat emphasised(QTextCharFormat format)
{
    format.setFontWeight(QFont::Bold);
    format.setFontItalic(true);
    return format;
}

QTextBlockFormat pageBreakParagraph()
{
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

int depthOf(const PrintItem &item)
{
    return int(item.Path.count(PathSeparator));
}

// Moves the control's caret to the position, since the control tells the page of its caret alone;
// callers must place the caret again before they insert. The last valid position is one less than
// the character count, which includes the final paragraph end.
int pageOf(TextControl &document, int position)
{
    QTextCursor at(document.document());
    at.setPosition(std::clamp(position, 0, document.document()->characterCount() - 1));
    document.setTextCursor(at);
    return document.currentPage();
}

QTextCursor endOf(TextControl &document)
{
    QTextCursor end(document.document());
    end.movePosition(QTextCursor::End);
    return end;
}

// The separator between two memos: a paragraph that begins a new page, or two empty lines.
void insertSeparator(QTextCursor &cursor, bool pageBreak, const QTextCharFormat &format)
{
    if (pageBreak) {
        cursor.insertBlock(pageBreakParagraph(), format);
    } else {
        cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertBlock(QTextBlockFormat(), format);
    }
}

// The grey box above a memo: its path, the title in bold.
void writeHeading(TextControl &document, int position, const PrintItem &item)
{
    TextTables &tables = document.tables();
    const int table = tables.insert(1, 1, position);
    // Without a table there is no heading, but the memo itself still follows.
    if (table == 0)
        return;
    const QString path = QString(item.Path).replace(PathSeparator, u'\\');
    tables.setCellText(table, 1, 1, path);
    tables.setCellAttribute(table, 1, 1, TextTables::CellBorderWidth, 45);
    tables.setCellAttribute(table, 1, 1, TextTables::CellTextDistanceLeft, 60);
    tables.setCellAttribute(table, 1, 1, TextTables::CellBackColor, HeaderBack);
    tables.setCellAttribute(table, 1, 1, TextTables::CellBorders, 0);
    // The table functions count characters from 1 and the cursor from 0.
    const int start = tables.cellStart(table, 1, 1) - 1;
    if (start < 0)
        return;
    const int length = tables.cellLength(table, 1, 1);
    QTextCursor cell(document.document());
    cell.setPosition(start);
    cell.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat text = plainFormat(9);
    cell.mergeCharFormat(text);
    // The title is the last part of the path, so it is found by counting back from the cell's end:
    // in "Folder\Plan" the last four characters become bold. The minimum keeps the selection
    // inside the cell when the title is longer than its text.
    const int titleLength = std::min<int>(int(item.Title.size()), length);
    cell.setPosition(start + length - titleLength);
    cell.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setForeground(fromOle(HeaderTitleColour));
    cell.mergeCharFormat(title);
}

bool insertMemo(TextControl &document, const QByteArray &bytes)
{
    document.setTextCursor(endOf(document));
    return document.insertFromMemory(bytes);
}

// The contents, written at the start of the body: one line per item and an empty line, then
// the body begins on a new page. Returns the position where the body begins now.
class ContentsWriter final
{
public:
    ContentsWriter(TextControl &document, const QList<PrintItem> &items, int style)
        : m_document(document)
        , m_items(items)
        , m_style(style)
    {}

    // Writes at position 0, in front of a body that already stands there. The last paragraph
    // inserted carries the page break and takes up the text behind the cursor, so the returned
    // position is the start of the body.
    int write(int contentsPages)
    {
        QTextCursor cursor(m_document.document());
        cursor.setPosition(0);
        const QTextCharFormat format = plainFormat(9);
        if (m_style == Simple)
            cursor.insertBlock(QTextBlockFormat(), format);
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(QTextBlockFormat(), format);
            writeLine(cursor, m_items.at(i), contentsPages, format);
        }
        cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertBlock(pageBreakParagraph(), format);
        return cursor.position();
    }

private:
    QString leader() const
    {
        switch (m_style) {
        case Formal:
            return u"."_s;
        case Elegant:
            return u"_"_s;
        default:
            return {};
        }
    }

    void writeLine(QTextCursor &cursor,
                   const PrintItem &item,
                   int contentsPages,
                   const QTextCharFormat &format)
    {
        const QString page = QString::number(ContentsPage(item, contentsPages));
        QTextBlockFormat paragraph;
        // Depth 2 puts the stop at 601 twips, about 40 pixels. The extra twip keeps the stop of
        // depth 0 just right of the line's start, so the leading tab has a stop to reach there as
        // well.
        QList<QTextOption::Tab> tabs{
                QTextOption::Tab((depthOf(item) * DepthIndent + 1) / TwipsPerPixel,
                                 QTextOption::LeftTab)};
        if (m_style != Simple) {
            const qreal right = platform::PageLayout::TextWidthOf(m_document.pageSettings())
                                - 2 / TwipsPerPixel;
            tabs.append(QTextOption::Tab(right, QTextOption::RightTab));
        }
        paragraph.setTabPositions(tabs);
        cursor.setBlockFormat(paragraph);
        cursor.insertText(u"\t"_s, format);
        cursor.insertText(item.Title, item.IsMemo ? format : emphasised(format));
        if (m_style == Simple) {
            cursor.insertText(u" "_s + u" "_s + page, format);
            return;
        }
        cursor.insertText(u"\t"_s, format);
        // The leader goes between the right tab and the page number. Both are aligned to the right
        // stop, so the leader grows leftwards from the number towards the title.
        const int fillAt = cursor.position();
        cursor.insertText(u" "_s + page, format);
        fillLeader(cursor, fillAt, format);
    }

    // As many leader characters as the line holds without wrapping.
    void fillLeader(QTextCursor &cursor, int at, const QTextCharFormat &format)
    {
        const QString character = leader();
        if (character.isEmpty())
            return;
        const QTextBlock block = cursor.block();
        // The blank and the page number behind the leader, 3 characters for page 12. The passed
        // cursor stays behind them while the leader changes, so this distance locates the leader's
        // end in each trial.
        const int endGap = cursor.position() - at;
        // Replaces the present leader by one of count characters and returns the number of lines
        // the entry then takes.
        const auto linesWith = [&](int count) {
            QTextCursor fill(cursor);
            fill.setPosition(at);
            fill.setPosition(cursor.position() - endGap, QTextCursor::KeepAnchor);
            fill.insertText(character.repeated(count), format);
            // Called for its effect: it makes the layout process the block, without which the line
            // count could be that of the text before the change.
            m_document.document()->documentLayout()->blockBoundingRect(block);
            return block.layout()->lineCount();
        };
        // A long title may wrap by itself, so the trials are compared with the line count without
        // a leader and not with 1.
        const int lines = linesWith(0);
        int fits = 0;
        int tooMany = LongestLeader;
        // Halves the range between a length that fits and one taken as too long; from 1024 this
        // needs ten trials.
        while (tooMany - fits > 1) {
            const int middle = (fits + tooMany) / 2;
            if (linesWith(middle) > lines)
                tooMany = middle;
            else
                fits = middle;
        }
        // The last trial may have been one that wrapped, so the best length is written once more.
        linesWith(fits);
        cursor.movePosition(QTextCursor::EndOfBlock);
    }

    TextControl &m_document;
    const QList<PrintItem> &m_items;
    int m_style;
};

// The contents go in front; their own length decides the numbers they show, so they are
// written again until the page count they assume is the one they take.
int insertContents(TextControl &document, const QList<PrintItem> &items, int style)
{
    ContentsWriter writer(document, items, style);
    int assumed = 1;
    // If contents assumed to take 1 page push the body to page 3, they took 2 and are written
    // again with 2. The fourth writing stands in any case, so a count that keeps changing cannot
    // loop forever.
    for (int attempt = 0;; ++attempt) {
        const int bodyStart = writer.write(assumed);
        const int taken = pageOf(document, bodyStart) - 1;
        if (taken == assumed || attempt == 3)
            return taken;
        QTextCursor contents(document.document());
        contents.setPosition(0);
        contents.setPosition(bodyStart, QTextCursor::KeepAnchor);
        contents.removeSelectedText();
        // The paragraph left by the removal may keep a format of the old contents, which the next
        // writing would otherwise start with.
        contents.setBlockFormat(QTextBlockFormat());
        assumed = taken;
    }
}

} // namespace

Assembled Prepare(TextControl &document,
                  QList<PrintItem> &items,
                  const Options &options,
                  const ContentReader &read,
                  const Progress &progress)
{
    const bool withContents = options.Contents >= Formal && options.Contents <= Simple;
    // A folder has no text of its own and gets the page where the next memo will begin: after 4
    // pages that is 5 with page breaks and 4 without.
    const int pageAddend = options.PageBreak ? 1 : 0;
    const QTextCharFormat input = plainFormat(9);
    document.resetContents();
    document.setViewMode(TextControl::PageView);
    bool memoWritten = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (progress)
            progress(int(i));
        PrintItem &item = items[i];
        if (!item.IsMemo) {
            item.Page = memoWritten ? document.pageCount() + pageAddend : 1;
            continue;
        }
        // Read before the separator and heading are written, so a read that raises leaves no
        // heading without its memo.
        const std::optional<QByteArray> content = read(item.Key);
        QTextCursor cursor = endOf(document);
        cursor.setCharFormat(input);
        if (memoWritten)
            insertSeparator(cursor, options.PageBreak, input);
        memoWritten = true;
        const int position = cursor.position();
        document.setTextCursor(cursor);
        if (withContents) {
            writeHeading(document, position, item);
            item.Page = pageOf(document, position);
        } else {
            // The memo is not inserted yet, so the last page is the one on which it begins.
            item.Page = document.pageCount();
        }
        // A memo without content keeps its heading and page, and the loop goes on.
        if (content && !insertMemo(document, *content))
            break; // refused as too large: said through the editor's error
        // The memo's first paragraph takes the separator's place; it still begins the page.
        if (options.PageBreak && position > 0)
            QTextCursor(document.document()->findBlock(position))
                    .mergeBlockFormat(pageBreakParagraph());
    }
    Assembled assembled;
    if (withContents && !items.isEmpty())
        assembled.ContentsPages = insertContents(document, items, options.Contents);
    QTextCursor start(document.document());
    document.setTextCursor(start);
    // One past the last index, which tells the caller that the assembly is complete.
    if (progress)
        progress(int(items.size()));
    return assembled;
}

void AddPageNumberFooter(TextControl &document, bool firstPageApart)
{
    // Kinds of header and footer that are already switched on stay on.
    int kinds = document.headerFooter() | TextControl::Footer;
    if (firstPageApart)
        kinds |= TextControl::FirstFooter;
    document.setHeaderFooter(kinds);
    QTextDocument *footer = document.footerDocument(true);
    footer->clear();
    QTextCursor cursor(footer);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    const QTextCharFormat text = plainFormat(10);
    // A field is ordinary text whose format carries the field's properties; the text given here is
    // what it shows at first.
    const auto field = [&](int id, int kind, const QString &shown, const QString &data) {
        QTextCharFormat format = text;
        format.setProperty(platform::TextProperty::FieldId, id);
        format.setProperty(platform::TextProperty::FieldKind, kind);
        format.setProperty(platform::TextProperty::FieldData, data);
        format.setProperty(platform::TextProperty::FieldSetting, 0);
        cursor.insertText(shown, format);
    };
    cursor.insertText(u"Page "_s, text);
    field(1, TextControl::FieldPageNumber, u"1"_s, {});
    cursor.insertText(u" of "_s, text);
    field(2, TextControl::FieldPageCount, QString::number(document.pageCount()), u"NUMPAGES"_s);
}

} // namespace qx::FolderAssembly
