#include "ImportRun.h"

#include "DocumentEmbedding.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <memosession/MemoCommands.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Win1252.h>
#include <platform/textcontrol/TextControl.h>
#include <tree/ElementTable.h>

#include <QFile>
#include <QHash>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx::ImportRun {

namespace {

using platform::ComError;
using platform::TextControl;

constexpr int FileAccessError = 75;
constexpr int NotValidInFormat = 321;
constexpr int OverflowError = 6;
constexpr int FolderType = 2;
constexpr int MaxPos = 32767;
constexpr qsizetype MaxTitleLength = 255;
const QString CrLf = u"\r\n"_s;

struct CodeKind
{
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

class ReadFailure : public std::exception
{
public:
    explicit ReadFailure(QString entry)
        : Entry(std::move(entry))
    {}
    QString Entry;
};

std::optional<QByteArray> readBounded(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return std::nullopt;
    return file.read(MaxFileBytes);
}

QString extensionWithoutPoint(const QString &extension)
{
    return extension.mid(1);
}

class Importer
{
public:
    Importer(MemoSession &session, const Job &job, const Callbacks &callbacks)
        : m_session(session)
        , m_job(job)
        , m_callbacks(callbacks)
    {}

    Outcome run()
    {
        Level destination{{}, m_job.DestinationId};
        m_counters.insert(m_job.DestinationId, nextPosOf(m_job.DestinationId));
        m_levels = {destination};
        const qsizetype count = m_job.ImportList.size();
        for (qsizetype i = 0; i < count && !m_outcome.Stopped; ++i) {
            m_outcome.Reached = int(i + 1);
            importOne(m_job.ImportList.at(i));
        }
        return m_outcome;
    }

private:
    struct Level
    {
        QString name;
        QString element;
    };

    qint32 nextPosOf(const QString &folder)
    {
        const ElementTable table(*m_session.DB, m_session.MemoTable);
        const std::optional<int> max = table.maxPos(folder);
        return max ? *max + 1 : 0;
    }

    QString shownPath(const QString &relative) const
    {
        return FileHandling::AddPathSeparator(m_job.RootFolder) + relative;
    }

    void importOne(const QString &relative)
    {
        const QString path = shownPath(relative);
        if (m_callbacks.progress)
            m_callbacks.progress(m_outcome.Reached, path);
        QStringList parts = relative.split(u'/');
        const QString fileName = parts.takeLast();
        // Level j stands for the folder parts[j - 1]; level 0 for the destination.
        const qsizetype depth = parts.size() + 1;
        m_levels.resize(depth);
        const QString extension = FileHandling::FileExtensionFromPath(fileName).toLower();
        const DocumentKind kind = KindOf(extension, m_job.HtmlChosen);
        const QString title = fileName.left(fileName.size() - extension.size());

        Converted converted;
        try {
            converted = kind.isCode() ? readCode(path, extension) : convertText(path, kind);
        } catch (const ReadFailure &failure) {
            log(failure.Entry);
            return;
        }
        if (converted.PlainText.isEmpty())
            return;

        const QList<Level> levelsBefore = m_levels;
        const QHash<QString, qint32> countersBefore = m_counters;
        try {
            inTransaction(*m_session.DB, [&] {
                const QString parent = mirrorFolders(parts);
                const QString id = insertElement(parent, kind.Typ, title);
                writeContent(id, converted);
            });
            ++m_outcome.MemosMade;
        } catch (const ComError &error) {
            // The folders made for this document went with the rollback.
            m_levels = levelsBefore;
            m_counters = countersBefore;
            runError(error.Number, error.Description, path);
        }
    }

    QString mirrorFolders(const QStringList &folders)
    {
        for (qsizetype j = 1; j <= folders.size(); ++j) {
            const QString &name = folders.at(j - 1);
            Level &level = m_levels[j];
            if (!level.name.isEmpty() && level.name == name)
                continue;
            level.name = name;
            for (qsizetype deeper = j + 1; deeper < m_levels.size(); ++deeper)
                m_levels[deeper].name.clear();
            if (j < m_job.ImportMinDepth) {
                level.element = m_job.DestinationId;
                continue;
            }
            const QString id = insertElement(m_levels.at(j - 1).element, FolderType, name);
            m_counters.insert(id, 0);
            m_levels[j].element = id;
        }
        return m_levels.at(folders.size()).element;
    }

    QString insertElement(const QString &parent, int typ, const QString &title)
    {
        qint32 &counter = m_counters[parent];
        if (counter > MaxPos)
            throw ComError(OverflowError, u"Overflow"_s);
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
        for (int i = 0; i < values.size(); ++i)
            insert.Parameters(i).Value = values.at(i);
        insert.Execute();
        ++counter;
        return id;
    }

    void writeContent(const QString &id, const Converted &converted)
    {
        platform::ado::Command &content = *m_session.Commands.cmdInsertTexte;
        content.Parameters(0).Value = id;
        content.Parameters(1).Value = converted.Content;
        content.Execute();
        platform::ado::Command &plain = *m_session.Commands.cmdInsertRaw;
        plain.Parameters(0).Value = id;
        plain.Parameters(1).Value = converted.PlainText;
        plain.Execute();
    }

    Converted readCode(const QString &path, const QString &extension)
    {
        const std::optional<QByteArray> bytes = readBounded(path);
        if (!bytes)
            return {};
        MemoContent::CodeMemoHeader header = m_job.CodeStandard;
        header.SyntaxKey = extensionWithoutPoint(extension);
        header.Suffix = header.SyntaxKey;
        return {MemoContent::BuildCodeMemoHeader(header), platform::FromUtf8OrWin1252(*bytes)};
    }

    Converted convertText(const QString &path, const DocumentKind &kind)
    {
        m_editor.resetContents();
        const std::optional<QByteArray> bytes = readBounded(path);
        if (!bytes)
            throw ReadFailure(QString::number(FileAccessError) + u": The file could not be read."_s
                              + CrLf + path + CrLf + CrLf);
        try {
            switch (kind.RunNumber) {
            case TextControl::FormatText:
                m_editor.setText(platform::FromUtf8OrWin1252(*bytes));
                break;
            case TextControl::FormatHtml:
                m_editor.loadFromMemory(*bytes, TextControl::FormatHtml);
                break;
            default:
                loadThroughOffice(path, *bytes, kind);
                break;
            }
        } catch (const ComError &error) {
            m_editor.resetContents();
            throw ReadFailure(QString::number(error.Number) + u": "_s + error.Description + CrLf
                              + path + CrLf + CrLf);
        }
        const QString plain = MemoContent::TextMemoPlainText(m_editor);
        if (plain.trimmed().isEmpty())
            return {};
        return {m_editor.saveToMemory(MemoContent::TextStorageFormat(Global::StorageFormat)), plain};
    }

    void loadThroughOffice(const QString &path, const QByteArray &bytes, const DocumentKind &kind)
    {
        DocumentEmbedding::Loaded loaded = DocumentEmbedding::Read(path, kind.RunNumber);
        // An old Word document is often RTF under another name.
        if (!loaded.Error.isEmpty() && kind.RunNumber == TextControl::FormatDoc)
            loaded = DocumentEmbedding::FromRtf(bytes);
        if (!loaded.Error.isEmpty())
            throw ReadFailure(QString::number(NotValidInFormat) + u": This document is no valid "_s
                              + kind.KindName + u"-File."_s + CrLf + path + CrLf + CrLf);
        m_editor.loadFromMemory(loaded.Bytes, loaded.Format);
    }

    void log(const QString &entry)
    {
        m_outcome.ImportErrorLog += entry;
        ++m_outcome.ImportErrorCount;
    }

    void runError(int number, const QString &description, const QString &path)
    {
        log(QString::number(number) + u".x: "_s + description + CrLf + path + CrLf + CrLf);
        if (number == FileAccessError || m_job.SuppressQuestions || !m_callbacks.askGoOn)
            return;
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
};

} // namespace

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
    return Importer(session, job, callbacks).run();
}

} // namespace qx::ImportRun
