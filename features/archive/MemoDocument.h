// The memo document file (".qxo"): one memo carried out of a memo database. A zip of exactly two
// members, "m.~i" (a property bag with the header) and "m.~d" (the memo's content), with an
// archive comment naming format, type, date and writer. Reading trusts nothing in the file: it
// reads only those two members, and only when the sizes the zip records for them fit the limits
// of a stored memo; no read goes past the recorded size.
#pragma once

#include <platform/textcontrol/DocumentCompression.h>

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace qx::MemoDocument {

inline constexpr int HeaderVersion = 100;
inline const QString HeaderMember = QStringLiteral("m.~i");
inline const QString ContentMember = QStringLiteral("m.~d");

// Element type codes a document can carry; only the first three can be imported.
enum ElementType : int { TextMemo = 10, CalcMemo = 15, CodeMemo = 21, PdfMemo = 18 };
bool IsImportableType(int type);

inline constexpr qint64 MaxHeaderBytes = 64 * 1024;
// No memo of the editor comes near this: the largest body a stored text memo may hold.
inline constexpr qint64 MaxContentBytes = platform::DocumentCompression::MaxBodyBytes;

struct DocumentHeader
{
    QString Id; // a GUID in braces
    int Type = TextMemo;
    QString CreatorName;
    QDate Created;
};

// "100", the type, "0", the date as yymmdd, "00000" and the writer's full name.
QByteArray ArchiveCommentOf(int type, const QDate &written, const QString &creatorName);

// Writes the document to path, replacing it only once the new one is complete and intact.
// False, with error set, when path was left as it was.
bool Write(const QString &path,
           const DocumentHeader &header,
           const QByteArray &content,
           QString *error);

enum class ReadOutcome {
    Read,
    NotADocument,     // no zip, or not a memo document's members
    PasswordRefused,  // three wrong passwords
    Cancelled,        // the password ask was answered empty
    Damaged,          // members missing, too large or unreadable
    HeaderUnreadable, // no header bag, or a version below 100
    NewerVersion,     // a header version above 100
    UnsupportedType,  // a type that cannot be imported (a PDF memo, a newer kind)
    NoRegularFile,    // a FIFO, a device, a socket or a folder (Reason names it)
};

struct ReadResult
{
    ReadOutcome Outcome = ReadOutcome::Damaged;
    QString Reason; // for NoRegularFile: what the path is instead
    DocumentHeader Header;
    QByteArray Content;
};

inline constexpr int MaxPasswordAsks = 3;

// Asks for the password of an encrypted document; null or empty stops the reading.
using PasswordAsk = std::function<std::optional<QString>()>;

ReadResult Read(const QString &path, const PasswordAsk &askPassword);

// The title an imported document gets: its file name without every ".qxo" (case counts).
QString TitleOf(const QString &path);

// True for a GUID in braces, the only form of id taken from a document.
bool IsBracedGuid(const QString &id);

} // namespace qx::MemoDocument
