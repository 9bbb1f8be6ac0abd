// The drop decisions: which files a text memo embeds and how the question names them, what
// the memo tree makes of a file, the effect by the keys, and the data read from a drag.
#include <features/exchange/DropKinds.h>
#include <features/exchange/DroppedData.h>

#include <support/QtGtest.h>

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::DropKinds;

// A row passes when EditorKind returns a kind exactly where kindName is filled, so an empty name
// stands for an expected nullopt. The test creates none of these files, so the decision has to
// come from the name and the converter flag. The two scan.pdf rows differ only in that flag: with
// a converter the PDF is embedded as format 1, without one it gets no kind.
TEST(DropKinds, TheTextEditorEmbedsItsKindsByExtensionInAnyCase)
{
    const struct
    {
        QString path;
        bool pdfConverter;
        QString kindName; // empty: kept with the memo
        // Compared only where a kind is expected; the 0 in the rows without a name is a filler.
        int format;
    } cases[] = {
            {u"/tmp/Brief.Doc"_s, true, u" Word Document"_s, 9},
            {u"/tmp/Vorlage.DOT"_s, true, u" Word Document"_s, 9},
            {u"/tmp/Angebot für Müller.docx"_s, true, u" Word Document"_s, 13},
            {u"/tmp/x.dotx"_s, true, u" Word Document"_s, 13},
            {u"/tmp/notes.txt"_s, true, u" Text File"_s, 1},
            {u"/tmp/a.rtf"_s, true, u" Rich Text Document"_s, 5},
            {u"/tmp/page.HTX"_s, true, u" Website"_s, 4},
            {u"/tmp/page.htm"_s, true, u" Website"_s, 4},
            {u"/tmp/page.html"_s, true, u" Website"_s, 4},
            {u"/tmp/scan.pdf"_s, true, u" PDF Document"_s, 1},
            {u"/tmp/scan.pdf"_s, false, {}, 0},
            {u"/tmp/sheet.xlsx"_s, true, {}, 0},
            {u"/tmp/sheet.xls"_s, true, {}, 0},
            {u"/tmp/memo.qxo"_s, true, {}, 0},
            {u"/tmp/photo.jpg"_s, true, {}, 0},
            {u"/tmp/drawing.wmf"_s, true, {}, 0},
            {u"/tmp/README"_s, true, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const std::optional<EmbeddableKind> kind = EditorKind(c.path, c.pdfConverter);
        // ASSERT leaves the whole test at the first mismatch, so a row with an unexpected kind is
        // not compared with the filler values, and later rows do not run.
        ASSERT_EQ(kind.has_value(), !c.kindName.isEmpty());
        if (!kind)
            continue;
        EXPECT_EQ(kind->KindName, c.kindName);
        EXPECT_EQ(kind->LoadFormat, c.format);
        // This comparison is case-sensitive. It fits because the one PDF row that gets this far is
        // spelled in lower case; a row ending in .PDF would need another check here.
        EXPECT_EQ(kind->Pdf, c.path.endsWith(u".pdf"_s));
    }
}

// The tree's rules differ from the editor's. Four characters cover "docx" and "HTML" without their
// dot, but ".log" and ".htx" with it. An .xlsx file becomes a memo here though the editor does not
// embed it, and .htx is refused here though the editor takes it as a website.
TEST(DropKinds, TheTreeJudgesFilesByTheirLastFourCharactersAndTheirPlace)
{
    const struct
    {
        QString path;
        // Matters to .qxr and .qxo, which are refused when this is false; a.docx and a.HTML become
        // new memos even then.
        bool first;
        // Decides the a.pdf rows: NewMemo when true, Refused when false.
        bool pdfTaken;
        TreeKind kind;
    } cases[] = {
            {u"Kunden.qxr"_s, true, true, TreeKind::OpenDatabase},
            {u"Kunden.QXR"_s, false, true, TreeKind::Refused},
            {u"Notiz.qxo"_s, true, true, TreeKind::MemoDocument},
            {u"Notiz.qxo"_s, false, true, TreeKind::Refused},
            {u"a.docx"_s, false, true, TreeKind::NewMemo},
            {u"a.HTML"_s, false, true, TreeKind::NewMemo},
            {u"a.log"_s, true, true, TreeKind::NewMemo},
            {u"a.xlsx"_s, true, true, TreeKind::NewMemo},
            {u"a.htx"_s, true, true, TreeKind::Refused},
            {u"a.pdf"_s, true, true, TreeKind::NewMemo},
            {u"a.pdf"_s, true, false, TreeKind::Refused},
            {u"a.jpg"_s, true, true, TreeKind::Refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(TreeKindOf(c.path, c.first, c.pdfTaken), c.kind);
    }
}

// The key state is a bit mask: 1 is Shift, 2 is Ctrl, 3 is both and 4 is Alt. Dropping and
// dragging over differ in one row: with no key and only a copy offered, the drop still answers
// EffectMove, while the drag-over answer stays within the offer and gives EffectCopy.
TEST(DropKinds, TheKeysChooseTheEffect)
{
    const struct
    {
        const char *name;
        int shift;
        int offered;
        int drop;
        int dragOver;
        int fileDrop; // files stay with their source
    } cases[] = {
            {"no key", 0, EffectCopy | EffectMove, EffectMove, EffectMove, EffectCopy},
            {"no key, copy only offered", 0, EffectCopy, EffectMove, EffectCopy, EffectCopy},
            {"Shift", 1, EffectCopy | EffectMove, EffectMove, EffectMove, EffectCopy},
            {"Ctrl", 2, EffectCopy | EffectMove, EffectCopy, EffectCopy, EffectCopy},
            {"Ctrl+Shift", 3, 7, EffectLink, EffectLink, EffectLink},
            {"Alt keeps the offer", 4, EffectCopy, EffectCopy, EffectCopy, EffectCopy},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EditorDropEffect(c.shift, c.offered), c.drop);
        EXPECT_EQ(EditorDragOverEffect(c.shift, c.offered), c.dragOver);
        // FileDropEffect takes the result of the drop decision, not the keys. It turns a move into
        // a copy and passes copy and link through, so Shift, a move for text, copies files.
        EXPECT_EQ(FileDropEffect(EditorDropEffect(c.shift, c.offered)), c.fileDrop);
    }
}

// Both files hold the same message, so only the ending can tell them apart: the .EML file becomes
// a mail, in upper case too, and notes.txt stays in the file list.
TEST(DroppedData, MailsComeFromMailFilesAndMessageDataAndLeaveTheFileList)
{
    QTemporaryDir dir;
    // The line ends and the non-ASCII subject matter, because the mail is later compared byte for
    // byte with this array.
    const QByteArray message = "From: a@example.org\r\nSubject: Grüße\r\n\r\nHallo\r\n";
    const QString mail = dir.filePath(u"Grüße.EML"_s);
    const QString other = dir.filePath(u"notes.txt"_s);
    for (const QString &path : {mail, other}) {
        // The file object ends with each pass of the loop, which flushes and closes the file
        // before DroppedData::read opens it.
        QFile file(path);
        // Opened without QIODevice::Text, so no platform rewrites the line ends and the bytes on
        // disk equal the message.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(message);
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(other), QUrl::fromLocalFile(mail)});
    // Set after the URLs yet expected as mails[0]: message data comes before the mails read from
    // files, whatever the order in which the formats were set.
    mime.setData(u"message/rfc822"_s, "Subject: dragged\r\n\r\nbody");
    const DroppedData data = DroppedData::read(mime, 2);
    // ASSERT, because the next lines index both entries and must not run on a shorter list.
    ASSERT_EQ(data.mails.size(), 2);
    EXPECT_EQ(data.mails[0], QByteArray("Subject: dragged\r\n\r\nbody"));
    EXPECT_EQ(data.mails[1], message);
    EXPECT_EQ(data.files, QStringList{other});
    EXPECT_EQ(data.shift, 2);
}

// A mail over the limit is not lost: it is left out of mails, but its path stays in files, so the
// drop can still treat it as an ordinary file.
TEST(DroppedData, AMailFileTooLargeStaysAFile)
{
    QTemporaryDir dir;
    const QString mail = dir.filePath(u"huge.eml"_s);
    QFile file(mail);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Growing the file by resize gives it one byte more than MaxMailBytes without building that
    // much data in memory.
    ASSERT_TRUE(file.resize(DroppedData::MaxMailBytes + 1));
    file.close();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(mail)});
    const DroppedData data = DroppedData::read(mime);
    EXPECT_TRUE(data.mails.isEmpty());
    EXPECT_EQ(data.files, QStringList{mail});
}

TEST(DroppedData, TheFormatsAreReadAsTheDropTestsThem)
{
    QMimeData mime;
    mime.setText(u"Zeile"_s);
    mime.setData(u"text/rtf"_s, "{\\rtf1 Zeile}");
    mime.setData(u"image/x-wmf"_s, "\xD7\xCD\xC6\x9A");
    // A web address is no local file, so it leaves both file fields empty and does not suppress
    // the text set above.
    mime.setUrls({QUrl(u"https://example.org/x"_s)});
    const DroppedData data = DroppedData::read(mime);
    EXPECT_TRUE(data.hasText);
    EXPECT_EQ(data.text, u"Zeile"_s);
    EXPECT_TRUE(data.hasRichText);
    EXPECT_EQ(data.richText, QByteArray("{\\rtf1 Zeile}"));
    EXPECT_TRUE(data.hasMetafile);
    EXPECT_FALSE(data.hasBitmap);
    EXPECT_TRUE(data.files.isEmpty()) << "a web address is no file";
    EXPECT_FALSE(data.hasFiles);

    QMimeData picture;
    // These three letters are no decodable image, so hasBitmap has to follow from the presence of
    // the format and not from its content.
    picture.setData(u"image/png"_s, "png");
    EXPECT_TRUE(DroppedData::read(picture).hasBitmap);
    EXPECT_TRUE(DroppedData::read(picture).memoDatabase().isEmpty());
}

// When the URL list holds local files and the text merely repeats the list, the text is discarded,
// or the drop would insert the addresses as text. In the second row the web page is repeated too;
// the text still counts as a repetition, and files keeps only the .QXR path.
TEST(DroppedData, LocalFileUrlsRepeatedAsTextAreAFileDrop)
{
    // As X11 delivers another program's file drag: the URI list and the URLs as plain text.
    const struct
    {
        const char *name;
        QList<QUrl> urls;
        // Spelled as a URL list: blanks and umlauts are percent-encoded and entries are separated
        // by CRLF, while the expected paths in files are decoded.
        QString text;
        QStringList files;
    } cases[] = {
            {"one file", {QUrl::fromLocalFile(u"/tmp/Bericht März.txt"_s)},
             u"file:///tmp/Bericht%20M%C3%A4rz.txt"_s, {u"/tmp/Bericht März.txt"_s}},
            {"a memo database and a web page",
             {QUrl::fromLocalFile(u"/tmp/Ablage.QXR"_s), QUrl(u"https://example.org/x"_s)},
             u"file:///tmp/Ablage.QXR\r\nhttps://example.org/x"_s, {u"/tmp/Ablage.QXR"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData mime;
        mime.setUrls(c.urls);
        mime.setText(c.text);
        const DroppedData data = DroppedData::read(mime);
        EXPECT_FALSE(data.hasText);
        EXPECT_TRUE(data.text.isEmpty());
        EXPECT_TRUE(data.hasFiles);
        EXPECT_EQ(data.files, c.files);
        EXPECT_TRUE(DroppedData::offersLocalFiles(mime));
    }
    // The counterpart: the text repeats the URL here as well, but with no local file in the list
    // it remains text.
    QMimeData web;
    web.setUrls({QUrl(u"https://example.org/x"_s)});
    web.setText(u"https://example.org/x"_s);
    EXPECT_FALSE(DroppedData::offersLocalFiles(web));
    EXPECT_TRUE(DroppedData::read(web).hasText);
    QMimeData database;
    database.setUrls({QUrl::fromLocalFile(u"/tmp/Ablage.QXR"_s)});
    EXPECT_EQ(DroppedData::read(database).memoDatabase(), u"/tmp/Ablage.QXR"_s);
}

// QMimeData can render a URL list as plain text and then reports text of its own accord, so read()
// has to tell that apart from text that was really set.
TEST(DroppedData, AFileListAloneIsNoText)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(u"/tmp/a.txt"_s)});
    const DroppedData data = DroppedData::read(mime);
    EXPECT_FALSE(data.hasText);
    EXPECT_TRUE(data.text.isEmpty());
    EXPECT_EQ(data.files, QStringList{u"/tmp/a.txt"_s});
}
