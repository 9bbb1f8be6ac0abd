/*
 * Writes a list of folders and memos to disk as files. Run feeds the items in order to an
 * ExportRun, which creates folders at once and turns memos into bytes for OrderedFileWrites. Text
 * memos bound for a Word format take a detour: they are gathered as RTF and converted in batches.
 * Failures are counted and logged per item and do not stop the run. Written and Log are complete
 * only after convertGathered and then finishWrites have run, because file outcomes arrive later
 * than the items.
 */
#include "StructuredExport.h"

#include "ExportNames.h"
#include "OrderedFileWrites.h"

#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalTempFolder.h>
#include <editors/calc/CalcExport.h>
#include <memosession/MemoContent.h>
#include <platform/office/OfficeConverter.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace qx::StructuredExport {

namespace {

// A target whose folder does not lie below the destination is refused (a folder there may be a
// link that leads elsewhere).
bool liesBelow(const QString &canonicalDestination, const QString &folder)
{
    // Resolves links and is empty for a path that does not exist, so the folder must have been
    // created before it is checked.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The slash keeps out neighbours that merely begin alike: with the destination "/out",
    // "/out/a" passes and "/outside" does not.
    return !canonical.isEmpty()
           && (canonical == canonicalDestination
               || canonical.startsWith(canonicalDestination + u'/'));
}

// State of one export. It refers to the formats, contents and document without copying them, so
// they must outlive it; the document is scratch space that successive memos are loaded into.
class ExportRun final
{
public:
    ExportRun(const QString &destination,
              const Formats &formats,
              const Contents &contents,
              platform::TextControl &document)
        : m_destination(QDir(destination).absolutePath())
        , m_formats(formats)
        , m_contents(contents)
        , m_document(document)
    {}

    void element(const ExportItem &item)
    {
        // Types below TextMemo are folders. mkpath also creates missing parents and succeeds for a
        // folder that already exists; the place is checked afterwards because only an existing
        // path can be resolved.
        if (item.Typ < TextMemo) {
            if (!QDir().mkpath(target(item.Path)) || !below(target(item.Path)))
                fail(item, u"The folder could not be created."_s);
            return;
        }
        QString error;
        // An error thrown by one memo becomes a log entry here, and the next item still gets its
        // turn.
        const bool done = platform::Attempt([&] { memo(item, error); });
        if (!done)
            error = platform::Err().Description;
        if (!error.isEmpty())
            fail(item, error);
    }

    Outcome outcome;

private:
    QString target(const QString &relative) const { return m_destination + u'/' + relative; }

    bool below(const QString &folder)
    {
        // Resolved on first use, not in the constructor: the destination may come into being only
        // with the first mkpath, and until then its canonical path is empty.
        if (m_canonicalDestination.isEmpty())
            m_canonicalDestination = QFileInfo(m_destination).canonicalFilePath();
        return liesBelow(m_canonicalDestination, folder);
    }

    void memo(const ExportItem &item, QString &error)
    {
        const std::optional<QByteArray> stored = m_contents.Stored(item.Key);
        if (!stored)
            return; // a memo without content has nothing to write
        const QString extension = extensionOf(item.Typ, *stored);
        if (extension.isEmpty())
            return; // not offered by the tree
        // The name comes from Claim, not straight from the item, and the extension is passed along
        // because it is part of what the file will be called.
        const QString path = target(m_used.Claim(item.Path, extension) + u'.' + extension);
        const QFileInfo file(path);
        if (!QFileInfo(file.absolutePath()).isDir())
            return; // its folder could not be created, which the log already says
        if (!below(file.absolutePath())) {
            error = u"The file would lie outside the destination folder."_s;
            return;
        }
        // Nothing is written yet: the memo is turned into RTF and waits with its final path. A
        // full batch is converted at once, which limits how much RTF is held in memory.
        if (item.Typ == TextMemo && isWordFormat()) {
            m_document.loadFromMemory(*stored,
                                      MemoContent::TextStorageFormat(Global::StorageFormat));
            m_forOffice.append(
                    {item, path, m_document.saveToMemory(platform::TextControl::FormatRtf)});
            if (m_forOffice.size() >= OfficeBatchSize)
                convertGathered();
            return;
        }
        QHash<QString, QByteArray> pictures;
        // The base name without the last extension, "a.b" for "a.b.html", serves to name the
        // pictures of a web page; other formats leave pictures empty.
        const QByteArray bytes = contentOf(item, *stored, file.completeBaseName(), pictures, error);
        if (!error.isEmpty())
            return;
        // The pictures of a web page lie beside it.
        QList<OrderedFileWrites::File> files;
        for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
            files.append({file.absolutePath() + u'/' + it.key(), it.value()});
        // The page comes last in the same job. Writing stops at the first failure, so a page
        // appears only when its pictures are on disk, and the whole memo yields one outcome.
        files.append({path, bytes});
        write(item, path, std::move(files));
    }

    void write(const ExportItem &item, const QString &path, QList<OrderedFileWrites::File> files)
    {
        // Item and path are captured by value because the callback runs later, when the caller's
        // copies may be gone. It runs on this thread, so outcome needs no lock.
        m_writes.write(std::move(files), [this, item, path](const QString &error) {
            if (error.isEmpty())
                outcome.Written.append(path);
            else
                fail(item, error);
        });
    }

public:
    void finishWrites() { m_writes.finish(); }

    // The Word files of the memos gathered so far, from one LibreOffice start; a memo whose
    // conversion failed is logged with the reason.
    void convertGathered()
    {
        if (m_forOffice.isEmpty())
            return;
        // Conversions, results and m_forOffice share one index; results.at(i) belongs to the memo
        // at i.
        QList<platform::office::Conversion> conversions;
        for (const Gathered &g : std::as_const(m_forOffice))
            conversions.append(m_formats.TextFormat == platform::TextControl::FormatDoc
                                       ? platform::office::RtfToDoc(g.Rtf)
                                       : platform::office::RtfToDocx(g.Rtf));
        QList<platform::office::ConversionResult> results;
        if (Global::EnsureTempFolder())
            results = platform::office::Converter(m_formats.OfficeProgram, Global::TempFolder)
                              .convertAll(conversions);
        else
            results.fill({false, {}, u"There is no private folder for the conversion."_s},
                         conversions.size());
        for (qsizetype i = 0; i < m_forOffice.size(); ++i) {
            const Gathered &g = m_forOffice.at(i);
            if (results.at(i).Ok)
                write(g.Item, g.Path, {{g.Path, results.at(i).Output}});
            else
                fail(g.Item, results.at(i).Error);
        }
        // The queued writes hold their own copies, so the batch can go now. A further call then
        // finds nothing and returns.
        m_forOffice.clear();
    }

private:
    struct Gathered
    {
        ExportItem Item;
        QString Path; // the final file
        QByteArray Rtf;
    };

    bool isWordFormat() const
    {
        return m_formats.TextFormat == platform::TextControl::FormatDoc
               || m_formats.TextFormat == platform::TextControl::FormatDocx;
    }

    QString extensionOf(int typ, const QByteArray &stored) const
    {
        switch (typ) {
        case TextMemo:
            return m_formats.TextExtension;
        case CalcMemo:
            return m_formats.CalcFormat;
        case PdfMemo:
            return m_formats.PdfExtension;
        case CodeMemo:
            return CodeSuffix(stored);
        // An empty extension makes memo() leave the item out without logging an error.
        default:
            return {};
        }
    }

    QByteArray contentOf(const ExportItem &item,
                         const QByteArray &stored,
                         const QString &baseName,
                         QHash<QString, QByteArray> &pictures,
                         QString &error)
    {
        switch (item.Typ) {
        case TextMemo:
            return textMemo(stored, baseName, pictures, error);
        case CalcMemo:
            return CalcExport::StoredMemoFile(stored, m_formats.CalcFormat, error);
        // Code is fetched by key as text and written as UTF-8; when there is none, an empty file
        // results.
        case CodeMemo:
            return m_contents.CodeText(item.Key).value_or(QString()).toUtf8();
        // Stored bytes go out unchanged, which is how PDF memos are written.
        default:
            return stored;
        }
    }

    QByteArray textMemo(const QByteArray &stored,
                        const QString &baseName,
                        QHash<QString, QByteArray> &pictures,
                        QString &error)
    {
        using platform::TextControl;
        const int storage = MemoContent::TextStorageFormat(Global::StorageFormat);
        // Text and web pages need no layout: the hidden editor would lay out every memo.
        if (m_formats.TextFormat == TextControl::FormatText)
            return TextControl::StoredPlainText(stored, storage).toUtf8();
        if (m_formats.TextFormat == TextControl::FormatHtml)
            return TextControl::StoredHtmlWithPictureFiles(stored,
                                                           storage,
                                                           ExportNames::ReplaceNameChars(baseName),
                                                           pictures)
                    .toUtf8();
        // The remaining formats need the document itself, so the memo is loaded into the shared
        // control and saved from there.
        m_document.loadFromMemory(stored, storage);
        return Global::TextDocumentBytes(m_document, m_formats.TextFormat, error);
    }

    void fail(const ExportItem &item, const QString &error)
    {
        // Text memos have no counter of their own: they are ErrorCount less the other two. With 5
        // errors, 1 in a calculation and 1 in a folder, 3 were in text memos.
        ++outcome.ErrorCount;
        if (item.Typ == CalcMemo)
            ++outcome.CalcErrorCount;
        else if (item.Typ != TextMemo)
            ++outcome.OtherErrorCount;
        outcome.Log += error + u"\r\n"_s + item.Path + u"\r\n\r\n"_s;
    }

    QString m_destination;
    QString m_canonicalDestination;
    const Formats &m_formats;
    const Contents &m_contents;
    platform::TextControl &m_document;
    ExportNames::UsedNames m_used;
    QList<Gathered> m_forOffice;
    OrderedFileWrites m_writes; // last: its outcomes go to the members above
};

} // namespace

QString ErrorSummary(int textErrors, int calcErrors, int otherErrors)
{
    // The first two counts appear even when 0, the third only above 0: (2, 0, 1) gives the "---"
    // line followed by 2, 0 and 1, each on its own line.
    QString summary = u"---\r\n%1 Error in Text-Memos\r\n%2 Error in Calculation Memos"_s
                              .arg(textErrors)
                              .arg(calcErrors);
    if (otherErrors > 0)
        summary += u"\r\n%1 Error in other Elements"_s.arg(otherErrors);
    return summary;
}

QString CodeSuffix(const QByteArray &header)
{
    const Result<MemoContent::CodeMemoHeader> read = MemoContent::ReadCodeMemoHeader(header);
    // The suffix is stored data and becomes part of a file name, so characters are replaced first.
    // An unreadable header and an empty suffix both end as "txt".
    const QString suffix = read ? ExportNames::ReplaceNameChars(read.value().Suffix) : QString();
    return suffix.isEmpty() ? u"txt"_s : suffix;
}

Outcome Run(const QList<ExportItem> &items,
            const QString &destination,
            const Formats &formats,
            const Contents &contents,
            platform::TextControl &document,
            const std::function<void(int, const QString &)> &progress)
{
    ExportRun run(destination, formats, contents, document);
    // A folder has to come before the memos in it, because memo() leaves out a file whose folder
    // does not exist. Progress is told the index, from 0, before the item is worked on.
    for (int i = 0; i < items.size(); ++i) {
        if (progress)
            progress(i, items.at(i).Path);
        run.element(items.at(i));
    }
    // Converts the last, partly filled batch. This must precede finishWrites, since it queues more
    // files; the other way round, the outcome would be copied before their results were in.
    run.convertGathered();
    run.finishWrites();
    return run.outcome;
}

} // namespace qx::StructuredExport
