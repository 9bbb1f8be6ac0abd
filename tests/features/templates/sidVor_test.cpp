// The templates panel on a template folder of the test's own: what it lists and how, which
// commands it offers for the open element and the rights, and what they do to the files.
#include "TemplatesFixture.h"

#include <features/templates/sidVor.h>

#include <core/GlobalSettings.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/reportlist/ReportList.h>
#include <platform/reportlist/ReportRecord.h>
#include <platform/textcontrol/TextControl.h>

#include <QCoreApplication>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

namespace MC = MemoContent;

class TemplatesPanel : public test::TemplatesTest
{
protected:
    // Form settings are found by the form's object name, so a bare widget named like the panel is
    // enough to store them. They must be written before a panel is built, since its first load
    // reads them; every test therefore starts with group rows and the same sort direction.
    void SetUp() override
    {
        TemplatesTest::SetUp();
        QWidget form;
        form.setObjectName(u"sidVor"_s);
        Global::WriteFormSetting(form, u"Grp"_s, 3);
        Global::WriteFormSetting(form, u"SortUp"_s, 1);
    }
    // Builds a new panel that loads the template folder and the stored settings in Init, so files
    // have to be written before the call. The panel owns only the ForwardingHost; the fixture's
    // host stays with the test, which sets type, lock and right on it and reads back what the
    // panel asked for.
    std::unique_ptr<sidVor> panel()
    {
        auto p = std::make_unique<sidVor>(std::make_unique<test::ForwardingHost>(host));
        p->resize(300, 400);
        p->show();
        p->Init();
        return p;
    }
    static bool enabled(sidVor &p, const QString &key) { return p.Dock->tool(key)->Enabled(); }
    static QString focusedTitle(const sidVor &p)
    {
        const platform::ReportRecord *record = p.rctRep->focusedRow().record();
        // A focused row without a record gives an empty title instead of a null access.
        return record ? record->item(1).value().toString() : QString();
    }
    static void click(sidVor &p, const QString &key)
    {
        // Raises the dock's signal directly rather than pressing a button, so the handler runs
        // even while the tool is disabled or hidden. The tests that click a command that is not
        // offered depend on this.
        Q_EMIT p.Dock->CommandClick(p.Dock->tool(key));
    }
};

} // namespace

TEST_F(TemplatesPanel, AFolderWithoutTemplatesShowsNoneAndOffersOnlyAdd)
{
    ASSERT_TRUE(QDir().mkpath(path(u"Empty"_s)));
    // Neither entry may count: this one is a template by its extension but lies in a hidden
    // folder, the next lies in a normal folder but is no template.
    write(u".hidden/Secret.qxv"_s);
    write(u"Empty/readme.txt"_s);
    auto p = panel();
    EXPECT_EQ(p->rctRep->recordCount(), 0);
    EXPECT_EQ(p->windowTitle(), u"0 Templates"_s);
    EXPECT_EQ(host.paneTitle, u"0 Templates"_s);
    for (const QString &key : {u"Details"_s, u"Delete"_s, u"Insert"_s, u"NeuAusVorl"_s})
        EXPECT_FALSE(enabled(*p, key)) << key.toStdString();
    EXPECT_TRUE(enabled(*p, u"Add"_s));
}

TEST_F(TemplatesPanel, AnUpperCaseExtensionIsListedWithItsTypeAndItsFileStaysReachable)
{
    write(u"Office/Invoice.MTV"_s);
    write(u"Office/Letter.qxv"_s);
    auto p = panel();
    ASSERT_EQ(p->rctRep->recordCount(), 2);
    QStringList types;
    // The group caption of the first column is the readable type, whatever the list is grouped by
    // at the moment.
    for (int i = 0; i < p->rctRep->recordCount(); ++i)
        types << p->rctRep->record(i).item(0).groupCaption();
    // Sorted because the order of the rows is not what this test is about.
    types.sort();
    EXPECT_EQ(types, (QStringList{u"Calculation Memo"_s, u"Text Memo"_s}));
    // A key is the folder and the file name without its extension, joined by a bar. It does not
    // carry the extension, so the panel has to remember the spelling .MTV itself to hand out a
    // path that exists.
    p->Init(u"Office|Invoice"_s);
    click(*p, u"NeuAusVorl"_s);
    ASSERT_EQ(host.newMemos.size(), 1);
    EXPECT_EQ(host.newMemos.first().first, MC::CalcMemo);
    EXPECT_TRUE(QFileInfo::exists(host.newMemos.first().second)) << "the path keeps the capitals";
}

TEST_F(TemplatesPanel, AKeyInOtherLetterCaseFocusesTheFirstTemplateRowBelowTheGroupRow)
{
    write(u"Office/Letter.qxv"_s);
    write(u"Office/Memo.qxv"_s);
    auto p = panel();
    p->Init(u"Office|Memo"_s);
    EXPECT_EQ(focusedTitle(*p), u"Memo"_s);
    // Memo has the focus from the call before. Finding Letter focused afterwards shows that the
    // unmatched key moved the focus to the first template, and did not merely leave it where it
    // was.
    p->Init(u"office|memo"_s);
    ASSERT_TRUE(p->rctRep->row(0).isGroupRow());
    // Row 0 is the group row, so the first template is row 1.
    EXPECT_EQ(p->rctRep->focusedRow().index(), 1);
    EXPECT_EQ(focusedTitle(*p), u"Letter"_s);
}

TEST_F(TemplatesPanel, DeletingAGroupsLastTemplateRemovesItsFolderAfterTheQuestion)
{
    write(u"Office/Letter.qxv"_s);
    write(u"Samples/Other.qxv"_s);
    auto p = panel();
    p->Init(u"Office|Letter"_s);
    // 7 answers the question with No and 6 with Yes. Each answer is set before its click, because
    // the question is asked while the click is being handled.
    answers.answer(7);
    click(*p, u"Delete"_s);
    EXPECT_TRUE(exists(u"Office/Letter.qxv"_s)) << "No keeps it";
    answers.answer(6);
    click(*p, u"Delete"_s);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().last().prompt,
              u"Do you really want to delete this Template?\r\r       Template: 'Letter'\r\r       Group: 'Office'"_s);
    // Letter was the only file in Office, so the folder goes with it, while the other group stays.
    // The single record left shows that the list was loaded again after the deletion.
    EXPECT_FALSE(exists(u"Office"_s));
    EXPECT_TRUE(exists(u"Samples/Other.qxv"_s));
    EXPECT_EQ(p->rctRep->recordCount(), 1);
}

TEST_F(TemplatesPanel, EnterOnAGroupRowMakesNothingAndOnATemplateRowANewMemo)
{
    write(u"Office/Letter.qxv"_s);
    auto p = panel();
    // Row 0 is the group row and row 1 its only template. The same key is sent to both, so only
    // the kind of the focused row makes the difference.
    p->rctRep->setFocusedRow(p->rctRep->row(0));
    ASSERT_TRUE(p->rctRep->focusedRow().isGroupRow());
    QTest::keyClick(p->rctRep->view(), Qt::Key_Return);
    EXPECT_TRUE(host.newMemos.isEmpty());
    p->rctRep->setFocusedRow(p->rctRep->row(1));
    QTest::keyClick(p->rctRep->view(), Qt::Key_Return);
    ASSERT_EQ(host.newMemos.size(), 1);
    EXPECT_EQ(host.newMemos.first().second, path(u"Office/Letter.qxv"_s));
}

// Nothing writes or reads PDF templates: their row offers no new memo, and the keys that make
// one say why instead of doing nothing.
TEST_F(TemplatesPanel, APdfTemplateOffersNoNewMemoAndReturnSaysWhy)
{
    write(u"Office/Letter.qxv"_s);
    write(u"Office/Scan.mpv"_s);
    auto p = panel();
    // The text template is focused first, so that the disabled command further down is the effect
    // of moving to the PDF row and not a state left from the start.
    p->Init(u"Office|Letter"_s);
    EXPECT_TRUE(enabled(*p, u"NeuAusVorl"_s));
    p->Init(u"Office|Scan"_s);
    ASSERT_EQ(focusedTitle(*p), u"Scan"_s);
    EXPECT_FALSE(enabled(*p, u"NeuAusVorl"_s));
    EXPECT_TRUE(enabled(*p, u"Details"_s));
    // Return does not go through the disabled tool, so the handler itself has to refuse, and it
    // does so with a message that needs an answer.
    answers.answer(1);
    QTest::keyClick(p->rctRep->view(), Qt::Key_Return);
    EXPECT_TRUE(host.newMemos.isEmpty());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().at(0).title, u"New Memo from Template"_s);
}

TEST_F(TemplatesPanel, InsertIsOfferedOnlyWhereTheOpenMemoCanTakeTheTemplate)
{
    // The letter has to be a real stored document, because the code memo case reads its text back.
    // The other two templates are written without content, as none of their cases expects an
    // insert.
    platform::TextControl letter;
    letter.setText(u"Sehr geehrte Frau Groß"_s);
    write(u"Office/Letter.qxv"_s, letter.saveToMemory(platform::TextControl::FormatStorageUnicode));
    write(u"Office/Sheet.mtv"_s);
    write(u"Office/Scan.mpv"_s);
    // Each row after the first changes one thing against it: the type of the open memo, the lock
    // or the chosen template. A failing row therefore names the condition that broke.
    const struct
    {
        const char *name;
        int open;
        bool locked;
        QString chosen;
        bool offered;
    } cases[] = {
            {"text template, text memo", MC::TextMemo, false, u"Office|Letter"_s, true},
            {"text template, code memo", MC::CodeMemo, false, u"Office|Letter"_s, true},
            {"calculation memo open", MC::CalcMemo, false, u"Office|Letter"_s, false},
            {"PDF memo open", MC::PdfMemo, false, u"Office|Letter"_s, false},
            {"folder open", MC::FolderType, false, u"Office|Letter"_s, false},
            {"locked text memo", MC::TextMemo, true, u"Office|Letter"_s, false},
            {"calculation template", MC::TextMemo, false, u"Office|Sheet"_s, false},
            {"PDF template", MC::TextMemo, false, u"Office|Scan"_s, false},
    };
    // One panel serves all the cases. The host is changed first and Init is called after it, which
    // brings the state of the tools up to date with the new memo and the new template.
    auto p = panel();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.type = c.open;
        host.locked = c.locked;
        p->Init(c.chosen);
        EXPECT_EQ(enabled(*p, u"Insert"_s), c.offered);
        // The handler checks again: a click from a stale state inserts nothing.
        host.insertedDocuments.clear();
        host.insertedTexts.clear();
        click(*p, u"Insert"_s);
        // Either list counts as an insert, since the kind of the open memo decides whether the
        // template arrives as a document or as text.
        EXPECT_EQ(!host.insertedDocuments.isEmpty() || !host.insertedTexts.isEmpty(), c.offered);
        if (c.open == MC::CodeMemo && c.offered) {
            // value(0) gives an empty string on an empty list, so a missing insert is a failed
            // check and not a crash. The text is trimmed because only the words matter, not a
            // closing line break.
            EXPECT_EQ(host.insertedTexts.value(0).trimmed(), u"Sehr geehrte Frau Groß"_s)
                    << "a text template goes into a code memo as its plain text";
        }
    }
}

TEST_F(TemplatesPanel, WithoutTheEditRightAddInsertAndNewMemoGiveThePermissionMessage)
{
    write(u"Office/Letter.qxv"_s);
    auto p = panel();
    // The right is taken away after the panel has loaded, so the handlers have to ask for it at
    // the click and cannot rely on what was true when the panel opened.
    host.edit = false;
    for (const QString &key : {u"Add"_s, u"Insert"_s, u"NeuAusVorl"_s}) {
        SCOPED_TRACE(key.toStdString());
        answers.answer(1);
        click(*p, key);
        ASSERT_FALSE(answers.shown().isEmpty());
        // The messages add up over the loop, so the one for the current command is the last.
        EXPECT_EQ(answers.shown().last().prompt, u"You have no permission."_s);
        EXPECT_EQ(answers.shown().last().title, u"Access denied!"_s);
    }
    EXPECT_TRUE(host.newMemos.isEmpty());
    EXPECT_TRUE(host.insertedDocuments.isEmpty());
}

TEST_F(TemplatesPanel, AddWithAFolderOpenSaysAMemoIsNeeded)
{
    auto p = panel();
    // Set after the panel has loaded: the click has to look at what is open now.
    host.type = MC::FolderType;
    answers.answer(1);
    click(*p, u"Add"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Execution is not possible."_s);
}

TEST_F(TemplatesPanel, GroupingAndSortDirectionAreRememberedAndShownAtTheNextLoad)
{
    write(u"Office/Letter.qxv"_s);
    auto p = panel();
    // Choosing an entry takes two steps: the text is set, then the command is raised, and its
    // handler reads the text.
    p->Dock->tool(u"cboGrpTyp"_s)->setText(u"None"_s);
    click(*p, u"cboGrpTyp"_s);
    // The default passed here is 0 and SetUp stored 3, so a 1 can only come from the click. The
    // sort direction below is checked in the same way, with 1 as the default and 0 expected.
    EXPECT_EQ(Global::ReadFormSetting(*p, u"Grp"_s, 0), 1);
    EXPECT_FALSE(p->rctRep->row(0).isGroupRow());
    click(*p, u"SortDown"_s);
    EXPECT_EQ(Global::ReadFormSetting(*p, u"SortUp"_s, 1), 0);
    // The two sort tools take turns: after SortDown only SortUp is on show, to lead back.
    EXPECT_TRUE(p->Dock->tool(u"SortUp"_s)->Visible());
    EXPECT_FALSE(p->Dock->tool(u"SortDown"_s)->Visible());
    // The first panel is still alive here, so the settings must have been stored at the click and
    // not when a panel closes.
    auto again = panel();
    EXPECT_EQ(again->Dock->tool(u"cboGrpTyp"_s)->Text(), u"None"_s);
    EXPECT_TRUE(again->Dock->tool(u"SortUp"_s)->Visible());
}

TEST_F(TemplatesPanel, ADoubleClickMakesTheMemoOnReleaseAndOnAGroupRowNone)
{
    write(u"Office/Letter.qxv"_s);
    auto p = panel();
    // An item view takes its mouse events on the viewport, so the point is converted from the
    // list's coordinates to those of the viewport.
    QWidget *viewport = p->rctRep->view()->viewport();
    const auto doubleClick = [&](int row) {
        const QPoint at = viewport->mapFrom(p->rctRep,
                                            p->rctRep->rowRect(p->rctRep->row(row)).center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        // The release is sent separately because the memo is made on it and not on the double
        // click. The events are then processed, so that work posted by the release is done before
        // the checks.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(p->rctRep->row(0).isGroupRow());
    doubleClick(0);
    EXPECT_TRUE(host.newMemos.isEmpty());
    doubleClick(1);
    ASSERT_EQ(host.newMemos.size(), 1);
    EXPECT_EQ(host.newMemos.first().second, path(u"Office/Letter.qxv"_s));
}

TEST_F(TemplatesPanel, ATemplatesPictureKeepsItsRoomBesideTheIndentOfItsGroup)
{
    write(u"Office/Letter.qxv"_s);
    auto p = panel();
    QTreeView &view = *p->rctRep->view();
    ASSERT_TRUE(p->rctRep->row(0).isGroupRow());
    // Grouped by group: the first column is indented and still shows a whole 16-pixel picture.
    EXPECT_GE(view.columnWidth(0) - view.indentation(), 16);

    p->Dock->tool(u"cboGrpTyp"_s)->setText(u"None"_s);
    click(*p, u"cboGrpTyp"_s);
    EXPECT_FALSE(p->rctRep->row(0).isGroupRow());
    const int ungrouped = view.columnWidth(0);
    EXPECT_GE(ungrouped, 16);
    // With an indent of 20, for example, the grouped column is at least 36 wide and the ungrouped
    // one from 16 to 35.
    EXPECT_LT(ungrouped, 16 + view.indentation()); // the room for the indent is given back
}
