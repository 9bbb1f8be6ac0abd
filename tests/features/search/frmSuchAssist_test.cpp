// The search assistant as a user works it: fields, keywords and criteria compose the query,
// the query read back fills the same fields, Apply and Cancel answer the caller.
#include <features/search/SearchAssistQuery.h>
#include <features/search/frmSuchAssist.h>

#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// These are indexes into txtSpecial. The array also has a field at index 3, which the last test of
// this file expects to be hidden.
enum { Description, Comment, Attachment };

// Each test gets its own memo file with three keywords and a session that points to it. The tests
// drive the dialog through run() and the static helpers, which act on its widgets as a user would.
class SearchAssistant : public testing::Test
{
protected:
    void SetUp() override
    {
        // The third keyword has an apostrophe and a letter outside ASCII, so it tests the quoting
        // wherever a keyword enters the query or is read back from it.
        for (const QString &keyword : {u"Rechnung"_s, u"Angebot"_s, u"Zoë's Liste"_s}) {
            // The parameters are bound by position: the first one appended fills ID, the second
            // Bez. Swapping the two lines below would swap the columns.
            platform::ado::Command add(file.conn(), u"INSERT INTO Memos_KWList (ID, Bez) VALUES (?, ?)"_s);
            add.Parameters(add.Append(platform::ado::adGUID)).Value = MemoSchema::NewGuid();
            add.Parameters(add.Append(platform::ado::adVarWChar)).Value = keyword;
            add.Execute();
        }
        session.DB = &file.conn();
        session.MemoTable = u"Memos"_s;
    }

    // Opens the assistant on the query and works it while it is shown.
    QString run(const QString &query, const std::function<void(frmSuchAssist &)> &work, bool *applied = nullptr)
    {
        // Every call builds a new dialog, so nothing but the query text passes from one run to the
        // next. The work has to be registered before Init, because its results are read as soon as
        // Init returns.
        frmSuchAssist dialog(session);
        answers.answerWith([&](QDialog &) {
            // As the modal show would: on the screen, laid out.
            dialog.show();
            work(dialog);
        });
        dialog.Init(query);
        // The answer is read after Init and while the dialog still exists. The query text is
        // returned whether or not it was applied, so a test that cares must ask for applied as
        // well.
        if (applied)
            *applied = dialog.applied();
        return dialog.queryText();
    }

    // Every character is sent as a key event with its own text, so "ü" needs no key code.
    // QLineEdit emits textEdited for such input but not for setText, so the dialog sees a user
    // typing.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), {});
    }
    static void chooseKeyword(frmSuchAssist &d, const QString &keyword)
    {
        // ASSERT_TRUE leaves only this helper. If the keyword is missing, the failure is recorded
        // and the calling test goes on without the click.
        QListWidget *list = d.lstKeywords;
        QListWidgetItem *item = list->findItems(keyword, Qt::MatchExactly).value(0);
        ASSERT_TRUE(item);
        // visualItemRect is given in viewport coordinates, so the click goes to the viewport and
        // not to the list. It needs a list that is laid out, which is why run() shows the dialog
        // first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    static void chooseOption(frmSuchAssist &d, int option)
    {
        // QComboBox does not emit activated when the index is set by code, only when the user
        // chooses, so the signal is sent by hand after the index is in place.
        d.cboAddWord->setCurrentIndex(option);
        Q_EMIT d.cboAddWord->activated(option);
    }
    // The option is chosen before the typing, as a user would do it. Words go into txtAddWord,
    // while the date options of addDate use mskDat, and both are taken over by the same button.
    static void addWord(frmSuchAssist &d, int option, const QString &word)
    {
        chooseOption(d, option);
        type(d.txtAddWord, word);
        QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    }
    static void addDate(frmSuchAssist &d, int option, const QString &digits)
    {
        chooseOption(d, option);
        // Only digits are typed, because the input mask supplies the dots: "120524" stands in the
        // field as 12.05.24.
        type(d.mskDat, digits);
        QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    }
    static void apply(frmSuchAssist &d) { QTest::mouseClick(d.cmdAktion[1], Qt::LeftButton); }
    static QStringList selectedKeywords(const frmSuchAssist &d)
    {
        // The order of selectedItems is not one to rely on, so the names are sorted. Expected
        // lists must therefore be written in sorted order too.
        QStringList names;
        for (const QListWidgetItem *item : d.lstKeywords->selectedItems())
            names << item->text();
        names.sort();
        return names;
    }

    // The session keeps a pointer to the connection reached through file. Members are destroyed in
    // reverse order, so file has to stay declared before session.
    test::TempMemoFile file;
    MemoSession session;
    test::MsgBoxAnswers answers;
};

} // namespace

TEST_F(SearchAssistant, AQueryBuiltHereAndReadBackShowsTheSameFields)
{
    // build works the first dialog. The texts and keywords after it are what a second dialog must
    // show when it is opened on the resulting query.
    const struct
    {
        const char *name;
        std::function<void(frmSuchAssist &)> build;
        QString description, comment, attachment;
        QStringList keywords;
    } cases[] = {
            {"a description alone",
             [](frmSuchAssist &d) { type(d.txtSpecial[Description], u"Angebot"_s); },
             u"Angebot"_s, {}, {}, {}},
            {"every field, keywords, a word and a date",
             [](frmSuchAssist &d) {
                 // The word and the date stand around the work on fields and keywords, so reading
                 // back has to pick the right tokens out of a query that holds other criteria as
                 // well.
                 addWord(d, 0, u"Müller & Söhne"_s);
                 type(d.txtSpecial[Description], u"Offer"_s);
                 type(d.txtSpecial[Comment], u"dringend"_s);
                 type(d.txtSpecial[Attachment], u"Vertrag.pdf"_s);
                 chooseKeyword(d, u"Rechnung"_s);
                 chooseKeyword(d, u"Zoë's Liste"_s);
                 addDate(d, 4, u"120524"_s);
             },
             u"Offer"_s, u"dringend"_s, u"Vertrag.pdf"_s, {u"Rechnung"_s, u"Zoë's Liste"_s}},
            {"a field typed, changed and a keyword chosen twice",
             [](frmSuchAssist &d) {
                 // After typing "alt", clearing and typing "neu", only "neu" may be left in the
                 // query. The second click on "Angebot" takes the keyword back, so no selection is
                 // expected.
                 type(d.txtSpecial[Comment], u"alt"_s);
                 d.txtSpecial[Comment]->clear();
                 type(d.txtSpecial[Comment], u"neu"_s);
                 chooseKeyword(d, u"Angebot"_s);
                 chooseKeyword(d, u"Angebot"_s);
                 addWord(d, 2, u"Entwurf"_s);
             },
             {}, u"neu"_s, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first run builds and applies the query, the second only reads it back. The assertion
        // between them stops the test if there is no applied query to read.
        bool applied = false;
        const QString query = run({}, [&](frmSuchAssist &d) {
            c.build(d);
            apply(d);
        }, &applied);
        ASSERT_TRUE(applied);
        run(query, [&](frmSuchAssist &d) {
            EXPECT_EQ(d.txtSuch->text(), query);
            EXPECT_EQ(d.txtSpecial[Description]->text(), c.description);
            EXPECT_EQ(d.txtSpecial[Comment]->text(), c.comment);
            EXPECT_EQ(d.txtSpecial[Attachment]->text(), c.attachment);
            EXPECT_EQ(selectedKeywords(d), c.keywords);
            EXPECT_EQ(d.cmdAktion[1]->isEnabled(), !query.isEmpty());
            QTest::mouseClick(d.cmdAktion[0], Qt::LeftButton);
        });
    }
}

TEST_F(SearchAssistant, CriteriaAndFieldsWriteTheirTokensIntoTheQuery)
{
    const QString query = run(u"{d:OFFER} apple"_s, [](frmSuchAssist &d) {
        // The field shows nothing of a token in other letters, so a text of its own is added.
        EXPECT_TRUE(d.txtSpecial[Description]->text().isEmpty());
        // Option 0 writes "+" and puts quotes around a text with a blank. Option 1 writes "~" and
        // drops the quotes typed around the single word, so "\"Birne\"" becomes ~Birne.
        addWord(d, 0, u"zwei Worte"_s);
        addWord(d, 1, u"\"Birne\""_s);
        addDate(d, 7, u"0105"_s); // the year is this one
        // A field that is filled and emptied again must leave no token behind, so the expected
        // query has no trace of the "x".
        type(d.txtSpecial[Comment], u"x"_s);
        d.txtSpecial[Comment]->clear();
        apply(d);
    });
    // The year is taken from the clock in two digits, the form in which the dialog completes a
    // date typed without one.
    const QString year = QDate::currentDate().toString(u"yy"_s);
    EXPECT_EQ(query, u"{d:OFFER} apple +\"zwei Worte\" ~Birne >01.05."_s + year);
}

TEST_F(SearchAssistant, ADateThatIsNoneIsResetAndAddsNothing)
{
    const QString query = run(u"apple"_s, [](frmSuchAssist &d) {
        // Both dates fill the mask completely, so it is the calendar that refuses them: 31.13.24
        // has no such month and 31.02.24 no such day.
        addDate(d, 3, u"311324"_s);
        EXPECT_EQ(d.mskDat->displayText(), u"__.__.__"_s);
        addDate(d, 3, u"310224"_s);
        EXPECT_EQ(d.mskDat->displayText(), u"__.__.__"_s);
        apply(d);
    });
    EXPECT_EQ(query, u"apple"_s);
}

TEST_F(SearchAssistant, ApplyTrimsALoneCriterionCancelAndTheFrameAnswerNo)
{
    bool applied = false;
    // Inside the dialog the criterion stands as " +apfel". With nothing else in the query the
    // blank and the plus are dropped on Apply, and the caller gets "apfel".
    EXPECT_EQ(run({}, [](frmSuchAssist &d) {
                  addWord(d, 0, u"apfel"_s);
                  EXPECT_EQ(d.txtSuch->text(), u" +apfel"_s);
                  apply(d);
              }, &applied),
              u"apfel"_s);
    EXPECT_TRUE(applied);
    // applied is still true from the run above, so each of the two runs must really report false
    // for its check to pass.
    run(u"apfel"_s, [](frmSuchAssist &d) { QTest::keyClick(&d, Qt::Key_Escape); }, &applied);
    EXPECT_FALSE(applied);
    run(u"apfel"_s, [](frmSuchAssist &d) { d.close(); }, &applied);
    EXPECT_FALSE(applied);
}

TEST_F(SearchAssistant, AMemoFileHasNoArchiveContentsField)
{
    run({}, [](frmSuchAssist &d) {
        // isHidden tells whether the field itself was hidden, so the check does not depend on the
        // state of the window around it.
        EXPECT_TRUE(d.txtSpecial[3]->isHidden());
        EXPECT_EQ(d.lblInfo[7]->text(), u"File name or comment on attachments"_s);
        // The three entries are the keywords inserted by SetUp, which shows that the list is
        // filled from the session's database.
        EXPECT_EQ(d.lstKeywords->count(), 3);
        EXPECT_EQ(d.windowTitle(), u" Enhanced Search Dialog"_s);
        QTest::mouseClick(d.cmdAktion[0], Qt::LeftButton);
    });
}
