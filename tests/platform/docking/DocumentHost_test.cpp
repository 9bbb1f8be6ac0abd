/*
 * Checks how DocumentHost keeps widgets as documents under string keys, shows them in one or more
 * groups of tabs, and reports what happens to them. Closing runs in a fixed order: the closing
 * question, which a listener can refuse, then closed, then removed, then the change of the active
 * document. EventLog records these signals as text so that a whole sequence can be compared at
 * once. Later tests split the groups and follow the active document through it.
 */
#include <platform/docking/DocumentHost.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// Records the host's events in order, with the document count at each.
struct EventLog
{
    // Records from the moment it is made, so tests that care about closing create it after adding
    // their documents.
    explicit EventLog(DocumentHost &host)
    {
        QObject::connect(&host, &DocumentHost::DocumentAdded, &host, [&](const QString &k) {
            events << u"added "_s + k;
        });
        QObject::connect(&host,
                         &DocumentHost::DocumentClosing,
                         &host,
                         [&](const QString &k, bool &cancel) {
                             events << u"closing "_s + k;
                             // Refuses the keys listed in refuse. The connection is direct, so the
                             // host can read the answer as soon as its signal returns.
                             cancel = refuse.contains(k);
                         });
        QObject::connect(&host, &DocumentHost::DocumentClosed, &host, [&](const QString &k) {
            // The count is taken while the signal is being sent, which shows whether the document
            // still belongs to the host at that moment.
            events << u"closed %1 (%2)"_s.arg(k).arg(host.count());
        });
        QObject::connect(&host, &DocumentHost::DocumentRemoved, &host, [&](const QString &k) {
            events << u"removed %1 (%2)"_s.arg(k).arg(host.count());
        });
        QObject::connect(&host, &DocumentHost::ActiveDocumentChanged, &host, [&](const QString &k) {
            events << u"active "_s + k;
        });
    }
    QStringList events;
    QStringList refuse;
};

} // namespace

TEST(DocumentHost, DocumentsAreFoundByKeyAndAnnouncedWhenAdded)
{
    DocumentHost host;
    EventLog log(host);
    EXPECT_EQ(DocumentHost::documentKey(u"7"_s), u"f7"_s);
    EXPECT_TRUE(host.addDocument(u"f1"_s, new QLabel, u"Notes"_s));
    EXPECT_TRUE(host.addDocument(u"f2"_s, new QLabel, u"Work"_s));
    auto *duplicate = new QLabel;
    EXPECT_FALSE(host.addDocument(u"f1"_s, duplicate, u"Again"_s));
    // A refused key leaves the widget with the caller, who has to delete it.
    delete duplicate;
    EXPECT_EQ(host.count(), 2);
    EXPECT_EQ(host.keys(), (QStringList{u"f1"_s, u"f2"_s}));
    EXPECT_EQ(host.caption(u"f2"_s), u"Work"_s);
    // The first document becomes active by itself, the second does not, so there is no "active f2"
    // until activate() is called.
    EXPECT_EQ(log.events, (QStringList{u"added f1"_s, u"active f1"_s, u"added f2"_s}));
    host.activate(u"f2"_s);
    EXPECT_EQ(host.activeKey(), u"f2"_s);
}

TEST(DocumentHost, ClosingAsksThenReportsClosedWhileStillCountedThenRemoves)
{
    DocumentHost host;
    host.addDocument(u"f1"_s, new QLabel, u"Notes"_s);
    // A QPointer turns null once the widget is deleted, which lets the test see that the host
    // disposes of it.
    QPointer<QWidget> form = new QLabel;
    host.addDocument(u"f2"_s, form, u"Work"_s);
    host.activate(u"f2"_s);
    EventLog log(host);
    EXPECT_TRUE(host.closeDocument(u"f2"_s));
    // With two documents open, closed still counts 2 and removed counts 1. The neighbour becomes
    // active only after that, so a listener to closed can still find the document in the host.
    EXPECT_EQ(log.events,
              (QStringList{u"closing f2"_s,
                           u"closed f2 (2)"_s,
                           u"removed f2 (1)"_s,
                           u"active f1"_s}));
    // The widget is deleted later, not within closeDocument(), so the pending deletion is run here
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    log.events.clear();
    EXPECT_TRUE(host.closeDocument(u"f1"_s));
    // When the last document goes, the active key is reported as empty.
    EXPECT_EQ(log.events.last(), u"active "_s);
    EXPECT_EQ(host.count(), 0);
}

TEST(DocumentHost, RefusedOrExemptDocumentStaysOpen)
{
    DocumentHost host;
    host.addDocument(u"f1"_s, new QLabel, u"Notes"_s);
    host.addDocument(u"f2"_s, new QLabel, u"Work"_s);
    EventLog log(host);
    log.refuse << u"f1"_s;
    EXPECT_FALSE(host.closeDocument(u"f1"_s));
    // A refusal ends the sequence after the question: nothing is reported as closed or removed.
    EXPECT_EQ(log.events, QStringList{u"closing f1"_s});
    host.setCloseExempt(u"f2"_s, true);
    EXPECT_FALSE(host.closeDocument(u"f2"_s));
    EXPECT_EQ(host.count(), 2);
}

// Emitting the tab widget's signal stands in for a click on the button of the first tab. The
// refusal must hold on this path too, and lifting it lets the same click succeed.
TEST(DocumentHost, TabCloseButtonAsksLikeACloseRequest)
{
    DocumentHost host;
    host.addDocument(u"f1"_s, new QLabel, u"Notes"_s);
    EventLog log(host);
    log.refuse << u"f1"_s;
    Q_EMIT host.tabs()->tabCloseRequested(0);
    EXPECT_EQ(host.count(), 1);
    log.refuse.clear();
    Q_EMIT host.tabs()->tabCloseRequested(0);
    EXPECT_EQ(host.count(), 0);
}

// A screen reader reaches each document's close button by the document's caption, and pressing
// it closes through the same question as a click.
TEST(DocumentHost, CloseButtonsAreOnTheAccessibleTreeNamedByTheirDocument)
{
    DocumentHost host;
    host.addDocument(u"f1"_s, new QLabel, u"Notes"_s);
    // A caption with an ampersand and markup, which has to appear in the button's name letter for
    // letter.
    host.addDocument(u"f2"_s, new QLabel, u"Grüße & <b>Co</b>"_s);
    host.show();
    QTabBar *bar = host.tabs()->tabBar();
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(tree, nullptr);

    // Searches the tree anew on each call, since the name of a button changes with its document's
    // caption. Gives null if no child has that name.
    auto childNamed = [tree](const QString &name) -> QAccessibleInterface * {
        for (int i = 0; i < tree->childCount(); ++i) {
            if (QAccessibleInterface *child = tree->child(i);
                child && child->text(QAccessible::Name) == name)
                return child;
        }
        return nullptr;
    };
    ASSERT_NE(childNamed(u"Close Notes"_s), nullptr);
    QAccessibleInterface *second = childNamed(u"Close Grüße & <b>Co</b>"_s);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent(), tree);

    host.setCaption(u"f1"_s, u"Shopping"_s);
    EXPECT_EQ(childNamed(u"Close Notes"_s), nullptr);
    QAccessibleInterface *renamed = childNamed(u"Close Shopping"_s);
    ASSERT_NE(renamed, nullptr);

    EventLog log(host);
    // Qt's button presses itself a moment later, as a click that is seen.
    renamed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.count() == 1; }, 2000));
    // value(0) gives an empty text if nothing was logged, so a missing event fails the check
    // without reading past the end.
    EXPECT_EQ(log.events.value(0), u"closing f1"_s);
    EXPECT_EQ(host.keys(), QStringList{u"f2"_s});
}

TEST(DocumentHost, NewTabGroupMovesTheActiveDocumentBesideItsGroup)
{
    DocumentHost host;
    host.resize(800, 600);
    host.show();
    QStringList active;
    QObject::connect(&host, &DocumentHost::ActiveDocumentChanged, &host, [&](const QString &key) {
        active << key;
    });
    for (const QString &id : {u"1"_s, u"2"_s, u"3"_s})
        host.addDocument(DocumentHost::documentKey(id), new QLabel(id), u"Ablage "_s + id);
    host.activate(u"f2"_s);
    // Drops the changes caused by the setup, so what follows counts just those made by splitting.
    active.clear();

    // Vertical names the dividing line, so the groups lie side by side. The active document moves
    // into the new group but stays active, hence no signal.
    ASSERT_TRUE(host.NewTabGroup(TabGroupSplit::Vertical));
    EXPECT_EQ(host.groupCount(), 2);
    EXPECT_NE(host.groupOf(u"f2"_s), host.groupOf(u"f1"_s));
    EXPECT_EQ(host.activeKey(), u"f2"_s);
    EXPECT_EQ(host.caption(u"f2"_s), u"Ablage 2"_s);
    EXPECT_EQ(host.count(), 3);
    EXPECT_TRUE(active.isEmpty());
    // Side by side: the new group lies right of the old one.
    EXPECT_GT(host.groupOf(u"f2"_s)->mapTo(&host, QPoint()).x(),
              host.groupOf(u"f1"_s)->mapTo(&host, QPoint()).x());
    // A group of one document is not split again.
    EXPECT_FALSE(host.NewTabGroup(TabGroupSplit::Horizontal));

    // Going back to the first group makes its current document the active one.
    host.activate(u"f3"_s);
    // f3 shares its group with f1, so this split is allowed and puts f3 below f1. The one signal
    // recorded comes from activating f3, not from the split.
    ASSERT_TRUE(host.NewTabGroup(TabGroupSplit::Horizontal));
    EXPECT_EQ(host.groupCount(), 3);
    EXPECT_GT(host.groupOf(u"f3"_s)->mapTo(&host, QPoint()).y(),
              host.groupOf(u"f1"_s)->mapTo(&host, QPoint()).y());
    EXPECT_EQ(active, QStringList{u"f3"_s});
}

// f2 is alone in the second group, so closing it must also remove the group and make f1 active,
// with a single signal.
TEST(DocumentHost, AGroupGoesAwayWithItsLastDocument)
{
    DocumentHost host;
    host.resize(800, 600);
    host.show();
    for (const QString &id : {u"1"_s, u"2"_s})
        host.addDocument(DocumentHost::documentKey(id), new QLabel(id), id);
    host.activate(u"f2"_s);
    ASSERT_TRUE(host.NewTabGroup(TabGroupSplit::Horizontal));
    QStringList active;
    QObject::connect(&host, &DocumentHost::ActiveDocumentChanged, &host, [&](const QString &key) {
        active << key;
    });
    EXPECT_TRUE(host.closeDocument(u"f2"_s));
    EXPECT_EQ(host.groupCount(), 1);
    EXPECT_EQ(active, QStringList{u"f1"_s});
    // New documents go to the group that is left.
    host.addDocument(u"f3"_s, new QLabel(u"3"_s), u"3"_s);
    // The remaining group is also the one tabs() returns, so later documents and callers of tabs()
    // meet in the same place.
    EXPECT_EQ(host.groupOf(u"f3"_s), host.tabs());
    EXPECT_EQ(host.keys(), (QStringList{u"f1"_s, u"f3"_s}));
}
