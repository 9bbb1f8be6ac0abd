// One record of the HTML view's parsed document: a tag, a comment or a run of text, with what
// the parser, the tree step and the layout store about it. Every record index is 16-bit.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qx::html {

// Records a document can have: indexes are 16-bit.
inline constexpr int MaxElements = 32767;

// The tag codes the engine knows; 1 is any other tag, 0 a run of text.
enum TagCode : qint32 {
    TextRun = 0,
    OtherTag = 1,
    Head = 2,
    HeadEnd = 3,
    Title = 4,
    TitleEnd = 5,
    Body = 6,
    BodyEnd = 7,
    CommentOpen = 8,
    CommentDashes = 9,
    Bold = 10,
    BoldEnd = 11,
    Italic = 12,
    ItalicEnd = 13,
    Underline = 14,
    UnderlineEnd = 15,
    Paragraph = 16,
    ParagraphEnd = 17,
    Div = 18,
    DivEnd = 19,
    LineBreak = 20,
    Rule = 21,
    List = 22,
    ListEnd = 23,
    OrderedList = 24,
    OrderedListEnd = 25,
    ListItem = 26,
    Table = 27,
    TableEnd = 28,
    TableHead = 29,
    TableHeadEnd = 30,
    TableBody = 31,
    TableBodyEnd = 32,
    TableFoot = 33,
    TableFootEnd = 34,
    Row = 35,
    RowEnd = 36,
    Cell = 37,
    CellEnd = 38,
    Font = 39,
    FontEnd = 40,
    Anchor = 41,
    AnchorEnd = 42,
    Image = 43,
    Blockquote = 44,
    BlockquoteEnd = 45,
    Heading = 46,
    HeadingEnd = 47,
    Big = 48,
    BigEnd = 49,
    Small = 50,
    SmallEnd = 51,
    Center = 52,
    CenterEnd = 53,
    Sub = 54,
    SubEnd = 55,
    Sup = 56,
    SupEnd = 57,
    Form = 58,
    FormEnd = 59,
    Script = 60,
    ScriptEnd = 61,
    Style = 62,
    StyleEnd = 63,
};

// The code of an upper-cased tag name; OtherTag for any name the engine does not know.
qint32 TagCodeOf(const QString &name);
// Whether a tag of the code starts a container, ends one, or stays inside a run of text.
bool IsOpener(qint32 code);
bool IsCloser(qint32 code);
bool IsInline(qint32 code);

// Colours are 0x00BBGGRR; a value with the top bit set names a system colour.
using Colour = quint32;

struct tHtmlElement
{
    QString strText; // the token as cut, untrimmed, references still encoded
    bool blnIsTag = false;
    qint32 lngTagCode = 0;
    QString strID;
    bool blnNoBlankBefore = false; // a run that continues the text before the last tag
    bool blnHasBgColor = false;
    QStringList astrWords; // runs only; empty: not made
    QString strFontName;
    float sngFontSize = 0;
    Colour lngColor = 0;
    QString strHref;
    QString strTitle;
    qint32 lngTop = 0;
    qint32 lngLeft = 0;
    qint32 lngBottom = 0;
    qint32 lngRight = 0;
    qint32 lngIndent = 0;
    bool blnAlignCenter = false;
    bool blnAlignRight = false;
    qint32 lngImageSlot = 0;
    qint32 lngImgWidth = 0;
    qint32 lngImgHeight = 0;
    QString strSrc;
    QString strAlt;
    qint16 intHSpace = 0;
    qint16 intVSpace = 0;
    bool blnNumbered = false;
    qint16 intItemNo = 0;
    float sngWidth = 0; // at most 1: a fraction of the width there is; above: pixels
    qint32 lngWidthPx = 0;
    float sngHeight = 0; // as sngWidth
    qint16 intBorder = 0;
    qint16 intCellPadding = 0;
    qint16 intCellSpacing = 0;
    qint16 intColSpan = 0;
    qint32 lngMeasuredHeight = 0;
    qint32 lngRowHeight = 0;
    qint32 lngVAlign = 0; // 3 top, 4 centre, 5 bottom
    Colour lngBgColor = 0;
    qint16 intChildCount = 0;
    QList<qint16> aintChildren; // past the children: the closing record that ended them
    qint16 intParent = 0;
    qint16 intChildPos = 0;
    qint16 intIndex = 0;
};

} // namespace qx::html
