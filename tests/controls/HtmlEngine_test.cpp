// The HTML view's document engine: records, classification, end-tag repair, tree and text.
#include <controls/html/HtmlEngine.h>

#include <support/QtGtest.h>

#include <QElapsedTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx::html;

namespace {

// The tag codes in record order, so that one comparison checks both the kind and the sequence of a
// whole document.
QList<qint32> codes(const HtmlEngine &engine)
{
    QList<qint32> list;
    for (const tHtmlElement &rec : engine.mElements())
        list << rec.lngTagCode;
    return list;
}

QStringList texts(const HtmlEngine &engine)
{
    QStringList list;
    for (const tHtmlElement &rec : engine.mElements())
        list << rec.strText;
    return list;
}

// The records of a document cut as it stands, without the Text property's wrapping.
HtmlEngine cut(const QString &document)
{
    // restoreText sets the text as it is and mTokenize cuts it, so record 0 is the document's own
    // first record, not the HTML tag that setText would put in front.
    HtmlEngine engine;
    engine.restoreText(document);
    engine.mTokenize();
    return engine;
}

// The first record of the document with the code.
tHtmlElement first(const HtmlEngine &engine, qint32 code)
{
    for (const tHtmlElement &rec : engine.mElements()) {
        if (rec.lngTagCode == code)
            return rec;
    }
    // Marks the test as failed but goes on with an empty record, because an ASSERT cannot be used
    // in a function that returns a value.
    ADD_FAILURE() << "no record of code " << code;
    return {};
}

// Goes through setText, so the HTML and BODY wrapping comes first, and a search for one of their
// codes may find the wrapping. The record is a copy and outlives the engine.
tHtmlElement parsed(const QString &document, qint32 code)
{
    HtmlEngine engine;
    engine.setText(document);
    return first(engine, code);
}

} // namespace

TEST(HtmlRecords, AnEmptyTextIsItsWrapping)
{
    HtmlEngine engine;
    engine.setText(QString());
    // HTML and its end tag both carry code 1, the code of tags without one of their own; 6 and 7
    // are BODY and its end.
    EXPECT_EQ(codes(engine), (QList<qint32>{1, 6, 7, 1}));
    EXPECT_EQ(engine.mintBodyIdx(), 1);
    // A record's intIndex must equal its place in the list, because parents and children are
    // stored as such indexes.
    for (qint16 i = 0; i < engine.mintElemCount(); ++i)
        EXPECT_EQ(engine.mElements()[i].intIndex, i);
}

TEST(HtmlRecords, RunsKeepTheirGlueAndWords)
{
    HtmlEngine engine;
    engine.setText(u"<HTML><BODY>Hello <B>World</B></BODY></HTML>"_s);
    EXPECT_EQ(codes(engine), (QList<qint32>{1, 6, 0, 10, 0, 11, 7, 1}));
    const tHtmlElement &hello = engine.mElements()[2];
    // The flag looks at the character before the tag that precedes the run, not at the one right
    // before the run.
    EXPECT_TRUE(hello.blnNoBlankBefore) << "\">\" stands before the BODY tag";
    // The blank after "Hello" survives as an empty last word.
    EXPECT_EQ(hello.astrWords, (QStringList{u"Hello"_s, QString()}));
    EXPECT_FALSE(hello.blnIsTag);
    EXPECT_FALSE(engine.mElements()[4].blnNoBlankBefore) << "a blank stands before the B tag";
    EXPECT_TRUE(engine.mElements()[3].blnIsTag);
}

TEST(HtmlRecords, TheCuttingRulesTable)
{
    struct Case
    {
        const char *name;
        QString document;
        QStringList records;
    };
    // Only text between two tags becomes a record, which is why setText wraps plain text. A tag
    // ends at the first ">", even inside quotes. In "<B>a<b c<d" the second "<" has no ">", so it
    // is skipped and "b c" is cut as text, while "d" has no "<" behind it and is lost.
    const Case cases[] = {
            {"text outside the tags is not cut", u"a<B>b</B>c"_s, {u"<B>"_s, u"b"_s, u"</B>"_s}},
            {"blanks between tags are dropped", u"<B>   </B>"_s, {u"<B>"_s, u"</B>"_s}},
            {"a line break between tags is kept",
             u"<B>\r\n</B>"_s,
             {u"<B>"_s, u"\r\n"_s, u"</B>"_s}},
            {"a \"<\" without \">\" is skipped", u"<B>a<b c<d"_s, {u"<B>"_s, u"a"_s, u"b c"_s}},
            {"a quoted \">\" cuts the tag",
             u"<A HREF=\"x>y\">z</A>"_s,
             {u"<A HREF=\"x>"_s, u"y\">z"_s, u"</A>"_s}},
            {"a comment runs to the first \"-->\"",
             u"<!-- a <B> -->x<I>"_s,
             {u"<!-- a <B> -->"_s, u"x"_s, u"<I>"_s}},
            {"a comment without its end stops the cutting",
             u"<B>a</B><!-- x <I>b</I>"_s,
             {u"<B>"_s, u"a"_s, u"</B>"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(cut(c.document)), c.records);
    }
    HtmlEngine engine;
    // The line break decodes to a single blank, and splitting at that blank leaves two empty
    // words.
    engine.setText(u"<B>\r\n</B>"_s);
    EXPECT_EQ(first(engine, 0).astrWords, (QStringList{QString(), QString()}));
}

TEST(HtmlRecords, RunsOfOpeningBracketsAreCutInLinearTime)
{
    // Each "<" once searched the whole rest of the text for its ">".
    const struct
    {
        const char *name;
        QString document;
        QStringList records;
    } cases[] = {
            {"no \">\" at all", QString(2'000'000, u'<'), {}},
            {"a \">\" far behind", QString(2'000'000, u'<') + u"x>"_s, {}},
            {"after a tag and a run", u"<B>x"_s + QString(2'000'000, u'<'), {u"<B>"_s, u"x"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(texts(cut(c.document)), c.records);
        // A generous limit: it tells linear from quadratic work and does not measure speed.
        EXPECT_LT(clock.elapsed(), 1000);
    }
}

TEST(HtmlRecords, ALongDocumentIsCutUpToTheFirstTagPastTheLimit)
{
    // "<U>" ends at character 32766; the run after it would end past 32767.
    const QString document = u"<I>"_s + QString(32755, u'a') + u"<B>yy<U>zz<S>tail</S>"_s;
    const HtmlEngine engine = cut(document);
    // The lengths are 3 + 32755 + 3 + 2 + 3 = 32766, so the five records up to "<U>" fit, and "zz"
    // would end at 32768.
    ASSERT_EQ(engine.mintElemCount(), 5);
    EXPECT_EQ(engine.mElements().last().strText, u"<U>"_s);
    HtmlEngine wrapped;
    // The run of 40000 characters already passes the limit, so everything behind it goes too,
    // including the closing tags of the wrapping.
    wrapped.setText(QString(40000, u'x') + u"<B>y</B>"_s);
    EXPECT_EQ(texts(wrapped), (QStringList{u"<HTML>"_s, u"<BODY>"_s})) << "the rest is cut off";
}

TEST(HtmlRecords, TagNamesAndCodes)
{
    struct Case
    {
        QString tag;
        QString name;
        qint32 code;
    };
    // A name is put in capitals and runs to the first blank or the closing ">". A slash or dashes
    // without a blank before them therefore belong to the name, and "BR/" and "!--X--" match no
    // known tag.
    const Case cases[] = {
            {u"<br>"_s, u"BR"_s, LineBreak},
            {u"<BR/>"_s, u"BR/"_s, OtherTag},
            {u"<BR />"_s, u"BR"_s, LineBreak},
            {u"<a href=x>"_s, u"A"_s, Anchor},
            {u"</TD>"_s, u"/TD"_s, CellEnd},
            {u"<!-- x -->"_s, u"!--"_s, CommentOpen},
            {u"<!--x-->"_s, u"!--X--"_s, OtherTag},
            {u"<H7>"_s, u"H7"_s, OtherTag},
            {u"<h3>"_s, u"H3"_s, Heading},
            {u"<SPAN ID=s>"_s, u"SPAN"_s, OtherTag},
            {u"<NOFRAMES>"_s, u"NOFRAMES"_s, Body},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        EXPECT_EQ(HtmlEngine::mstrTagID(c.tag), c.name);
        EXPECT_EQ(TagCodeOf(c.name), c.code);
    }
    EXPECT_THROW(HtmlEngine::mstrTagID(u"<"_s), std::exception);
    EXPECT_EQ(parsed(u"<SPAN ID=s>x"_s, OtherTag).strID, QString()) << "HTML comes first";
    HtmlEngine engine;
    engine.setText(u"<SPAN ID=s>x</FONT COLOR=red>"_s);
    // Records 0 and 1 are the wrapping, so the SPAN is record 2.
    EXPECT_EQ(engine.mElements()[2].strID, u"s"_s);
    EXPECT_EQ(first(engine, FontEnd).lngColor, 0x0000FFu) << "a closing tag keeps its attributes";
}

TEST(HtmlRecords, AttributesAreSplitAsWritten)
{
    HtmlEngine engine;
    // Blanks around "=" are allowed, either kind of quote is removed, and the other kind inside
    // the value is kept. NOVALUE has no "=" and is not counted.
    EXPECT_EQ(engine.mintExtractTagAttributes(
                      u"<IMG src = \"a b.png\" alt='x \"y\"' width=20 NOVALUE>"_s),
              3);
    EXPECT_EQ(engine.mstrAttrNames(), (QStringList{u"SRC"_s, u"ALT"_s, u"WIDTH"_s}));
    EXPECT_EQ(engine.mstrAttrValues(), (QStringList{u"a b.png"_s, u"x \"y\""_s, u"20"_s}));
    EXPECT_EQ(engine.mintExtractTagAttributes(u"<B>"_s), 0);
    EXPECT_EQ(engine.mintExtractTagAttributes(u"<TD NOWRAP>"_s), 0);
    // Each call replaces the two lists, so only this tag's single value is left.
    EXPECT_EQ(engine.mintExtractTagAttributes(u"<TD width=7>"_s), 1);
    EXPECT_EQ(engine.mstrAttrValues(), QStringList{u"7"_s}) << "the \">\" is not the value's";
}

TEST(HtmlRecords, PresetsAndAttributeValues)
{
    const auto width = [](const QString &td) {
        return parsed(td, Cell).sngWidth;
    };
    // A name runs up to its "=", so this one reads as "NOWRAP WIDTH" and the width keeps its
    // preset. In the other order WIDTH is read, and 50% is stored as the fraction 0.5.
    EXPECT_FLOAT_EQ(width(u"<TD NOWRAP WIDTH=50%>"_s), 1.0f) << "both are one unknown name";
    EXPECT_FLOAT_EQ(width(u"<TD WIDTH=50% NOWRAP>"_s), 0.5f);
    EXPECT_FLOAT_EQ(parsed(u"<TABLE WIDTH=200px>"_s, Table).sngWidth, 200.0f);
    // BORDER and CELLPADDING stand behind the unreadable height and are never applied, so the
    // presets 0 and 2 show.
    const tHtmlElement table = parsed(u"<TABLE HEIGHT=200px BORDER=3 CELLPADDING=5>"_s, Table);
    EXPECT_EQ(table.intBorder, 0) << "an unreadable height ends the tag's attributes";
    EXPECT_EQ(table.intCellPadding, 2) << "the preset stays";
    EXPECT_EQ(table.intCellSpacing, 2);

    struct Size
    {
        QString value;
        float points;
    };
    // The sizes follow from a base of 10 points and 1.2 points a step. Signed values count from
    // the base: +1 is 11.2. Unsigned ones count from 3: 5 is 10 + 2 * 1.2 = 12.4 and 1 is 10 - 2 *
    // 1.2 = 7.6. Unreadable text gives the base.
    for (const Size &s : {Size{u"+1"_s, 11.2f},
                          Size{u"5"_s, 12.4f},
                          Size{u"1"_s, 7.6f},
                          Size{u"-1"_s, 8.8f},
                          Size{u"big"_s, 10.0f}}) {
        SCOPED_TRACE(s.value.toStdString());
        EXPECT_NEAR(parsed(u"<FONT SIZE=%1>"_s.arg(s.value), Font).sngFontSize, s.points, 1e-4);
    }
    EXPECT_NEAR(parsed(u"<H1>"_s, Heading).sngFontSize, 17.2, 1e-4);
    EXPECT_NEAR(parsed(u"<SMALL>"_s, Small).sngFontSize, 9.0, 1e-4);

    const tHtmlElement cell = parsed(u"<BODY BGCOLOR=red><TD>"_s, Cell);
    EXPECT_EQ(cell.intColSpan, 1);
    EXPECT_EQ(cell.lngVAlign, 3);
    EXPECT_EQ(cell.lngBgColor, 0x8000000Fu) << "the BackColor property, not the BODY's colour";
    const tHtmlElement anchor = parsed(u"<A HREF=\"a&#038;b\">"_s, Anchor);
    EXPECT_EQ(anchor.lngTop, -1);
    EXPECT_EQ(anchor.lngRight, -1);
    EXPECT_EQ(anchor.strHref, u"a&b"_s);
    // The first name of a list is used. With a comma in front that name would be empty, and the
    // whole text is kept instead.
    EXPECT_EQ(parsed(u"<FONT FACE=\"Tahoma, Arial\">"_s, Font).strFontName, u"Tahoma"_s);
    EXPECT_EQ(parsed(u"<FONT FACE=\",Arial\">"_s, Font).strFontName, u",Arial"_s);
    EXPECT_EQ(parsed(u"<IMG SRC='a b.png'>"_s, Image).strSrc, u"a b.png"_s);
}

TEST(HtmlRecords, Colours)
{
    struct Case
    {
        QString value;
        Colour colour;
    };
    // Stored with red in the lowest byte, so the written FF0000 becomes 0x0000FF. The "#" may be
    // missing, and an unknown name gives 0. For "FFF", the green pair starts at the third digit
    // and has only one, giving 0F.
    const Case cases[] = {
            {u"orange"_s, 0},
            {u"#00FF00"_s, 0x00FF00u},
            {u"FF0000"_s, 0x0000FFu},
            {u"Red"_s, 0x0000FFu},
            {u"FFF"_s, 0xFF0FFFu}, // the pairs FF, F, FF
            {u"navy"_s, 0x800000u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(parsed(u"<FONT COLOR=%1>"_s.arg(c.value), Font).lngColor, c.colour);
    }
    EXPECT_FALSE(HtmlEngine::colourOf(u"#F"_s)) << "too few digits to read";

    HtmlEngine engine;
    engine.setText(u"<BODY BGCOLOR=#0000FF>x"_s);
    // Blue, as blue is the highest byte. BODY's colour goes to the engine, and the record itself
    // stays without one.
    EXPECT_EQ(engine.mlngCurBackColor(), 0xFF0000u);
    EXPECT_FALSE(first(engine, Body).blnHasBgColor);
    EXPECT_EQ(first(engine, Body).lngBgColor, 0u);
    // Attributes inside comments count as well. They apply from their place onwards: the FONT in
    // record 2 comes before TEXT=red and the one in record 5 after it.
    engine.setText(u"<FONT>a<!-- TEXT=red --><FONT>b<!-- BACKGROUND=tile.png -->"_s);
    EXPECT_EQ(engine.DefaultTextColor, 0x0000FFu);
    EXPECT_EQ(engine.mElements()[2].lngColor, 0u) << "a FONT before the TEXT keeps black";
    EXPECT_EQ(engine.mElements()[5].lngColor, 0x0000FFu);
    EXPECT_EQ(engine.mstrBackgroundSrc(), u"tile.png"_s);
}

TEST(HtmlRecords, NumericReferences)
{
    struct Case
    {
        const char *name;
        QString text;
        // No value means that the text could not be decoded, which is not the same as an empty
        // result.
        std::optional<QString> decoded;
    };
    // Codes from 128 are read through the Windows code page, so 128 is the euro sign, and 300
    // cannot be read at all. In the last row a CR LF pair, a lone LF and a tab each give one
    // blank, while a lone CR stays.
    const Case cases[] = {
            {"two digits", u"&#65;"_s, u"A"_s},
            {"a leading zero", u"&#065;"_s, u"A"_s},
            {"four digits disappear", u"a&#1234;b"_s, u"ab"_s},
            {"a letter after the digits is lost", u"&#65x;"_s, u"A;"_s},
            {"no later \";\" keeps it", u"&#65x"_s, u"&#65x"_s},
            {"the hexadecimal form", u"&#x41;"_s, QString(QChar(0)) + u"41;"_s},
            {"a code-page character", u"&#128;"_s, u"\u20ac"_s},
            {"a code past the code page", u"&#300;"_s, std::nullopt},
            {"a code past 16 bits", u"&#99999;"_s, std::nullopt},
            {"line breaks and tabs", u"a\r\nb\nc\td\re"_s, u"a b c d\re"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HtmlEngine::mstrDecodeText(c.text), c.decoded);
    }
    EXPECT_TRUE(parsed(u"x &#300; y"_s, TextRun).astrWords.isEmpty()) << "no words, nothing shown";
}

TEST(HtmlRecords, AnchorsAreListedOnlyWhenEnabled)
{
    HtmlEngine engine;
    const QString document = u"<A HREF=x>1</A><A NAME=n>2</A>"_s;
    engine.setText(document);
    EXPECT_EQ(engine.mintAnchorCount(), 0);
    // The flag has to be set before the text is assigned, since the list is filled from that
    // assignment. It holds the record indexes of opening tags, here 2 and 5, for HREF and NAME
    // alike.
    engine.EnableAnchors = true;
    engine.setText(document);
    EXPECT_EQ(engine.mintAnchors(), (QList<qint16>{2, 5}));
}

TEST(HtmlTree, MissingEndTagsAreInserted)
{
    struct Case
    {
        const char *name;
        QString document;
        QStringList tags; // the tag records inside BODY
    };
    // A paragraph gets its end only when another one starts; the last stays open. An open cell
    // ends at the next TD or at the table's end, where the cell is closed before its row. In the
    // nested table the inner rows must not count for the outer row, whose end is put in front of
    // the second outer TR.
    const Case cases[] = {
            {"a paragraph ends at the next", u"<P>a<P>b"_s, {u"<P>"_s, u"</P>"_s, u"<P>"_s}},
            {"a closed paragraph stays",
             u"<P>a</P><P>b<P>c"_s,
             {u"<P>"_s, u"</P>"_s, u"<P>"_s, u"</P>"_s, u"<P>"_s}},
            {"rows and cells",
             u"<TABLE><TR><TD>a<TD>b</TABLE>"_s,
             {u"<TABLE>"_s,
              u"<TR>"_s,
              u"<TD>"_s,
              u"</TD>"_s,
              u"<TD>"_s,
              u"</TD>"_s,
              u"</TR>"_s,
              u"</TABLE>"_s}},
            {"a row around a nested table",
             u"<TABLE><TR><TD><TABLE><TR><TD>x</TD></TR></TABLE></TD><TR></TABLE>"_s,
             {u"<TABLE>"_s,
              u"<TR>"_s,
              u"<TD>"_s,
              u"<TABLE>"_s,
              u"<TR>"_s,
              u"<TD>"_s,
              u"</TD>"_s,
              u"</TR>"_s,
              u"</TABLE>"_s,
              u"</TD>"_s,
              u"</TR>"_s,
              u"<TR>"_s,
              u"</TR>"_s,
              u"</TABLE>"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HtmlEngine engine;
        engine.setText(c.document);
        QStringList tags;
        for (const tHtmlElement &rec : engine.mElements()) {
            // Leaves out the text runs and the wrapping, so that the rows list only what the
            // repair works on.
            if (rec.blnIsTag && rec.lngTagCode != OtherTag && rec.lngTagCode != Body
                && rec.lngTagCode != BodyEnd)
                tags << rec.strText;
        }
        EXPECT_EQ(tags, c.tags);
        // Inserting shifts the records behind the new one, so their indexes must have been
        // renumbered.
        for (qint16 i = 0; i < engine.mintElemCount(); ++i)
            EXPECT_EQ(engine.mElements()[i].intIndex, i);
    }
}

TEST(HtmlTree, AnOpenedSlotCopiesTheRecordBehindIt)
{
    HtmlEngine engine = cut(u"<B>x</B>"_s);
    // Opens a slot at index 1 by moving the rest back. Until a caller overwrites it, the slot
    // repeats the record that stood there.
    ASSERT_TRUE(engine.mInsertElement(1));
    EXPECT_EQ(texts(engine), (QStringList{u"<B>"_s, u"x"_s, u"x"_s, u"</B>"_s}));
    for (qint16 i = 0; i < engine.mintElemCount(); ++i)
        EXPECT_EQ(engine.mElements()[i].intIndex, i);
    // An index beyond the list is refused by returning false.
    EXPECT_FALSE(engine.mInsertElement(9));
}

TEST(HtmlTree, RecordsAreLinkedToTheirContainers)
{
    HtmlEngine engine;
    // The tags cross on purpose: an end tag closes whatever container is innermost, whatever its
    // own name, so the tree follows the nesting depth only.
    engine.setText(u"<B>x<I>y</B>z</I>"_s);
    // HTML(0) BODY(1) B(2) x(3) I(4) y(5) /B(6) z(7) /I(8) /BODY(9) /HTML(10)
    const QList<tHtmlElement> &r = engine.mElements();
    EXPECT_EQ(r[4].intParent, 2);
    EXPECT_EQ(r[6].intParent, 4) << "the /B closes the I";
    EXPECT_EQ(r[7].intParent, 2) << "z is the B's";
    EXPECT_EQ(r[8].intParent, 2) << "the /I closes the B";
    // For the B this is 3 while its list has four entries: it is the position of the last child,
    // counted from 0.
    EXPECT_EQ(r[2].intChildCount, 3);
    EXPECT_EQ(r[2].aintChildren, (QList<qint16>{3, 4, 7, 8}));
    EXPECT_EQ(r[8].intChildPos, r[2].intChildCount);
    EXPECT_EQ(r[1].intParent, 0);
    EXPECT_EQ(r[0].intChildCount, 2) << "BODY and /HTML";

    tHtmlElement sibling;
    EXPECT_TRUE(engine.mblnGetNextSibling(r[3], sibling));
    EXPECT_EQ(sibling.intIndex, 4);
    // In the list 3, 4, 7, 8 the z stands at position 2, and the closing /I behind it is not
    // handed out as a sibling.
    EXPECT_FALSE(engine.mblnGetNextSibling(r[7], sibling)) << "the last child";
    EXPECT_FALSE(engine.mblnGetNextSibling(r[1], sibling)) << "a child of the root";
    tHtmlElement child;
    EXPECT_TRUE(engine.mblnGetFirstChild(r[2], child));
    EXPECT_EQ(child.intIndex, 3);
    EXPECT_FALSE(engine.mblnGetFirstChild(r[3], child));
    child.strText = u"changed"_s;
    EXPECT_EQ(engine.mElements()[3].strText, u"x"_s) << "a copy, not the record";

    // Building the tree again must start from empty child lists; otherwise each child would be
    // entered twice.
    engine.mBuildHierarchy();
    EXPECT_EQ(engine.mElements()[2].aintChildren, (QList<qint16>{3, 4, 7, 8})) << "same again";
}

TEST(HtmlTree, AnAncestorIsFoundFromCellText)
{
    HtmlEngine engine;
    engine.setText(u"<TABLE BORDER=1><TR><TD>cell</TD></TR></TABLE>"_s);
    tHtmlElement ancestor;
    // The search climbs from the run through cell and row to the table and hands over a copy of
    // it.
    ASSERT_TRUE(engine.mblnFindAncestor(first(engine, TextRun), ancestor, Table));
    EXPECT_EQ(ancestor.intBorder, 1);
    EXPECT_FALSE(engine.mblnFindAncestor(first(engine, TextRun), ancestor, List));
    HtmlEngine empty;
    // With no records there is no root to start from, and the call must simply return.
    empty.mBuildHierarchy();
    EXPECT_EQ(empty.mintElemCount(), 0);
}

TEST(HtmlTree, DeepNestingBuildsWithoutRecursion)
{
    HtmlEngine engine;
    // The 8000 tags take 24000 characters, so together with the wrapping the document stays below
    // the cutting limit of 32767. A recursive build would need one stack frame for each level.
    engine.setText(u"<B>"_s.repeated(8000) + u"x"_s);
    const tHtmlElement &x = first(engine, TextRun);
    EXPECT_EQ(engine.mElements()[x.intParent].lngTagCode, Bold);
    tHtmlElement ancestor;
    // Here the search has to climb past all 8000 B records.
    EXPECT_TRUE(engine.mblnFindAncestor(x, ancestor, Body));
}

TEST(HtmlText, AssignmentsNormaliseTheText)
{
    struct Case
    {
        const char *name;
        QString value;
        QString stored;
    };
    // The named references for special characters become numeric ones, so that a written "<"
    // cannot open a tag later. Names are case-sensitive, and "&amp;lt;" must not turn into "<" in
    // a second step. The blanks agree with three passes that halve pairs: 8, 4, 2, 1 and 9, 5, 3,
    // 2. An HTML tag with attributes is not taken for the wrapping, so a second one is put around
    // it.
    const Case cases[] = {
            {"plain text", u"plain"_s, u"<HTML><BODY>plain</BODY></HTML>"_s},
            {"a BODY with attributes",
             u"<body bgcolor=red>x</body>"_s,
             u"<HTML><body bgcolor=red>x</body></HTML>"_s},
            {"an HTML tag with attributes",
             u"<HTML lang=de><BODY>x</BODY></HTML>"_s,
             u"<HTML><HTML lang=de><BODY>x</BODY></HTML></HTML>"_s},
            {"references",
             u"&lt;&amp;&auml;&Auml;&AUML;&nbsp;"_s,
             u"<HTML><BODY>&#060;&#038;\u00e4\u00c4&AUML;&nbsp;</BODY></HTML>"_s},
            {"&amp; before a name", u"&amp;lt;"_s, u"<HTML><BODY>&#038;lt;</BODY></HTML>"_s},
            {"eight blanks", u"a        b"_s, u"<HTML><BODY>a b</BODY></HTML>"_s},
            {"nine blanks", u"a         b"_s, u"<HTML><BODY>a  b</BODY></HTML>"_s},
            {"tabs", u"a\tb"_s, u"<HTML><BODY>a b</BODY></HTML>"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HtmlEngine engine;
        QStringList notices;
        int refreshes = 0;
        // Both callbacks are set before the assignment, which must report "Text" exactly once and
        // refresh exactly once.
        engine.PropertyChanged = [&](const QString &name) {
            notices << name;
        };
        engine.Refresh = [&] {
            ++refreshes;
        };
        engine.setText(c.value);
        EXPECT_EQ(engine.Text(), c.stored);
        EXPECT_EQ(notices, QStringList{u"Text"_s});
        EXPECT_EQ(refreshes, 1);
    }
}

TEST(HtmlText, RawTextTurnsLineBreaksIntoBrAndBack)
{
    HtmlEngine engine;
    engine.setRawText(u"one\r\ntwo & <i>three</i>"_s);
    EXPECT_EQ(engine.Text(), u"<HTML><BODY>one<BR>two & <i>three</i></BODY></HTML>"_s);
    // Reading strips the wrapping that assignment added, so the text comes back as it was given.
    EXPECT_EQ(engine.RawText(), u"one\r\ntwo & <i>three</i>"_s);
    engine.setText(u"<body bgcolor=red>a<br>b &amp; c</Body>"_s);
    // The end tag is removed whatever its case, but a BODY with attributes stays, as it carries
    // information. The ampersand reads back in its stored numeric form.
    EXPECT_EQ(engine.RawText(), u"<body bgcolor=red>a\r\nb &#038; c"_s);
}

TEST(HtmlText, TheDocumentTitle)
{
    HtmlEngine engine;
    EXPECT_EQ(engine.DocumentTitle(), u"Unknown"_s);
    engine.setText(u"<HTML><HEAD><TITLE>My&#032;\r\nnotes</TITLE></HEAD><BODY>x</BODY></HTML>"_s);
    // Two blanks: one from the reference and one from the line break.
    EXPECT_EQ(engine.DocumentTitle(), u"My  notes"_s);
    engine.setText(u"no title"_s);
    // A new text without a title must not keep the earlier one.
    EXPECT_EQ(engine.DocumentTitle(), u"Unknown"_s);
}
