/*
 * Turns upper-cased tag names into numeric codes and sorts those codes into openers, closers and
 * inline tags. TagCodeOf looks a name up in a table built once; the three tests then work on the
 * code alone. They rest on the numbering of TagCode: a closer is one above its opener, and inline
 * tags lie in unbroken ranges. A code inserted or moved in the enum can therefore change the
 * answers here.
 */
#include "HtmlElement.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace qx::html {

qint32 TagCodeOf(const QString &name)
{
    // Built on the first call and shared after that. Names with one meaning share a code, so a B
    // can be matched by a /STRONG, and an end tag is found with its slash as part of the name.
    static const QHash<QString, qint32> codes = [] {
        QHash<QString, qint32> table{
                {u"HEAD"_s, Head},
                {u"/HEAD"_s, HeadEnd},
                {u"TITLE"_s, Title},
                {u"/TITLE"_s, TitleEnd},
                {u"BODY"_s, Body},
                {u"NOFRAMES"_s, Body},
                {u"/BODY"_s, BodyEnd},
                {u"/NOFRAMES"_s, BodyEnd},
                {u"!--"_s, CommentOpen},
                {u"--"_s, CommentDashes},
                {u"STRONG"_s, Bold},
                {u"B"_s, Bold},
                {u"/STRONG"_s, BoldEnd},
                {u"/B"_s, BoldEnd},
                {u"EM"_s, Italic},
                {u"I"_s, Italic},
                {u"/EM"_s, ItalicEnd},
                {u"/I"_s, ItalicEnd},
                {u"U"_s, Underline},
                {u"/U"_s, UnderlineEnd},
                {u"P"_s, Paragraph},
                {u"/P"_s, ParagraphEnd},
                {u"DIV"_s, Div},
                {u"/DIV"_s, DivEnd},
                {u"BR"_s, LineBreak},
                {u"HR"_s, Rule},
                {u"UL"_s, List},
                {u"/UL"_s, ListEnd},
                {u"OL"_s, OrderedList},
                {u"/OL"_s, OrderedListEnd},
                {u"LI"_s, ListItem},
                {u"TABLE"_s, Table},
                {u"/TABLE"_s, TableEnd},
                {u"THEAD"_s, TableHead},
                {u"/THEAD"_s, TableHeadEnd},
                {u"TBODY"_s, TableBody},
                {u"/TBODY"_s, TableBodyEnd},
                {u"TFOOT"_s, TableFoot},
                {u"/TFOOT"_s, TableFootEnd},
                {u"TR"_s, Row},
                {u"/TR"_s, RowEnd},
                {u"TD"_s, Cell},
                {u"TH"_s, Cell},
                {u"/TD"_s, CellEnd},
                {u"/TH"_s, CellEnd},
                {u"FONT"_s, Font},
                {u"/FONT"_s, FontEnd},
                {u"A"_s, Anchor},
                {u"/A"_s, AnchorEnd},
                {u"IMG"_s, Image},
                {u"BLOCKQUOTE"_s, Blockquote},
                {u"/BLOCKQUOTE"_s, BlockquoteEnd},
                {u"BIG"_s, Big},
                {u"/BIG"_s, BigEnd},
                {u"SMALL"_s, Small},
                {u"/SMALL"_s, SmallEnd},
                {u"CENTER"_s, Center},
                {u"/CENTER"_s, CenterEnd},
                {u"SUB"_s, Sub},
                {u"/SUB"_s, SubEnd},
                {u"SUP"_s, Sup},
                {u"/SUP"_s, SupEnd},
                {u"FORM"_s, Form},
                {u"/FORM"_s, FormEnd},
                {u"SCRIPT"_s, Script},
                {u"/SCRIPT"_s, ScriptEnd},
                {u"STYLE"_s, Style},
                {u"/STYLE"_s, StyleEnd},
        };
        // The six levels share one code, so the code alone does not tell H1 from H6.
        for (int level = 1; level <= 6; ++level) {
            table.insert(u"H%1"_s.arg(level), Heading);
            table.insert(u"/H%1"_s.arg(level), HeadingEnd);
        }
        return table;
    }();
    // Case counts: "table" is not found and gives OtherTag, just as H7 does.
    return codes.value(name, OtherTag);
}

bool IsOpener(qint32 code)
{
    // A code left out here makes its end code fail IsCloser as well: Sub, Form, Script and
    // TableBody are among them.
    switch (code) {
    case Head:
    case Title:
    case Body:
    case Bold:
    case Italic:
    case Underline:
    case Paragraph:
    case Div:
    case List:
    case OrderedList:
    case Table:
    case Row:
    case Cell:
    case Font:
    case Anchor:
    case Blockquote:
    case Heading:
    case Big:
    case Small:
    case Center:
        return true;
    default:
        return false;
    }
}

// BoldEnd is 11 and 10 is an opener, so it closes; ListItem is 26 and 25 is no opener, so it does
// not.
bool IsCloser(qint32 code)
{
    // Each closer is the code after its opener.
    return code > OtherTag && IsOpener(code - 1);
}

bool IsInline(qint32 code)
{
    // The ranges are 10 to 15, 39 to 42, 48 to 51 and 54 to 57, openers and closers alike; Image
    // at 43 falls just outside.
    return (code >= Bold && code <= UnderlineEnd) || (code >= Font && code <= AnchorEnd)
           || (code >= Big && code <= SmallEnd) || (code >= Sub && code <= SupEnd);
}

} // namespace qx::html
