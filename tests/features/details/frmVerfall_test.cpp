// The expiry date dialog: its three states, the spans it names, what OK writes, who may set an
// expiry, and that the next session start carries it out.
#include "DetailsFixture.h"

#include <features/details/ExpiryStore.h>
#include <features/details/frmVerfall.h>

#include <memosession/MemoMaintenance.h>
#include <platform/runtime/VBDates.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCalendarWidget>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Button value queued in MsgBoxAnswers to close a message box that merely informs; it equals the
// OK result of a Windows message box.
enum { Ok = 1 };

// The Verfall column holds a whole day number, so tests can write today() + 7 or today() - 2 and
// compare the stored value as a plain integer.
int today()
{
    return platform::vb::OleDayNumber(QDate::currentDate());
}

// The cases sit on both sides of each change of wording. 0 to 2 are relative days, 3 is the first
// plain count, and exact weeks up to 28 are worded while 29 falls back to a count. 18263 is still
// counted and 18264 is the first value given as "over 50 years".
TEST(ExpirySpan, NamesTheDaysTheElementIsKept)
{
    const struct
    {
        int days;
        QString span;
    } cases[] = {
            {0, u"until today"_s},     {1, u"until tomorrow"_s},
            {2, u"until the day after tomorrow"_s},
            {3, u"3 days"_s},          {7, u"for a week"_s},
            {14, u"two weeks"_s},      {21, u"three weeks"_s},
            {28, u"four weeks"_s},     {29, u"29 days"_s},
            {365, u"for a year"_s},    {18263, u"18263 days"_s},
            {18264, u"for over 50 years"_s}, {40000, u"for over 50 years"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(Expiry::Span(c.days), c.span);
    }
}

class ExpiryDialog : public test::DetailsTest
{
protected:
    // Writes straight through the store as the given user, so a test can start from a row that the
    // dialog did not create. The ASSERT leaves just this helper: after a failure the calling test
    // runs on without the expiry.
    void setExpiry(MemoSession &by, int day, int action, const QString &note = {})
    {
        ASSERT_EQ(ExpiryStore(by).Write(memo, ExpiryRow{day, action, note, {}, {}}),
                  ExpiryStore::Written::Set);
    }
    // Counts the whole table, not just the row of this memo. An expected 0 therefore also shows
    // that no other element was given an expiry.
    int rows() { return value(u"SELECT COUNT(*) FROM %1_Verfall"_s.arg(table())).toInt(); }
    // Column and table names cannot be bound as parameters and are put into the text, so pass
    // literals here; the memo ID is bound.
    QVariant column(const QString &name)
    {
        return value(u"SELECT %1 FROM %2_Verfall WHERE MemoID=?"_s.arg(name, table()), {memo});
    }
    static QString status(frmVerfall &d) { return d.lblStatus->text(); }
};

// The proposed date is not stored yet, so OK must be enabled although the user has changed
// nothing, and a click on it must create the row.
TEST_P(ExpiryDialog, WithoutAnExpiryTodayIsProposedAndOkSetsIt)
{
    frmVerfall dialog(*me, &window);
    // The title starts with a no-break space, which an ordinary space in the expected text would
    // not match. The apostrophe in the memo's name appears once, not doubled as in an SQL literal.
    EXPECT_EQ(dialog.windowTitle(), u"\u00A0Memo: 'Müller's Angebot'"_s);
    EXPECT_EQ(dialog.datVerfall->date(), QDate::currentDate());
    // The state describes what OK would write, not what is stored: there is no row, yet the dialog
    // is in its date state.
    EXPECT_FALSE(dialog.showsNoExpiry());
    EXPECT_EQ(dialog.pnlVerfall->currentWidget(), dialog.datVerfall);
    EXPECT_EQ(dialog.txtUserName->text(), u"<Undefined>"_s);
    EXPECT_FALSE(dialog.txtUserName->isEnabled());
    EXPECT_EQ(status(dialog), u"At present, this Memo does not contain an expiration date."_s);
    // A click on a disabled button does nothing, so without this ASSERT the checks below would
    // fail with a misleading cause.
    ASSERT_TRUE(dialog.cmdAction[0]->isEnabled());
    dialog.cmdAction[0]->click();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(column(u"Verfall"_s).toInt(), today());
    // Action 0 is carried out later as a move to the recycle bin, action 1 as a deletion for good;
    // see the session start test below.
    EXPECT_EQ(column(u"Aktion"_s).toInt(), 0);
    EXPECT_EQ(column(u"UserID"_s).toString(), me->UserID);
    EXPECT_TRUE(column(u"VInf"_s).isNull()) << "an empty note is no note";
}

TEST_P(ExpiryDialog, AStoredExpiryShowsWhoSetItAndHowLongTheElementIsKept)
{
    // Set by the other user and opened by the current one, so the two names can be told apart.
    // Seven days give the span "for a week" in the status line.
    setExpiry(*other, today() + 7, 1, u"Zoës Frist"_s);
    frmVerfall dialog(*me, &window);
    EXPECT_EQ(dialog.txtUserName->text(), other->UserFullName);
    EXPECT_TRUE(dialog.txtUserName->isEnabled());
    EXPECT_FALSE(dialog.txtStamp->text().isEmpty());
    EXPECT_EQ(dialog.cboDelArt->currentIndex(), 1);
    EXPECT_EQ(dialog.txtVInf->text(), u"Zoës Frist"_s);
    EXPECT_EQ(status(dialog), u"This Memo is still preserved for a week."_s);

    // Another date counts as set by the current user.
    dialog.datVerfall->setDate(QDate::currentDate().addDays(18264));
    // The name switches as soon as the date changes, before OK; at this point the row still
    // belongs to the other user.
    EXPECT_EQ(dialog.txtUserName->text(), me->UserFullName);
    EXPECT_EQ(status(dialog), u"This Memo is still preserved for over 50 years."_s);
    dialog.txtVInf->setText(u"Müller's Frist"_s);
    dialog.cmdAction[0]->click();
    // OK replaces the existing row. A second row for the same memo would make this count 2.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(column(u"UserID"_s).toString(), me->UserID);
    EXPECT_EQ(column(u"VInf"_s).toString(), u"Müller's Frist"_s);
    EXPECT_EQ(column(u"Verfall"_s).toInt(), today() + 18264);
}

TEST_P(ExpiryDialog, NoExpiryThenOkRemovesTheRowAndNothingElse)
{
    setExpiry(*me, today() + 3, 1);
    frmVerfall dialog(*me, &window);
    // The button just switches the dialog's state and the status line asks for confirmation; the
    // row is removed when OK is clicked.
    dialog.cmdNoVerfall->click();
    EXPECT_TRUE(dialog.showsNoExpiry());
    EXPECT_EQ(dialog.pnlVerfall->currentWidget(), dialog.lblNoVerfall);
    EXPECT_EQ(dialog.txtUserName->text(), u"<Undefined>"_s);
    EXPECT_EQ(status(dialog), u"Please confirm with 'OK' to cancel the expiration date."_s);
    dialog.cmdAction[0]->click();
    EXPECT_EQ(rows(), 0);
    // The expiry has its own table, and taking it away must leave the element's row in the main
    // table.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM %1 WHERE ID=?"_s.arg(table()), {memo}).toInt(), 1);
}

TEST_P(ExpiryDialog, APastDateIsWarnedAboutAndOnlyItsRemovalCanBeConfirmed)
{
    // The store accepts a date in the past, as setExpiry asserts. Refusing to confirm one is a
    // rule of the dialog alone.
    setExpiry(*me, today() - 2, 0);
    frmVerfall dialog(*me, &window);
    EXPECT_EQ(status(dialog), u"Note: Expiration date in the past."_s);
    EXPECT_EQ(dialog.lblStatus->palette().color(QPalette::WindowText), QColor(138, 1, 1));
    EXPECT_FALSE(dialog.cmdAction[0]->isEnabled());
    dialog.cmdNoVerfall->click();
    ASSERT_TRUE(dialog.cmdAction[0]->isEnabled());
    // A press on the "<No expiry>" label brings the picker back, still in the past.
    QTest::mouseClick(dialog.lblNoVerfall, Qt::LeftButton);
    // Going back to the picker restores the old date, so OK has to be evaluated again: it was
    // enabled for the removal and is disabled for the date.
    EXPECT_FALSE(dialog.showsNoExpiry());
    EXPECT_FALSE(dialog.cmdAction[0]->isEnabled());
    dialog.cmdNoVerfall->click();
    dialog.cmdAction[0]->click();
    EXPECT_EQ(rows(), 0);
}

TEST_P(ExpiryDialog, CancelWritesNothing)
{
    setExpiry(*me, today() + 5, 0);
    frmVerfall dialog(*me, &window);
    dialog.cmdNoVerfall->click();
    // In this dialog cmdAction[0] is OK and cmdAction[1] is Cancel. The pending "no expiry" state
    // is dropped with the dialog.
    dialog.cmdAction[1]->click();
    EXPECT_EQ(rows(), 1);
}

// One arrow opens the calendar: the drop-down button; the date field shows none of its own,
// and a click where its arrow would be opens nothing.
TEST_P(ExpiryDialog, TheDropDownButtonIsTheDateFieldsOnlyArrow)
{
    frmVerfall dialog(*me, &window);
    // The dialog must be shown: a child of a hidden window is not visible, so the calendar checks
    // below would say nothing.
    dialog.show();
    QDateEdit &date = *dialog.datVerfall;
    // Qt draws a date field with a calendar popup as a combo box. Asking the field's own style for
    // the arrow's rectangle tells whether there is an arrow to draw or hit; an empty rectangle
    // means none.
    QStyleOptionComboBox option;
    option.initFrom(&date);
    option.subControls = QStyle::SC_All;
    EXPECT_TRUE(date.style()
                        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow,
                                         &date)
                        .isEmpty());
    // Four pixels from the right edge at half height is where a combo box arrow would normally
    // lie.
    QTest::mouseClick(&date, Qt::LeftButton, {}, QPoint(date.width() - 4, date.height() / 2));
    EXPECT_FALSE(date.calendarWidget()->isVisible());

    dialog.cmdDropDown->click();
    ASSERT_TRUE(date.calendarWidget()->isVisible());
    // A day taken in the calendar is the picker's date.
    const QDate chosen = QDate::currentDate().addDays(10);
    // The signal stands in for the user's choice of a day, so the test does not depend on where
    // the calendar places its cells.
    Q_EMIT date.calendarWidget()->activated(chosen);
    EXPECT_EQ(date.date(), chosen);
    EXPECT_FALSE(date.calendarWidget()->isVisible());
}

TEST_P(ExpiryDialog, AnExpirySetHereIsCarriedOutByTheNextSessionStart)
{
    for (const int action : {0, 1}) {
        SCOPED_TRACE(action);
        // Each pass needs an element of its own, because carrying out the expiry moves it to the
        // bin or deletes it.
        const QString element = addMemo(u"Abgelaufen"_s);
        open(*me, element);
        frmVerfall dialog(*me, &window);
        dialog.cboDelArt->setCurrentIndex(action);
        // The date is left as proposed, so the element is kept until today and is due on the next
        // day.
        dialog.cmdAction[0]->click();
        // The database is opened again on a later day.
        const std::unique_ptr<MemoSession> tomorrow = bind(u"Jürgen O'Neil"_s);
        // Moves this session's idea of the current day forward; the system clock and the stored
        // expiry stay as they are.
        tomorrow->ServerDatum = today() + 1;
        // The bin is not emptied in this run, so an element moved there can still be queried
        // below.
        MemoMaintenance::Run(*tomorrow, /*clearTrash*/ false);
        const QVariant parent
                = value(u"SELECT Parent FROM %1 WHERE ID=?"_s.arg(table()), {element});
        if (action == 0) {
            EXPECT_EQ(parent.toString(), MemoSchema::TrashID);
            EXPECT_EQ(value(u"SELECT Del FROM %1 WHERE ID=?"_s.arg(table()), {element}).toString(),
                      me->UserID);
        } else {
            EXPECT_FALSE(parent.isValid()) << "deleted for good";
        }
        // The expiry is used up by either action. A row left behind would be carried out again at
        // a later start.
        EXPECT_EQ(rows(), 0);
    }
}

// The rule is kept in two places: Show answers with a message box in place of the dialog, and the
// store refuses a write that bypasses the dialog.
TEST_P(ExpiryDialog, TheRootAndTheRecycleBinGetNoExpiry)
{
    for (const QString &id : {MemoSchema::RootID, MemoSchema::TrashID}) {
        open(*me, id, 2);
        test::MsgBoxAnswers answers;
        answers.answer(Ok);
        frmVerfall::Show(*me, &window);
        // ASSERT rather than EXPECT, since first() on an empty list is not allowed.
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().title, u"Access denied!"_s);
        EXPECT_EQ(ExpiryStore(*me).Write(id, ExpiryRow{today(), 1, {}, {}, {}}),
                  ExpiryStore::Written::Refused);
    }
    EXPECT_EQ(rows(), 0);
}

TEST_P(ExpiryDialog, OnAServerOnlyAUserWhoMayDeleteTheElementSetsItsExpiry)
{
    if (!isSQL())
        GTEST_SKIP() << "a memo file has no element rights";
    // Zoë may read the memo but not delete it.
    run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rDel) VALUES (?, ?, 1, 0)"_s.arg(table()),
        {memo, other->UserID});
    run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rDel) VALUES (?, ?, 1, 1)"_s.arg(table()),
        {memo, me->UserID});
    test::MsgBoxAnswers answers;
    answers.answer(Ok);
    frmVerfall::Show(*other, &window);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Access denied!"_s);
    EXPECT_EQ(ExpiryStore(*other).Write(memo, ExpiryRow{today(), 1, {}, {}, {}}),
              ExpiryStore::Written::Refused);
    EXPECT_EQ(rows(), 0);
    // The same arguments succeed for the user with rDel = 1, so the refusal above comes from the
    // missing right and not from the values written.
    EXPECT_EQ(ExpiryStore(*me).Write(memo, ExpiryRow{today(), 1, {}, {}, {}}),
              ExpiryStore::Written::Set);
    EXPECT_EQ(rows(), 1);
}

// The old expiry belongs to the other user, whose row in Benutzer stays. Changing the date makes
// the current user its setter, and his row is deleted before OK.
TEST_P(ExpiryDialog, AFailedWriteKeepsTheOldExpiryAndSaysSo)
{
    setExpiry(*other, today() + 9, 0, u"bleibt"_s);
    frmVerfall dialog(*me, &window);
    dialog.datVerfall->setDate(QDate::currentDate().addDays(3));
    // The user's row is gone meanwhile: the new expiry, set by him, cannot be written.
    run(u"DELETE FROM Benutzer WHERE ID=?"_s, {me->UserID});
    test::MsgBoxAnswers answers;
    answers.answer(Ok);
    dialog.cmdAction[0]->click();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Exception error."_s);
    EXPECT_EQ(answers.shown().first().prompt, u"The expiration date could not be set."_s);
    // Count, note and user together show that the old row survives whole. Removing it first and
    // then failing to write the new one would leave 0 rows.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(column(u"VInf"_s).toString(), u"bleibt"_s);
    EXPECT_EQ(column(u"UserID"_s).toString(), other->UserID);
}

// TEST_P bodies do not run until the suite is instantiated. Each test runs once per database kind,
// and isSQL() tells them apart where they differ.
QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(ExpiryDialog);

} // namespace
