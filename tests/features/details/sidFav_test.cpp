// The favourites panel on a memo session: the user's named references, how they are added,
// named, grouped, sorted and removed, and what choosing one opens.
#include "DetailsFixture.h"

#include <features/details/FavouriteCommands.h>
#include <features/details/FavouriteStore.h>
#include <features/details/sidFav.h>

#include <core/GlobalSettings.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::ReportList;

namespace {

// Values of the message box buttons, queued as answers; they equal the Windows results for Yes, No
// and OK.
enum { Yes = 6, No = 7, Ok = 1 };

// Types the name into the input box and confirms it (nullopt: cancels the box).
test::MsgBoxAnswers::Action answerName(const std::optional<QString> &name)
{
    // The name is captured by value because the action runs later, when the box is open. The
    // action must end the box on both paths, by reject or by accept, or the command that opened it
    // would keep waiting.
    return [name](QDialog &dialog) {
        auto &box = static_cast<QInputDialog &>(dialog);
        EXPECT_EQ(box.windowTitle(), u"Add to Favorites"_s);
        EXPECT_EQ(box.labelText(), u"The item will be added to your list of favorites."_s);
        if (!name) {
            box.reject();
            return;
        }
        box.setTextValue(*name);
        box.accept();
    };
}

// The main window is replaced by callbacks that record what the panel asks for: jumps in the tree,
// groups for the list view, prompts and tab changes. The tests check these records next to the
// database.
class Favourites : public test::DetailsTest
{
protected:
    void SetUp() override
    {
        DetailsTest::SetUp();
        // Returning from the base SetUp does not end this one, so a skip or fatal failure has to
        // be checked before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each test starts from the panel's defaults: not grouped, ascending.
        QWidget form;
        // Settings are stored under the form's object name. A plain widget that carries the
        // panel's name therefore writes to the place where the panel will read.
        form.setObjectName(u"sidFav"_s);
        // Grp 1 is the ungrouped list; choosing "by Type" stores 2.
        Global::WriteFormSetting(form, u"Grp"_s, 1);
        Global::WriteFormSetting(form, u"SortUp"_s, 1);
    }

    // The callbacks write to members of this fixture, so a panel made from this host must not
    // outlive the test. The panels here are local to the tests and end before it.
    DetailsHost favouritesHost()
    {
        DetailsHost h = host(*me);
        h.Jump2TreeNode = [this](const QString &id) {
            jumps << id;
            return true;
        };
        h.ShowElementsInRecordControlGroup = [this](const QString &ids) { groups << ids; };
        h.HasUnsavedChanges = [this] { return unsaved; };
        // The return value decides whether the panel may leave the current memo; false stands for
        // a user who cancels.
        h.MemoChange = [this] {
            ++changePrompts;
            return leaveAllowed;
        };
        h.ShowTreeTab = [this] { ++treeTabs; };
        h.SetSidePaneTitle = [this](const QString &title) { paneTitle = title; };
        // Gives every type used here a picture that is not null, so a missing one in the list is
        // the panel's own decision. The type times ten is the hue: 21 gives 210, within the valid
        // 0 to 359.
        h.TypePicture = [](int type) {
            QPixmap picture(16, 16);
            picture.fill(QColor::fromHsv(type * 10, 255, 255));
            return QIcon(picture);
        };
        return h;
    }
    // The list shows what the panel read while being set up, so tests store their favourites
    // before calling this.
    std::unique_ptr<sidFav> panel()
    {
        auto p = std::make_unique<sidFav>(favouritesHost());
        p->resize(300, 400);
        p->show();
        p->Init();
        return p;
    }
    static void click(sidFav &p, const QString &key)
    {
        ASSERT_TRUE(p.Dock->tool(key)->Enabled()) << key.toStdString();
        p.Dock->Execute(p.Dock->tool(key));
    }
    // Returns the rows as the user sees them, from top to bottom. Captions of group rows are put
    // in brackets to tell them from a favourite of the same name; item 2 holds the name.
    static QStringList shown(ReportList &list)
    {
        QStringList rows;
        for (int i = 0; i < list.rowCount(); ++i) {
            const platform::ReportRow row = list.row(i);
            rows << (row.isGroupRow() ? u"["_s + row.groupCaption() + u"]"_s
                                      : row.record()->item(2).value().toString());
        }
        return rows;
    }
    // Focusing a row is what makes the panel act: it opens the element or hands over a group. A
    // name that is not found changes nothing and raises no failure, so later checks have to notice
    // it.
    static void focus(ReportList &list, const QString &name)
    {
        for (int i = 0; i < list.rowCount(); ++i) {
            const platform::ReportRow row = list.row(i);
            // A group row has no record, so its kind must be tested before record() is used.
            if ((row.isGroupRow() ? row.groupCaption() : row.record()->item(2).value().toString())
                == name)
                list.setFocusedRow(row);
        }
    }
    // Reads the current user's names from the database, independent of what the panel's list
    // shows.
    QStringList stored()
    {
        QStringList names;
        for (const FavouriteStore::Favourite &f : FavouriteStore(*me).List())
            names << f.name;
        return names;
    }

    QStringList jumps;
    QStringList groups;
    bool unsaved = false;
    bool leaveAllowed = true;
    int changePrompts = 0;
    int treeTabs = 0;
    QString paneTitle;
};

TEST_P(Favourites, AnEmptyListSaysSoAndOffersNothingToRemove)
{
    const auto p = panel();
    EXPECT_EQ(p->windowTitle(), u"0 Favorites"_s);
    EXPECT_EQ(paneTitle, u"0 Favorites"_s);
    EXPECT_EQ(p->rctRep->emptyText(), u"No Favorites."_s);
    EXPECT_FALSE(p->Dock->tool(u"Delete"_s)->Enabled());
    EXPECT_FALSE(p->Dock->tool(u"Rename"_s)->Enabled());
    // The button shown offers the other direction.
    EXPECT_FALSE(p->Dock->tool(u"SortUp"_s)->Visible());
    EXPECT_TRUE(p->Dock->tool(u"SortDown"_s)->Visible());
}

TEST_P(Favourites, AddingNamesTheFavouriteAsTheUserAnswersCleaned)
{
    // The name is cleaned before it is stored. Blanks at both ends go, and so do CR LF pairs and
    // single CRs, but a single LF stays: "Zeile1\r\nZeile2" becomes "Zeile1Zeile2". 300 characters
    // are cut to 254. What is empty afterwards is not stored.
    const struct
    {
        const char *name;
        std::optional<QString> answer;
        QString stored; // empty: nothing stored
    } cases[] = {
            {"Apostrophes", u"  O'Neil's \"Brief\"  "_s, u"O'Neil's \"Brief\""_s},
            {"CarriageReturns", u"Zeile1\r\nZeile2\rEnde\nmit LF"_s, u"Zeile1Zeile2Ende\nmit LF"_s},
            {"TooLong", QString(300, u'ü'), QString(254, u'ü')},
            {"BlanksOnly", u"   "_s, {}},
            {"Cancelled", std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An element can be a favourite once per user, so the entry of the previous case must go
        // before the same memo is added again.
        run(u"DELETE FROM %1_Fav"_s.arg(table()));
        jumps.clear();
        const auto p = panel();
        test::MsgBoxAnswers answers;
        answers.answerWith(answerName(c.answer));
        click(*p, u"Add"_s);
        EXPECT_EQ(stored(), c.stored.isEmpty() ? QStringList() : QStringList{c.stored});
        // The title counts the favourites and uses the singular for exactly one.
        EXPECT_EQ(p->windowTitle(), c.stored.isEmpty() ? u"0 Favorites"_s : u"1 Favorite"_s);
        if (!c.stored.isEmpty()) {
            // The new favourite is focused and its element opened.
            ASSERT_TRUE(p->rctRep->focusedRow().record());
            EXPECT_EQ(p->rctRep->focusedRow().record()->item(2).value().toString(), c.stored);
            EXPECT_EQ(jumps, QStringList{memo});
            EXPECT_TRUE(p->Dock->tool(u"Delete"_s)->Enabled());
        }
    }
}

TEST_P(Favourites, AnElementIsAFavouriteOnceAndTheWarningNamesIt)
{
    FavouriteStore(*me).Add(memo, 10, u"Müller's Angebot"_s);
    FavouriteStore(*me).Add(secondMemo, 10, u"Anderes"_s);
    // Another user's favourite of the same element is his own.
    FavouriteStore(*other).Add(memo, 10, u"Zoës Sicht"_s);
    const auto p = panel();
    // The other user's entry is missing here, and the rest is sorted by name, not by the order of
    // adding.
    EXPECT_EQ(shown(*p->rctRep), (QStringList{u"Anderes"_s, u"Müller's Angebot"_s}));
    test::MsgBoxAnswers answers;
    answers.answer(Ok);
    // The duplicate is found before a name is asked for: the warning is the single box shown.
    click(*p, u"Add"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Bookmark this entry already exists."_s);
    EXPECT_EQ(answers.shown().first().prompt,
              u"A favorite item can not be generated repeatedly. Favorites description: "
              u"'Müller's Angebot'"_s);
    // After the warning the panel moves to the entry that already exists, which also opens its
    // element in the tree.
    EXPECT_EQ(p->rctRep->focusedRow().record()->item(2).value().toString(), u"Müller's Angebot"_s);
    EXPECT_EQ(jumps, QStringList{memo});
    EXPECT_EQ(stored().size(), 2);

    // The main window's command refuses it with its own text.
    answers.answer(Ok);
    FavouriteCommands::Add2Favoriten(*me, &window);
    EXPECT_EQ(answers.shown().last().prompt,
              u"An item in Favorites can not be created several times."_s);
    EXPECT_EQ(stored().size(), 2);
}

TEST_P(Favourites, TheMainWindowsCommandAddsTheCurrentElementWithItsType)
{
    open(*me, secondMemo, 21);
    test::MsgBoxAnswers answers;
    // The first answer names the favourite, the second cancels. The CR LF is removed here too, so
    // the command cleans names as the panel does.
    answers.answerWith(answerName(u" Skript\r\nfür O'Neil "_s)).answerWith(answerName(std::nullopt));
    FavouriteCommands::Add2Favoriten(*me, &window);
    const QList<FavouriteStore::Favourite> favourites = FavouriteStore(*me).List();
    ASSERT_EQ(favourites.size(), 1);
    EXPECT_EQ(favourites.first().name, u"Skriptfür O'Neil"_s);
    EXPECT_EQ(favourites.first().typ, 21);
    open(*me, memo);
    FavouriteCommands::Add2Favoriten(*me, &window); // cancelled: nothing
    EXPECT_EQ(FavouriteStore(*me).List().size(), 1);
}

TEST_P(Favourites, KindsArePicturedAndGroupedAPdfMemoUnderFolder)
{
    const struct
    {
        int typ;
        QString name;
    } favourites[] = {{21, u"Skript"_s}, {18, u"Handbuch.pdf"_s}, {10, u"Brief"_s}, {2, u"Ablage"_s},
                      {15, u"Budget"_s}};
    // Every favourite gets an element of its own, since a second one for the same element would be
    // refused.
    for (const auto &f : favourites)
        FavouriteStore(*me).Add(addMemo(f.name), f.typ, f.name);
    const auto p = panel();
    EXPECT_TRUE(p->rctRep->icon(18).isNull()) << "a PDF memo has no picture";
    EXPECT_FALSE(p->rctRep->icon(21).isNull());
    platform::CommandTool *grouping = p->Dock->tool(u"cboGrpTyp"_s);
    // Sets the text and then executes the tool, as choosing an entry in the drop-down would.
    grouping->setText(u"by Type"_s);
    p->Dock->Execute(grouping);
    // Groups and the names within them are both ascending. Type 18 has no group of its own and
    // joins type 2 under Folder.
    EXPECT_EQ(shown(*p->rctRep),
              (QStringList{u"[Calculation Memo]"_s, u"Budget"_s, u"[Code Memo]"_s, u"Skript"_s,
                           u"[Folder]"_s, u"Ablage"_s, u"Handbuch.pdf"_s, u"[Text Memo]"_s,
                           u"Brief"_s}));

    // A group row hands its elements over to the list view and opens nothing in the tree.
    jumps.clear();
    focus(*p->rctRep, u"Folder"_s);
    ASSERT_EQ(groups.size(), 1);
    // One comma means two IDs, those of Ablage and Handbuch.pdf. The IDs arrive as one text, the
    // first in quotes and braces.
    EXPECT_EQ(groups.first().count(u','), 1);
    EXPECT_TRUE(groups.first().startsWith(u"'{"_s));
    EXPECT_TRUE(jumps.isEmpty());
    // Removing works on single favourites, so a focused group does not offer it.
    EXPECT_FALSE(p->Dock->tool(u"Delete"_s)->Enabled());
}

TEST_P(Favourites, GroupingAndSortDirectionAreKeptForTheNextPanel)
{
    for (const QString &name : {u"Alpha"_s, u"Beta"_s})
        FavouriteStore(*me).Add(addMemo(name), 10, name);
    {
        // The inner block destroys this panel before the next one is made. What the second panel
        // shows can therefore come from the stored settings alone.
        const auto p = panel();
        platform::CommandTool *grouping = p->Dock->tool(u"cboGrpTyp"_s);
        grouping->setText(u"by Type"_s);
        p->Dock->Execute(grouping);
        click(*p, u"SortDown"_s);
        // The direction turns round the names within the group; the visible sort tool changes with
        // it, as it offers the opposite direction.
        EXPECT_EQ(shown(*p->rctRep), (QStringList{u"[Text Memo]"_s, u"Beta"_s, u"Alpha"_s}));
        EXPECT_TRUE(p->Dock->tool(u"SortUp"_s)->Visible());
        EXPECT_FALSE(p->Dock->tool(u"SortDown"_s)->Visible());
    }
    const auto again = panel();
    // The fallback values 0 and 1 differ from the expected 2 and 0, so a setting that was not
    // written makes the check fail.
    EXPECT_EQ(Global::ReadFormSetting(*again, u"Grp"_s, 0), 2);
    EXPECT_EQ(Global::ReadFormSetting(*again, u"SortUp"_s, 1), 0);
    EXPECT_EQ(again->Dock->tool(u"cboGrpTyp"_s)->Text(), u"by Type"_s);
    EXPECT_EQ(shown(*again->rctRep), (QStringList{u"[Text Memo]"_s, u"Beta"_s, u"Alpha"_s}));
    EXPECT_TRUE(again->Dock->tool(u"SortUp"_s)->Visible());
}

TEST_P(Favourites, DeletingAsksAndRemovesOnlyTheReference)
{
    FavouriteStore(*me).Add(memo, 10, u"Müller's Angebot"_s);
    const auto p = panel();
    test::MsgBoxAnswers answers;
    answers.answer(No).answer(Yes);
    // Favourites left after each answer: "No" keeps the one entry and "Yes" removes it. The focus
    // is set again each time because Delete needs a focused favourite.
    for (const int left : {1, 0}) {
        focus(*p->rctRep, u"Müller's Angebot"_s);
        click(*p, u"Delete"_s);
        EXPECT_EQ(stored().size(), left);
    }
    EXPECT_EQ(answers.shown().first().title, u"Please confirm your deletion."_s);
    EXPECT_EQ(answers.shown().first().prompt,
              u"Do you really want to remove this entry in Favorites?\r\r'Müller's Angebot'\r\r"
              u"Note: Only the entry gets removed, not the element itself."_s);
    // The favourite is a reference in its own table; the memo it points to has to remain.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM %1 WHERE ID=?"_s.arg(table()), {memo}).toInt(), 1);
    EXPECT_EQ(p->windowTitle(), u"0 Favorites"_s);
}

TEST_P(Favourites, RenamingInPlaceStoresTheNameOrReportsAndKeepsTheOld)
{
    FavouriteStore(*me).Add(memo, 10, u"Alt"_s);
    const auto p = panel();
    const auto rename = [&](const QString &typed) {
        focus(*p->rctRep, shown(*p->rctRep).first());
        click(*p, u"Rename"_s);
        QLineEdit *editor = nullptr;
        // The view may hold line edits that are not in use, so the visible one is taken as the
        // editor of the running rename.
        for (QLineEdit *e : p->rctRep->view()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        // Leaves the lambda and not the test, but keeps the lines below from using a null editor.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(p->rctRep->backColour(), QColor(255, 255, 255)) << "white while editing";
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The list ends the edit after the key, and the panel stores the name after that.
        QCoreApplication::processEvents();
        // Two rounds are needed, as the end of the edit and the storing of the name are queued one
        // after the other.
        QCoreApplication::processEvents();
    };
    rename(u" O'Neil's\r\nNeu "_s);
    // The typed name goes through the same cleaning as a new one: outer blanks and the CR LF are
    // gone.
    EXPECT_EQ(stored(), QStringList{u"O'Neil'sNeu"_s});
    EXPECT_EQ(shown(*p->rctRep), QStringList{u"O'Neil'sNeu"_s});
    EXPECT_EQ(p->rctRep->backColour(), QColor(255, 255, 240));

    // Removed meanwhile elsewhere: the rename is reported, the list keeps the old name.
    run(u"DELETE FROM %1_Fav"_s.arg(table()));
    test::MsgBoxAnswers answers;
    answers.answer(Ok);
    rename(u"Verloren"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Rename Reference"_s);
    // The database has no row left to rename, so the typed text must not stay in the list as if it
    // had been stored.
    EXPECT_EQ(shown(*p->rctRep), QStringList{u"O'Neil'sNeu"_s});
}

TEST_P(Favourites, AnUnsavedMemoIsAskedAboutAndCancelLeavesTheTreeAlone)
{
    FavouriteStore(*me).Add(memo, 10, u"Eins"_s);
    FavouriteStore(*me).Add(secondMemo, 10, u"Zwei"_s);
    const auto p = panel();
    unsaved = true;
    leaveAllowed = false;
    // Moving the focus asks first, through MemoChange. With the refusal the row is focused, but
    // nothing is opened and Delete stays disabled.
    focus(*p->rctRep, u"Zwei"_s);
    EXPECT_EQ(changePrompts, 1);
    EXPECT_TRUE(jumps.isEmpty());
    EXPECT_FALSE(p->Dock->tool(u"Delete"_s)->Enabled());
    leaveAllowed = true;
    focus(*p->rctRep, u"Eins"_s);
    // Zwei is missing from the jumps: the refused request is not made up for once leaving is
    // allowed.
    EXPECT_EQ(jumps, QStringList{memo});
}

TEST_P(Favourites, ADoubleClickOnAFavouriteGoesBackToTheTree)
{
    FavouriteStore(*me).Add(memo, 10, u"Eins"_s);
    const auto p = panel();
    QWidget *viewport = p->rctRep->view()->viewport();
    // The row's rectangle is in list coordinates and must be mapped, because the mouse events go
    // to the viewport.
    const QPoint at = viewport->mapFrom(p->rctRep, p->rctRep->rowRect(p->rctRep->row(0)).center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    EXPECT_EQ(treeTabs, 1);
    // The double click opens the element once, although it both focuses the row and chooses it.
    EXPECT_EQ(jumps, QStringList{memo});
    p->rctRep->setFocus();
    // Return on the focused row does the same as the double click, so the count of tab changes
    // rises to 2.
    QTest::keyClick(p->rctRep->view(), Qt::Key_Return);
    EXPECT_EQ(treeTabs, 2);
}

// Runs the suite for both kinds of memo database; the favourites must behave alike on each, as no
// test here makes an exception.
QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(Favourites);

} // namespace
