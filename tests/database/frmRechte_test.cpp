// The rights dialog, worked as a user works it, on a server installation.
#include "../core/FakeMainWindow.h"
#include "ServerInstallation.h"

#include <database/frmRechte.h>
#include <platform/runtime/ModalWait.h>

#include <support/MsgBoxAnswers.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using qx::frmRechte;
using qx::ElementRights::RightsHolder;
using qx::MemoSchema::RootID;
using qx::test::rightsOf;

namespace {

// Drives the rights dialog through its own widgets on a seeded server database. SetUp creates two
// active users, a deactivated one, two groups and a folder with a memo under it. A test first adds
// the rights rows it needs and then calls open(), or frmRechte::Init for the modal run. It acts
// with mouse clicks and typed keys, and reads the outcome from the two lists, from the six boxes
// written as digits, and from the rights table. Widgets are found by object name, where an index
// in parentheses tells members of a group apart.
class RightsDialog : public qx::test::ServerInstallation
{
protected:
    void SetUp() override
    {
        ServerInstallation::SetUp();
        // A skip or a fatal failure returns only from the function it occurs in, so the base's
        // outcome has to be asked for here. Without this check the seeding below would run on
        // after a failed or skipped setup.
        if (IsSkipped() || HasFatalFailure())
            return;
        mainWindow.show();
        anna = addUser(u"anna"_s);
        bert = addUser(u"bert"_s);
        retired = addUser(u"zoe"_s, 0, 0, false, /*active*/ false);
        doctors = addGroup(u"Ambulanz Ärzte"_s);
        nurses = addGroup(u"Pflege"_s);
        // The tests pass the same pairs to open() as user and groups: anna with doctors, bert with
        // nurses.
        addMember(anna, doctors);
        addMember(bert, nurses);
        folder = addElement(RootID, u"Befunde"_s, 2);
        // The memo hangs under the folder, which the test of saving for sub-elements relies on:
        // one save there has to leave a row on both.
        memo = addElement(folder, u"Müller's Befund"_s);
    }

    // Rows must be in the table before this call, as the tests expect the lists to be filled when
    // it returns. The caller owns the dialog. It has to be shown, because isVisible() is false for
    // each child of a hidden window.
    std::unique_ptr<frmRechte> open(const QString &element,
                                    const QString &user,
                                    const QStringList &groups,
                                    int typ = 10)
    {
        auto dialog = std::make_unique<frmRechte>(conn(),
                                                  table,
                                                  frmRechte::Element{element, u"Titel"_s, typ},
                                                  RightsHolder{user, groups});
        dialog->show();
        // Keyboard focus only reaches children of the active window, and selectByName and the
        // typed filter text work on such children.
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }

    // Gives column 3 of each row in display order, so a comparison checks the sorting too. Rows
    // that are merely hidden would be counted as well, so a filtered list has to have the other
    // rows removed.
    static QStringList names(frmRechte &dialog, int list)
    {
        QStringList shown;
        auto *rep = dialog.findChild<QTreeWidget *>(u"rep(%1)"_s.arg(list));
        for (int i = 0; i < rep->topLevelItemCount(); ++i)
            shown << rep->topLevelItem(i)->text(3);
        return shown;
    }
    // Index 0 is the left list with the holders that can still be added, index 1 the right list
    // with those the element already has.
    static QTreeWidget *list(frmRechte &dialog, int index)
    {
        return dialog.findChild<QTreeWidget *>(u"rep(%1)"_s.arg(index));
    }
    // Index 0 is full access, 1 to 5 are the single rights in the order of the letters given to
    // rightsOf(). Read is 2 and change is 5.
    static QCheckBox *box(frmRechte &dialog, int index)
    {
        return dialog.findChild<QCheckBox *>(u"chkRecht(%1)"_s.arg(index));
    }
    // Of the move buttons, cmdMove(0) adds the left selection, cmdMove(2) empties the right list
    // and cmdMove(3) adds the user the dialog was opened for.
    static QPushButton *button(frmRechte &dialog, const QString &name)
    {
        return dialog.findChild<QPushButton *>(name);
    }
    // The six boxes as digits (0 clear, 1 ticked, 2 mixed), with "-" for a disabled box.
    static QString boxes(frmRechte &dialog)
    {
        QString text;
        for (int i = 0; i < 6; ++i) {
            QCheckBox *b = box(dialog, i);
            text += b->checkState() == Qt::Checked            ? u'1'
                    : b->checkState() == Qt::PartiallyChecked ? u'2'
                                                              : u'0';
            // The dash follows the digit it belongs to: 11-1-1-1-1- means box 0 ticked and live,
            // boxes 1 to 5 ticked but locked.
            if (!b->isEnabled())
                text += u'-';
        }
        return text;
    }
    // A name that is not in the list is passed over without a failure, so a wrong name only shows
    // in later checks. Rows change one at a time, so the dialog may see partial selections before
    // the final one.
    void selectByName(frmRechte &dialog, int index, const QStringList &wanted)
    {
        QTreeWidget *rep = list(dialog, index);
        rep->setFocus();
        rep->clearSelection();
        for (int i = 0; i < rep->topLevelItemCount(); ++i)
            rep->topLevelItem(i)->setSelected(wanted.contains(rep->topLevelItem(i)->text(3)));
    }
    // Clicks the box's indicator: the widget is wider than the part that reacts.
    static void tick(QCheckBox *b)
    {
        // A real click, unlike setChecked(), leaves a disabled box as it is; the read-only test
        // counts on that.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Asks the database and not the dialog, so it shows what was saved. Rows of sub-elements are
    // not included.
    int rowsOf(const QString &element)
    {
        return count(u"SELECT COUNT(*) FROM %1_Rechte WHERE MemoID='%2'"_s.arg(table, element));
    }

    qx::test::FakeMainWindow mainWindow;
    // Answers are set before the step that raises the message or dialog, because a modal one holds
    // up the code that opened it.
    qx::test::MsgBoxAnswers answers;
    QString anna, bert, retired, doctors, nurses, folder, memo;
};

TEST_F(RightsDialog, ElementWithoutRowsIsOpenAndListsEverybodyActiveOnTheLeft)
{
    auto dialog = open(memo, anna, {doctors});
    EXPECT_TRUE(dialog->CanChange());
    EXPECT_TRUE(names(*dialog, 1).isEmpty());
    EXPECT_TRUE(dialog->findChild<QLabel *>(u"emptyText(1)"_s)->isVisible());
    // groups first, then users, each alphabetically; the deactivated user is left out
    EXPECT_EQ(names(*dialog, 0),
              (QStringList{u"Ambulanz Ärzte"_s,
                           u"Pflege"_s,
                           u"anna Müller (anna)"_s,
                           u"bert Müller (bert)"_s}));
    // There is nothing to reset while the right list is empty, and anna can still add herself
    // because she is not in it.
    EXPECT_FALSE(button(*dialog, u"cmdMove(2)"_s)->isEnabled());
    EXPECT_TRUE(button(*dialog, u"cmdMove(3)"_s)->isEnabled());
    EXPECT_FALSE(dialog->findChild<QCheckBox *>(u"chkForAll"_s)->isEnabled());
    EXPECT_EQ(dialog->findChild<QTabWidget *>(u"tabEdit"_s)->tabText(0), u"Element: 'Titel'"_s);
}

TEST_F(RightsDialog, DeactivatedUserWithARowIsListedOnTheRight)
{
    // A deactivated user is left out on the left, but an existing row still has to show on the
    // right. The letters stand for set rights by position and a dot for a clear one.
    addRow(memo, {}, retired, rightsOf("erdxc"));
    auto dialog = open(memo, retired, {});
    EXPECT_EQ(names(*dialog, 1), QStringList{u"zoe Müller (zoe)"_s});
}

TEST_F(RightsDialog, MovingAHolderGivesFullAccessAndTheReadRuleHolds)
{
    auto dialog = open(folder, anna, {doctors}, 2);
    QTest::mouseClick(button(*dialog, u"cmdMove(3)"_s), Qt::LeftButton);
    EXPECT_EQ(names(*dialog, 1), QStringList{u"anna Müller (anna)"_s});
    // The dialog's own user is now on the right and cannot be added a second time.
    EXPECT_FALSE(button(*dialog, u"cmdMove(3)"_s)->isEnabled());
    EXPECT_EQ(boxes(*dialog), u"11-1-1-1-1-"_s);

    tick(box(*dialog, 0)); // clearing full access clears all five
    EXPECT_EQ(boxes(*dialog), u"000000"_s);
    tick(box(*dialog, 5)); // change ticks read
    EXPECT_EQ(boxes(*dialog), u"001001"_s);
    tick(box(*dialog, 1));
    tick(box(*dialog, 2)); // clearing read clears the rest
    EXPECT_EQ(boxes(*dialog), u"000000"_s);
    // Box 2 is left out on purpose: ticking box 1 already ticks read, and a click on read would
    // then clear it and the others. With box 5 the set is complete, so full access ticks itself.
    for (int n : {1, 3, 4, 5}) // read comes with the first of them
        tick(box(*dialog, n));
    EXPECT_EQ(boxes(*dialog), u"11-1-1-1-1-"_s); // all five lock themselves under full access
    // The digits equal those right after the move, but nothing has been saved yet, so the dialog
    // still counts as changed.
    EXPECT_TRUE(dialog->Changed());
}

TEST_F(RightsDialog, SelectedEntriesThatDifferShowMixed)
{
    addRow(memo, doctors, {}, rightsOf("erd.c"));
    addRow(memo, nurses, {}, rightsOf(".rd.."));
    auto dialog = open(memo, anna, {doctors});
    selectByName(*dialog, 1, {u"Ambulanz Ärzte"_s, u"Pflege"_s});
    // The rows erd.c and .rd.. agree on read and the third right (1), and on the fourth (0). They
    // differ on the first and the last, which gives 2. Full access is 0 as neither row has all
    // five.
    EXPECT_EQ(boxes(*dialog), u"021102"_s);
    selectByName(*dialog, 1, {u"Pflege"_s});
    EXPECT_EQ(boxes(*dialog), u"001100"_s);
    // a click on a mixed box ticks it for every selected entry
    selectByName(*dialog, 1, {u"Ambulanz Ärzte"_s, u"Pflege"_s});
    tick(box(*dialog, 1));
    // The first right is now set for both entries. Change stays mixed because only the doctors
    // have it.
    EXPECT_EQ(boxes(*dialog), u"011102"_s);
}

TEST_F(RightsDialog, ResetAndApplyOpenTheElementToEverybody)
{
    addRow(memo, doctors, {}, rightsOf("erdxc"));
    addRow(memo, {}, bert, rightsOf(".r..."));
    auto dialog = open(memo, anna, {doctors});
    QTest::mouseClick(button(*dialog, u"cmdMove(2)"_s), Qt::LeftButton);
    EXPECT_TRUE(names(*dialog, 1).isEmpty());
    // Both holders are back on the left: two groups and two active users make 4.
    EXPECT_EQ(names(*dialog, 0).size(), 4);
    QTest::mouseClick(button(*dialog, u"cmdSave"_s), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()); // Apply keeps the dialog open
    // Saving an empty right list deletes both rows. This is allowed although nobody is left with
    // the change right, while a filled list without a changer is refused.
    EXPECT_EQ(rowsOf(memo), 0);
    EXPECT_TRUE(dialog->ReloadOnClose());
}

TEST_F(RightsDialog, FilterShowsOnlyMatchingGroupsOrUsers)
{
    auto dialog = open(memo, anna, {doctors});
    dialog->findChild<QRadioButton *>(u"optFilter(2)"_s)->click();
    EXPECT_EQ(names(*dialog, 0), (QStringList{u"Ambulanz Ärzte"_s, u"Pflege"_s}));
    // Typing alone filters, without Enter, and the lower-case text finds the capitalised name.
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"txtFilter"_s), u"pfl"_s);
    EXPECT_EQ(names(*dialog, 0), QStringList{u"Pflege"_s});
    // The text stays in the field when the kind changes, and no user's name contains it, so the
    // list ends up empty.
    dialog->findChild<QRadioButton *>(u"optFilter(1)"_s)->click();
    EXPECT_TRUE(names(*dialog, 0).isEmpty());
}

TEST_F(RightsDialog, UserWithoutChangeRightSeesReadOnlyAndCannotSave)
{
    // The doctors' row keeps the element from being open to everybody, and bert's own group may
    // only read.
    addRow(memo, doctors, {}, rightsOf("er..c"));
    addRow(memo, nurses, {}, rightsOf(".r..."));
    auto dialog = open(memo, bert, {nurses});
    EXPECT_FALSE(dialog->CanChange());
    EXPECT_FALSE(button(*dialog, u"cmdSaveClose"_s)->isVisible());
    EXPECT_FALSE(button(*dialog, u"cmdSave"_s)->isVisible());
    EXPECT_EQ(button(*dialog, u"cmdCancel"_s)->text(), u"Close"_s);
    EXPECT_TRUE(dialog->findChild<QLabel *>(u"lblCanChange"_s)->isVisible());
    EXPECT_FALSE(list(*dialog, 0)->isEnabled());
    EXPECT_FALSE(button(*dialog, u"cmdMove(3)"_s)->isEnabled());
    EXPECT_EQ(list(*dialog, 1)->selectedItems().size(), 1);
    // One row is selected on opening. The digits are those of er..c, the doctors' row, which comes
    // first; bert's own group would give 0-0-1-0-0-0-.
    EXPECT_EQ(boxes(*dialog), u"0-1-1-0-0-1-"_s);
    // nothing he does reaches the database
    list(*dialog, 1)->selectAll();
    QTest::mouseClick(button(*dialog, u"cmdMove(1)"_s), Qt::LeftButton);
    tick(box(*dialog, 4));
    EXPECT_EQ(names(*dialog, 1).size(), 2);
    answers.answer(1);
    // Called directly because the save buttons are hidden: the method has to refuse by itself and
    // not rely on them.
    EXPECT_FALSE(dialog->SaveRights());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().at(0).prompt, u"You have no change authorization."_s);
    EXPECT_EQ(rowsOf(memo), 2);
}

TEST_F(RightsDialog, RowsOfDeletedHoldersKeepTheElementClosed)
{
    // The new id belongs to no user, so the row has no name to show. The right list is then as
    // empty as for an open element, yet CanChange() must be false: the rows decide, not the
    // visible entries.
    addRow(memo, {}, qx::MemoSchema::NewGuid(), rightsOf("erdxc"));
    auto dialog = open(memo, anna, {doctors});
    EXPECT_TRUE(names(*dialog, 1).isEmpty());
    EXPECT_FALSE(dialog->CanChange());
}

TEST_F(RightsDialog, ASetWithoutChangerIsRefusedWithTheMessage)
{
    auto dialog = open(memo, anna, {doctors});
    selectByName(*dialog, 0, {u"Pflege"_s});
    QTest::mouseClick(button(*dialog, u"cmdMove(0)"_s), Qt::LeftButton);
    // A moved holder starts with full access, which locks boxes 1 to 5. It has to be cleared
    // before read can be ticked alone.
    tick(box(*dialog, 0));
    tick(box(*dialog, 2));
    EXPECT_EQ(boxes(*dialog), u"001000"_s);
    answers.answer(1);
    QTest::mouseClick(button(*dialog, u"cmdSaveClose"_s), Qt::LeftButton);
    // Asserted, because at(0) below needs an entry to exist.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().at(0).title, u"This access authorization is not valid."_s);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rowsOf(memo), 0);
}

TEST_F(RightsDialog, OkSavesForSubElementsAndTheMemoWindowReopensTheElement)
{
    int reopened = 0;
    // Init() does not return until its dialog is closed, so the clicks have to run from inside it.
    // The callback is set beforehand and ends with the click on OK, which lets Init() go on.
    answers.answerWith([&](QDialog &dialog) {
        auto &rights = static_cast<frmRechte &>(dialog);
        selectByName(rights, 0, {u"Ambulanz Ärzte"_s});
        QTest::mouseClick(button(rights, u"cmdMove(0)"_s), Qt::LeftButton);
        rights.findChild<QCheckBox *>(u"chkForAll"_s)->setChecked(true);
        QTest::mouseClick(button(rights, u"cmdSaveClose"_s), Qt::LeftButton);
    });
    const int result = frmRechte::Init(
            conn(),
            table,
            {folder, u"Befunde"_s, 2},
            RightsHolder{anna, {doctors}},
            [&] { ++reopened; },
            &mainWindow);
    // Confirms afterwards that the cast in the callback met the right kind of dialog. value(0)
    // gives an empty entry instead of failing when none was shown.
    EXPECT_EQ(answers.shown().value(0).kind, u"frmRechte"_s);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(rowsOf(folder), 1);
    EXPECT_EQ(rowsOf(memo), 1);
    // One row on the folder and one on the memo make 2. A group's row has NULL in UserID, and
    // change is set because the group was moved with full access.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1_Rechte WHERE GrpID='%2' AND UserID IS NULL AND rChg=1"_s
                            .arg(table, doctors)),
              2);
}

TEST_F(RightsDialog, InfoPageShowsTheLoginAndTheActiveMembersOfHisGroups)
{
    const QString carl = addUser(u"carl"_s);
    addMember(carl, doctors);
    // Both a new active member and a deactivated one join the group, so the list below proves that
    // only the latter is left out.
    addMember(retired, doctors);
    auto dialog = open(memo, anna, {doctors});
    dialog->findChild<QTabWidget *>(u"tabEdit"_s)->setCurrentIndex(1);
    EXPECT_EQ(dialog->findChild<QLineEdit *>(u"txtInfLogin"_s)->text(), u"anna Müller (anna)"_s);
    auto *groups = dialog->findChild<QListWidget *>(u"lstInfGrp"_s);
    ASSERT_EQ(groups->count(), 1);
    // The member list belongs to the selected group, so a row has to be current before it is read.
    groups->setCurrentRow(0);
    auto *members = dialog->findChild<QListWidget *>(u"lstInfUsr"_s);
    QStringList shown;
    for (int i = 0; i < members->count(); ++i)
        shown << members->item(i)->text();
    // Sorted here so that the check does not depend on the order of display.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{u"anna Müller (anna)"_s, u"carl Müller (carl)"_s}));
}

} // namespace
