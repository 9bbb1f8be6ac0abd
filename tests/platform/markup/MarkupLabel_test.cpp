// The markup label: panels as widgets, hyperlinks reported by their tag.
#include <platform/markup/MarkupLabel.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::MarkupLabel;

namespace {

// Holds one of each thing the tests look for: escaped angle brackets in the title, a font set on
// the enclosing panel, an image numbered 5, and two hyperlinks of which only NoAcc has a Click
// attribute.
const QString Panel
        = u"<Border Padding='4' BorderThickness='1' BorderBrush='#767676' CornerRadius='10, 10, 0, "
          u"0' "
          u"MaxWidth='275'><Border.Background><LinearGradientBrush StartPoint='0, 0' "
          u"EndPoint='0,1'>"
          u"<GradientStop Color='#ffffff' Offset='0'/><GradientStop Color='#c9d9ef' Offset='1'/>"
          u"</LinearGradientBrush></Border.Background><StackPanel TextBlock.FontFamily='Tahoma'>"
          u"<TextBlock FontWeight='Bold' Foreground='#ad1a21'>&lt;b&gt;Denied</TextBlock>"
          u"<StackPanel Orientation='Horizontal'><Image Source='5'/><TextBlock><Hyperlink "
          u"Tag='NoAcc' "
          u"Click='MarkupClick'>All users</Hyperlink></TextBlock></StackPanel>"
          u"<TextBlock><Hyperlink Tag='Other'>Not a markup click</Hyperlink></TextBlock>"
          u"</StackPanel></Border>"_s;

// Finds a link by the object name and the markupTag property that the label gives its hyperlink
// widgets; null when no link has this tag.
QLabel *linkOf(MarkupLabel &label, const QString &tag)
{
    for (QLabel *child : label.findChildren<QLabel *>(u"markupHyperlink"_s))
        if (child->property("markupTag").toString() == tag)
            return child;
    return nullptr;
}

} // namespace

TEST(MarkupLabel, ShowsTextAsPlainTextWithTheLookOfItsElements)
{
    MarkupLabel label;
    label.setMarkup(Panel);
    // Wider than the panel's MaxWidth of 275, so the width check below means something: a border
    // that filled the label would be too wide.
    label.resize(400, 300);
    label.show();
    // Showing and laying out need the event loop; before that the border's width would not be the
    // final one.
    QApplication::processEvents();
    QLabel *title = nullptr;
    for (QLabel *child : label.findChildren<QLabel *>())
        if (child->text() == u"<b>Denied"_s)
            title = child;
    ASSERT_NE(title, nullptr);
    // As rich text, Qt would take the decoded <b> for a tag and hide it.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    // Bold comes from the element's FontWeight, whereas the Tahoma family is inherited from the
    // StackPanel around it.
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().family(), u"Tahoma"_s);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0xad, 0x1a, 0x21));
    const auto *border = label.findChild<QWidget *>(u"markupBorder"_s);
    ASSERT_NE(border, nullptr);
    EXPECT_LE(border->width(), 275);
    EXPECT_TRUE(label.plainText().contains(u"<b>Denied"_s));
}

TEST(MarkupLabel, AMarkupClickLinkReportsItsTagWhileTheLabelIsEnabled)
{
    MarkupLabel label;
    label.setMarkup(Panel);
    QSignalSpy clicks(&label, &QLabel::linkActivated);
    QLabel *link = linkOf(label, u"NoAcc"_s);
    ASSERT_NE(link, nullptr);
    // Emits the child's signal directly in place of a mouse click, which tests the forwarding
    // without depending on the layout.
    Q_EMIT link->linkActivated(u"NoAcc"_s);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), u"NoAcc"_s);

    QLabel *other = linkOf(label, u"Other"_s);
    ASSERT_NE(other, nullptr);
    // A hyperlink without the Click attribute is still built as a link, but its activation is not
    // passed on, so the count stays at 1.
    Q_EMIT other->linkActivated(u"Other"_s);
    EXPECT_EQ(clicks.size(), 1);

    label.setEnabled(false);
    // The signal is emitted by code here, so Qt's own blocking of input to disabled widgets does
    // not help; the label itself has to hold it back.
    Q_EMIT link->linkActivated(u"NoAcc"_s);
    EXPECT_EQ(clicks.size(), 1);
}

TEST(MarkupLabel, ImagesComeFromTheSourceByNumber)
{
    MarkupLabel label;
    QList<int> asked;
    // The source must be set before the markup, because setMarkup asks for its pictures while it
    // builds the panel.
    label.setImageSource([&](int number) {
        asked.append(number);
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        return picture;
    });
    label.setMarkup(Panel);
    // One request for the single image: Source='5' arrives as the number 5.
    EXPECT_EQ(asked, QList<int>{5});
    const auto *image = label.findChild<QLabel *>(u"markupImage"_s);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().size(), QSize(16, 16));
}

TEST(MarkupLabel, ANewMarkupReplacesTheOldPanel)
{
    MarkupLabel label;
    label.setMarkup(Panel);
    label.setMarkup(u"<TextBlock>Second</TextBlock>"_s);
    // No events are processed after the second setMarkup, so the old widgets must leave the label
    // at once; a mere deleteLater() would leave the link to be found here.
    EXPECT_EQ(linkOf(label, u"NoAcc"_s), nullptr);
    EXPECT_EQ(label.plainText(), u"Second"_s);
}
