// libFuzzer target of the text document reader: any bytes either load (and lay out) or are
// refused with the control's error. Anything else (a crash, a sanitizer report, a hang past
// libFuzzer's -timeout, an allocation past -rss_limit_mb) is a finding.
//
// With QX_FUZZ_WRITE_SEEDS set to a folder, the program writes its seed documents there and
// ends: a few stored documents of every kind of content the reader takes.
#include <platform/runtime/ComError.h>
#include <platform/textcontrol/DocumentContainer.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// Returns an encoded PNG and not raw pixels. The fill is needed because a new QImage has
// uninitialised memory, which would make the seeds differ from run to run.
QByteArray picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Uncompressed, so that the fuzzer's changes reach the reader of the body.
QByteArray stored(const QTextDocument &body,
                  int tag,
                  const QTextDocument *header = nullptr,
                  const QHash<QString, QByteArray> &images = {},
                  DocumentContainer::Compression compression = DocumentContainer::Compression::Stored)
{
    // The parts only point to the documents, which belong to the caller and have to live until
    // save returns. The header document also serves as the footer; without one, both pointers are
    // null.
    DocumentParts parts;
    parts.Body = &body;
    parts.Header = header;
    parts.Footer = header;
    parts.Images = images;
    parts.PageColor = 0xE0F0FF;
    return DocumentContainer::save(parts, tag, compression);
}

// Writes seed-1 to seed-7 into the folder, creating it if needed. Opening for writing empties an
// existing file, so a second run replaces the seeds. A file that cannot be opened is left out, but
// its number is used up.
void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    int n = 0;
    const auto write = [&](const QByteArray &bytes) {
        QFile file(folder + u"/seed-%1"_s.arg(++n));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };

    QTextDocument plain;
    // Covers letters outside ASCII, a second paragraph and an emoji, which takes two UTF-16 units,
    // so that lengths counted in characters and in units differ.
    plain.setPlainText(u"Größe – ein Text.\nZweite Zeile 😀"_s);
    // The same document is written under both tags, so the fuzzer starts with an example of each.
    write(stored(plain, 3));
    write(stored(plain, 8));

    QTextDocument html;
    // One text brings together paragraph and character formats, a link, a list inside a list, a
    // cell spanning two rows, a table inside a cell and a scaled picture.
    html.setHtml(uR"(<h1 style="margin-top:20px">Titel</h1>
        <p style="text-indent:10px; line-height:150%"><b>fett</b> <i>kursiv</i>
        <a href="https://example.org">Link</a> <span style="background:#ff0">gelb</span></p>
        <ul><li>eins</li><li>zwei<ol><li>drei</li></ol></li></ul>
        <table border="1" cellspacing="2" cellpadding="3" width="80%">
        <tr><th>K</th><td rowspan="2">verbunden</td></tr>
        <tr><td><table><tr><td>innen</td><td>x</td></tr></table></td></tr></table>
        <p>Bild: <img src="bild.png" width="30" height="20"></p>)"_s);
    const QHash<QString, QByteArray> images{{u"bild.png"_s, picture(6, 4)}};
    // The picture is needed in two places under the same name: as a resource of the document and
    // in the images handed to the container.
    html.addResource(QTextDocument::ImageResource, QUrl(u"bild.png"_s), images.value(u"bild.png"_s));
    QTextDocument header;
    header.setPlainText(u"Kopfzeile"_s);
    write(stored(html, 3, &header, images));
    write(stored(html, 8, &header, images));

    QTextDocument framed;
    QTextCursor cursor(&framed);
    QTextFrameFormat frame;
    frame.setBorder(2);
    frame.setPadding(4);
    // insertFrame leaves the cursor inside the new frame, so the text and the table that follow
    // become its content.
    cursor.insertFrame(frame);
    cursor.insertText(u"im Rahmen"_s);
    QTextTable *table = cursor.insertTable(3, 4);
    // Joins the first two rows and columns into one cell. Cell (2, 3), filled next, is the last
    // one of the 3 by 4 table and lies outside the merge.
    table->mergeCells(0, 0, 2, 2);
    table->cellAt(2, 3).firstCursorPosition().insertText(u"Zelle"_s);
    write(stored(framed, 3));
    // The only compressed seed, so that the fuzzer also has a starting point for the unpacking.
    write(stored(framed, 3, nullptr, {}, DocumentContainer::Compression::DeflateWithDictionary));

    // Input fields, a text frame, first-page parts and styles.
    QTextDocument form;
    QTextCursor formCursor(&form);
    formCursor.insertText(u"Name: "_s);
    QTextCharFormat field;
    // An input field is a single object replacement character whose format carries its data. The 7
    // stored in it is also the key under which the field's text is put into Embedded further down.
    field.setObjectType(QTextFormat::UserObject + 1);
    field.setProperty(QTextFormat::UserProperty + 10, 7);
    field.setProperty(QTextFormat::UserProperty + 11, 1800);
    field.setProperty(QTextFormat::UserProperty + 12, 315);
    formCursor.insertText(QString(QChar::ObjectReplacementCharacter), field);
    QTextDocument fieldText;
    fieldText.setPlainText(u"Jürgen"_s);
    DocumentParts parts;
    parts.Body = &form;
    parts.FirstHeader = &header;
    parts.Embedded[7] = &fieldText;
    // The text frame shares fieldText with the input field. That works because the parts hold
    // plain pointers and save writes the content out before the documents go out of scope.
    parts.Frames.append({3, {100, 200, 3000, 1500, 15, 20, 20, 20, 20}, &fieldText});
    TextStyle style;
    style.Name = u"Titel"_s;
    style.Characters.setFontWeight(QFont::Bold);
    parts.Styles.append(style);
    write(DocumentContainer::save(parts, 3, DocumentContainer::Compression::Stored));
}

} // namespace

// libFuzzer calls this once, before the first input. The platform must be set before the
// application object exists, because Qt picks its platform plugin while constructing it; offscreen
// lets the target run without a display. The application is needed for fonts and layout and is
// deliberately never deleted, so it outlives every input.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto *app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app);
    if (const QByteArray folder = qgetenv("QX_FUZZ_WRITE_SEEDS"); !folder.isEmpty()) {
        writeSeeds(QString::fromLocal8Bit(folder));
        // Leaves before any fuzzing starts; returning would go on into the normal run.
        std::exit(0);
    }
    return 0;
}

// Runs once per input. Only a ComError is caught, so any other exception leaves the function and
// is reported as a crash. The return value 0 accepts the input for the corpus, whether it was
// loaded or refused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wraps libFuzzer's memory without copying it, so bytes is valid only during this call. The
    // loaded content is declared inside the try block and is gone before the function returns.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     qsizetype(size));
    try {
        const DocumentContent content = DocumentContainer::load(bytes);
        // Borrowed pointers: content still owns the documents. A part that the input does not have
        // is null here and is skipped in the loop below.
        QList<QTextDocument *> parts{content.Body.get(),
                                     content.Header.get(),
                                     content.Footer.get(),
                                     content.FirstHeader.get(),
                                     content.FirstFooter.get()};
        for (const auto &[id, part] : content.Embedded)
            parts.append(part.get());
        for (const StoredTextFrame &frame : content.Frames)
            parts.append(frame.Content.get());
        for (QTextDocument *part : parts) {
            if (part) {
                // Qt lays a document out lazily, so loading alone would not touch the layout code.
                // Setting a width and asking for the whole size forces every paragraph, table and
                // frame through it.
                part->setTextWidth(700);
                part->documentLayout()->documentSize();
            }
        }
    } catch (const ComError &) {
        // A refusal is the reader's answer to damage.
    }
    return 0;
}
