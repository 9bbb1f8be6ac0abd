// The folder content window on a memo database of its own: which elements it offers (files
// and the server's export rights), its tree of check marks, the options it keeps, and what
// the action collects and shows.
#include <features/exchange/FolderElements.h>
#include <features/exchange/frmPrintExpSel.h>
#include <features/exchange/wizExport.h>

#include <controls/TWXProgress.h>
#include <core/GlobalSettings.h>
#include <database/ADOZeugs.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <core/FakeMainWindow.h>
#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace ado = qx::platform::ado;
using platform::TextControl;
using platform::TreeNode;

namespace {

// The sessions of these tests run under this user. Team matters only where a test passes it as one
// of the user's groups or gives it rights.
const QString User = u"{AAAAAAAA-0000-4000-8000-000000000001}"_s;
const QString Team = u"{CCCCCCCC-0000-4000-8000-000000000003}"_s;
// Values of the Typ column for the kinds of element used below. The folder window offers only text
// memos and folders; the export wizard offers the other kinds as well.
constexpr int Folder = 2;
constexpr int TextMemo = 10;
constexpr int CalcMemo = 15;
constexpr int CodeMemo = 21;

// A memo database with a session on it, as a memo window has it.
class Database
{
public:
    // Without a server the memos lie in a temporary file that the object owns. On a server, a
    // catalogue entry is made first, because its number becomes aktDBID and goes into the name of
    // the memo table; the table name can be worked out only after that.
    explicit Database(test::TempServerDatabase *server = nullptr)
    {
        if (!server) {
            m_file = std::make_unique<test::TempMemoFile>();
            session.DB = &m_file->conn();
        } else {
            admin::CatalogueSpec entry;
            entry.title = u"Ordnerinhalt"_s;
            const int id = admin::ServerAdmin(server->conn()).AddCatalogueEntry(entry);
            session.DB = &server->conn();
            session.IsSQLDB = true;
            session.aktDBID = QString::number(id);
        }
        session.MemoTable = MemoSchema::FamilyBaseName(session.IsSQLDB ? session.aktDBID.toInt()
                                                                       : 0);
        session.UserID = User;
    }

    // Returns the new ID, which serves as parent for further elements or in rights rows. Without
    // mpw the password column stays null, which is what makes a memo one without a password.
    QString add(
            const QString &parent, int pos, int typ, const QString &title, const QVariant &mpw = {})
    {
        const QString id = MemoSchema::NewGuid();
        run(u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel, MPW) VALUES (?,?,?,?,?,?)"_s,
            {id, parent, pos, typ, title, mpw});
        return id;
    }
    void run(const QString &sql, const QVariantList &values)
    {
        // The table name takes the place of %1, as a parameter cannot stand for a table.
        // Statements without %1, such as those on Gruppen, go through unchanged.
        ado::Command cmd(*session.DB, sql.arg(session.MemoTable));
        for (const QVariant &value : values) {
            // Values are bound in the order of the question marks. Integers keep their type and
            // everything else goes as text, including the null of a memo without a password.
            const int index = cmd.Append(value.typeId() == QMetaType::Int ? ado::adInteger
                                                                          : ado::adVarChar);
            cmd.Parameters(index).Value = value;
        }
        cmd.Execute();
    }
    // Asks FolderElements directly, without a window. Without groups the user counts as a member
    // of none.
    QStringList titlesBelow(const QString &parent, const QStringList &groups = {})
    {
        QStringList titles;
        const FolderElements::Source source{session.DB,
                                            session.MemoTable,
                                            session.IsSQLDB,
                                            session.UserID,
                                            groups};
        for (const FolderElements::Element &e : FolderElements::ChildrenOf(source, parent))
            titles << e.Titel;
        return titles;
    }

    MemoSession session;

private:
    // Owns the connection that session.DB points to. It is null on a server, where the database
    // belongs to the test and has to outlive this object.
    std::unique_ptr<test::TempMemoFile> m_file;
};

class FolderContent : public ::testing::Test
{
protected:
    // The hook is static and outlives the test. The functions put into it hold references to local
    // variables, so one left behind would write to memory that is gone.
    void TearDown() override { FolderContentHooks::PrintOrPreview = {}; }

    std::unique_ptr<frmPrintExpSel> window(const QString &key,
                                           const QString &text,
                                           int picture = Folder)
    {
        return std::make_unique<frmPrintExpSel>(
                frmPrintExpSel::Folder{&db.session, key, text, picture});
    }
    // Opens the window for the root in preview mode; work gets the shown window.
    void preview(const std::function<void(frmPrintExpSel &)> &work)
    {
        // Has to be set before Init, which does not return until the dialog is closed. The
        // functions passed as work therefore end with reject().
        answers.answerWith([&](QDialog &dialog) {
            auto &shown = static_cast<frmPrintExpSel &>(dialog);
            // Shown explicitly because the rows have a place to click only once the tree is laid
            // out, and because options are stored only from a shown window.
            shown.show();
            work(shown);
        });
        window(MemoSchema::RootID, u"Alle Notizen"_s)->Init(false, {}, 0, {});
    }
    void clickCheck(frmPrintExpSel &shown, const TreeNode &node)
    {
        QTreeWidget &tree = *shown.treTree;
        QTreeWidgetItem *item = nullptr;
        // The node is found by its text and the last match wins, so titles in a test that clicks
        // have to differ.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->text(0) == node.text())
                item = *it;
        // In a helper this ends the helper only; the calling test goes on after a node that was
        // not found.
        ASSERT_TRUE(item);
        const QRect row = tree.visualItemRect(item);
        const int depth = node.level() - 1;
        // A level takes 24 pixels and the expand button another 24, and 8 more lead into the check
        // mark. The root is level 1, so its mark is clicked at 32 and that of its children at 24 +
        // 24 + 8 = 56.
        QTest::mouseClick(tree.viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(24 * depth + 24 + 8, row.center().y()));
    }

    test::ProgramSettings settings;
    test::FakeMainWindow mainWindow;
    test::MsgBoxAnswers answers;
    Database db;
};

} // namespace

// A folder is offered as soon as it has children, even if none of them can be offered itself: "Nur
// Rechnungen" appears although its own list is empty. "Leer" has no children and is left out.
TEST_F(FolderContent, OnlyFoldersWithChildrenAndTextMemosWithoutPasswordAreOffered)
{
    const QString others = db.add(MemoSchema::RootID, 1, Folder, u"Nur Rechnungen"_s);
    db.add(others, 1, CalcMemo, u"Rechnung"_s);
    db.add(others, 2, CodeMemo, u"Skript"_s);
    db.add(others, 3, TextMemo, u"Geheim"_s, u"hash"_s);
    db.add(MemoSchema::RootID, 2, Folder, u"Leer"_s);
    // The apostrophe in the title has to come through storing and reading unchanged.
    db.add(MemoSchema::RootID, 3, TextMemo, u"O'Neils Notiz"_s);
    db.add(MemoSchema::RootID, 4, TextMemo, u"Versteckt"_s, u"hash"_s);
    EXPECT_EQ(db.titlesBelow(MemoSchema::RootID),
              (QStringList{u"Nur Rechnungen"_s, u"O'Neils Notiz"_s}));
    EXPECT_TRUE(db.titlesBelow(others).isEmpty());
}

TEST_F(FolderContent, AFolderOfOnlyOtherMemosShowsAnExpandButtonAndNoChildren)
{
    const QString others = db.add(MemoSchema::RootID, 1, Folder, u"Nur Rechnungen"_s);
    db.add(others, 1, CalcMemo, u"Rechnung"_s);
    db.add(others, 2, CodeMemo, u"Skript"_s);
    db.add(MemoSchema::RootID, 2, TextMemo, u"Notiz"_s);
    preview([&](frmPrintExpSel &shown) {
        const TreeNode folder = shown.treTree->node(others);
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder.expandButtonMode(), platform::TreeExpandButton::Kept);
        // The children are fetched on expanding. There are none to show here, but the button stays
        // because the folder does have elements in the table.
        folder.setExpanded(true);
        EXPECT_EQ(folder.children(), 0);
        shown.reject();
    });
}

TEST_F(FolderContent, AnElementWithoutChildrenGivesTheMessageAndNoWindow)
{
    const struct
    {
        const char *name;
        bool print;
        // With print false this picks the action: empty is the preview, a name beginning with
        // SendMemoAsMail sends, and a file extension exports.
        QString exportFile;
        int format;
        QString said;
    } cases[] = {
            {"print", true, {}, 0, u"printed"_s},
            {"send", false, u"SendMemoAsMailPDF"_s, 0, u"sent"_s},
            {"export", false, u".pdf"_s, 12, u"exported"_s},
    };
    const QString only = db.add(MemoSchema::RootID, 1, Folder, u"Nur Rechnungen"_s);
    db.add(only, 1, CalcMemo, u"Rechnung"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answers.answer(1);
        window(only, u"Nur Rechnungen"_s)->Init(c.print, c.exportFile, c.format, {});
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_EQ(answers.shown().last().title, u"Execution is not possible."_s);
        EXPECT_EQ(answers.shown().last().prompt,
                  u"The folder contains no Memo elements that can be "_s + c.said + u"."_s);
    }
    answers.answer(1);
    // An ID that is not in the table behaves like a folder without children. The boxes shown add
    // up over the test, three from the loop and this one, hence four.
    window(MemoSchema::NewGuid(), u"PDF"_s, 30)->Init(true, {}, 0, {});
    EXPECT_EQ(answers.shown().size(), 4);
}

TEST_F(FolderContent, TickingAFolderTicksItsChildrenAndTheActionFollowsTheFirstNode)
{
    const QString folder = db.add(MemoSchema::RootID, 1, Folder, u"Briefe"_s);
    db.add(folder, 1, TextMemo, u"Erster"_s);
    db.add(folder, 2, TextMemo, u"Zweiter"_s);
    db.add(MemoSchema::RootID, 2, TextMemo, u"Notiz"_s);
    preview([&](frmPrintExpSel &shown) {
        const TreeNode root = shown.treTree->firstNode();
        const TreeNode briefe = shown.treTree->node(folder);
        EXPECT_FALSE(shown.cmdAktion[0]->isEnabled());
        clickCheck(shown, briefe);
        EXPECT_EQ(briefe.tagPicture(), frmPrintExpSel::Checked);
        EXPECT_EQ(root.tagPicture(), frmPrintExpSel::PartlyChecked);
        // The action is available as soon as the root is not unchecked. One ticked child of two
        // makes the root partly checked, and that is enough.
        EXPECT_TRUE(shown.cmdAktion[0]->isEnabled());
        // Collapsed while ticked: expanding shows its children ticked.
        briefe.setExpanded(true);
        ASSERT_EQ(briefe.children(), 2);
        EXPECT_EQ(briefe.firstChild().tagPicture(), frmPrintExpSel::Checked);
        // A click in the tree-line zone toggles nothing.
        QTreeWidgetItem *item = shown.treTree->topLevelItem(0)->child(0);
        const QRect row = shown.treTree->visualItemRect(item);
        QTest::mouseClick(shown.treTree->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(30, row.center().y()));
        EXPECT_EQ(briefe.tagPicture(), frmPrintExpSel::Checked);
        // A second click on the same mark unticks the folder. As nothing else was ticked, the root
        // falls back to unchecked and the action is off again.
        clickCheck(shown, briefe);
        EXPECT_EQ(root.tagPicture(), frmPrintExpSel::Unchecked);
        EXPECT_FALSE(shown.cmdAktion[0]->isEnabled());
        shown.reject();
    });
}

TEST_F(FolderContent, NodesShowTheirElementsColours)
{
    const QString red = db.add(MemoSchema::RootID, 1, TextMemo, u"Rot"_s);
    db.add(MemoSchema::RootID, 2, TextMemo, u"Ohne Farbe"_s);
    // The colour numbers have red in the lowest byte, so 0x0000FF is red and not blue as in Qt's
    // own notation.
    db.run(u"UPDATE %1 SET Clr=? WHERE ID=?"_s, {0x0000FF, red});
    // The root has a row of its own in the memo table, so it can be given a colour like the other
    // elements.
    db.run(u"UPDATE %1 SET Clr=? WHERE ID=?"_s, {0x808000, MemoSchema::RootID});
    preview([&](frmPrintExpSel &shown) {
        EXPECT_EQ(shown.treTree->firstNode().foreColor(), 0x808000);
        EXPECT_EQ(shown.treTree->node(red).foreColor(), 0x0000FF);
        // An element without a colour gives -1, since 0 would be black.
        EXPECT_EQ(shown.treTree->firstNode().firstChild().next().foreColor(), -1);
        shown.reject();
    });
}

TEST_F(FolderContent, TheProgressBoxShowsFromFiveItems)
{
    const struct
    {
        const char *name;
        int memos;
        // The root counts as an item too: three memos make four items and no box, four memos make
        // five and show it.
        bool progress;
    } cases[] = {{"one memo, two items", 1, false},
                 {"four items", 3, false},
                 {"five items", 4, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A database for each case, as the memos of the earlier cases would otherwise be counted
        // again.
        Database own;
        for (int i = 0; i < c.memos; ++i)
            own.add(MemoSchema::RootID, i + 1, TextMemo, u"Notiz %1"_s.arg(i));
        // Starts as true so that the first two cases fail if the hook is not called at all.
        bool shownProgress = true;
        int items = 0;
        answers.answerWith([&](QDialog &dialog) {
            auto &shown = static_cast<frmPrintExpSel &>(dialog);
            // The hook runs in place of the real preview, while the action is still under way.
            // Only there can it be seen whether the progress box was showing.
            FolderContentHooks::PrintOrPreview = [&](const QByteArray &, bool, int) {
                shownProgress = shown.pnlPrint->isVisible();
            };
            shown.show();
            shown.treTree->setFocus();
            // The space key ticks the current node, here the root, and with it all memos below.
            QTest::keyClick(shown.treTree, Qt::Key_Space);
            shown.cmdAktion[0]->click();
            items = int(shown.Items().size());
        });
        frmPrintExpSel(frmPrintExpSel::Folder{&own.session, MemoSchema::RootID, u"Alle"_s, Folder})
                .Init(false, {}, 0, {});
        EXPECT_EQ(items, c.memos + 1);
        EXPECT_EQ(shownProgress, c.progress);
    }
}

// The box takes its place from the window's: a window that stood high, partly off the screen,
// must not take the box with it.
TEST_F(FolderContent, TheProgressBoxStaysOnTheScreenWhereverTheWindowStood)
{
    Database own;
    for (int i = 0; i < 5; ++i)
        own.add(MemoSchema::RootID, i + 1, TextMemo, u"Notiz %1"_s.arg(i));
    QRect box;
    QRect screen;
    // Where the window stands while its progress box shows (it leaves the screen afterwards).
    class BoxWatch final : public QObject
    {
    public:
        BoxWatch(QWidget &window, QRect &box, QRect &screen)
            : m_window(window)
            , m_box(box)
            , m_screen(screen)
        {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The filter sits on the progress panel, so its Show event is the moment to note where
            // the window stands. Returning false lets the event go on as usual.
            if (event->type() == QEvent::Show) {
                m_box = m_window.geometry();
                m_screen = m_window.screen()->availableGeometry();
            }
            return false;
        }

    private:
        QWidget &m_window;
        QRect &m_box;
        QRect &m_screen;
    };
    // Declared outside the handler, so that the filter lives as long as the window it watches, and
    // after the two rectangles it writes to.
    std::unique_ptr<BoxWatch> watch;
    answers.answerWith([&](QDialog &dialog) {
        auto &shown = static_cast<frmPrintExpSel &>(dialog);
        // Does nothing, which keeps the test from opening a preview. Five memos and the root make
        // six items, enough for the progress box.
        FolderContentHooks::PrintOrPreview = [](const QByteArray &, bool, int) {};
        watch = std::make_unique<BoxWatch>(shown, box, screen);
        shown.pnlPrint->installEventFilter(watch.get());
        shown.show();
        // Moved only after it is shown, since showing may place the window anew; the negative
        // value puts its top far above the screen.
        shown.move(shown.x(), -600);
        shown.treTree->setFocus();
        QTest::keyClick(shown.treTree, Qt::Key_Space);
        shown.cmdAktion[0]->click();
    });
    frmPrintExpSel(frmPrintExpSel::Folder{&own.session, MemoSchema::RootID, u"Alle"_s, Folder})
            .Init(false, {}, 0, {});
    // A null rectangle means that the box did not show at all, and the check below would then say
    // nothing about its place.
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(screen.contains(box)) << box.y() << " in " << screen.height();
}

TEST_F(FolderContent, OptionsAreStoredOnlyOnceTheWindowIsShown)
{
    db.add(MemoSchema::RootID, 1, TextMemo, u"Notiz"_s);
    auto hidden = window(MemoSchema::RootID, u"Alle"_s);
    hidden->chkPageNo->setChecked(false);
    // The last argument is the value for a setting that was not stored. Getting 1 shows that
    // unticking in a window that was not shown left no 0 behind.
    EXPECT_EQ(Global::ReadFormSetting(*hidden, u"chkPageNo"_s, 1), 1);
    preview([&](frmPrintExpSel &shown) {
        shown.chkPageBreak->setChecked(false);
        shown.cboVerzeichnis->setCurrentIndex(3);
        shown.reject();
    });
    // A new window reads the stored options when it is built, so it shows what the rejected one
    // left: closing without the action keeps the options too.
    auto again = window(MemoSchema::RootID, u"Alle"_s);
    EXPECT_FALSE(again->chkPageBreak->isChecked());
    EXPECT_EQ(again->cboVerzeichnis->currentIndex(), 3);
    EXPECT_TRUE(again->chkPageNo->isChecked());
    Global::WriteFormSetting(*again, u"chkPageBrk"_s, 1);
    Global::WriteFormSetting(*again, u"cboVerzeichnis"_s, 0);
}

TEST_F(FolderContent, TheContentsChoiceShowsItsLongestEntryBesideTheOptions)
{
    db.add(MemoSchema::RootID, 1, TextMemo, u"Notiz"_s);
    preview([&](frmPrintExpSel &shown) {
        QComboBox &choice = *shown.cboVerzeichnis;
        int longest = 0;
        for (int i = 0; i < choice.count(); ++i)
            longest = std::max(longest, choice.fontMetrics().horizontalAdvance(choice.itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(&choice);
        // The part of the box that shows text, without the arrow and the frame. The width of the
        // whole control would hide that the longest entry is cut off.
        const QRect text = choice.style()->subControlRect(QStyle::CC_ComboBox,
                                                          &option,
                                                          QStyle::SC_ComboBoxEditField,
                                                          &choice);
        EXPECT_GE(text.width(), longest);
        // Widening the choice for a longer entry must not push it under the option at its right,
        // nor that option out of the window.
        EXPECT_LT(choice.geometry().right(), shown.chkPageBreak->x());
        EXPECT_LE(shown.chkPageBreak->geometry().right(), shown.width());
        shown.reject();
    });
}

TEST_F(FolderContent, PlainFormatsHideThePageNumbersAndTheContents)
{
    db.add(MemoSchema::RootID, 1, TextMemo, u"Notiz"_s);
    const struct
    {
        const char *name;
        QString exportFile;
        int format;
        bool hidden;
    } cases[] = {{"text export", u".txt"_s, 1, true},
                 {"web export", u".htm"_s, 4, true},
                 {"pdf export", u".pdf"_s, 12, false},
                 {"mail as text", u"SendMemoAsMailTXT"_s, 0, true},
                 {"mail as doc", u"SendMemoAsMailDOC"_s, 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answers.answerWith([&](QDialog &dialog) {
            auto &shown = static_cast<frmPrintExpSel &>(dialog);
            // The window is not shown in this test, so isVisible() would be false for all
            // controls. isHidden() tells whether a control itself was hidden.
            EXPECT_EQ(shown.chkPageNo->isHidden(), c.hidden);
            EXPECT_EQ(shown.cboVerzeichnis->isHidden(), c.hidden);
            EXPECT_FALSE(shown.chkPageBreak->isHidden());
            shown.reject();
        });
        window(MemoSchema::RootID, u"Alle"_s)->Init(false, c.exportFile, c.format, {});
    }
}

TEST(FolderContentOnAServer, OnlyElementsTheUserMayExportAreOffered)
{
    QX_REQUIRE_PG(pg);
    test::TempServerDatabase server(pg);
    Database db(&server);
    db.run(u"INSERT INTO Gruppen (ID, Bez) VALUES (?, ?)"_s, {Team, u"Büro"_s});
    db.add(MemoSchema::RootID, 1, TextMemo, u"Ohne Rechte"_s);
    // A memo without a rights row is open to all, as "Ohne Rechte" shows. With a row, the right to
    // export is needed, and reading alone, as here, is not enough.
    const QString denied = db.add(MemoSchema::RootID, 2, TextMemo, u"Nur lesen"_s);
    db.run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rExp) VALUES (?, ?, 1, 0)"_s,
           {denied, User});
    const QString mine = db.add(MemoSchema::RootID, 3, TextMemo, u"Meine"_s);
    db.run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rExp) VALUES (?, ?, 1, 1)"_s,
           {mine, User});
    const QString team = db.add(MemoSchema::RootID, 4, TextMemo, u"Für das Team"_s);
    db.run(u"INSERT INTO %1_Rechte (MemoID, GrpID, rRead, rExp) VALUES (?, ?, 1, 1)"_s,
           {team, Team});
    EXPECT_EQ(db.titlesBelow(MemoSchema::RootID), (QStringList{u"Ohne Rechte"_s, u"Meine"_s}));
    // The same table gives one memo more as soon as the user counts as a member of Team, because a
    // right of the group is worth as much as one of the user.
    EXPECT_EQ(db.titlesBelow(MemoSchema::RootID, {Team}),
              (QStringList{u"Ohne Rechte"_s, u"Meine"_s, u"Für das Team"_s}));
}

TEST(ExportWizardTreeOnAServer, TheTreeOffersOnlyWhatTheUserMayExport)
{
    QX_REQUIRE_PG(pg);
    test::ProgramSettings settings;
    test::FakeMainWindow mainWindow;
    test::TempServerDatabase server(pg);
    Database db(&server);
    const QString other = u"{DDDDDDDD-0000-4000-8000-000000000004}"_s;
    // The group names are cut from the IDs, which gives CCCC and DDDD and so two different ones.
    for (const QString &group : {Team, other})
        db.run(u"INSERT INTO Gruppen (ID, Bez) VALUES (?, ?)"_s, {group, group.mid(1, 4)});
    // The cases cover no rights row, rows of the user with and without export, and rows of a group
    // the user is in or not in. Calculations and code memos are among them because the wizard
    // offers them, unlike the folder window.
    const struct
    {
        const char *title;
        int typ;
        const char *rightsHolder; // "" none, "user", "team", "other"
        int rExp;
        bool offered;
    } rows[] = {
            {"Ohne Rechte", TextMemo, "", 0, true},
            {"Nur lesen", CalcMemo, "user", 0, false},
            {"Meine", CodeMemo, "user", 1, true},
            {"Für das Team", TextMemo, "team", 1, true},
            {"Für eine fremde Gruppe", TextMemo, "other", 1, false},
            {"Gesperrter Ordner", Folder, "user", 0, false},
            {"Freier Ordner", Folder, "", 0, true},
    };
    int pos = 0;
    QStringList offered;
    for (const auto &row : rows) {
        const QString id = db.add(MemoSchema::RootID, ++pos, row.typ, QString::fromUtf8(row.title));
        // Each folder gets a child, so that the locked one can be missing only for its rights and
        // not for being empty.
        if (row.typ == Folder)
            db.add(id, 1, TextMemo, u"darin"_s);
        const QString holder = QString::fromLatin1(row.rightsHolder);
        if (holder == u"user")
            db.run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rExp) VALUES (?, ?, 1, ?)"_s,
                   {id, User, row.rExp});
        else if (!holder.isEmpty())
            db.run(u"INSERT INTO %1_Rechte (MemoID, GrpID, rRead, rExp) VALUES (?, ?, 1, ?)"_s,
                   {id, holder == u"team" ? Team : other, row.rExp});
        if (row.offered)
            offered << QString::fromUtf8(row.title);
    }
    // Not added to offered: a memo with a password must stay out although it has no rights row.
    db.add(MemoSchema::RootID, ++pos, TextMemo, u"Mit Passwort"_s, u"geheim"_s);

    const QStringList groupsBefore = ADOZeugs::UserGroups;
    // The groups are a static of the whole program. They are set before the wizard is built and
    // put back only after the Memos page is reached, because its tree is filled on the way there.
    ADOZeugs::UserGroups = {Team};
    wizExport wizard({&db.session, MemoSchema::RootID, u"Alle"_s});
    wizard.show();
    wizard.optTyp[1]->click();
    // Clicks on until the page with the tree comes, whatever number of pages lies before it.
    while (wizard.page() != wizExport::Memos)
        wizard.cmdAction[2]->click();
    ADOZeugs::UserGroups = groupsBefore;
    QStringList shown;
    const TreeNode root = wizard.treTree->firstNode();
    for (TreeNode child = root.firstChild(); child; child = child.next())
        shown << child.text();
    // Titles and order both count: offered was filled in the order of pos, which is how the tree
    // has to sort its nodes.
    EXPECT_EQ(shown, offered);
}

TEST(ExportWizardEditor, AFormMemoGetsTheWizardsOwnFieldEditorsTaggedByTheirField)
{
    test::ProgramSettings settings;
    test::FakeMainWindow mainWindow;
    Database db;
    TextControl source;
    source.setText(u"Name: "_s);
    auto *field = new TextControl;
    field->setText(u"Erika"_s);
    const int id = source.objectInsertAsWindow(field, source.textLength());
    ASSERT_GT(id, 0);
    // The bytes carry the embedded field with its number, so loading them is enough for another
    // control to rebuild it.
    const QByteArray form = source.saveToMemory(TextControl::FormatStorageAnsi);

    wizExport wizard({&db.session, MemoSchema::RootID, u"Alle"_s});
    wizard.txText->loadFromMemory(form, TextControl::FormatStorageAnsi);
    // Loading the text makes the wizard create an editor for each embedded field and keep it in
    // txIns. The list must have its one entry before first() may be called.
    ASSERT_EQ(wizard.txIns.size(), 1);
    ASSERT_TRUE(wizard.txIns.first());
    // The tag is "Feld" and the number given on insertion, which survived saving and loading. It
    // is the link from the editor back to its field.
    EXPECT_EQ(wizard.txIns.first()->Tag, u"Feld"_s + QString::number(id));
    EXPECT_EQ(wizard.txText->embeddedTexts(), QStringList{u"Erika"_s});
    // "Erika" stands only in the field, not in the text around it, so finding it in the RTF shows
    // that the contents of fields are exported too.
    EXPECT_TRUE(wizard.txText->saveToMemory(TextControl::FormatRtf).contains("Erika"));
}
