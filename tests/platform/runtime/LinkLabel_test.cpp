/*
 * Checks what a label with links shows to assistive tools: a child per link in its markup, with a
 * name, a place and a press action, and what becomes of them when the label is disabled or gets
 * other text. Each test builds a Label, which shows the widget, and then asks the accessible tree
 * that Qt gives for it. Mouse clicks and accessible presses are both judged by the linkActivated
 * signal, so the href it carries tells which link was followed.
 */
#include <platform/runtime/LinkLabel.h>

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::LinkLabel;

namespace {

// The first link holds nested markup and the second an entity, so a name taken from the raw markup
// would not match. The line breaks keep the links on separate lines.
const QString Choice
        = u"<table align=\"center\" cellpadding=\"14\"><tr><td align=\"center\"><b>Bitte "
          u"wählen:</b></td></tr><tr><td><a href=\"NeuMemo\">New <i>Text</i> Memo</a><br><br>"
          u"<a href=\"Grid\">Größe &amp; Maß</a></td></tr></table>"_s;

struct Label
{
    explicit Label(const QString &text)
    {
        label.setAlignment(Qt::AlignCenter);
        label.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        label.setText(text);
        label.resize(500, 300);
        label.show();
        // Lets the pending show and layout events run, so that positions are asked of a label
        // already on the screen.
        QApplication::processEvents();
    }
    QAccessibleInterface *accessible() { return QAccessible::queryAccessibleInterface(&label); }
    LinkLabel label;
};

} // namespace

TEST(LinkLabel, EachLinkIsAChildReadByItsTextWhereTheLabelShowsIt)
{
    Label l(Choice);
    QAccessibleInterface *label = l.accessible();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_TRUE(label->text(QAccessible::Name).startsWith(u"Bitte wählen:"_s));
    ASSERT_EQ(label->childCount(), 2);
    const QList<std::pair<QString, QString>> expected{{u"New Text Memo"_s, u"NeuMemo"_s},
                                                      {u"Größe & Maß"_s, u"Grid"_s}};
    QSignalSpy activated(&l.label, &QLabel::linkActivated);
    for (int i = 0; i < label->childCount(); ++i) {
        QAccessibleInterface *link = label->child(i);
        ASSERT_NE(link, nullptr);
        SCOPED_TRACE(expected.at(i).first.toStdString());
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(link->text(QAccessible::Name), expected.at(i).first);
        EXPECT_EQ(link->parent(), label);
        EXPECT_EQ(label->indexOfChild(link), i);
        // A click where the link says it lies follows that link.
        const QRect area = link->rect();
        // The link gives its place in screen coordinates, but mouseClick takes those of the
        // widget. Stops here if the click would miss the label.
        ASSERT_TRUE(l.label.rect().contains(l.label.mapFromGlobal(area.center())));
        QTest::mouseClick(&l.label, Qt::LeftButton, {}, l.label.mapFromGlobal(area.center()));
        // The spy is never cleared: one signal after the first link, two after the second.
        ASSERT_EQ(activated.count(), i + 1);
        EXPECT_EQ(activated.last().at(0).toString(), expected.at(i).second);
    }
    EXPECT_LT(label->child(0)->rect().bottom(), label->child(1)->rect().top());
}

TEST(LinkLabel, ALinksActionFollowsItOnlyWhileTheLabelIsEnabled)
{
    Label l(Choice);
    QSignalSpy activated(&l.label, &QLabel::linkActivated);
    QAccessibleInterface *link = l.accessible()->child(1);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->actionInterface(), nullptr);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), u"Grid"_s);

    // The same link interface is asked again, so its state and actions must follow the label
    // instead of being fixed when it was made.
    l.label.setEnabled(false);
    EXPECT_TRUE(link->state().disabled);
    EXPECT_TRUE(link->actionInterface()->actionNames().isEmpty());
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(activated.count(), 1);
}

TEST(LinkLabel, PlainTextAndNewTextHaveNoStaleLinks)
{
    for (const auto &[name, text] : {std::pair{"plain text", u"<a href=\"x\">no link</a> & more"_s},
                                     std::pair{"markup without links", u"<b>Nur fett</b>"_s}}) {
        SCOPED_TRACE(name);
        Label l(Choice);
        QAccessibleInterface *label = l.accessible();
        ASSERT_EQ(label->childCount(), 2);
        QAccessibleInterface *second = label->child(1);
        // The format is set before the text, so the anchor in this case is shown as characters and
        // makes no link.
        if (QString(name) == u"plain text"_s)
            l.label.setTextFormat(Qt::PlainText);
        l.label.setText(text);
        EXPECT_EQ(label->childCount(), 0);
        // The interface was fetched before the text changed and is still called here, so it must
        // outlive its link and report itself invalid.
        EXPECT_FALSE(second->isValid());
        EXPECT_EQ(label->indexOfChild(second), -1);
    }
}
