/*
 * Decides what a drop does from the file name, the key state and the offered effects alone; no
 * file is opened and no state is kept. The editor and the memo tree have separate tables that
 * differ on purpose of use: a .LOG or .XLS file becomes a memo in the tree but is not embedded,
 * while .HTX is embedded but refused by the tree. A new extension therefore has to be considered
 * in both.
 */
#include "DropKinds.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx::DropKinds {

std::optional<EmbeddableKind> EditorKind(const QString &path, bool pdfConverterPresent)
{
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == u"DOC" || suffix == u"DOT")
        return EmbeddableKind{u" Word Document"_s, 9};
    if (suffix == u"DOCX" || suffix == u"DOTX")
        return EmbeddableKind{u" Word Document"_s, 13};
    if (suffix == u"TXT")
        return EmbeddableKind{u" Text File"_s, 1};
    if (suffix == u"RTF")
        return EmbeddableKind{u" Rich Text Document"_s, 5};
    if (suffix == u"HTM" || suffix == u"HTML" || suffix == u"HTX")
        return EmbeddableKind{u" Website"_s, 4};
    if (suffix == u"PDF" && pdfConverterPresent)
        return EmbeddableKind{u" PDF Document"_s, 1, /*Pdf*/ true};
    return std::nullopt;
}

TreeKind TreeKindOf(const QString &path, bool first, bool pdfTaken)
{
    static const QStringList documents{u".TXT"_s,
                                       u".RTF"_s,
                                       u".XLS"_s,
                                       u".DOC"_s,
                                       u".DOT"_s,
                                       u".HTM"_s,
                                       u"HTML"_s,
                                       u".LOG"_s,
                                       u"XLSX"_s,
                                       u"DOTX"_s,
                                       u"DOCX"_s};
    // Four characters hold the dot of a three-letter extension but not of a longer one: "a.txt"
    // gives ".TXT", "a.docx" gives "DOCX". Entries in the table must be written the same way.
    const QString tail = path.right(4).toUpper();
    if (tail == u".QXR")
        return first ? TreeKind::OpenDatabase : TreeKind::Refused;
    if (tail == u".QXO")
        return first ? TreeKind::MemoDocument : TreeKind::Refused;
    if (documents.contains(tail) || (tail == u".PDF" && pdfTaken))
        return TreeKind::NewMemo;
    return TreeKind::Refused;
}

int EditorDropEffect(int shift, int effect)
{
    switch (shift) {
    case 0:
    case 1:
        return EffectMove;
    case 2:
        return EffectCopy;
    case 3:
        return EffectLink;
    // Reached by every state with Alt, such as 4 or 6.
    default:
        return effect;
    }
}

int EditorDragOverEffect(int shift, int offered)
{
    // An exact comparison, not a bit test: when the source offers copy and move (3), no key still
    // gives move.
    if ((shift == 0 || shift == 1) && offered == EffectCopy)
        return EffectCopy;
    return EditorDropEffect(shift, offered);
}

int FileDropEffect(int effect)
{
    // Anything but an exact link becomes copy, EffectMove and EffectNone included.
    return effect == EffectLink ? EffectLink : EffectCopy;
}

} // namespace qx::DropKinds
