/*
 * Turns an element's type, title and position into the pieces of a memo link and joins them. The
 * functions keep no state; a caller passes the letter from KindOf on to Assemble and
 * LinkFileKindWord.
 */
#include "MemoLinkText.h"

#include <core/FileHandling.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoLinkText {

namespace {
enum : int { RootPicture = 1, TextMemo = 10, CalcMemo = 15, CodeMemo = 21 };
constexpr qsizetype FileNameLength = 128;
constexpr qsizetype PaneTitleLength = 255;
// Leaves room for the three dots: a title of 300 characters becomes 252 + 3 = 255, the longest
// that passes uncut.
constexpr qsizetype PaneTitleKept = 252;
} // namespace

Kind KindOf(int typeCode)
{
    switch (typeCode) {
    case TextMemo:
        return {u'M', u"Text Memo"_s};
    case CalcMemo:
        return {u'T', u"Calculation Memo"_s};
    case CodeMemo:
        return {u'C', u"Code Memo"_s};
    // Unlisted type codes count as folders.
    default:
        return {u'O', u"Folder"_s};
    }
}

QString ElementTitle(const QString &nodeText, int nodePicture, const QString &windowCaption)
{
    // Both must match, so an ordinary memo named "Memos" keeps its own title.
    if (nodeText == u"Memos"_s && nodePicture == RootPicture)
        return windowCaption;
    const QString title = nodeText.trimmed();
    return title.isEmpty() ? u"Memo Element"_s : title;
}

QString CleanedSelection(QString text)
{
    if (text.startsWith(u'\n'))
        text.remove(0, 1);
    return FileHandling::CleanFileName(text, /*strict*/ true);
}

QString Shortened(const QString &title, bool makeFileLink)
{
    if (makeFileLink)
        return title.left(FileNameLength);
    if (title.size() > PaneTitleLength)
        return title.left(PaneTitleKept) + u"..."_s;
    return title;
}

QString CellPosition(int sheet, int row, int col, int row2, int col2)
{
    return u"%1_%2_%3_%4_%5"_s.arg(sheet).arg(row).arg(col).arg(row2).arg(col2);
}

QString Assemble(QChar letter,
                 const QString &DBPfad,
                 const QString &aktDBID,
                 const QString &elementId,
                 const QString &position)
{
    // No separator stands between letter and path; a reader must split after one character.
    return u"L|"_s + letter + DBPfad + u'|' + aktDBID + u'|' + elementId + u'|' + position + u'|';
}

QString LinkFileKindWord(QChar letter, const QString &ZielArt)
{
    if (letter == u'C')
        return u"Code"_s;
    if (letter == u'T')
        return u"Calculation"_s;
    // Text memos and folders keep their full kind text.
    return ZielArt;
}

QString LinkFilePath(const QString &tempFolder, const QString &kindWord)
{
    return tempFolder + u"Quillbox "_s + kindWord + u".qxkit"_s;
}

} // namespace qx::MemoLinkText
