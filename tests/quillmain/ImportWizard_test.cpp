// The import wizard as a user reaches it: the File menu's Import entry on the memo window, the
// pages worked with clicks and keys, and the folders and memos the run leaves in the tree and
// the database.
#include <controls/TWXProgress.h>
#include <core/GlobalSettings.h>
#include <database/MemoSchema.h>
#include <features/exchange/wizImport.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <support/CpuClock.h>
#include <support/DesktopHelpers.h>
#include <support/HostileFiles.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Tests the import wizard inside a started program. Each test writes its files below the home
// folder where it needs them, chooses the current folder with a click, and registers a handler
// that works the wizard's pages once the menu entry opens it. The handler stores what it reads
// from the controls in locals of the test, which are checked after the menu click has returned,
// together with the memos found in the database. The program must therefore be started first and
// the handler registered before the menu click. Small helpers cover the repeated steps: finding
// nodes, ticking them, moving to the folder page and reading memos back.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Looks only at the direct children and returns the first whose text matches exactly. Without a
// match the result is an empty node that tests as false, so callers check it before they rely on
// it.
platform::TreeNode childNamed(const platform::TreeNode &parent, const QString &text)
{
    for (platform::TreeNode at = parent.firstChild(); at; at = at.next())
        if (at.text() == text)
            return at;
    return {};
}

// Returns each direct child as "title:type" in the order of Pos, so that one string comparison
// checks both. An imported document shows up as "a:10", a folder as "Sub:2".
QStringList titlesBelow(frmMemo &memo, const QString &parent)
{
    // The table name goes into the statement as text because SQL parameters can stand only for
    // values; the parent is bound as one.
    platform::ado::Command cmd(*memo.DB,
                               u"SELECT Titel, Typ FROM %1 WHERE Parent=? ORDER BY Pos"_s.arg(
                                       memo.MemoTable));
    cmd.Parameters(cmd.Append(platform::ado::adVarChar, 38)).Value = parent;
    QStringList titles;
    for (platform::ado::Recordset rs = cmd.Execute(); !rs.IsEOF(); rs.MoveNext())
        titles << rs.Value(0).toString() + u":"_s + rs.Value(1).toString();
    return titles;
}

// Gives an empty string when no memo bears the title. The query sets no order, so a title used
// here should occur once in the table, or which ID comes back is left to the database.
QString idOf(frmMemo &memo, const QString &title)
{
    platform::ado::Command cmd(*memo.DB, u"SELECT ID FROM %1 WHERE Titel=?"_s.arg(memo.MemoTable));
    cmd.Parameters(cmd.Append(platform::ado::adVarWChar, 255)).Value = title;
    platform::ado::Recordset rs = cmd.Execute();
    return rs.IsEOF() ? QString() : rs.Value(0).toString();
}

// The wizard from the File menu, worked by steps once it shows.
void openWizard(test::RunningProgram &program, const std::function<void(wizImport &)> &steps)
{
    // Registered before the menu click below, because the wizard comes up during that click. The
    // lambda holds references to the caller's steps and locals, so it has to run before this
    // function returns. The cast is unchecked: the next dialog to open must be the wizard.
    program.answers().answerWith([&](QDialog &dialog) {
        auto &wizard = static_cast<wizImport &>(dialog);
        wizard.show();
        steps(wizard);
        // Steps may leave the wizard open, either on purpose or because an ASSERT returned early
        // from them. Cancelling here ends the dialog, so that the menu click can return and the
        // test go on.
        if (wizard.isVisible())
            wizard.cmdWiz[wizImport::CancelButton]->click();
    });
    program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportAssist"_s);
}

// From the type page with only the text type chosen to the folder page.
void toTheFolderPage(wizImport &wizard, int type = 2)
{
    // The wizard opens on the type page when its welcome page has been switched off, and a click
    // on Next would then go one page too far.
    if (wizard.tabTab->currentIndex() == wizImport::WelcomePage)
        wizard.cmdWiz[wizImport::NextButton]->click();
    // Clicks only the boxes whose state differs from the wanted one. With type 2, a ticked box 0
    // is clicked off, an unticked box 2 is clicked on, and an unticked box 3 is left alone. Real
    // clicks are used so that the wizard reacts as it does to a user.
    for (int i = 0; i < 5; ++i)
        if (wizard.chk[i]->isChecked() != (i == type))
            wizard.chk[i]->click();
    wizard.cmdWiz[wizImport::NextButton]->click();
}

// Finds a folder directly below the home folder, which is the first node of the tree, and expands
// it so that callers can go on to its children. It needs the folder page to be showing, and
// returns an empty node if the name is not there.
platform::TreeNode homeFolder(wizImport &wizard, const QString &name)
{
    const platform::TreeNode folder = childNamed(wizard.treTree->firstNode(), name);
    if (folder)
        folder.setExpanded(true);
    return folder;
}

// The summary's counts per kind (rich text, Word, text, HTML, code) and the total.
QString summaryCounts(wizImport &wizard)
{
    // The labels are found by object name, lblCount0 to lblCount4 and lblTotal, so the names must
    // stay as they are in the wizard. Three text files and nothing else give "0 0 3 0 0 = 3".
    QStringList counts;
    for (int i = 0; i < 5; ++i)
        counts << wizard.findChild<QLabel *>(u"lblCount"_s + QString::number(i))->text();
    return counts.join(u' ') + u" = "_s + wizard.findChild<QLabel *>(u"lblTotal"_s)->text();
}

// Space acts on the selected node of the tree, so the node is selected and the tree given the
// focus before the key is sent. Selecting alone leaves the check as it was.
void tick(wizImport &wizard, const platform::TreeNode &node)
{
    wizard.treTree->setSelectedNode(node);
    wizard.treTree->setFocus();
    QTest::keyClick(wizard.treTree, Qt::Key_Space);
}

} // namespace

// The contents of the ticked folder land directly in the current memo folder: Docs itself gets no
// memo, while its subfolder Sub becomes a folder with its own documents.
TEST(ImportWizard, TheFileMenusImportBringsATickedFolderIntoTheCurrentFolder)
{
    test::RunningProgram program;
    const QString fixture = QDir::home().filePath(u"Ablage"_s);
    writeFile(fixture + u"/Docs/a.txt"_s, u"Grüße"_s.toUtf8());
    writeFile(fixture + u"/Docs/Sub/b.txt"_s, "zweite Datei");
    // A code file among the texts, to show that a type that was not chosen is left out of the
    // count.
    writeFile(fixture + u"/Docs/Sub/tool.vbs"_s, "MsgBox 1");
    writeFile(fixture + u"/Docs/Sub/empty.txt"_s, "");
    // Makes the root the current folder, which is where the import puts its memos and where they
    // are looked for below.
    program.clickNode(MemoSchema::RootID);

    QString summary;
    QString header;
    // Starts with the value that the check rejects, so the test also fails if the handler never
    // gets as far as reading the button.
    bool nextBeforeTicking = true;
    program.answers().answerWith([&](QDialog &dialog) {
        auto &wizard = static_cast<wizImport &>(dialog);
        wizard.show();
        wizard.cmdWiz[wizImport::NextButton]->click(); // the welcome page
        EXPECT_EQ(wizard.tabTab->currentIndex(), wizImport::TypePage);
        wizard.chk[2]->click();
        wizard.cmdWiz[wizImport::NextButton]->click();
        EXPECT_EQ(wizard.tabTab->currentIndex(), wizImport::FolderPage);
        nextBeforeTicking = wizard.cmdWiz[wizImport::NextButton]->isEnabled();
        const platform::TreeNode root = wizard.treTree->firstNode();
        const platform::TreeNode folder = childNamed(root, u"Ablage"_s);
        if (folder)
            folder.setExpanded(true);
        const platform::TreeNode docs = childNamed(folder, u"Docs"_s);
        // The return leaves only the handler, not the test. The wizard has to be cancelled first,
        // or it would stay open and hold up the menu click.
        if (!docs) {
            ADD_FAILURE() << "no Docs below " << root.text().toStdString() << " ("
                          << root.children() << " children)";
            wizard.cmdWiz[wizImport::CancelButton]->click();
            return;
        }
        wizard.treTree->setSelectedNode(docs);
        wizard.treTree->setFocus();
        QTest::keyClick(wizard.treTree, Qt::Key_Space);
        // Docs is all Ablage holds; the home folder holds more.
        EXPECT_EQ(folder.tagPicture(), ImportSelectionTree::Checked);
        EXPECT_EQ(root.tagPicture(), ImportSelectionTree::PartlyChecked);
        wizard.cmdWiz[wizImport::NextButton]->click();
        EXPECT_EQ(wizard.tabTab->currentIndex(), wizImport::SummaryPage);
        summary = summaryCounts(wizard);
        // The first click on Finish runs the whole import before it returns, so the header can be
        // read straight after it. The button then reads "Close", and the second click closes the
        // wizard.
        wizard.cmdWiz[wizImport::FinishButton]->click();
        header = wizard.lblHeader->text();
        EXPECT_EQ(wizard.cmdWiz[wizImport::FinishButton]->text(), u"Close"_s);
        wizard.cmdWiz[wizImport::FinishButton]->click();
    });
    program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportAssist"_s);

    EXPECT_FALSE(nextBeforeTicking);
    // Only the text type was chosen: the code file is not listed.
    EXPECT_EQ(summary, u"0 0 3 0 0 = 3"_s);
    EXPECT_EQ(header, u"Finished."_s);
    frmMemo &memo = program.memoWindow();
    const QStringList top = titlesBelow(memo, MemoSchema::RootID);
    EXPECT_TRUE(top.contains(u"a:10"_s)) << top.join(u", "_s).toStdString();
    EXPECT_TRUE(top.contains(u"Sub:2"_s)) << top.join(u", "_s).toStdString();
    EXPECT_FALSE(top.contains(u"Docs:2"_s));
    // Sub holds b alone: empty.txt was counted among the three documents of the summary, but an
    // empty file leaves no memo.
    EXPECT_EQ(titlesBelow(memo, idOf(memo, u"Sub"_s)), QStringList{u"b:10"_s});
    // The rows in the database are not enough; the tree on screen must show the new memos as well,
    // without being reopened.
    const platform::TreeNode shownRoot = memo.memoTree().treMemo().node(MemoSchema::RootID);
    EXPECT_TRUE(childNamed(shownRoot, u"Sub"_s));
    EXPECT_TRUE(childNamed(shownRoot, u"a"_s));
}

// Timers queued before the click on Finish fire while the import is running, because it lets
// events through between files. That is how the test can look at the page and try to close it in
// the middle of the run.
TEST(ImportWizard, TheRunPageKeepsPaintingAndRefusesToCloseWhileItRuns)
{
    test::RunningProgram program;
    const QString fixture = QDir::home().filePath(u"Stapel"_s);
    for (int i = 0; i < 4; ++i)
        writeFile(fixture + u"/note%1.txt"_s.arg(i), "Inhalt " + QByteArray::number(i));
    program.clickNode(MemoSchema::RootID);

    QString countDuringRun;
    int percentDuringRun = -1;
    int paintedDuringRun = -1;
    bool shownAfterClose = false;
    bool shownAfterEscape = false;
    QString header;
    openWizard(program, [&](wizImport &wizard) {
        toTheFolderPage(wizard);
        tick(wizard, homeFolder(wizard, u"Stapel"_s));
        wizard.cmdWiz[wizImport::NextButton]->click();
        auto *bar = wizard.findChild<TWXProgress *>(u"prgs"_s);
        // Runs inside the import, at its first pause between files.
        QTimer::singleShot(0, &wizard, [&, bar] {
            // One of the four files is done at this point, hence "1 of 4" and 100 * 1 / 4 = 25
            // percent.
            countDuringRun = wizard.findChild<QLabel *>(u"lblZ"_s)->text();
            percentDuringRun = bar->Percent();
            // Closing the window and pressing Escape are separate ways out of a dialog, so each is
            // tried and the visibility read after each.
            wizard.close();
            shownAfterClose = wizard.isVisible();
            QTest::keyClick(&wizard, Qt::Key_Escape);
            shownAfterEscape = wizard.isVisible();
            // Read at a later pause of the same run, so that a repaint can come in between. The
            // value is what the bar has shown, not just what it was set to.
            QTimer::singleShot(0, &wizard, [&, bar] { paintedDuringRun = bar->ShownPercent(); });
        });
        // Does not return until the import is over; both timers above have to fire inside this
        // call.
        wizard.cmdWiz[wizImport::FinishButton]->click();
        header = wizard.lblHeader->text();
        wizard.cmdWiz[wizImport::FinishButton]->click();
    });

    EXPECT_EQ(countDuringRun, u"1 of 4"_s);
    EXPECT_EQ(percentDuringRun, 25);
    EXPECT_GT(paintedDuringRun, 0);
    EXPECT_TRUE(shownAfterClose);
    EXPECT_TRUE(shownAfterEscape);
    EXPECT_EQ(header, u"Finished."_s);
    // The filter keeps the entries that contain "note", which leaves out whatever else lies below
    // the root. One memo for each of the four files remains, so the attempts to close lost none.
    EXPECT_EQ(titlesBelow(program.memoWindow(), MemoSchema::RootID).filter(u"note"_s).size(), 4);
}

// The first opening changes the choices and is then cancelled by openWizard, so they must be kept
// without any import having run. The second opening reads them back from the controls.
TEST(ImportWizard, ItsChoicesAreKeptAndComeBackOnTheNextOpening)
{
    test::RunningProgram program;
    program.clickNode(MemoSchema::RootID);
    openWizard(program, [&](wizImport &wizard) {
        EXPECT_EQ(wizard.tabTab->currentIndex(), wizImport::WelcomePage);
        wizard.findChild<QCheckBox *>(u"chkInfo"_s)->click();
        wizard.cmdWiz[wizImport::NextButton]->click();
        // Type 3 is clicked before type 4 on purpose: the later click takes the earlier tick away
        // again, so type 3 is stored as 0 and types 0 and 4 as 1.
        wizard.chk[0]->click();
        wizard.chk[3]->click();
        wizard.chk[4]->click(); // unticks the HTML type: ".htm" is one of the two
        wizard.findChild<QCheckBox *>(u"chkDisplayNoErrors"_s)->click();
    });
    const struct
    {
        const char16_t *key;
        int value;
    } stored[] = {{u"ImportInfo", 0},
                  {u"ImportTyp0", 1},
                  {u"ImportTyp3", 0},
                  {u"ImportTyp4", 1},
                  {u"DisplayNoErr", 1}};
    // The default of -1 differs from both stored values, so a setting that was never written fails
    // the check and is not mistaken for a 0.
    for (const auto &[key, value] : stored)
        EXPECT_EQ(Global::ReadSetting(QString::fromUtf16(key), -1).toInt(), value)
                << QString::fromUtf16(key).toStdString();

    openWizard(program, [&](wizImport &wizard) {
        // With chkInfo off the wizard starts on the type page. Back still works there, and Next is
        // enabled at once because the kept types count as a choice.
        EXPECT_EQ(wizard.tabTab->currentIndex(), wizImport::TypePage);
        EXPECT_TRUE(wizard.cmdWiz[wizImport::BackButton]->isEnabled());
        EXPECT_TRUE(wizard.cmdWiz[wizImport::NextButton]->isEnabled());
        EXPECT_FALSE(wizard.findChild<QCheckBox *>(u"chkInfo"_s)->isChecked());
        EXPECT_TRUE(wizard.findChild<QCheckBox *>(u"chkDisplayNoErrors"_s)->isChecked());
        const bool expected[5] = {true, false, false, false, true};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(wizard.chk[i]->isChecked(), expected[i]) << "type " << i;
    });
}

TEST(ImportWizard, TheTextTypeListsTheExtensionsOfItsSetting)
{
    test::RunningProgram::Start start;
    // The setting goes in with the start data, so that it is in place before the wizard is opened.
    start.settings = {{u"TxtImpTypen"_s, u"txt;log;ini"_s}};
    test::RunningProgram program(start);
    const QString fixture = QDir::home().filePath(u"Liste"_s);
    for (const QString &name : {u"a.txt"_s, u"b.log"_s, u"c.ini"_s, u"d.rtf"_s, u"e.in"_s})
        writeFile(fixture + u"/"_s + name, "x");
    program.clickNode(MemoSchema::RootID);
    QStringList listed;
    openWizard(program, [&](wizImport &wizard) {
        toTheFolderPage(wizard);
        const platform::TreeNode folder = homeFolder(wizard, u"Liste"_s);
        ASSERT_TRUE(folder);
        // Records each entry with its picture number, so that the check covers the kind shown as
        // well as the name. d.rtf must be missing, as its extension is not in the setting.
        for (platform::TreeNode at = folder.firstChild(); at; at = at.next())
            listed << at.text() + u":"_s + QString::number(at.picture());
    });
    // Sorted so that the check does not depend on the order in which the tree lists the files.
    listed.sort();
    // ".in" is the beginning of ".ini" and so passes as well; ".ini" keeps the picture of its
    // kind, a code file.
    EXPECT_EQ(listed, (QStringList{u"a.txt:14"_s, u"b.log:14"_s, u"c.ini:18"_s, u"e.in:14"_s}));
}

// The way taken is type page, folder page, summary, back to the folders, back to the types and
// forward again. The check is read on the second and third visits to the folder page.
TEST(ImportWizard, BackToTheTypePageClearsTheChecksBackToTheFoldersKeepsThem)
{
    test::RunningProgram program;
    writeFile(QDir::home().filePath(u"Haken/a.txt"_s), "x");
    program.clickNode(MemoSchema::RootID);
    int keptOnTheFolderPage = 0;
    int afterTheTypePage = 0;
    bool nextAfterTheTypePage = true;
    openWizard(program, [&](wizImport &wizard) {
        toTheFolderPage(wizard);
        tick(wizard, homeFolder(wizard, u"Haken"_s));
        wizard.cmdWiz[wizImport::NextButton]->click();
        ASSERT_EQ(wizard.tabTab->currentIndex(), wizImport::SummaryPage);
        wizard.cmdWiz[wizImport::BackButton]->click();
        // The node is looked up afresh on each visit instead of being kept from the one before,
        // because the tree may have been filled again in the meantime.
        keptOnTheFolderPage = homeFolder(wizard, u"Haken"_s).tagPicture();
        wizard.cmdWiz[wizImport::BackButton]->click();
        ASSERT_EQ(wizard.tabTab->currentIndex(), wizImport::TypePage);
        wizard.cmdWiz[wizImport::NextButton]->click();
        afterTheTypePage = homeFolder(wizard, u"Haken"_s).tagPicture();
        // With the checks gone nothing is selected for import, so Next must be disabled again just
        // as on a first visit.
        nextAfterTheTypePage = wizard.cmdWiz[wizImport::NextButton]->isEnabled();
    });
    EXPECT_EQ(keptOnTheFolderPage, ImportSelectionTree::Checked);
    EXPECT_EQ(afterTheTypePage, ImportSelectionTree::Unchecked);
    EXPECT_FALSE(nextAfterTheTypePage);
}

// F1 anywhere in the window, and the Help button, open the help.
struct HelpCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores, and must differ from case to case.
    const char *name;
    // A plain function pointer, which only a lambda without captures converts to; whatever a case
    // needs it must get from the wizard.
    void (*ask)(wizImport &wizard);
};

class ImportWizardHelp : public ::testing::TestWithParam<HelpCase>
{};

TEST_P(ImportWizardHelp, OpensTheWizardsHelpPage)
{
    test::RunningProgram program;
    // Keeps a list of the calls to xdg-open that the checks below read, so it has to exist before
    // help is asked for and live until the end of the test.
    const test::DesktopHelpers desktop(test::DesktopHelpers::Opens);
    program.clickNode(MemoSchema::RootID);
    openWizard(program, [&](wizImport &wizard) { GetParam().ask(wizard); });
    // The call may be recorded only after the wizard has gone, so the test waits up to 5000 ms for
    // it instead of looking once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.calls(u"xdg-open"_s).isEmpty(); }, 5000));
    // Once, and the wizard's page, not the main window's, whichever window has the keys.
    EXPECT_EQ(desktop.calls(u"xdg-open"_s),
              QList<QStringList>{{test::binDir() + u"/res/help/wizImport.html"_s}});
    // Opening the help must not bring up an error box either, even when the call itself was made.
    for (const test::ShownBox &box : program.answers().shown())
        EXPECT_NE(box.title, u"Error during file access"_s) << box.prompt.toStdString();
}

// The last argument takes the name of each case as its suffix, so a failure reads as
// ".../TheHelpButton" and not as a bare index.
INSTANTIATE_TEST_SUITE_P(
        Ways,
        ImportWizardHelp,
        ::testing::Values(HelpCase{"F1OnTheFirstPage",
                                   [](wizImport &wizard) {
                                       QTest::keyClick(&wizard, Qt::Key_F1);
                                   }},
                          HelpCase{"F1InTheFolderTree",
                                   [](wizImport &wizard) {
                                       // Here the key goes to the tree that has the focus and not
                                       // to the window, so the tree must not swallow F1.
                                       toTheFolderPage(wizard);
                                       wizard.treTree->setFocus();
                                       QTest::keyClick(wizard.treTree, Qt::Key_F1);
                                   }},
                          HelpCase{"TheHelpButton",
                                   [](wizImport &wizard) {
                                       wizard.findChild<QPushButton *>(u"cmdHelp"_s)->click();
                                   }}),
        [](const auto &info) { return std::string(info.param.name); });

TEST(ImportWizard, GatheringShowsTheCountFoundAndRefusesToClose)
{
    test::RunningProgram program;
    // Integer division spreads the files over four folders of five: n0 to n4 go into Teil0, n5 to
    // n9 into Teil1, and n15 to n19 into Teil3.
    for (int i = 0; i < 20; ++i)
        writeFile(QDir::home().filePath(u"Sammlung/Teil%1/n%2.txt"_s.arg(i / 5).arg(i)), "x");
    program.clickNode(MemoSchema::RootID);
    bool panelShown = false;
    bool shownAfterClose = false;
    QString foundDuringGathering;
    QString searching;
    QString foundLater;
    QString searchingLater;
    bool panelAfterGathering = true;
    QString summary;
    openWizard(program, [&](wizImport &wizard) {
        toTheFolderPage(wizard);
        tick(wizard, homeFolder(wizard, u"Sammlung"_s));
        // Queued before the click on Next, so that it fires inside the gathering which that click
        // starts. The inner timer fires at a later pause, when more has been found.
        QTimer::singleShot(0, &wizard, [&] {
            auto *panel = wizard.findChild<QWidget *>(u"lblSammelInfo"_s);
            panelShown = panel->isVisible();
            foundDuringGathering = wizard.findChild<QLabel *>(u"lblTop"_s)->text();
            searching = wizard.findChild<QLabel *>(u"hovGet"_s)->text();
            wizard.close();
            shownAfterClose = wizard.isVisible();
            QTimer::singleShot(0, &wizard, [&] {
                foundLater = wizard.findChild<QLabel *>(u"lblTop"_s)->text();
                searchingLater = wizard.findChild<QLabel *>(u"hovGet"_s)->text();
            });
        });
        // Returns only when the gathering has ended, so the panel must be hidden by the next line
        // and the summary complete.
        wizard.cmdWiz[wizImport::NextButton]->click();
        panelAfterGathering = wizard.findChild<QWidget *>(u"lblSammelInfo"_s)->isVisible();
        summary = summaryCounts(wizard);
    });
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(shownAfterClose);
    // Shown before the first document is found, then now and then.
    EXPECT_EQ(foundDuringGathering, u"0"_s);
    EXPECT_TRUE(searching.isEmpty()) << searching.toStdString();
    // Seven documents and a folder weigh more than a repaint waits for.
    EXPECT_EQ(foundLater, u"7"_s);
    // The text was still empty at the first look and is there at the second, together with the new
    // count.
    EXPECT_EQ(searchingLater, u"Selected folders are being searched\u2026"_s);
    EXPECT_FALSE(panelAfterGathering);
    EXPECT_EQ(summary, u"0 0 20 0 0 = 20"_s);
}

TEST(ImportWizard, AClickOnAFoldersCheckTicksItAndOneOnItsCaptionOnlySelects)
{
    test::RunningProgram program;
    writeFile(QDir::home().filePath(u"Klick/a.txt"_s), "x");
    program.clickNode(MemoSchema::RootID);
    int afterCaption = 0;
    bool nextAfterCaption = true;
    int afterCheck = 0;
    bool nextAfterCheck = false;
    openWizard(program, [&](wizImport &wizard) {
        toTheFolderPage(wizard);
        const platform::TreeNode folder = childNamed(wizard.treTree->firstNode(), u"Klick"_s);
        ASSERT_TRUE(folder);
        // The position of a row can be asked only for a QTreeWidgetItem, so the folder is looked
        // up a second time by its caption among the children of the home folder.
        QTreeWidgetItem *item = nullptr;
        QTreeWidgetItem *top = wizard.treTree->topLevelItem(0);
        for (int i = 0; i < top->childCount() && !item; ++i)
            if (top->child(i)->text(0) == u"Klick"_s)
                item = top->child(i);
        ASSERT_TRUE(item);
        // The rectangle below is in viewport coordinates, and a row scrolled out of sight could
        // not be hit by a click. Scrolling therefore comes before measuring.
        wizard.treTree->scrollToItem(item);
        const QRect row = wizard.treTree->visualItemRect(item);
        const int picture = wizard.treTree->style()->pixelMetric(QStyle::PM_SmallIconSize,
                                                                 nullptr,
                                                                 wizard.treTree);
        QWidget *viewport = wizard.treTree->viewport();
        // Clicks to the right of the check, on the caption. With small icons 16 pixels wide this
        // is 2 * 16 + 30 = 62 pixels from the left of the row; the check is clicked further down
        // at 16 * 3 / 2 + 3 = 27.
        QTest::mouseClick(viewport,
                          Qt::LeftButton,
                          {},
                          {row.left() + 2 * picture + 30, row.center().y()});
        // Read before the second click, which changes the same check and the same button.
        afterCaption = folder.tagPicture();
        nextAfterCaption = wizard.cmdWiz[wizImport::NextButton]->isEnabled();
        // Later, so that the two clicks make no double click.
        QTest::mouseClick(viewport,
                          Qt::LeftButton,
                          {},
                          {row.left() + picture * 3 / 2 + 3, row.center().y()},
                          QApplication::doubleClickInterval() + 50);
        afterCheck = folder.tagPicture();
        nextAfterCheck = wizard.cmdWiz[wizImport::NextButton]->isEnabled();
    });
    EXPECT_EQ(afterCaption, ImportSelectionTree::Unchecked);
    EXPECT_FALSE(nextAfterCaption);
    EXPECT_EQ(afterCheck, ImportSelectionTree::Checked);
    EXPECT_TRUE(nextAfterCheck);
}

// A trigger makes the insert of "2 bad" fail. The ABORT undoes that one statement only, so "1 gut"
// stays in the database, and answering No keeps the run from reaching "3 spät".
TEST(ImportWizard, NoAtTheErrorQuestionStopsTheRunAndThePageSaysSo)
{
    test::RunningProgram program;
    const QString fixture = QDir::home().filePath(u"Halt"_s);
    // The leading digits fix the order by name, so that the refused file has one before it and one
    // after it.
    for (const QString &name : {u"1 gut.txt"_s, u"2 bad.txt"_s, u"3 spät.txt"_s})
        writeFile(fixture + u"/"_s + name, "Text");
    program.clickNode(MemoSchema::RootID);
    // The database refuses one memo, as a full disk or a constraint would.
    program.database().Execute(
            u"CREATE TRIGGER refusal BEFORE INSERT ON %1 WHEN NEW.Titel='2 bad' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s
                    .arg(program.memoWindow().MemoTable));
    QString header;
    QString log;
    bool logShown = false;
    openWizard(program, [&](wizImport &wizard) {
        toTheFolderPage(wizard);
        const platform::TreeNode folder = homeFolder(wizard, u"Halt"_s);
        ASSERT_TRUE(folder);
        // Listed by name: the run meets them in this order.
        for (const QString &name : {u"1 gut.txt"_s, u"2 bad.txt"_s, u"3 spät.txt"_s})
            tick(wizard, childNamed(folder, name));
        wizard.cmdWiz[wizImport::NextButton]->click();
        // Set before the click on Finish, because the question comes up during that click and
        // needs its answer ready.
        program.answers().answer(7); // No
        wizard.cmdWiz[wizImport::FinishButton]->click();
        header = wizard.lblHeader->text();
        log = wizard.txtErr->toPlainText();
        // isHidden tells whether the log itself has been hidden, whatever the state of the windows
        // around it.
        logShown = !wizard.txtErr->isHidden();
        wizard.cmdWiz[wizImport::FinishButton]->click();
    });
    const QList<test::ShownBox> shown = program.answers().shown();
    ASSERT_FALSE(shown.isEmpty());
    // The last box is taken because earlier ones may be in the list too; the question is the last
    // thing the program asks in this run.
    EXPECT_TRUE(shown.last().title.startsWith(u"Errors in Data Import: "_s))
            << shown.last().title.toStdString();
    EXPECT_TRUE(shown.last().prompt.endsWith(u"Would you like to continue with the import?"_s));
    // The refused file counts as reached: one imported and one failed make "2 of 3".
    EXPECT_EQ(header, u"The import was on 2 of 3 Files aborted!"_s);
    EXPECT_TRUE(logShown);
    EXPECT_TRUE(log.endsWith(u"---\n1 Import Errors."_s)) << log.toStdString();
    const QStringList top = titlesBelow(program.memoWindow(), MemoSchema::RootID);
    EXPECT_TRUE(top.contains(u"1 gut:10"_s)) << top.join(u", "_s).toStdString();
    EXPECT_FALSE(top.contains(u"3 spät:10"_s));
}

// A text too large for a memo, a FIFO and a link to a device in the chosen folder: the FIFO and
// the device are not listed, the large text is refused with a line in the log, the other
// document is imported and the program goes on.
TEST(ImportWizard, HostileFilesInTheFolderLeaveTheRunAndTheProgramWhole)
{
    test::RunningProgram program;
    const QString fixture = QDir::home().filePath(u"Fremd"_s);
    writeFile(fixture + u"/gut.txt"_s, "Inhalt");
    // Five bytes repeated a million times make 5,000,000 bytes of plain text, so its size is the
    // only thing that can get it refused.
    writeFile(fixture + u"/gross.txt"_s, QByteArray("Wort ").repeated(1'000'000));
    test::makeFifo(fixture + u"/fifo.txt"_s);
    test::makeLink(u"/dev/zero"_s, fixture + u"/null.txt"_s);
    program.clickNode(MemoSchema::RootID);

    QString summary;
    QString log;
    QString closeText;
    double cpu = 0;
    // This and the watchdog are created before the wizard opens and last to the end of the test,
    // so they cover listing and gathering as well as the import.
    const test::MemoryCeiling ceiling;
    const test::FifoWatchdog watchdog(fixture + u"/fifo.txt"_s);
    openWizard(program, [&](wizImport &wizard) {
        toTheFolderPage(wizard);
        const platform::TreeNode folder = homeFolder(wizard, u"Fremd"_s);
        ASSERT_TRUE(folder);
        tick(wizard, folder);
        wizard.cmdWiz[wizImport::NextButton]->click();
        summary = summaryCounts(wizard);
        // Started after the summary has been read, so that only the import is measured and not the
        // listing and gathering before it.
        const test::CpuClock clock;
        wizard.cmdWiz[wizImport::FinishButton]->click();
        cpu = clock.elapsed();
        log = wizard.txtErr->toPlainText();
        closeText = wizard.cmdWiz[wizImport::FinishButton]->text();
        wizard.cmdWiz[wizImport::FinishButton]->click();
    });

    // The large text is still counted here, since it is refused only when the run gets to it. The
    // FIFO and the link to the device are not in the count, although their names end in ".txt"
    // too.
    EXPECT_EQ(summary, u"0 0 2 0 0 = 2"_s);
    EXPECT_LT(cpu, 2000);
    EXPECT_FALSE(watchdog.fired()) << "the run opened the FIFO and waited on it";
    EXPECT_TRUE(log.contains(u"The text is too large for a memo"_s)) << log.toStdString();
    // The log must name the file by its full path, so that a user can tell which document was left
    // out.
    EXPECT_TRUE(log.contains(fixture + u"/gross.txt"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"1 Import Errors."_s)) << log.toStdString();
    EXPECT_EQ(closeText, u"Close"_s);
    EXPECT_TRUE(program.mainWindow().isVisible());
    const QStringList top = titlesBelow(program.memoWindow(), MemoSchema::RootID);
    EXPECT_TRUE(top.contains(u"gut:10"_s)) << top.join(u", "_s).toStdString();
    EXPECT_FALSE(top.contains(u"gross:10"_s));
}
