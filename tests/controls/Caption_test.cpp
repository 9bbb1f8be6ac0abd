/*
 * Checks the caption editor from its text clean-up to its effect on the edited control. Static
 * functions supply the tag legend and tidy the colour tags; the editor runs the tidying when
 * changes are applied and then writes the result to the control. Choosing the controls loads the
 * text of the first one into the box, so that has to come before any typing. The fixture builds
 * one form with two labels and an HTML view, and the tests select from these and press the
 * editor's real buttons or call its apply method.
 */
#include <controls/Caption.h>
#include <controls/TWXColorLabel.h>
#include <controls/TWXHTML.h>

#include <platform/runtime/Twips.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// A form hosting two markup labels and an HTML view, with the caption editor open on it.
class CaptionEditorTest : public ::testing::Test
{
protected:
    // The labels and the view are children of the form, which deletes them, so the plain pointers
    // need no clean-up.
    CaptionEditorTest()
    {
        form.resize(400, 300);
        first = new TWXColorLabel(&form);
        first->setObjectName(u"lblErstes"_s);
        second = new TWXColorLabel(&form);
        second->setObjectName(u"lblZweites"_s);
        html = new TWXHTML(&form);
        first->setCaption(u"<b>Grüße</b>"_s);
        second->setCaption(u"unchanged"_s);
    }

    // The button box is looked up inside the editor and must exist, since the result is used
    // without a check.
    QPushButton *button(QDialogButtonBox::StandardButton which)
    {
        return editor.findChild<QDialogButtonBox *>()->button(which);
    }

    QWidget form;
    TWXColorLabel *first = nullptr;
    TWXColorLabel *second = nullptr;
    TWXHTML *html = nullptr;
    // Declared after the form, the editor is destroyed first, while the controls it was given
    // still exist.
    Caption editor;
};

} // namespace

// Only tags starting with a lower-case c and a hexadecimal number are rewritten, and their h comes
// out as a capital. At least one digit remains: eight zeros shrink to one and an empty number
// gains one. At most 28 zeros are taken out, so 29 zeros and a 1 end as 01.
TEST(CaptionEditor, TidyColorTagsTakesOutLeadingZerosOfHexColours)
{
    const struct
    {
        const char *name;
        QString in, out;
    } cases[] = {
            {"lower-case h and zeros", u"<c&h0000FF00&>x"_s, u"<c&HFF00&>x"_s},
            {"all zeros keep one", u"<c&H00000000&>x"_s, u"<c&H0&>x"_s},
            {"short number without ampersand", u"<c&H0000ff>x"_s, u"<c&Hff>x"_s},
            {"upper-case C is left alone", u"<C&h00FF>"_s, u"<C&h00FF>"_s},
            {"decimal colours are left alone", u"<c00255>x"_s, u"<c00255>x"_s},
            {"every tag of the text", u"<c&h0f>a<c&h00f>b"_s, u"<c&Hf>a<c&Hf>b"_s},
            {"28 zeros go, the 29th stays", u"<c&h"_s + QString(29, u'0') + u"1>"_s, u"<c&H01>"_s},
            {"empty number gets a zero", u"<c&h&>"_s, u"<c&H0&>"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Caption::TidyColorTags(c.in), c.out);
    }
}

TEST(CaptionEditor, LegendListsTheTagsJoinedByCarriageReturns)
{
    const QString legend = Caption::TagLegend();
    EXPECT_TRUE(legend.startsWith(u"<b> + </b>  = Bold\r\r<i> + </i>    = Italic\r\r"_s));
    EXPECT_TRUE(legend.contains(
            u"\r\r<br>           = BreakLine\r\r<c[*Color]> + </c> = TextColor\r     *"_s));
    EXPECT_FALSE(legend.contains(u'\n'));
    Caption editor;
    // The legend's tags are shown as text, not read as markup.
    EXPECT_EQ(editor.lblAnleitung->textFormat(), Qt::PlainText);
    // The legend itself separates its lines with carriage returns, while the label shows them as
    // line feeds.
    EXPECT_TRUE(editor.lblAnleitung->text().startsWith(u"<b> + </b>  = Bold\n\n"_s));
    EXPECT_EQ(editor.Label1->text(), u"usable Tags:"_s);
}

TEST_F(CaptionEditorTest, EditsTheFirstSelectedLabelOnly)
{
    // Both labels are selected, but the second is there only to show that it is left alone.
    editor.setSelectedControls({first, second});
    editor.show();
    EXPECT_EQ(editor.txtCaption->toPlainText(), u"<b>Grüße</b>"_s);
    EXPECT_EQ(editor.txtCaption->width(), platform::twipsToPixels(7380));

    // With everything selected, the first key typed replaces the loaded caption.
    editor.txtCaption->selectAll();
    editor.txtCaption->setFocus();
    QTest::keyClicks(editor.txtCaption, u"  <c&h0000ff>Zeile 1"_s);
    QTest::keyClick(editor.txtCaption, Qt::Key_Return);
    QTest::keyClicks(editor.txtCaption, u"Zeile 2  "_s);
    EXPECT_TRUE(editor.Changed());
    EXPECT_TRUE(button(QDialogButtonBox::Apply)->isEnabled());
    // Enter gave a line feed.
    EXPECT_EQ(editor.txtCaption->toPlainText(), u"  <c&h0000ff>Zeile 1\nZeile 2  "_s);

    QTest::mouseClick(button(QDialogButtonBox::Apply), Qt::LeftButton);
    // Applying puts the tidied text back into the box but keeps the outer spaces there.
    EXPECT_EQ(editor.txtCaption->toPlainText(), u"  <c&Hff>Zeile 1\nZeile 2  "_s);
    // The label's setter trims.
    EXPECT_EQ(first->Caption(), u"<c&Hff>Zeile 1\nZeile 2"_s);
    // The label has read the tidied tag: hexadecimal ff is 255.
    EXPECT_EQ(first->TextParts().at(0).Color, 255);
    EXPECT_EQ(second->Caption(), u"unchanged"_s);
    EXPECT_FALSE(editor.Changed());
    EXPECT_FALSE(button(QDialogButtonBox::Apply)->isEnabled());
}

TEST_F(CaptionEditorTest, OkAppliesAndCancelLeavesTheLabel)
{
    editor.setSelectedControls({first});
    editor.show();
    editor.txtCaption->setPlainText(u"<i>neu</i>"_s);
    QTest::mouseClick(button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(first->Caption(), u"<b>Grüße</b>"_s);

    // The same edit is made again on the unchanged label, so the only difference from the first
    // round is the button.
    editor.setSelectedControls({first});
    editor.show();
    editor.txtCaption->setPlainText(u"<i>neu</i>"_s);
    QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(first->Caption(), u"<i>neu</i>"_s);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(CaptionEditorTest, EditsTheTextOfAnHtmlViewInAWideBox)
{
    EXPECT_EQ(html->Caption(), u"*HTMLCntrl*"_s);
    html->setText(u"<p>Hallo</p>"_s);
    editor.setSelectedControls({html, first});
    editor.show();
    // The box is compared with what the view returns and not with the text set above, as a view
    // may give its HTML back in another form.
    EXPECT_EQ(editor.txtCaption->toPlainText(), html->Text());
    EXPECT_EQ(editor.txtCaption->width(), platform::twipsToPixels(9900));

    // The font tag's own colour must not confuse the tidying, which is to change only the c tag.
    editor.txtCaption->setPlainText(u"<p><font color=x><c&h00ff>Grün</font></p>"_s);
    editor.ApplyChanges();
    EXPECT_TRUE(html->Text().contains(u"<c&Hff>Grün"_s));
    EXPECT_EQ(first->Caption(), u"<b>Grüße</b>"_s);
}

TEST_F(CaptionEditorTest, ControlWithoutCaptionKeepsTheTextAndGetsNoProperty)
{
    QWidget plain;
    editor.txtCaption->setPlainText(u"before"_s);
    editor.setSelectedControls({&plain});
    EXPECT_EQ(editor.txtCaption->toPlainText(), u"before"_s);
    editor.ApplyChanges();
    // Setting an unknown property on a Qt object would silently create it, so an invalid value
    // here shows that the editor never tried.
    EXPECT_FALSE(plain.property("Caption").isValid());
}
