// What a memo's content rows hold: markers, the plain-text copies and the code memo header.
#include <memosession/MemoContent.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextFrameFormat>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;
using namespace qx::MemoContent;
using qx::platform::TextControl;

namespace {

// Text and calculation memos each accept only their own marker, in any case of letters. A code
// memo counts every non-empty tag here as new, and for a PDF memo even a marker valid elsewhere
// means nothing.
TEST(MemoContent, MarkersDecideInsertByMemoType)
{
    const struct
    {
        int type;
        QString tag;
        bool isNew;
    } cases[] = {
            {TextMemo, u"<NewDoc>"_s, true},
            {TextMemo, u"<newdoc>"_s, true},
            {TextMemo, u""_s, false},
            {TextMemo, u"<NewCalc>"_s, false},
            {CalcMemo, u"<NEWCALC>"_s, true},
            {CalcMemo, u"<NewDoc>"_s, false},
            {CodeMemo, u"anything"_s, true},
            {CodeMemo, u""_s, false},
            {PdfMemo, u"<NewDoc>"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(u"%1 %2"_s.arg(c.type).arg(c.tag).toStdString());
        EXPECT_EQ(IsNewMarker(c.type, c.tag), c.isNew);
    }
}

TEST(MemoContent, StorageFormatFollowsTheSettingWithTheOwnFormatAsFallback)
{
    EXPECT_EQ(TextStorageFormat(3), TextControl::FormatStorageAnsi);
    EXPECT_EQ(TextStorageFormat(8), TextControl::FormatStorageUnicode);
    // 0 and 5 name no format of their own here and fall back to the same one as 3.
    EXPECT_EQ(TextStorageFormat(0), TextControl::FormatStorageAnsi);
    EXPECT_EQ(TextStorageFormat(5), TextControl::FormatStorageAnsi);
}

TEST(MemoContent, FormDocumentCopyHoldsTheNonEmptyFieldsBetweenMarks)
{
    const struct
    {
        QStringList fields;
        QString raw;
    } cases[] = {
            {{u"x"_s, u""_s, u"y"_s}, u"¿x¿y¿"_s},
            {{u""_s, u""_s}, u""_s},
            {{u"Müller's"_s}, u"¿Müller's¿"_s},
            {{}, u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        // A mark stands before each non-empty field and one more closes the text. Empty fields
        // leave no double mark, so x, empty, y gives ¿x¿y¿, and with nothing filled in there is no
        // mark at all.
        EXPECT_EQ(FormDocumentPlainText(c.fields), c.raw);
    }
}

TEST(MemoContent, PlainTextOfADocumentKeepsTableCellsAndFramesApart)
{
    TextControl editor;
    editor.setText(u"Größe"_s);
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    QTextTable *table = cursor.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(u"links"_s);
    table->cellAt(0, 1).firstCursorPosition().insertText(u"rechts"_s);
    // insertTable leaves the cursor in the first cell. Without this step the frame would be nested
    // in the table instead of following it.
    cursor.movePosition(QTextCursor::End);
    cursor.insertFrame(QTextFrameFormat())->firstCursorPosition().insertText(u"Rahmen"_s);

    const QString raw = TextMemoPlainText(editor);
    EXPECT_TRUE(raw.startsWith(u"Größe"_s)) << raw.toStdString();
    // Splitting at white space makes the test fail if neighbours run together, as in
    // "linksrechts", which a plain search for the word would let pass.
    for (const QString &word : {u"links"_s, u"rechts"_s, u"Rahmen"_s})
        EXPECT_TRUE(raw.split(QRegularExpression(u"\\s"_s)).contains(word)) << raw.toStdString();
    EXPECT_FALSE(IsFormDocument(editor));
}

TEST(MemoContent, FormDocumentCopyLeavesTheMainTextOut)
{
    TextControl editor;
    editor.setText(u"Name: "_s);
    // Moves the insertion point behind the text, as the field would otherwise not follow its
    // label.
    editor.setSelStart(editor.textLength());
    ASSERT_TRUE(editor.fieldInsert(u"Zoë"_s));
    editor.setFieldKind(TextControl::FieldInput);
    editor.setSelStart(editor.textLength());
    editor.setSelText(u" Ort: "_s);
    ASSERT_TRUE(editor.fieldInsert(u"Köln"_s));
    editor.setFieldKind(TextControl::FieldInput);

    EXPECT_TRUE(IsFormDocument(editor));
    // The labels "Name: " and " Ort: " are missing on purpose: once a document has input fields,
    // its copy consists of their contents alone.
    EXPECT_EQ(TextMemoPlainText(editor), u"¿Zoë¿Köln¿"_s);
}

TEST(MemoContent, CodeHeaderRoundTripsAndShortHeadersKeepDefaults)
{
    CodeMemoHeader h;
    h.SyntaxKey = u"htm"_s;
    h.Suffix = u"htm"_s;
    const QString example = u"htm¿htm¿1000¿1000¿1000¿1000¿0¿0¿0¿¿¿¿¿¿¿¿¿¿"_s;
    EXPECT_EQ(BuildCodeMemoHeader(h), example);
    EXPECT_EQ(ParseCodeMemoHeader(example).value(), h);
    // The parse above takes the header as text, this pair goes through the stored bytes; both ways
    // must give back an equal header.
    EXPECT_EQ(ReadCodeMemoHeader(CodeMemoHeaderBytes(h)).value(), h);

    CodeMemoHeader other;
    other.Suffix = u"sql-Grüße"_s;
    other.BottomMargin = -5;
    other.Landscape = true;
    other.Contrast = 7;
    // The syntax key is unset, so the header begins with the separator; the empty field keeps the
    // later ones in their places.
    EXPECT_TRUE(BuildCodeMemoHeader(other).startsWith(u"¿sql-Grüße¿-5¿"_s));
    EXPECT_EQ(ReadCodeMemoHeader(CodeMemoHeaderBytes(other)).value(), other);

    const CodeMemoHeader shortOne = ParseCodeMemoHeader(u"sql¿txt¿250abc¿x"_s).value();
    EXPECT_EQ(shortOne.SyntaxKey, u"sql"_s);
    // The leading digits of "250abc" count. The "x" in the next field has none and gives 0, while
    // fields missing from the end keep their default, such as 1000 for the right margin.
    EXPECT_EQ(shortOne.BottomMargin, 250);
    EXPECT_EQ(shortOne.LeftMargin, 0);
    EXPECT_EQ(shortOne.RightMargin, 1000);
    EXPECT_FALSE(shortOne.Landscape);
    // Numbers are read as far as they are numbers, halves to even.
    EXPECT_EQ(ParseCodeMemoHeader(u"¿¿ 1 500¿2.5¿&H10¿1e3¿2¿0¿-0"_s).value().BottomMargin, 1500);
    // 2.5 lies halfway and goes to the even 2; rounding up would give 3.
    EXPECT_EQ(ParseCodeMemoHeader(u"¿¿0¿2.5¿&H10¿1e3"_s).value().LeftMargin, 2);
    EXPECT_EQ(ParseCodeMemoHeader(u"¿¿0¿0¿&H10¿1e3¿2"_s).value().TopMargin, 1000);
    // The seventh field is a number read as a switch, and any value tested here other than 0, such
    // as 2, turns it on.
    EXPECT_TRUE(ParseCodeMemoHeader(u"¿¿0¿0¿&H10¿1e3¿2"_s).value().Landscape);
    EXPECT_EQ(ParseCodeMemoHeader(QString()).value(), CodeMemoHeader{});
}

TEST(MemoContent, DamagedCodeHeadersAreRefusedAsAWhole)
{
    const struct
    {
        const char *name;
        QByteArray stored;
    } cases[] = {
            {"margin beyond 32 bits", u"sql¿sql¿99999999999¿1000"_s.toUtf8()},
            {"number field too long", (u"sql¿sql¿1"_s + QString(400, u'0')).toUtf8()},
            {"contrast below 32 bits", u"sql¿sql¿0¿0¿0¿0¿0¿0¿-3000000000"_s.toUtf8()},
            {"control character in the key", u"sq\u0001l¿sql"_s.toUtf8()},
            {"line break in the suffix", u"sql¿s\nql"_s.toUtf8()},
            {"suffix too long", (u"sql¿"_s + QString(256, u'x')).toUtf8()},
            {"header too long", (u"sql¿sql¿1000"_s + QString(5000, u'¿')).toUtf8()},
            {"not UTF-8", QByteArray("sql\xbf" "sql\xff\xfe")},
    };
    // One bad field fails the whole header, so no caller gets a half-read one. Unlike the stray
    // letters accepted above, numbers out of range are an error. In the last case the separator is
    // the single byte BF, which is not valid UTF-8.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qx::Result<CodeMemoHeader> read = ReadCodeMemoHeader(c.stored);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.failure().title, u"The settings of the Code Memo are damaged."_s);
    }
    // At the limits a header still opens.
    EXPECT_TRUE(ReadCodeMemoHeader(u"sql¿sql¿2147483647¿-2147483648"_s.toUtf8()).ok());
    // The limit of 255 counts characters and not bytes: each ü takes two bytes in UTF-8, so this
    // suffix is stored in 510.
    EXPECT_TRUE(ReadCodeMemoHeader((u"sql¿"_s + QString(255, u'ü')).toUtf8()).ok());
}

} // namespace
