// New memos from templates, from the window: the new-memo menu's template groups and their
// entries, the memo each kind of template makes, and the sample templates of the first run.
#include <core/Global.h>
#include <features/templates/TemplateFiles.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/Workbook.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <support/CpuClock.h>
#include <support/HostileFiles.h>
#include <support/RunningProgram.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

namespace MC = MemoContent;

// Matches either the shown text or the object name, so a caller can pass a caption such as
// "Samples" or a name such as "SubVLNeuMemo". The first match wins, and no match gives nullptr,
// which callers must check.
QAction *actionOf(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->text() == text || action->objectName() == text)
            return action;
    return nullptr;
}

// The sub-menu of the open menu's item, opened with the arrow key as a user does.
QMenu *openSubMenu(QMenu &menu, const QString &item)
{
    QAction *action = actionOf(menu, item);
    if (!action || !action->menu()) {
        // ASSERT_ macros return without a value and so do not compile in a function returning a
        // pointer. The helpers here record the failure and hand back nullptr instead, and the
        // caller decides whether to stop.
        ADD_FAILURE() << "the menu shows no sub-menu " << item.toStdString();
        return nullptr;
    }
    // The Right key acts on the menu's active item, so the item has to be made active first; the
    // menu itself must already be open.
    menu.setActiveAction(action);
    QTest::keyClick(&menu, Qt::Key_Right);
    QCoreApplication::processEvents();
    // A sub-menu object exists even while it is closed, so only its visibility shows that the key
    // press worked.
    if (!action->menu()->isVisible()) {
        ADD_FAILURE() << "the sub-menu " << item.toStdString() << " did not open";
        return nullptr;
    }
    return action->menu();
}

// The template menu of the new-memo button's drop-down, open.
QMenu *openTemplateMenu(test::RunningProgram &program)
{
    QMenu *newMemo = program.mainBars().popupMenu(u"NeuMemoSplit"_s);
    if (!newMemo) {
        ADD_FAILURE() << "no new-memo menu";
        return nullptr;
    }
    // popup() returns at once, where exec() would block the test until the menu closes.
    newMemo->popup(program.mainWindow().mapToGlobal(QPoint(40, 40)));
    QCoreApplication::processEvents();
    return openSubMenu(*newMemo, u"SubVLNeuMemo"_s);
}

// Gives the raw action texts in menu order, without separators and hidden entries. An ampersand in
// a name therefore appears doubled, as in "Offers && Bids".
QStringList captionsOf(const QMenu &menu)
{
    QStringList captions;
    for (const QAction *action : menu.actions())
        if (!action->isSeparator() && action->isVisible())
            captions << action->text();
    return captions;
}

void closeMenus(test::RunningProgram &program)
{
    // Hiding the top menu also closes the sub-menus opened from it, so one call is enough however
    // deep the test went.
    if (QMenu *newMemo = program.mainBars().popupMenu(u"NeuMemoSplit"_s))
        newMemo->hide();
    QCoreApplication::processEvents();
}

// A click on the template entry of the group, through the open menus.
void clickTemplate(test::RunningProgram &program, const QString &group, const QString &title)
{
    QMenu *templates = openTemplateMenu(program);
    QMenu *inGroup = templates ? openSubMenu(*templates, group) : nullptr;
    // A failed step leaves a null pointer that passes down this chain, so the single check below
    // covers a missing menu, group or entry. Once entry is set, inGroup is set too.
    QAction *entry = inGroup ? actionOf(*inGroup, title) : nullptr;
    if (!entry) {
        ADD_FAILURE() << "the group " << group.toStdString() << " shows no template "
                      << title.toStdString();
        closeMenus(program);
        return;
    }
    // The click goes to the middle of the entry's rectangle inside the group's menu, so the entry
    // is triggered by the mouse as for a user and not by calling the action.
    QTest::mouseClick(inGroup, Qt::LeftButton, {}, inGroup->actionGeometry(entry).center());
    QCoreApplication::processEvents();
    closeMenus(program);
}

// Creates missing parent folders, so writing "Letters/Note.qxv" also makes the group Letters. The
// file is flushed and closed when the QFile goes out of scope. A failed assertion leaves only this
// helper; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Counts the rows stored in the database, not what the window shows. Tests take the number before
// a click and compare it afterwards to tell whether a memo was made.
int memoCount(test::RunningProgram &program)
{
    return program.database().Execute(u"SELECT COUNT(*) FROM Memos"_s).Value(0).toInt();
}

} // namespace

TEST(MemoTemplates, TheFirstRunsSamplesOpenFromTheMenuTheFormLocked)
{
    test::RunningProgram program;
    QStringList samples = TemplateFiles::TemplatesOf(Global::VorlPath, u"Samples"_s);
    // Sorted so that the comparison does not depend on the order in which the folder is listed.
    samples.sort();
    ASSERT_EQ(samples,
              (QStringList{u"Example Template.qxv"_s, u"Example for a Data Entry Form.qxv"_s}))
            << "the build makes both; the first run copies them";
    frmMemo &memo = program.memoWindow();

    clickTemplate(program, u"Samples"_s, u"Example for a Data Entry Form"_s);
    ASSERT_EQ(memo.aktNode.Picture, MC::TextMemo);
    const QString form = memo.aktNode.DataKey;
    EXPECT_GT(memo.nTextControls, 0) << "the form's input fields";
    EXPECT_EQ(memo.DokLockMode, 1) << "a template with input fields opens as a form";
    EXPECT_EQ(program.mainBars().tool(u"DokLock"_s)->Checked(), 1);
    // Each field stands on its own line, below the one before it.
    for (int i = 2; i <= memo.nTextControls; ++i)
        EXPECT_GE(memo.txIns.at(i)->geometry().top(), memo.txIns.at(i - 1)->geometry().bottom())
                << "field " << i;
    EXPECT_TRUE(program.storedDocument(form)->document()->toPlainText().contains(u"Data Entry Form"_s))
            << "stored at once";
    EXPECT_FALSE(program.saveEnabled());

    clickTemplate(program, u"Samples"_s, u"Example Template"_s);
    // The key must have changed, or the checks below would look at the form again. They also show
    // that the field count and the lock left by the form are back at 0 for the next memo.
    ASSERT_NE(memo.aktNode.DataKey, form);
    EXPECT_EQ(memo.aktNode.Picture, MC::TextMemo);
    EXPECT_EQ(memo.nTextControls, 0);
    EXPECT_EQ(memo.DokLockMode, 0) << "a template without input fields opens unlocked";
    EXPECT_TRUE(program.storedText(memo.aktNode.DataKey).contains(u"Dear Sir or Madam"_s));
}

TEST(MemoTemplates, TheTemplateMenuShowsTheGroupsAndANewGroupOnTheNextOpening)
{
    test::RunningProgram program;
    // An empty file is enough, as this test only lists groups and never opens the template. The
    // template path ends in a slash, so names are appended directly.
    writeFile(Global::VorlPath + u"Letters/Note.qxv"_s, {});
    // A folder starting with a dot must not become a group; the exact comparison of the captions
    // below would show it.
    ASSERT_TRUE(QDir().mkpath(Global::VorlPath + u".trash"_s));
    QMenu *templates = openTemplateMenu(program);
    ASSERT_NE(templates, nullptr);
    QStringList groups = captionsOf(*templates);
    groups.sort();
    EXPECT_EQ(groups, (QStringList{u"Letters"_s, u"Samples"_s}));
    closeMenus(program);

    ASSERT_TRUE(QDir().mkpath(Global::VorlPath + u"Offers & Bids"_s));
    templates = openTemplateMenu(program);
    ASSERT_NE(templates, nullptr);
    // In an action's text a single ampersand marks the shortcut letter, so the folder "Offers &
    // Bids" has to appear with the ampersand doubled.
    EXPECT_TRUE(captionsOf(*templates).contains(u"Offers && Bids"_s));
    closeMenus(program);
}

TEST(MemoTemplates, EachKindOfTemplateMakesItsMemoAndAPdfTemplateNone)
{
    test::RunningProgram program;
    frmMemo &memo = program.memoWindow();
    const QString letters = Global::VorlPath + u"Letters/"_s;

    platform::grid::Workbook book;
    // The cell is read back below with the same pair of numbers (2, 3), from the grid of the new
    // memo.
    book.sheet(1).setText(2, 3, u"Summe €"_s);
    writeFile(letters + u"Invoice.MTV"_s, book.save());
    MC::CodeMemoHeader header;
    header.SyntaxKey = u"sql"_s;
    header.Suffix = u"sql"_s;
    header.Landscape = true;
    // The letter ő is in neither Latin-1 nor Windows-1252, so the text survives only if the
    // template's bytes and the reading of them keep full Unicode.
    const QString code = u"SELECT 'Erdős' AS n, '5 €' AS p; -- ¿ ¬"_s;
    writeFile(letters + u"Query.mcv"_s, TemplateFiles::CodeTemplateBytes(header, code));
    writeFile(letters + u"Scan.mpv"_s, "%PDF-1.4");

    clickTemplate(program, u"Letters"_s, u"Invoice"_s);
    ASSERT_EQ(memo.aktNode.Picture, MC::CalcMemo) << "the extension in capitals still counts";
    EXPECT_EQ(program.grid().sheet().text(2, 3), u"Summe €"_s);
    EXPECT_TRUE(program.storedText(memo.aktNode.DataKey).contains(u"Summe €"_s));

    clickTemplate(program, u"Letters"_s, u"Query"_s);
    ASSERT_EQ(memo.aktNode.Picture, MC::CodeMemo);
    const QString query = memo.aktNode.DataKey;
    // The editor's text ends with one CR LF that the template's code does not have, hence the
    // addition.
    EXPECT_EQ(program.codeEditor().text(), code + u"\r\n"_s);
    EXPECT_EQ(program.memoBars().tool(u"CodeSfx"_s)->Text(), u"sql"_s);
    EXPECT_FALSE(program.saveEnabled()) << "stored at once";

    // Taken after the first two templates have made their memos, so only the PDF click can change
    // it.
    const int memos = memoCount(program);
    clickTemplate(program, u"Letters"_s, u"Scan"_s);
    EXPECT_EQ(memoCount(program), memos) << "a PDF template makes no memo";
    EXPECT_EQ(memo.aktNode.DataKey, query) << "and leaves the open memo as it was";
    EXPECT_FALSE(program.saveEnabled());
}

TEST(MemoTemplates, AnEntryThatLeadsOutOfTheTemplateFolderIsRefused)
{
    test::RunningProgram program;
    writeFile(Global::VorlPath + u"Secret.qxv"_s, {});
    const int memos = memoCount(program);
    platform::CommandTool *entry = program.mainBars().addTool(u"VLM9_0"_s,
                                                              platform::ToolKind::Button);
    // The parameter holds group, title and extension separated by "|". Here the group is "..",
    // which steps up out of the template folder.
    entry->setParameter(u"..|Templates/Secret|.qxv"_s);
    // The message is shown and answered within the click, so the reply has to be lined up
    // beforehand.
    program.answers().answer(1);
    program.mainWindow().Dock_CommandClick(entry);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_TRUE(program.answers().shown().first().prompt.startsWith(
            u"This template does not lie in the template folder"_s));
    EXPECT_EQ(memoCount(program), memos);
}

TEST(MemoTemplates, AChangedMemoIsSavedFirstOrKeptWithItsTextAndNothingIsMade)
{
    for (const bool autoSave : {true, false}) {
        SCOPED_TRACE(autoSave ? "AutoSave on" : "AutoSave off");
        // Each round starts its own program, so the list of shown messages begins empty and
        // nothing typed in the first round reaches the second.
        test::RunningProgram::Start start;
        start.autoSave = autoSave;
        test::RunningProgram program(start);
        frmMemo &memo = program.memoWindow();
        const QString typed = program.newTextMemo();
        program.typeText(u"Grüße an Zoë"_s);
        // Without unsaved text there would be nothing to save or to refuse, and the rest would
        // prove nothing.
        ASSERT_TRUE(program.saveEnabled());
        const int memos = memoCount(program);
        if (!autoSave)
            program.answers().answer(1);

        clickTemplate(program, u"Samples"_s, u"Example Template"_s);
        if (autoSave) {
            EXPECT_EQ(program.storedText(typed).trimmed(), u"Grüße an Zoë"_s) << "saved first";
            EXPECT_EQ(memoCount(program), memos + 1);
            EXPECT_NE(memo.aktNode.DataKey, typed);
            EXPECT_FALSE(program.saveEnabled()) << "the new memo is stored at once";
        } else {
            // Stops the test when no message came, since first() on an empty list is undefined.
            ASSERT_EQ(program.answers().shown().size(), 1);
            EXPECT_EQ(program.answers().shown().first().prompt,
                      u"Save the open Memo first, then try again."_s);
            EXPECT_EQ(memoCount(program), memos) << "nothing is made";
            EXPECT_EQ(memo.aktNode.DataKey, typed);
            EXPECT_EQ(program.editor().document()->toPlainText(), u"Grüße an Zoë"_s);
            EXPECT_TRUE(program.saveEnabled()) << "the typed text is still to save";
            // Closing asks about the typed text; the test keeps it.
            program.answers().answer(6);
        }
    }
}

// A template that became a FIFO or a link to an endless device after the menu listed it: the
// click is refused at once with a message naming the file, and no memo is made.
TEST(MemoTemplates, ATemplateThatIsAFifoOrADeviceIsRefusedAtOnce)
{
    test::RunningProgram program;
    const QString letters = Global::VorlPath + u"Letters/"_s;
    // Besides the file this makes the Letters folder, which the FIFO and the link need. The plain
    // files are removed again below because neither can be created over an existing path.
    writeFile(letters + u"Pipe.qxv"_s, {});
    writeFile(letters + u"Zero.mcv"_s, {});
    const struct
    {
        const char *title;
        const char *extension;
        const char *kind;
    } cases[] = {{"Pipe", ".qxv", "a FIFO"}, {"Zero", ".mcv", "a device"}};
    QFile::remove(letters + u"Pipe.qxv"_s);
    test::makeFifo(letters + u"Pipe.qxv"_s);
    QFile::remove(letters + u"Zero.mcv"_s);
    test::makeLink(u"/dev/zero"_s, letters + u"Zero.mcv"_s);
    const int memos = memoCount(program);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromLatin1(c.title);
        platform::CommandTool *entry = program.mainBars().addTool(u"VLM9_"_s + title,
                                                                  platform::ToolKind::Button);
        entry->setParameter(u"Letters|"_s + title + u"|"_s + QString::fromLatin1(c.extension));
        // Messages add up over the cases: 0 are there before Pipe and 1 before Zero, so each case
        // expects one more than it found.
        const qsizetype shown = program.answers().shown().size();
        program.answers().answer(1);
        const test::HostileReadGuard guard(letters + title + QString::fromLatin1(c.extension));
        const test::CpuClock clock;
        program.mainWindow().Dock_CommandClick(entry);
        // The two cases can hang in different ways. Reading /dev/zero never reaches an end, which
        // the time limit catches; opening a FIFO for reading waits for a writer, which the guard
        // reports.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(guard.waitedOnFifo());
        ASSERT_EQ(program.answers().shown().size(), shown + 1);
        const QString prompt = program.answers().shown().last().prompt;
        EXPECT_TRUE(prompt.contains(QString::fromLatin1(c.kind))) << prompt.toStdString();
        // Only the path up to the title is compared, so the message may name the file with or
        // without its extension.
        EXPECT_TRUE(prompt.contains(letters + title)) << prompt.toStdString();
        EXPECT_EQ(memoCount(program), memos);
    }
}
