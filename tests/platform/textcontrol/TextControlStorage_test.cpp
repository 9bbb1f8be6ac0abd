// Saving and loading text documents: the own container, plain text and HTML.
#include "RawDocument.h"
#include "SampleDocument.h"

#include <platform/runtime/ComError.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextControlError.h>
#include <platform/textcontrol/TextProperties.h>
#include <platform/textcontrol/TextTables.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using qx::test::uncompressed;

namespace {

// Leaves the field current as a side effect. The tests rely on that: the calls to fieldData(),
// fieldSetting() and fieldText() that follow read the field chosen here.
int fieldKindOf(TextControl &control, int id)
{
    control.setFieldCurrent(id);
    return control.fieldKind();
}

// A table made as the editor makes it, at position; returns it.
QTextTable *insertTableAt(TextControl &control, int position, int rows, int columns)
{
    // A failed insertion is reported but does not stop the helper, because EXPECT_GT is not fatal.
    // The caller may then get a null table or an enclosing one.
    EXPECT_GT(control.tableInsert(rows, columns, position), 0);
    QTextCursor at(control.document());
    // The character at position is the marker that opens the table, so position + 1 lies in its
    // first cell. There currentTable() gives the innermost table, which makes the helper work for
    // nested tables too.
    at.setPosition(position + 1);
    return at.currentTable();
}

void write(QTextTable *table, int row, int column, const QString &text)
{
    // Appends behind whatever the cell already holds. For a merged cell, any row and column it
    // covers leads to the same cell.
    QTextCursor at = table->cellAt(row, column).lastCursorPosition();
    at.insertText(text);
}

// Cells merged across rows and columns, text in cells before, in and behind the merged ones,
// a cell of its own format and runs of two formats.
void mergedCells(TextControl &control)
{
    QTextTable *table = insertTableAt(control, 0, 5, 4);
    // The three merges turn the 20 grid places into 8 cells: 2x2 at the top left, 3x3 at the
    // bottom right, 2x1 at the top right, and the five single cells (0,2), (1,2), (2,0), (3,0) and
    // (4,0). Cells (0,3) and (3,0) get no text, so empty cells are stored among the filled ones.
    table->mergeCells(0, 0, 2, 2);
    table->mergeCells(2, 1, 3, 3);
    table->mergeCells(0, 3, 2, 1);
    write(table, 0, 0, u"oben links ä"_s);
    write(table, 0, 2, u"daneben"_s);
    write(table, 1, 2, u"unter daneben"_s);
    write(table, 2, 0, u"links"_s);
    write(table, 2, 1, u"groß"_s);
    write(table, 4, 0, u"unten"_s);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The cursor is fetched anew, so it stands behind "unten" and the bold text becomes a second
    // run in the same cell.
    table->cellAt(4, 0).lastCursorPosition().insertText(u" fett"_s, bold);
    QTextTableCellFormat shaded;
    shaded.setBackground(QColor(0xE0, 0xF0, 0xFF));
    // Sets the format of the cell itself, not of the text run already in it.
    table->cellAt(1, 2).setFormat(shaded);
}

// A table as the editor makes it, with text in its first and last cells: most cells share the
// first cell's lines, the last row and column draw one more.
void editorTableWithText(TextControl &control)
{
    QTextTable *table = insertTableAt(control, 0, 6, 5);
    write(table, 0, 0, u"erste"_s);
    write(table, 5, 4, u"letzte"_s);
}

// A first cell of lines and a background of its own, merged over two rows, in a table of wider
// lines: the cells behind it are unlike it.
void firstCellOfItsOwn(TextControl &control)
{
    QTextTable *table = insertTableAt(control, 0, 4, 5);
    TextTables &tables = control.tables();
    // TextTables addresses a table by its id, while mergeCells() and write() work on the
    // QTextTable. The first id is the right one as long as this is the one table in the control.
    const int id = tables.ids().first();
    EXPECT_TRUE(tables.setCellAttribute(id, 0, 0, TextTables::CellBorderWidth, 40));
    EXPECT_TRUE(tables.setCellAttribute(id, 1, 1, TextTables::CellBorderWidth, 80));
    EXPECT_TRUE(tables.setCellAttribute(id, 1, 1, TextTables::CellBackColor, 0xFF));
    // Joins rows 0 and 1 of column 0. The 4x5 grid then has 19 cells, one of them two rows high.
    table->mergeCells(0, 0, 2, 1);
    write(table, 0, 0, u"eigene"_s);
    write(table, 2, 3, u"andere"_s);
}

// Tables inside tables, one of them ending its cell, one merged, with text behind them.
void nestedTables(TextControl &control)
{
    QTextTable *outer = insertTableAt(control, 0, 2, 3);
    write(outer, 0, 0, u"außen"_s);
    // Positions are asked from the cell right before each insertion, because everything inserted
    // earlier moves what lies behind it. A position kept from before would point into other
    // content.
    QTextTable *inner = insertTableAt(control, outer->cellAt(0, 1).lastPosition(), 2, 2);
    inner->mergeCells(0, 0, 1, 2);
    write(inner, 0, 0, u"innen"_s);
    write(inner, 1, 1, u"innen rechts"_s);
    // Third level: a 1x2 table in the lower left cell of the inner table, which itself sits in
    // cell (0,1) of the outer one.
    QTextTable *deepest = insertTableAt(control, inner->cellAt(1, 0).lastPosition(), 1, 2);
    write(deepest, 0, 1, u"ganz innen"_s);
    // The end of the outer cell lies behind the inner table, so this text follows the table within
    // the same cell.
    outer->cellAt(0, 1).lastCursorPosition().insertText(u"hinter der Tabelle"_s);
    write(outer, 0, 2, u"rechts"_s);
    // Nothing is written behind this 1x1 table, so its cell ends with a table. The text in the
    // next cell shows whether the reader finds the cell border again after it.
    insertTableAt(control, outer->cellAt(1, 1).lastPosition(), 1, 1);
    write(outer, 1, 2, u"hinter einer Zelle, die mit einer Tabelle endet"_s);
}

// Paragraphs of their own formats and a numbered list inside cells; empty cells between.
void listsInCells(TextControl &control)
{
    QTextTable *table = insertTableAt(control, 0, 3, 3);
    QTextCursor at = table->cellAt(0, 1).firstCursorPosition();
    at.insertText(u"Erster Punkt"_s);
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    // Puts the current paragraph into the list. insertBlock() carries the paragraph's format on,
    // list membership included, so the two paragraphs that follow become items 2 and 3.
    at.createList(numbered);
    at.insertBlock();
    at.insertText(u"Zweiter Punkt"_s);
    at.insertBlock();
    at.insertText(u"Dritter Punkt"_s);
    // Moving to another cell leaves the list; going on with insertBlock() would have made a fourth
    // item.
    at = table->cellAt(1, 1).firstCursorPosition();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Changes the paragraph the empty cell already has. The right-aligned one is then added with
    // its own format, so the cell holds two paragraphs aligned differently.
    at.setBlockFormat(centred);
    at.insertText(u"mittig"_s);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    at.insertBlock(right);
    at.insertText(u"rechts – Ω"_s);
    write(table, 2, 2, u"letzte Zelle"_s);
}

// Frames in a cell and around a table, and the text between them.
void framesAndTables(TextControl &control)
{
    QTextTable *table = insertTableAt(control, 0, 2, 2);
    QTextCursor at = table->cellAt(0, 0).firstCursorPosition();
    QTextFrameFormat framed;
    framed.setBorder(1);
    framed.setPadding(4);
    // insertFrame() leaves the cursor inside the new frame, so the next text lands in the frame
    // and not beside it.
    at.insertFrame(framed);
    at.insertText(u"im Rahmen der Zelle"_s);
    write(table, 0, 1, u"neben dem Rahmen"_s);
    at = table->lastCursorPosition();
    // The table's last cursor position is still inside its last cell. One step further leads out
    // of the table to the paragraph behind it.
    at.movePosition(QTextCursor::NextCharacter);
    at.insertText(u"zwischen"_s);
    at.insertFrame(framed);
    // The cursor stands in the frame just inserted, so the table becomes its content.
    QTextTable *framedTable = insertTableAt(control, at.position(), 2, 2);
    write(framedTable, 1, 1, u"Tabelle im Rahmen"_s);
}

} // namespace

// The parameter is the format number handed to both saveToMemory() and loadFromMemory().
class TextControlStorage : public testing::TestWithParam<int>
{};

TEST_P(TextControlStorage, SavedDocumentLoadsBackAndSavesToTheSameBytes)
{
    const int format = GetParam();
    TextControl original;
    qx::test::fillSampleDocument(original);
    const QByteArray first = original.saveToMemory(format);
    EXPECT_EQ(DocumentContainer::formatTag(first), format);

    TextControl loaded;
    loaded.loadFromMemory(first, format);
    const QByteArray second = loaded.saveToMemory(format);
    // Compared with EXPECT_TRUE so that a failure prints the two sizes and not the whole
    // documents. Equal bytes alone would not show something the writer leaves out both times,
    // which is why the loaded content is checked piece by piece below.
    EXPECT_TRUE(second == first) << "sizes " << first.size() << " and " << second.size();
    EXPECT_EQ(loaded.text(), original.text());

    // What the bytes hold, seen through the control.
    EXPECT_EQ(loaded.pageSettings(), original.pageSettings());
    EXPECT_EQ(loaded.pageColor(), std::optional<int>(0xE5F1F3));
    EXPECT_EQ(loaded.headerDocument()->toPlainText(), u"Kopfzeile"_s);
    EXPECT_EQ(loaded.footerDocument()->toPlainText(), u"Fußzeile – Seite"_s);

    const QList<int> fields = loaded.fieldIds();
    // Must be fatal, because the lines below index fields[0] and fields[1].
    ASSERT_EQ(fields.size(), 2);
    // This call makes the link current for the three checks that follow. Keep it ahead of them, as
    // with the call for the input field further down.
    EXPECT_EQ(fieldKindOf(loaded, fields[0]), TextControl::FieldLink);
    EXPECT_EQ(loaded.fieldData(), u"https://example.org/ä?q=1"_s);
    EXPECT_EQ(loaded.fieldSetting(), 171);
    EXPECT_EQ(loaded.fieldText(), u"Quillbox-Seite"_s);
    EXPECT_EQ(fieldKindOf(loaded, fields[1]), TextControl::FieldInput);
    EXPECT_EQ(loaded.fieldText(), u"Jürgen"_s);

    QTextDocument *document = loaded.document();
    QTextTable *table = nullptr;
    const QTextList *list = nullptr;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextCursor at(block);
        // Keeps the first table met and skips the later ones. currentTable() is null for a
        // paragraph outside a table, so the search goes on until one is inside.
        table = table ? table : at.currentTable();
        list = list ? list : block.textList();
    }
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(1, 0).format().background().color(), QColor(0xE0, 0xF0, 0xFF));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListUpperAlpha);

    bool pictureFound = false;
    for (const QTextFormat &f : document->allFormats()) {
        if (f.isImageFormat()) {
            // Looks the picture up by the name in its format. This shows that the picture data
            // came back with the document and not just the reference to it.
            const QVariant resource = document->resource(QTextDocument::ImageResource,
                                                         QUrl(f.toImageFormat().name()));
            pictureFound = resource.isValid();
        }
    }
    EXPECT_TRUE(pictureFound);
}

INSTANTIATE_TEST_SUITE_P(StorageFormats,
                         TextControlStorage,
                         testing::Values(TextControl::FormatStorageAnsi,
                                         TextControl::FormatOwn,
                                         TextControl::FormatStorageUnicode));

TEST(TextControlStorage, TablesLoadAsTheyWereMadeAndSaveToTheSameBytes)
{
    // Each function fills an empty control, and its label goes into the trace so that a failure
    // tells which table it belongs to.
    const std::pair<const char *, void (*)(TextControl &)> cases[] = {
            {"merged cells", mergedCells},
            {"an editor table with text", editorTableWithText},
            {"a first cell of its own", firstCellOfItsOwn},
            {"nested tables", nestedTables},
            {"lists in cells", listsInCells},
            {"frames and tables", framesAndTables},
    };
    for (const auto &[name, fill] : cases) {
        SCOPED_TRACE(name);
        TextControl original;
        fill(original);
        const QByteArray first = original.saveToMemory(TextControl::FormatStorageAnsi);
        TextControl loaded;
        loaded.loadFromMemory(first, TextControl::FormatStorageAnsi);
        // Only the content is compared: the page frame takes its format from the loaded one.
        original.document()->rootFrame()->setFrameFormat(
                loaded.document()->rootFrame()->frameFormat());
        // The HTML spells out spans, formats, lists and nesting, so differences in structure show
        // up as text. The frame format of the original was changed after its bytes were taken, so
        // the byte comparison below is not affected.
        EXPECT_EQ(loaded.document()->toHtml(), original.document()->toHtml());
        EXPECT_TRUE(loaded.saveToMemory(TextControl::FormatStorageAnsi) == first);
    }
}

TEST(TextControlStorage, TabStopsOfAParagraphSurviveStorage)
{
    TextControl editor;
    editor.setText(u"\tTitle\t 12"_s);
    const QList<TextControl::TabStop> tabs{{15, QTextOption::LeftTab},
                                           {9000, QTextOption::RightTab},
                                           {4500, QTextOption::CenterTab}};
    editor.setTabStops(tabs);
    TextControl loaded;
    loaded.loadFromMemory(editor.saveToMemory(TextControl::FormatStorageUnicode),
                          TextControl::FormatStorageUnicode);
    // The stops were set as 15, 9000, 4500 and are expected by rising position. Each must keep its
    // own alignment when the order changes.
    const QList<TextControl::TabStop> expected{{15, QTextOption::LeftTab},
                                               {4500, QTextOption::CenterTab},
                                               {9000, QTextOption::RightTab}};
    EXPECT_EQ(loaded.tabStops(), expected);
}

TEST(TextControlStorage, DocumentLoadsUnderTheOtherStorageFormatNumber)
{
    TextControl source;
    qx::test::fillSampleDocument(source);
    const struct
    {
        int savedAs, loadedAs;
    } cases[] = {{3, 8}, {8, 3}, {3, 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.savedAs);
        TextControl loaded;
        loaded.loadFromMemory(source.saveToMemory(c.savedAs), c.loadedAs);
        EXPECT_EQ(loaded.text(), source.text());
        // Both sides are saved under the number used for the first save, so the bytes are
        // comparable whatever number the document was loaded under.
        EXPECT_TRUE(loaded.saveToMemory(c.savedAs) == source.saveToMemory(c.savedAs));
    }
}

TEST(TextControlStorage, UnicodeFormatTakesAboutTwiceTheSpaceOfTheAnsiFormat)
{
    TextControl control;
    control.setText(QString(5000, u'x'));
    // Measured on the bodies: compressed, 5000 times the same letter takes no room at all.
    const auto ansi = uncompressed(control.saveToMemory(TextControl::FormatStorageAnsi)).size();
    const auto unicode = uncompressed(control.saveToMemory(TextControl::FormatStorageUnicode))
                                 .size();
    // The limit is one and a half times, not twice, because both bodies also hold parts that do
    // not grow with the text. With one byte against two per letter and the same overhead h, 10000
    // + h > 1.5 * (5000 + h) holds while h is below 5000 bytes.
    EXPECT_GT(unicode, ansi * 3 / 2);
}

TEST(TextControlStorage, DamagedBytesRaiseAnErrorAndKeepTheContent)
{
    TextControl source;
    qx::test::fillSampleDocument(source);
    const QByteArray good = source.saveToMemory(TextControl::FormatStorageAnsi);
    QByteArray newer = good;
    // Changes the one byte at offset 4 and leaves the rest intact, so the version is the sole
    // reason to refuse these bytes. They must raise NewerDocument and not the error for damage.
    newer[4] = char(99);
    // Keeps the 8 header bytes, so the bytes are accepted as a container and the failure has to
    // come from reading what follows.
    const QByteArray garbage = good.left(8) + QByteArray(200, char(0xFF));

    const struct
    {
        const char *name;
        QByteArray bytes;
        int number;
    } cases[] = {
            {"empty", {}, TextControlError::InvalidDocument},
            {"no container", "plain words, no document", TextControlError::InvalidDocument},
            {"header only", good.left(8), TextControlError::InvalidDocument},
            {"cut in the pictures", good.left(200), TextControlError::InvalidDocument},
            {"cut in the text", good.left(good.size() - 30), TextControlError::InvalidDocument},
            {"newer version", newer, TextControlError::NewerDocument},
            {"garbage behind the header", garbage, TextControlError::InvalidDocument},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextControl control;
        // Gives the control content before the load. A loader that clears or fills the document
        // before it has read everything would lose this word and fail the last check of the loop.
        control.setText(u"bleibt"_s);
        try {
            control.loadFromMemory(c.bytes, TextControl::FormatStorageAnsi);
            // Not fatal, so the content is still checked when no error was raised. An exception of
            // another type than ComError is not caught here and fails the test.
            ADD_FAILURE() << "no error raised";
        } catch (const ComError &error) {
            EXPECT_EQ(error.Number, c.number);
            EXPECT_FALSE(error.Description.isEmpty());
        }
        EXPECT_EQ(control.text(), u"bleibt"_s);
    }
}

TEST(TextControlStorage, FramesNestedDeeperThanTheReaderTakesAreRefused)
{
    for (const int depth : {200, 300}) {
        SCOPED_TRACE(depth);
        TextControl source;
        QTextCursor cursor(source.document());
        // The cursor moves into each frame it inserts, so the loop nests the frames instead of
        // placing them side by side.
        for (int i = 0; i < depth; ++i)
            cursor.insertFrame(QTextFrameFormat());
        cursor.insertText(u"innen"_s);
        TextControl loaded;
        // The two depths lie on either side of 256: 200 must load and 300 must be refused. The
        // exact limit is not tested, so a change to it between these depths goes unnoticed here.
        if (depth < 256) {
            loaded.loadFromMemory(source.saveToMemory(3), 3);
            // Trimmed because the frames bring empty paragraphs with them, which appear as line
            // breaks around the word.
            EXPECT_EQ(loaded.text().trimmed(), u"innen"_s);
        } else {
            EXPECT_THROW(loaded.loadFromMemory(source.saveToMemory(3), 3), ComError);
        }
    }
}

TEST(TextControlStorage, LoadStartsWithoutUndoHistoryOrChanges)
{
    TextControl source;
    qx::test::fillSampleDocument(source);
    TextControl control;
    control.setText(u"alt"_s);
    // Makes sure there is an undo step to lose; without it the check after loading would prove
    // nothing.
    ASSERT_TRUE(control.canUndo());
    control.loadFromMemory(source.saveToMemory(3), 3);
    EXPECT_FALSE(control.canUndo());
    EXPECT_FALSE(control.document()->isModified());
}

TEST(TextControlStorage, SelectionOnlySavesTheSelectedPart)
{
    TextControl control;
    control.setText(u"eins zwei drei"_s);
    // Counted from 0, "zwei" covers characters 5 to 8 of "eins zwei drei", so start 5 and length 4
    // select exactly this word.
    control.setSelStart(5);
    control.setSelLength(4);
    TextControl part;
    part.loadFromMemory(control.saveToMemory(TextControl::FormatOwn, true), TextControl::FormatOwn);
    EXPECT_EQ(part.text(), u"zwei"_s);
    EXPECT_EQ(control.saveToMemory(TextControl::FormatText, true), "zwei");
}

TEST(TextControlStorage, PlainTextExportDropsPicturesAndKeepsParagraphs)
{
    TextControl control;
    control.setText(u"Zeile 1\nZeile 2 "_s);
    control.setSelStart(control.textLength());
    control.imageInsert(qx::test::samplePicture(8, 8, Qt::red));
    // In the document text a picture takes the place of one character, U+FFFC. The export must
    // drop it but keep the space before it at the end of the line.
    EXPECT_EQ(control.plainTextExport(), u"Zeile 1\nZeile 2 "_s);
    EXPECT_EQ(QString::fromUtf8(control.saveToMemory(TextControl::FormatText)),
              u"Zeile 1\nZeile 2 "_s);
}

TEST(TextControlStorage, HtmlExportEmbedsPicturesAndLoadsBack)
{
    TextControl control;
    qx::test::fillSampleDocument(control);
    const QByteArray html = control.saveToMemory(TextControl::FormatHtml);
    EXPECT_TRUE(html.contains("src=\"data:image/png;base64,"));
    // A source of this kind names a picture held by the document, which a reader of the HTML alone
    // could not find.
    EXPECT_FALSE(html.contains("src=\"qximg/"));

    TextControl loaded;
    loaded.loadFromMemory(html, TextControl::FormatHtml);
    // Qt's HTML reader adds an empty paragraph behind a table; the text is the same.
    EXPECT_EQ(loaded.plainTextExport().simplified(), control.plainTextExport().simplified());
    // The picture comes back into the own store: it survives a save in the own format.
    TextControl again;
    again.loadFromMemory(loaded.saveToMemory(3), 3);
    bool picture = false;
    for (const QTextFormat &f : again.document()->allFormats()) {
        if (f.isImageFormat())
            picture = again.document()
                              ->resource(QTextDocument::ImageResource,
                                         QUrl(f.toImageFormat().name()))
                              .isValid();
    }
    EXPECT_TRUE(picture);
}

TEST(TextControlStorage, AStoredDocumentGivesTheLoadedControlsTextAndWebPageWithoutAControl)
{
    const struct
    {
        const char *name;
        void (*fill)(TextControl &);
    } cases[] = {
            {"formatted, with a table, picture and fields", qx::test::fillSampleDocument},
            {"a form with input fields and a frame", qx::test::fillFormDocument},
            {"plain lines",
             [](TextControl &c) {
                 // The lambda captures nothing, so it converts to the plain function pointer that
                 // the struct holds.
                 c.setText(u"Zeile 1\nZeile 2 "_s);
             }},
    };
    for (const int format : {TextControl::FormatStorageAnsi, TextControl::FormatStorageUnicode}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            TextControl source;
            c.fill(source);
            const QByteArray stored = source.saveToMemory(format);
            TextControl loaded;
            loaded.loadFromMemory(stored, format);
            // The static function works from the bytes alone; the loaded control supplies the
            // expected text. The two ways must be changed together.
            EXPECT_EQ(TextControl::StoredPlainText(stored, format), loaded.plainTextExport());
            QHash<QString, QByteArray> fromControl;
            QHash<QString, QByteArray> fromStore;
            // Both calls get the same base name, so the picture names inside the two pages can
            // match. The hashes are filled by the calls and compared afterwards, file names as
            // well as contents.
            EXPECT_EQ(TextControl::StoredHtmlWithPictureFiles(stored, format, u"Brief"_s, fromStore),
                      loaded.htmlExportWithPictureFiles(u"Brief"_s, fromControl));
            EXPECT_EQ(fromStore, fromControl);
        }
    }
}

// A plain text stored straight from the text is byte for byte what the control gives after
// loading it, plain-text copy included, and the control keeps what it holds.
TEST(TextControlStorage, APlainTextStoredWithoutLoadingIsWhatTheLoadedControlSaves)
{
    // The table holds inputs without expected results: the expected bytes come from loading the
    // same text as FormatText. A change in how loading treats line ends or special characters must
    // therefore be made in storedFromPlainText() too.
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
            {"lines with tabs and umlauts", u"Zeile 1\tÄpfel\nZeile 2 \n\nEnde"_s},
            {"Windows line ends and a lone carriage return", u"eins\r\nzwei\rdrei\r\n"_s},
            {"line and paragraph separators", u"a\u2028b\u2029c"_s},
            {"a paragraph longer than a stored one may be", u"wort "_s.repeated(8000)},
            {"characters outside the basic plane", u"Noten \U0001D11E und \U0001F600"_s},
            {"a picture placeholder character", u"vor\uFFFCnach"_s},
            {"nothing", QString()},
    };
    for (const int format : {TextControl::FormatStorageAnsi, TextControl::FormatStorageUnicode}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            TextControl model;
            model.setText(u"bleibt"_s);
            const TextControl::StoredText stored = model.storedFromPlainText(c.text, format);
            EXPECT_EQ(model.text(), u"bleibt"_s);

            TextControl loaded;
            loaded.loadFromMemory(c.text.toUtf8(), TextControl::FormatText);
            // stored.Bytes is not yet compressed, while saveToMemory() returns compressed bytes,
            // so it goes through the same compression before the comparison.
            EXPECT_EQ(DocumentContainer::compressed(stored.Bytes), loaded.saveToMemory(format));
            EXPECT_EQ(stored.PlainText, loaded.plainTextExport());
        }
    }
}

TEST(TextControlStorage, APlainTextTooLargeForAMemoIsRefusedWhenStoredWithoutLoading)
{
    TextControl model;
    try {
        // Each "x\n" makes a paragraph, so the text has at least ten more than MaxParagraphs. The
        // cast keeps the sum in the type that repeated() takes.
        model.storedFromPlainText(u"x\n"_s.repeated(qsizetype(DocumentLimits::MaxParagraphs) + 10),
                                  TextControl::FormatStorageAnsi);
        ADD_FAILURE() << "stored";
    } catch (const qx::platform::ComError &error) {
        EXPECT_EQ(error.Number, TextControlError::DocumentTooLarge);
    }
    // This text is short enough; it is refused because FormatText is not a format a document is
    // stored in.
    EXPECT_THROW(model.storedFromPlainText(u"x"_s, TextControl::FormatText), qx::platform::ComError);
}

TEST(TextControlStorage, AStoredDocumentThatIsDamagedOrOfAnotherFormatRaises)
{
    QHash<QString, QByteArray> pictures;
    EXPECT_THROW(TextControl::StoredPlainText("no document", TextControl::FormatStorageAnsi),
                 qx::platform::ComError);
    // The bytes would do as plain text. The call must still raise, because the function takes
    // stored documents and not every format the control can load.
    EXPECT_THROW(TextControl::StoredHtmlWithPictureFiles("Text",
                                                         TextControl::FormatText,
                                                         u"x"_s,
                                                         pictures),
                 qx::platform::ComError);
}

TEST(TextControlStorage, FormatsWithoutAConverterRaiseUnsupportedFormat)
{
    TextControl control;
    // The Word formats are converted outside the control; RTF and PDF are only written.
    for (int format : {9, 13, 2}) {
        SCOPED_TRACE(format);
        try {
            (void) control.saveToMemory(format);
            ADD_FAILURE() << "save did not raise";
        } catch (const ComError &error) {
            EXPECT_EQ(error.Number, TextControlError::UnsupportedFormat);
        }
    }
    // Formats 5 and 12 are in this list but not in the one above: they can be written but not
    // read.
    for (int format : {5, 9, 12, 13, 2}) {
        SCOPED_TRACE(format);
        EXPECT_THROW(control.loadFromMemory("x", format), ComError);
    }
    // A PDF is the whole document or nothing.
    control.setText(u"eins"_s);
    control.setSelStart(0);
    control.setSelLength(2);
    // The selection covers two of the four letters. Asking for it as a PDF must raise, while the
    // next line saves the whole document although the selection is still set.
    EXPECT_THROW((void) control.saveToMemory(TextControl::FormatPdf, true), ComError);
    EXPECT_TRUE(control.saveToMemory(TextControl::FormatPdf).startsWith("%PDF-"));
}

TEST(TextControlStorage, HeaderAndFooterDistancesAreKeptWithTheDocument)
{
    TextControl original;
    original.setText(u"eins"_s);
    original.setHeaderFooter(TextControl::Header | TextControl::FirstFooter);
    original.setHeaderFooterDistance(TextControl::Header, 567);
    original.setHeaderFooterDistance(TextControl::FirstFooter, 1134);
    TextControl loaded;
    loaded.loadFromMemory(original.saveToMemory(TextControl::FormatOwn), TextControl::FormatOwn);
    EXPECT_EQ(loaded.headerFooterDistance(TextControl::Header), 567);
    EXPECT_EQ(loaded.headerFooterDistance(TextControl::FirstFooter), 1134);
    // The footer was neither switched on nor given a distance, so it shows that the two values set
    // above do not spill over to another part.
    EXPECT_EQ(loaded.headerFooterDistance(TextControl::Footer), HeaderFooterDistances::Standard);

    // A new memo starts with the standard distances again.
    loaded.resetContents();
    EXPECT_EQ(loaded.headerFooterDistance(TextControl::Header), HeaderFooterDistances::Standard);
}

TEST(TextControlStorage, ADocumentSavedWithoutDistancesLoadsWithTheStandardOnes)
{
    TextControl control;
    control.setText(u"eins"_s);
    DocumentParts parts;
    // The parts point to the control's own document, so the control has to outlive both saves.
    parts.Body = control.document();
    parts.Distances.Header = 567;
    // Saved uncompressed so that the bytes can be changed at known offsets. In a compressed body
    // the distances would not be the last 16 bytes.
    QByteArray bytes = DocumentContainer::save(parts,
                                               TextControl::FormatStorageUnicode,
                                               DocumentContainer::Compression::Stored);
    // What a program without distances wrote: the same bytes up to the styles.
    constexpr int Header = 8;
    constexpr int DistanceBytes = 4 * 4;
    // Cuts off the four distances of 4 bytes each, among them the 567 set above. If it still came
    // back on loading, the comparison with the standard distances would fail.
    bytes.chop(DistanceBytes);
    // Behind the 8 header bytes come one more byte and the 4-byte body size, then the body. With
    // 213 bytes left, the body is 213 - 8 - 5 = 200. The old size would promise 16 bytes that are
    // gone, and the document would count as cut off.
    const quint32 bodySize = quint32(bytes.size() - Header - 5);
    // Writes the size with its lowest byte first, at offsets 9 to 12: 0x1234 becomes 34 12 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[Header + 1 + i] = char((bodySize >> (8 * i)) & 0xff);
    const DocumentContent content = DocumentContainer::load(bytes);
    EXPECT_EQ(content.Body->toPlainText(), u"eins"_s);
    EXPECT_EQ(content.Distances, HeaderFooterDistances{});

    // Distances outside the page limits are damage, not a page.
    parts.Distances.Header = 567;
    QByteArray damaged = DocumentContainer::save(parts,
                                                 TextControl::FormatStorageUnicode,
                                                 DocumentContainer::Compression::Stored);
    // Fills the first of the four distances with ones, far outside any page. The length still
    // agrees with the stored size, so the value itself has to be what is refused.
    for (int i = 0; i < 4; ++i)
        damaged[damaged.size() - DistanceBytes + i] = char(0xff);
    EXPECT_THROW(DocumentContainer::load(damaged), ComError);
}

// What a PDF reader copies or searches is the text layer: a line at a page's end or start is
// in it once, on its own page, whether it ends a paragraph or wraps on to the next page, in
// the text's flow or in a table's cell.
struct PdfTextCase
{
    // Becomes part of the test's name, so it must be unique in the list and consist of letters,
    // digits and underscores.
    const char *name;
    QString separator; // between the numbered words
    int words;
    int tableRows = 0; // > 0: in the second cell of a table of two columns
    // GoogleTest calls this to show the parameter; without it, a failure would print the raw bytes
    // of the struct.
    friend void PrintTo(const PdfTextCase &c, std::ostream *os) { *os << c.name; }
};

class PdfTextLayer : public ::testing::TestWithParam<PdfTextCase>
{};

TEST_P(PdfTextLayer, HoldsEachWordOnce)
{
    const PdfTextCase &c = GetParam();
    // The words are numbered and so differ from each other, which lets a lost or doubled line be
    // found by counting each word.
    const QStringList words = qx::test::numberedWords(c.words);
    TextControl control;
    if (c.tableRows > 0)
        write(insertTableAt(control, 0, c.tableRows, 2), 0, 1, words.join(c.separator));
    else
        control.setText(words.join(c.separator));
    // With three pages at least one has a neighbour on both sides, so breaks at its start and at
    // its end are both covered. On fewer pages the test would say little, so it stops here.
    ASSERT_GE(control.pageCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"doc.pdf"_s);
    qx::test::writeFile(path, control.saveToMemory(TextControl::FormatPdf));
    const QString written = qx::test::pdfText(path);
    // An empty result means that no text could be read from the file, so the test stops instead of
    // listing all the words as missing.
    ASSERT_FALSE(written.isEmpty()) << "pdftotext";
    // Comparing with an empty list makes a failure print the words that are missing or doubled.
    EXPECT_EQ(qx::test::wordsNotOnce(written, words), QStringList());
}

INSTANTIATE_TEST_SUITE_P(TextControlStorage,
                         PdfTextLayer,
                         ::testing::Values(PdfTextCase{"OneParagraphALine", u"\n"_s, 140},
                                           PdfTextCase{"OneLongWrappedParagraph", u" "_s, 1500},
                                           PdfTextCase{"AParagraphInATableCell", u" "_s, 1500, 1},
                                           // laid out by the control's own layout
                                           PdfTextCase{"AParagraphInALargeTable", u" "_s, 1500, 501}),
                         [](const auto &info) { return std::string(info.param.name); });
