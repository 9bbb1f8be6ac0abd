/*
 * Imports the listed documents one after another: each is read and converted first, then its
 * missing folders, its element row and its two content rows are written in one nested transaction.
 * A batch transaction spans several documents and is committed when its interval is over, before a
 * question is shown and at the end of the run. The levels, position counters and memo count mirror
 * what the open transactions have written, so they are put back when a rollback takes those rows
 * away. Unreadable documents are only logged, while database errors may also ask whether to go on.
 */
#include "ImportRun.h"

#include "DocumentEmbedding.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <memosession/MemoCommands.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoStorage.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/TextControl.h>
#include <tree/ElementTable.h>

#include <QElapsedTimer>
#include <QHash>

#include <chrono>
#include <new>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx::ImportRun {

namespace {

using platform::ComError;
using platform::TextControl;

// Besides being logged, this number makes runError carry on without a question.
constexpr int FileAccessError = 75;
constexpr int NotValidInFormat = 321;
constexpr int OverflowError = 6;
constexpr int OutOfMemory = 7;
constexpr int FolderType = 2;
// Highest position below a parent; as positions start at 0, one folder has room for 32768
// children.
constexpr int MaxPos = 32767;
constexpr qsizetype MaxTitleLength = 255;
const QString CrLf = u"\r\n"_s;

struct CodeKind
{
    // In lower case and with its point, because KindOf compares it whole with the lower-cased
    // extension.
    const char16_t *extension;
    int runNumber;
};

// The code files in their run-number order (51 is HTML read as code).
constexpr CodeKind CodeKinds[] = {{u".bas", 52},
                                  {u".cpp", 53},
                                  {u".ini", 54},
                                  {u".lua", 55},
                                  {u".pas", 56},
                                  {u".sql", 57},
                                  {u".vbs", 58},
                                  {u".xml", 59},
                                  {u".js", 60},
                                  {u".py", 61}};

// What a document gave: nothing to import when PlainText is empty.
struct Converted
{
    // The stored bytes of a text memo, or the built header of a code memo.
    QVariant Content;
    QString PlainText;
};

// A logged error of the run or of the conversion.
struct Failure
{
    int Number = 0;
    QString Entry;
    bool Ask = false;
    QString Description;
};

// Carries a finished log entry out of reading and conversion. importOne logs it and takes the next
// document, without the question that runError can ask.
class ReadFailure : public std::exception
{
public:
    explicit ReadFailure(QString entry)
        : Entry(std::move(entry))
    {}
    QString Entry;
};

// Entries are simply appended to the log, so the two line ends after the path leave a blank line
// between them.
QString logEntry(int number, const QString &what, const QString &path)
{
    return QString::number(number) + u": "_s + what + CrLf + path + CrLf + CrLf;
}

QByteArray readDocument(const QString &path)
{
    platform::OutsideRead read = platform::ReadOutsideFile(path, MaxFileBytes);
    if (!read.ok())
        throw ReadFailure(logEntry(FileAccessError, read.Error, path));
    return std::move(read.Bytes);
}

// Checked before the editor lays it out: past the limits Qt would take minutes and the memo
// could never be stored.
QString decodedText(const QByteArray &bytes, const QString &path, bool forTheEditor)
{
    platform::OutsideText text = platform::DecodeOutsideText(bytes);
    if (!text.ok())
        throw ReadFailure(logEntry(NotValidInFormat, text.Error, path));
    // Code skips this check because its text never passes through the editor.
    if (forTheEditor && !DocumentEmbedding::FitsAMemo(text.Text))
        throw ReadFailure(logEntry(NotValidInFormat,
                                   u"The text is too large for a memo (more than %1 characters "
                                   u"or %2 paragraphs)."_s
                                           .arg(platform::DocumentLimits::MaxCharacters)
                                           .arg(platform::DocumentLimits::MaxParagraphs),
                                   path));
    return std::move(text.Text);
}

QString extensionWithoutPoint(const QString &extension)
{
    return extension.mid(1);
}

// The documents of about one interval are committed together: one sync of the journal for
// many, and a crash loses no more than the documents of the last interval. Each document goes
// on in a savepoint of its own inside the batch.
class Batch
{
public:
    Batch(platform::ado::Connection &db, std::chrono::milliseconds interval)
        : m_db(db)
        , m_interval(interval)
    {}
    // The batch is still open here only when an exception leaves the run, since run() ends with a
    // commit; its rows are then taken back.
    ~Batch()
    {
        if (m_open)
            rollBack();
    }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    // True when this opened a new batch.
    bool open()
    {
        // An open batch goes on, and the false tells openBatch to keep its older snapshot.
        if (m_open)
            return false;
        // The flag follows a successful BeginTrans, so a failed start leaves the destructor
        // nothing to roll back.
        m_db.BeginTrans();
        m_open = true;
        m_clock.start();
        return true;
    }
    // Asked only between documents, so one slow document can stretch a batch beyond the interval.
    bool due() const { return m_open && m_clock.elapsed() >= m_interval.count(); }
    // Throws when the commit fails; the batch is rolled back then.
    void commit()
    {
        if (!m_open)
            return;
        m_open = false;
        try {
            m_db.CommitTrans();
        } catch (...) {
            m_open = true;
            // Clears the flag again, so the destructor does not roll back a second time after the
            // rethrow.
            rollBack();
            throw;
        }
    }

private:
    void rollBack()
    {
        m_open = false;
        // The destructor calls this too, and an exception leaving a destructor would end the
        // program.
        try {
            m_db.RollbackTrans();
        } catch (...) {
            // The failure that ended the batch is the one to report.
        }
    }

    platform::ado::Connection &m_db;
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_clock;
    bool m_open = false;
};

// Serves one run. It keeps references to the job and the callbacks, so both must outlive it, and
// it uses one editor for one document after another.
class Importer
{
public:
    Importer(MemoSession &session, const Job &job, const Callbacks &callbacks)
        : m_session(session)
        , m_job(job)
        , m_callbacks(callbacks)
        , m_batch(*session.DB, job.CommitInterval)
    {}

    Outcome run()
    {
        Level destination{{}, m_job.DestinationId};
        // New children go behind those the destination already has.
        m_counters.insert(m_job.DestinationId, nextPosOf(m_job.DestinationId));
        m_levels = {destination};
        const qsizetype count = m_job.ImportList.size();
        for (qsizetype i = 0; i < count && !m_outcome.Stopped; ++i) {
            m_outcome.Reached = int(i + 1);
            // False means that no transaction could be started; nothing may be written then, so
            // the run ends.
            if (!openBatch())
                break;
            importOne(m_job.ImportList.at(i));
            if (m_batch.due())
                commitBatch(m_job.ImportList.at(i));
        }
        // Stores the last batch, which may not have been due yet, also after a stop. With an empty
        // list Reached is 0, value(-1) gives an empty string and the commit has nothing to do.
        commitBatch(m_job.ImportList.value(m_outcome.Reached - 1));
        return m_outcome;
    }

private:
    // One step of the latest document's folder path: the name on disk and the element that stands
    // for it. An empty name matches no folder, so mirrorFolders fills the level anew.
    struct Level
    {
        QString name;
        QString element;
    };

    // What the run knew before the open batch, for when its commit fails.
    struct Committed
    {
        QList<Level> levels;
        QHash<QString, qint32> counters;
        int memosMade = 0;
    };

    bool openBatch()
    {
        try {
            // The snapshot is taken only when a new batch starts, because a failed commit goes
            // back to exactly that point.
            if (m_batch.open())
                m_committed = {m_levels, m_counters, m_outcome.MemosMade};
            return true;
        } catch (const ComError &error) {
            // No single document is at fault here, so the entry names the root folder.
            log(logEntry(error.Number, error.Description, m_job.RootFolder));
            m_outcome.Stopped = true;
            return false;
        }
    }

    // Does nothing without an open batch. A failed commit does not stop the run: the next document
    // opens a new batch, and folders lost with the old one are made again because their levels are
    // forgotten.
    void commitBatch(const QString &lastRelative)
    {
        try {
            m_batch.commit();
        } catch (const ComError &error) {
            // The batch's folders and memos went with the rollback.
            m_levels = m_committed.levels;
            m_counters = m_committed.counters;
            // With 40 memos when the batch began and 47 now, 7 are reported as lost and the count
            // returns to 40.
            const int lost = m_outcome.MemosMade - m_committed.memosMade;
            m_outcome.MemosMade = m_committed.memosMade;
            log(logEntry(error.Number,
                         error.Description
                                 + u" (the last %1 documents imported were not stored)"_s.arg(
                                         lost),
                         shownPath(lastRelative)));
        }
    }

    qint32 nextPosOf(const QString &folder)
    {
        const ElementTable table(*m_session.DB, m_session.MemoTable);
        const std::optional<int> max = table.maxPos(folder);
        // A highest position of 4 gives 5; a folder without one starts at 0.
        return max ? *max + 1 : 0;
    }

    QString shownPath(const QString &relative) const
    {
        return FileHandling::AddPathSeparator(m_job.RootFolder) + relative;
    }

    // Reading and conversion come before the transaction, so an unreadable document makes no
    // folders and needs no rollback. Only the writing steps can lead to runError.
    void importOne(const QString &relative)
    {
        const QString path = shownPath(relative);
        if (m_callbacks.progress)
            m_callbacks.progress(m_outcome.Reached, path);
        QStringList parts = relative.split(u'/');
        const QString fileName = parts.takeLast();
        // Level j stands for the folder parts[j - 1]; level 0 for the destination.
        const qsizetype depth = parts.size() + 1;
        // Shrinking drops the deeper folders of the previous document, growing adds levels with
        // empty names. For "a/b/Note.rtf" the parts are a and b, so three levels remain: the
        // destination, a and b.
        m_levels.resize(depth);
        const QString extension = FileHandling::FileExtensionFromPath(fileName).toLower();
        const DocumentKind kind = KindOf(extension, m_job.HtmlChosen);
        // Only the length of the extension counts here, so its lower-casing does not matter:
        // "Note.RTF" gives "Note".
        const QString title = fileName.left(fileName.size() - extension.size());

        Converted converted;
        try {
            converted = kind.isCode() ? readCode(path, extension) : convertText(path, kind);
        } catch (const ReadFailure &failure) {
            log(failure.Entry);
            return;
        } catch (const std::bad_alloc &) {
            // Lets go of a half-loaded document before the next one is tried.
            m_editor.resetContents();
            log(logEntry(OutOfMemory, u"Out of memory: the document is too large."_s, path));
            return;
        }
        // An empty document is passed over without a log entry, and no folder is made for it.
        if (converted.PlainText.isEmpty())
            return;

        // Copied after the resize, so that the restored levels still fit this document's depth.
        const QList<Level> levelsBefore = m_levels;
        const QHash<QString, qint32> countersBefore = m_counters;
        try {
            inTransaction(*m_session.DB, [&] {
                const QString parent = mirrorFolders(parts);
                const QString id = insertElement(parent, kind.Typ, title);
                writeContent(id, converted);
            });
            // Counted only once the nested transaction has ended without an error.
            ++m_outcome.MemosMade;
        } catch (const ComError &error) {
            // The folders made for this document went with the rollback.
            m_levels = levelsBefore;
            m_counters = countersBefore;
            // Must follow the restoring: it may commit the batch, and when that fails commitBatch
            // puts back an even older state, which must not be overwritten.
            runError(error.Number, error.Description, path);
        }
    }

    // Returns the element the document goes under, making the folders that differ from the
    // previous document's path. Only that one path is remembered, so documents of a folder must
    // stand together in the list: "a/x", "b/y", "a/z" would make folder a twice.
    QString mirrorFolders(const QStringList &folders)
    {
        for (qsizetype j = 1; j <= folders.size(); ++j) {
            const QString &name = folders.at(j - 1);
            Level &level = m_levels[j];
            if (!level.name.isEmpty() && level.name == name)
                continue;
            level.name = name;
            // Below a changed folder the old names no longer count: after "a/c" the path "b/c"
            // needs a new c under b.
            for (qsizetype deeper = j + 1; deeper < m_levels.size(); ++deeper)
                m_levels[deeper].name.clear();
            // With a least depth of 3, levels 1 and 2 are the destination itself: "a/b/x.rtf"
            // lands directly in it, and "a/b/c/y.rtf" only makes folder c.
            if (j < m_job.ImportMinDepth) {
                level.element = m_job.DestinationId;
                continue;
            }
            const QString id = insertElement(m_levels.at(j - 1).element, FolderType, name);
            // A new folder has no children, so its positions start at 0 without asking the
            // database.
            m_counters.insert(id, 0);
            m_levels[j].element = id;
        }
        // For a document directly in the root folder this is level 0, the destination.
        return m_levels.at(folders.size()).element;
    }

    QString insertElement(const QString &parent, int typ, const QString &title)
    {
        // This reference into the hash stays valid because nothing is added to the hash before the
        // method returns.
        qint32 &counter = m_counters[parent];
        if (counter > MaxPos)
            throw ComError(OverflowError, u"Overflow"_s);
        // Checked before the insert, so a title is refused rather than shortened; the error takes
        // the document's new folders with it.
        if (title.size() > MaxTitleLength)
            throw ComError(0, u"The title is longer than 255 characters."_s);
        const QString id = MemoSchema::NewGuid();
        platform::ado::Command &insert = *m_session.Commands.cmdInsertElement;
        const QVariantList values = {id,
                                     parent,
                                     counter,
                                     typ,
                                     title,
                                     QVariant(),
                                     m_session.UserID,
                                     m_session.UserID,
                                     QVariant(),
                                     QVariant()};
        // Values are bound by place, so their order has to match the parameters of the prepared
        // command.
        for (int i = 0; i < values.size(); ++i)
            insert.Parameters(i).Value = values.at(i);
        insert.Execute();
        // Moves on only after the row is written, so a failed insert uses up no position.
        ++counter;
        return id;
    }

    // Both rows carry the id of the element just inserted. This runs inside the document's
    // transaction, so a failure here removes the element as well.
    void writeContent(const QString &id, const Converted &converted)
    {
        platform::ado::Command &content = *m_session.Commands.cmdInsertTexte;
        content.Parameters(0).Value = id;
        content.Parameters(1).Value = MemoStorage::StoredContent(m_session,
                                                                 converted.Content,
                                                                 converted.PlainText);
        content.Execute();
        platform::ado::Command &plain = *m_session.Commands.cmdInsertRaw;
        plain.Parameters(0).Value = id;
        plain.Parameters(1).Value = converted.PlainText;
        plain.Execute();
    }

    // The source goes into the plain text and only the header into the content. The header is a
    // copy, so one file's key and suffix do not reach the job's standard; ".sql" sets both to
    // "sql".
    Converted readCode(const QString &path, const QString &extension)
    {
        const QString code = decodedText(readDocument(path), path, false);
        MemoContent::CodeMemoHeader header = m_job.CodeStandard;
        header.SyntaxKey = extensionWithoutPoint(extension);
        header.Suffix = header.SyntaxKey;
        return {MemoContent::BuildCodeMemoHeader(header), code};
    }

    // Gives an empty result for a document without visible text. Editor errors are turned into
    // ReadFailure, so they are logged like read errors and never reach the question in runError.
    Converted convertText(const QString &path, const DocumentKind &kind)
    {
        const QByteArray bytes = readDocument(path);
        const int storageFormat = MemoContent::TextStorageFormat(Global::StorageFormat);
        if (kind.RunNumber == TextControl::FormatText)
            return convertPlainText(decodedText(bytes, path, true), path, storageFormat);
        // The editor may still hold the previous document.
        m_editor.resetContents();
        try {
            switch (kind.RunNumber) {
            case TextControl::FormatHtml:
                m_editor.loadFromMemory(bytes, TextControl::FormatHtml);
                break;
            // RTF and both Word formats come this way.
            default:
                loadThroughOffice(path, bytes, kind);
                break;
            }
            const QString plain = MemoContent::TextMemoPlainText(m_editor);
            // White space alone counts as empty, but the text that is kept is not trimmed.
            if (plain.trimmed().isEmpty())
                return {};
            return {m_editor.saveToMemory(storageFormat), plain};
        } catch (const ComError &error) {
            m_editor.resetContents();
            throw ReadFailure(logEntry(error.Number, error.Description, path));
        }
    }

    // Stored straight from the text: the editor would lay out every document. It only lends
    // its defaults.
    Converted convertPlainText(const QString &text, const QString &path, int storageFormat)
    {
        try {
            TextControl::StoredText stored = m_editor.storedFromPlainText(text, storageFormat);
            if (stored.PlainText.trimmed().isEmpty())
                return {};
            return {std::move(stored.Bytes), std::move(stored.PlainText)};
        } catch (const ComError &error) {
            throw ReadFailure(logEntry(error.Number, error.Description, path));
        }
    }

    // Reads by path first; the second try for an old Word document uses the bytes already in
    // memory. The error is logged only when that fails too.
    void loadThroughOffice(const QString &path, const QByteArray &bytes, const DocumentKind &kind)
    {
        DocumentEmbedding::Loaded loaded = DocumentEmbedding::Read(path, kind.RunNumber);
        // An old Word document is often RTF under another name.
        if (!loaded.Error.isEmpty() && kind.RunNumber == TextControl::FormatDoc)
            loaded = DocumentEmbedding::FromRtf(bytes);
        if (!loaded.Error.isEmpty())
            throw ReadFailure(logEntry(NotValidInFormat,
                                       u"This document is no valid "_s + kind.KindName
                                               + u"-File."_s,
                                       path));
        // The format comes from the loader rather than from kind, because the RTF attempt may have
        // supplied the bytes.
        m_editor.loadFromMemory(loaded.Bytes, loaded.Format);
    }

    void log(const QString &entry)
    {
        m_outcome.ImportErrorLog += entry;
        ++m_outcome.ImportErrorCount;
    }

    // Logs a database error and may let the user end the run. Without a question the run goes on.
    void runError(int number, const QString &description, const QString &path)
    {
        log(QString::number(number) + u".x: "_s + description + CrLf + path + CrLf + CrLf);
        if (number == FileAccessError || m_job.SuppressQuestions || !m_callbacks.askGoOn)
            return;
        // What is done stays, whatever the answer and however long the question waits.
        commitBatch(m_job.ImportList.value(m_outcome.Reached - 1));
        // Only the question shows the changed wording; the log keeps the description as it was
        // raised.
        QString shown = description;
        shown.replace(u"Microsoft Jet"_s, u"Quillbox"_s);
        const bool goOn
                = m_callbacks.askGoOn(u"Errors in Data Import: "_s + QString::number(number),
                                      shown + u"\rFile: "_s + path
                                              + u"\r\rWould you like to continue with the import?"_s);
        if (!goOn)
            m_outcome.Stopped = true;
    }

    MemoSession &m_session;
    const Job &m_job;
    const Callbacks &m_callbacks;
    Outcome m_outcome;
    QList<Level> m_levels;
    QHash<QString, qint32> m_counters;
    TextControl m_editor;
    Batch m_batch;
    Committed m_committed;
};

} // namespace

// HTML is settled before the code table is searched, as it is a text memo or a code memo depending
// on htmlChosen. An extension found nowhere, or none, is read as plain text.
DocumentKind KindOf(const QString &extension, bool htmlChosen)
{
    const QString e = extension.toLower();
    if (e == u".rtf")
        return {TextControl::FormatRtf, MemoContent::TextMemo, u"Rich Text"_s};
    if (e == u".doc" || e == u".dot")
        return {TextControl::FormatDoc, MemoContent::TextMemo, u"Microsoft Word"_s};
    if (e == u".docx" || e == u".dotx")
        return {TextControl::FormatDocx, MemoContent::TextMemo, u"Microsoft Word"_s};
    if (e == u".htm" || e == u".html" || e == u".htx") {
        if (htmlChosen)
            return {TextControl::FormatHtml, MemoContent::TextMemo, u"HTML"_s};
        return {51, MemoContent::CodeMemo, {}};
    }
    for (const CodeKind &code : CodeKinds)
        if (e == QStringView(code.extension))
            return {code.runNumber, MemoContent::CodeMemo, {}};
    return {TextControl::FormatText, MemoContent::TextMemo, u"Text"_s};
}

Outcome Run(MemoSession &session, const Job &job, const Callbacks &callbacks)
{
    // The importer is a temporary, so an exception still passes through its batch's destructor and
    // rolls back before it reaches the caller.
    return Importer(session, job, callbacks).run();
}

} // namespace qx::ImportRun
