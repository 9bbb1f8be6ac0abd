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
    cursor.movePosition(QTextCursor::End);
    cursor.insertFrame(QTextFrameFormat())->firstCursorPosition().insertText(u"Rahmen"_s);

    const QString raw = TextMemoPlainText(editor);
    EXPECT_TRUE(raw.startsWith(u"Größe"_s)) << raw.toStdString();
    for (const QString &word : {u"links"_s, u"rechts"_s, u"Rahmen"_s})
        EXPECT_TRUE(raw.split(QRegularExpression(u"\\s"_s)).contains(word)) << raw.toStdString();
    EXPECT_FALSE(IsFormDocument(editor));
}

TEST(MemoContent, FormDocumentCopyLeavesTheMainTextOut)
{
    TextControl editor;
    editor.setText(u"Name: "_s);
    editor.setSelStart(editor.textLength());
    ASSERT_TRUE(editor.fieldInsert(u"Zoë"_s));
    editor.setFieldKind(TextControl::FieldInput);
    editor.setSelStart(editor.textLength());
    editor.setSelText(u" Ort: "_s);
    ASSERT_TRUE(editor.fieldInsert(u"Köln"_s));
    editor.setFieldKind(TextControl::FieldInput);

    EXPECT_TRUE(IsFormDocument(editor));
    EXPECT_EQ(TextMemoPlainText(editor), u"¿Zoë¿Köln¿"_s);
}

TEST(MemoContent, CodeHeaderRoundTripsAndShortHeadersKeepDefaults)
{
    CodeMemoHeader h;
    h.SyntaxKey = u"htm"_s;
    h.Suffix = u"htm"_s;
    EXPECT_EQ(BuildCodeMemoHeader(h), u"htm¿htm¿1000¿1000¿1000¿1000¿0¿0¿0¿¿¿¿¿¿¿¿¿¿"_s);
    EXPECT_EQ(ParseCodeMemoHeader(BuildCodeMemoHeader(h)), h);

    CodeMemoHeader other;
    other.BottomMargin = -5;
    other.Landscape = true;
    other.Contrast = 7;
    EXPECT_TRUE(BuildCodeMemoHeader(other).startsWith(u"¿¿-5¿"_s));
    EXPECT_EQ(ParseCodeMemoHeader(BuildCodeMemoHeader(other)), other);

    const CodeMemoHeader shortOne = ParseCodeMemoHeader(u"sql¿txt¿250abc¿x"_s);
    EXPECT_EQ(shortOne.SyntaxKey, u"sql"_s);
    EXPECT_EQ(shortOne.BottomMargin, 250);
    EXPECT_EQ(shortOne.LeftMargin, 0);
    EXPECT_EQ(shortOne.RightMargin, 1000);
    EXPECT_FALSE(shortOne.Landscape);
}

} // namespace
