// What a memo's two content rows hold: the formatted content (RTF) and its plain-text copy
// (Raw) that the search reads, and the markers that tell a memo without content rows.
#pragma once

#include <core/Result.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qx::platform {
class TextControl;
}

namespace qx::MemoContent {

// Element type codes of memos; every code below 10 is a folder kind.
enum ElementType : int {
    RootType = 1,
    FolderType = 2,
    TrashType = 5,
    TextMemo = 10,
    CalcMemo = 15,
    PdfMemo = 18,
    CodeMemo = 21,
};
inline bool IsFolderKind(int type)
{
    return type < 10;
}
// The name of an element's type in the element lists (folder list, hit list, tags list):
// 10 "Text Memo", 2 "Folder", 21 "Code Memo", any other code "Calculation Memo".
QString ListTypeName(int type);

// keep-in-sync: new-document-markers (the content loads set them, the save reads them)
inline const QString NewDocMarker = QStringLiteral("<NewDoc>");
inline const QString NewCalcMarker = QStringLiteral("<NewCalc>");

// Whether an editor's Tag makes the save insert the content rows: text and calculation memos
// need their marker in any letter case, a code memo any text at all.
bool IsNewMarker(int elementType, const QString &tag);

// The storage format that text memos are written in: the setting "Unicode" (3, or 8 for the
// UTF-16 variant); anything else falls back to 3. The format tag is stored with the document,
// so reading never depends on the setting.
int TextStorageFormat(int settingValue);

// The plain-text copy of a form document from its input fields' texts in text order: "¿" and
// the text for each non-empty field, closed by one more "¿"; empty when all fields are empty.
QString FormDocumentPlainText(const QStringList &fieldTexts);
// The mark in front of every field text of that copy: the search tells entry forms by it.
inline const QString FormFieldMarker = QStringLiteral("¿");

// A form document is a text memo with input fields.
bool IsFormDocument(const platform::TextControl &editor);

// The plain-text copy of a text memo: a form document (one with input fields) contributes its
// fields only, any other document its whole text, table cells and frames each on their own
// line so that words of neighbouring cells never run together.
QString TextMemoPlainText(const platform::TextControl &editor);

// The settings header of a code memo: nine fields joined by "¿" and ten "¿" behind them.
struct CodeMemoHeader
{
    QString SyntaxKey; // file extension of the syntax entry; empty: no syntax
    QString Suffix;    // file suffix for exporting the code
    int BottomMargin = 1000;
    int LeftMargin = 1000;
    int RightMargin = 1000;
    int TopMargin = 1000;
    bool Landscape = false;
    bool NoColorPrint = false;
    int Contrast = 0;

    friend bool operator==(const CodeMemoHeader &, const CodeMemoHeader &) = default;
};
QString BuildCodeMemoHeader(const CodeMemoHeader &header);
// The header as the content column stores it: its text in UTF-8.
QByteArray CodeMemoHeaderBytes(const CodeMemoHeader &header);

// The stored header comes from the database, which other programs and imports write too, so it
// is read with bounds. Fields that are missing keep the defaults above, so a short header still
// opens; a number field counts as far as it starts with a number (none: 0). A damaged header
// (not UTF-8, longer than MaxCodeMemoHeaderLength, a key or suffix that is too long or holds
// control characters, a number field that does not fit 32 bits or is longer than any such number) is refused as a
// whole.
inline constexpr qsizetype MaxCodeMemoHeaderLength = 4096;
inline constexpr qsizetype MaxCodeMemoKeyLength = 255;
Result<CodeMemoHeader> ParseCodeMemoHeader(const QString &text);
Result<CodeMemoHeader> ReadCodeMemoHeader(const QByteArray &stored);

// A code memo's content as a file holds it (a code template, the content of a memo document):
// the header, "¬", the code. Read as UTF-8 behind a byte-order mark, UTF-8, or the Windows code
// page, whichever the bytes are. Only the first "¬" ends the header; a file without one is all
// code. A header that cannot be read is left out, so the code still comes in.
struct CodeContentFile
{
    std::optional<CodeMemoHeader> Header;
    QString Code;
};
CodeContentFile ReadCodeContentFile(const QByteArray &bytes);

} // namespace qx::MemoContent
