// The structured export: every chosen memo one file and every chosen folder one folder below
// the destination, mirroring the tree; failures are logged per element and the run goes on.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qx::platform {
class TextControl;
}

namespace qx::StructuredExport {

// One chosen element, in tree order; record 0 is the start folder.
struct ExportItem
{
    QString Key;
    QString Path;  // the file titles from the start folder down, joined by "/"
    QString Title; // the file title (trailing dots removed, "x" for none)
    int Page = 0;
    int Typ = 0; // below 10 a folder; 10 text, 15 calculation, 18 PDF, 21 code
};

constexpr int OfficeBatchSize = 40;

enum : int { TextMemo = 10, CalcMemo = 15, PdfMemo = 18, CodeMemo = 21 };

struct Formats
{
    int TextFormat = 1; // the text editor's save format
    QString TextExtension = QStringLiteral("txt");
    QString CalcFormat = QStringLiteral("xls"); // also the extension
    QString PdfExtension = QStringLiteral("pdf");
    // The LibreOffice that writes the Word formats (Global::OfficeProgram()); "" for none.
    QString OfficeProgram;
};

// Where the memos' contents come from: the stored bytes (RTF column) and the code text (Raw
// column), nothing for a memo without a row. May raise.
struct Contents
{
    std::function<std::optional<QByteArray>(const QString &key)> Stored;
    std::function<std::optional<QString>(const QString &key)> CodeText;
};

struct Outcome
{
    int ErrorCount = 0;     // every failure
    int CalcErrorCount = 0; // those of calculation memos
    int OtherErrorCount = 0; // those of folders, code memos and PDF memos
    QString Log;            // one entry per error, each ending with a blank line
    QStringList Written;    // the files, in order
};

// The closing lines of an export's error log: "---" and the failures of text memos and of
// calculation memos, and a line for those of other elements when there are any.
QString ErrorSummary(int textErrors, int calcErrors, int otherErrors);

// Writes items below destination (an existing or creatable folder). document is the hidden
// editor that text memos pass through; progress is told each index as its turn comes. Text
// memos in the Word formats are gathered and converted by LibreOffice in batches of
// OfficeBatchSize, one start per batch. The files are written on threads of their own; the
// outcome (Written, the log) keeps the order of the items.
Outcome Run(const QList<ExportItem> &items,
            const QString &destination,
            const Formats &formats,
            const Contents &contents,
            platform::TextControl &document,
            const std::function<void(int index, const QString &name)> &progress = {});

// The file suffix of a code memo from its stored header (second "¿" field), "txt" for none.
QString CodeSuffix(const QByteArray &header);

} // namespace qx::StructuredExport
