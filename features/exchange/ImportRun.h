// The working half of the import wizard: the chosen document files of one folder tree become
// folders and memos below a destination folder, each document with its folders all or nothing,
// so that a failed or stopped document leaves no memo without its content; the finished
// documents are committed in batches of about a second.
#pragma once

#include <memosession/MemoContent.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace qx {

struct MemoSession;

namespace ImportRun {

// How a document is converted, by the run number of its extension: 1 plain text, 4 HTML,
// 5 RTF, 9 Word 97-2003, 13 Word 2007, 51 to 61 code files (50 and above: a code memo).
struct DocumentKind
{
    int RunNumber = 1;
    int Typ = MemoContent::TextMemo;
    QString KindName; // as the log names it; empty for code files
    bool isCode() const { return RunNumber >= 50; }
};

// extension: with its point, compared in lower case ("" for none).
DocumentKind KindOf(const QString &extension, bool htmlChosen);

struct Job
{
    // The folder on disk that the selection tree's root stands for.
    QString RootFolder;
    // The chosen documents below RootFolder, "/"-separated, in the order they are created.
    QStringList ImportList;
    // The least number of path levels of a document (a file in RootFolder has 1): levels
    // above it stand for the destination, so no folder is made for them.
    int ImportMinDepth = 1;
    QString DestinationId;
    bool HtmlChosen = false;
    // The page set-up that imported code memos take (key and suffix are set per file).
    MemoContent::CodeMemoHeader CodeStandard;
    bool SuppressQuestions = false;
    // Finished documents are committed together about this often.
    std::chrono::milliseconds CommitInterval{1000};
};

struct Outcome
{
    int Reached = 0; // the number of the document the run got to
    bool Stopped = false;
    int ImportErrorCount = 0;
    QString ImportErrorLog;
    int MemosMade = 0;
};

struct Callbacks
{
    // Before document number (1-based) is handled; the path as the log shows it.
    std::function<void(int number, const QString &path)> progress;

    // After an error: true to go on. Unset: go on.
    std::function<bool(const QString &title, const QString &text)> askGoOn;
};

// Needs session.DB with the session's prepared commands. Rows already written stay when the
// run is stopped.
Outcome Run(MemoSession &session, const Job &job, const Callbacks &callbacks = {});

// Files are read only up to this size; larger ones are logged and left out.
inline constexpr qint64 MaxFileBytes = qint64(64) * 1024 * 1024;

} // namespace ImportRun
} // namespace qx
