// The save-as-template dialog and the template details dialog on a template folder of the
// test's own: the name checks and their messages, the overwrite question, new and emptied
// groups, and that a refused or failed change leaves every file as it was.
#include "TemplatesFixture.h"

#include <features/templates/TemplateStore.h>
#include <features/templates/frmSaveVorlage.h>
#include <features/templates/frmVorlagenDetails.h>

#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

namespace MC = MemoContent;

// The opener of the save dialog: it remembers the key it is told.
class Opener final : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets the method be called by its name through the meta-object. As the class has
    // Q_OBJECT and lives in a .cpp file, the .moc has to be included at the end of the file.
    Q_INVOKABLE void Init(const QString &key) { keys << key; }
    // Every call adds a key, so a test can tell a single call from several and from none.
    QStringList keys;
};

// The fixture puts a dialog on the host of the base class and keeps what the tests check
// afterwards: the keys told to the opener, whether OK was enabled at first and whether the dialog
// stayed open.
class SaveAsTemplate : public test::TemplatesTest
{
protected:
    // Opens the dialog on the group, lets work() fill it in and click, and closes it if it
    // is still open. Whether OK was enabled before work() ran.
    // Then answers the message boxes that the dialog shows with the codes of then.
    void run(const QString &group,
             const std::function<void(frmSaveVorlage &)> &work,
             std::initializer_list<int> then = {})
    {
        frmSaveVorlage dialog(host);
        // The handler is registered first and the codes after it, in the order in which the
        // windows appear: the dialog, then its message boxes. All of it must be in place before
        // Init.
        answers.answerWith([&](QDialog &d) {
            // The first window to be answered is the dialog built above, which is what makes the
            // static cast valid.
            auto &save = static_cast<frmSaveVorlage &>(d);
            okAtStart = save.cmdAktion[2]->isEnabled();
            work(save);
            // Only a successful OK sets the result to Accepted. A dialog that refused the input is
            // still open and is rejected here, so that run() can come to its end.
            stayedOpen = save.result() != QDialog::Accepted;
            if (stayedOpen)
                save.reject();
        });
        for (const int code : then)
            answers.answer(code);
        dialog.Init(&opener, group, {});
    }
    static void fill(frmSaveVorlage &d, const QString &title, const QString &group)
    {
        // setEditText writes into the edit line of the combo box, so a group that is not in its
        // list can be entered too.
        d.txtBez->setText(title);
        d.cboGruppe->setEditText(group);
    }
    static void ok(frmSaveVorlage &d) { QTest::mouseClick(d.cmdAktion[2], Qt::LeftButton); }

    Opener opener;
    // Both flags are overwritten by every run, so they have to be checked before the next one.
    bool okAtStart = false;
    bool stayedOpen = false;
};

} // namespace

TEST_F(SaveAsTemplate, TheGroupOfThePanelIsPreselectedAndATitleOfBlanksKeepsOkOff)
{
    // A group is a folder. An empty one is enough to be offered and preselected, without any
    // template in it.
    ASSERT_TRUE(QDir().mkpath(path(u"Office"_s)));
    run(u"Office"_s, [](frmSaveVorlage &d) {
        EXPECT_EQ(d.cboGruppe->currentText(), u"Office"_s);
        // Three blanks do not count as a title although the field is not empty. The title typed
        // next switches OK on without any other change.
        d.txtBez->setText(u"   "_s);
        EXPECT_FALSE(d.cmdAktion[2]->isEnabled());
        d.txtBez->setText(u"Letter"_s);
        EXPECT_TRUE(d.cmdAktion[2]->isEnabled());
        EXPECT_EQ(d.txtBez->maxLength(), 60);
    });
    EXPECT_TRUE(okAtStart);
    run({}, [](frmSaveVorlage &d) { EXPECT_TRUE(d.cboGruppe->currentText().isEmpty()); });
    EXPECT_FALSE(okAtStart) << "without a group OK waits";
}

TEST_F(SaveAsTemplate, ANewGroupIsMadeAndTheOpenerToldTheNewKey)
{
    // Neither the group nor its folder exists beforehand, and no message code is passed, because a
    // new group is made without a question.
    run({}, [](frmSaveVorlage &d) {
        fill(d, u"Brief Nr. 1"_s, u"Büro"_s);
        ok(d);
    });
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(read(u"Büro/Brief Nr. 1.qxv"_s), host.content);
    // The key is the group and the title joined by "|", without the ending of the file. The opener
    // is told exactly once.
    EXPECT_EQ(opener.keys, QStringList{u"Büro|Brief Nr. 1"_s});
}

TEST_F(SaveAsTemplate, NamesOutsideTheRuleGiveTheirMessageAndWriteNothing)
{
    // The titles fail on separators and on a letter with an accent. The group is checked as well,
    // since it becomes a folder name: ".." would lead out of the template folder and ".old" would
    // be a hidden one.
    const struct
    {
        const char *name;
        QString title;
        QString group;
        QString messageTitle;
    } cases[] = {
            {"slash", u"a/b"_s, u"Office"_s, u"Use of invalid characters."_s},
            {"colon", u"a:b"_s, u"Office"_s, u"Use of invalid characters."_s},
            {"accent", u"café"_s, u"Office"_s, u"Use of invalid characters."_s},
            {"backslash in the group", u"Letter"_s, u"a\\b"_s, u"Use of invalid characters."_s},
            {"the parent folder as group", u"Letter"_s, u".."_s, u"Use of invalid characters."_s},
            {"a hidden group", u"Letter"_s, u".old"_s, u"Use of invalid characters."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run({},
            [&](frmSaveVorlage &d) {
                fill(d, c.title, c.group);
                ok(d);
            },
            {1});
        // After the message the dialog must still be open, so that the user can correct the name
        // instead of typing everything again.
        EXPECT_TRUE(stayedOpen);
        // last() needs a list that is not empty, so the test stops here if no message came up.
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_EQ(answers.shown().last().title, c.messageTitle);
    }
    // The folder has to be completely empty: a refused title must not leave a new "Office" behind
    // either.
    EXPECT_TRUE(QDir(Global::VorlPath).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // With ".." as the group, the file would land one level above the template folder, where the
    // check before this one does not look.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Global::VorlPath + u"../Letter.qxv"_s).filePath()));
    EXPECT_TRUE(opener.keys.isEmpty());
}

TEST_F(SaveAsTemplate, NoAtTheOverwriteQuestionKeepsTheFileAndYesReplacesIt)
{
    write(u"Office/Letter.qxv"_s, "old");
    run(u"Office"_s,
        [](frmSaveVorlage &d) {
            fill(d, u"Letter"_s, u"Office"_s);
            // The title is already taken, so OK brings up the question. Code 7 answers No, which
            // leaves both the dialog and the old file as they are, and code 6 in the second run
            // answers Yes.
            ok(d);
        },
        {7});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(answers.shown().last().title, u"Overwrite Template?"_s);
    EXPECT_EQ(read(u"Office/Letter.qxv"_s), "old");
    run(u"Office"_s,
        [](frmSaveVorlage &d) {
            fill(d, u"Letter"_s, u"Office"_s);
            ok(d);
        },
        {6});
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(read(u"Office/Letter.qxv"_s), host.content);
}

TEST_F(SaveAsTemplate, AnotherTypeOfTheSameTitleIsWrittenBesideWithoutAQuestion)
{
    write(u"Office/Letter.qxv"_s, "text");
    // The type decides the ending of the file, .qxv for a text and .mtv for a calculation. The
    // same title therefore gives two different files, and nothing is overwritten.
    host.type = MC::CalcMemo;
    run(u"Office"_s, [](frmSaveVorlage &d) {
        fill(d, u"Letter"_s, u"Office"_s);
        ok(d);
    });
    EXPECT_EQ(read(u"Office/Letter.qxv"_s), "text");
    EXPECT_EQ(read(u"Office/Letter.mtv"_s), host.content);
}

TEST_F(SaveAsTemplate, WithASelectionOnlyTheSelectedPartCanBeWritten)
{
    ASSERT_TRUE(QDir().mkpath(path(u"Office"_s)));
    // The selection is set before run(), because the dialog is built there and has to find it on
    // the host.
    host.selection = true;
    run(u"Office"_s, [](frmSaveVorlage &d) {
        EXPECT_FALSE(d.optAuswahl[1]->isHidden());
        d.optAuswahl[1]->setChecked(true);
        fill(d, u"Part"_s, u"Office"_s);
        ok(d);
    });
    // host.selected and not host.content is expected, which shows that the second option really
    // changes what is written.
    EXPECT_EQ(read(u"Office/Part.qxv"_s), host.selected);
    host.selection = false;
    // Without a selection the choice has no meaning, so its second option is hidden.
    run(u"Office"_s, [](frmSaveVorlage &d) { EXPECT_TRUE(d.optAuswahl[1]->isHidden()); });
}

namespace {

// The fixture for the details dialog. Here the result is not a file key but WhatToDo, which tells
// the caller what is left to be done.
class TemplateDetails : public test::TemplatesTest
{
protected:
    // Opens the details dialog on the template and lets work() handle it; the outcome.
    int run(int type,
            const QString &title,
            const QString &group,
            const std::function<void(frmVorlagenDetails &)> &work,
            std::initializer_list<int> then = {})
    {
        frmVorlagenDetails dialog;
        answers.answerWith([&](QDialog &d) {
            auto &details = static_cast<frmVorlagenDetails &>(d);
            work(details);
        });
        for (const int code : then)
            answers.answer(code);
        dialog.Init(type, title, group);
        // WhatToDo is read after Init has returned and before the dialog goes out of scope.
        return dialog.WhatToDo;
    }
    static void save(frmVorlagenDetails &d)
    {
        // The command signal is emitted directly, so the save is tried even if the tool is
        // disabled. Whether it is enabled is checked separately through saveOn.
        Q_EMIT d.Dock->CommandClick(d.Dock->tool(u"Save"_s));
    }
    static bool saveOn(frmVorlagenDetails &d) { return d.Dock->tool(u"Save"_s)->Enabled(); }
};

} // namespace

TEST_F(TemplateDetails, SaveIsOfferedOnlyAfterAChangeOfTitleOrGroup)
{
    // An empty file will do, as this test looks only at the names and never saves.
    write(u"Office/Letter.qxv"_s, {});
    run(MC::TextMemo, u"Letter"_s, u"Office"_s, [](frmVorlagenDetails &d) {
        EXPECT_EQ(d.Stat->text(), u"Text Template: 'Letter' of group 'Office'"_s);
        EXPECT_FALSE(saveOn(d));
        d.txtBez->setText(u"Letters"_s);
        EXPECT_TRUE(saveOn(d));
        // Going back to the first title switches Save off again, so the fields are compared with
        // the values at opening and not just marked as touched.
        d.txtBez->setText(u"Letter"_s);
        EXPECT_FALSE(saveOn(d));
        // "office" instead of "Office" counts as a change, so a group can be renamed in its letter
        // case alone.
        d.cboGruppe->setEditText(u"office"_s);
        EXPECT_TRUE(saveOn(d)) << "letter case counts";
    });
}

TEST_F(TemplateDetails, RefusedNamesGiveTheirMessageAndLeaveTheFile)
{
    // All cases run on this one file. Each of them can open it only because the refusals before
    // have left it in place.
    write(u"Office/Letter.qxv"_s, textTemplate(u"content"_s));
    const struct
    {
        const char *name;
        QString title;
        QString group;
        QString messageTitle;
    } cases[] = {
            {"blank title", u"  "_s, u"Office"_s, u"Name is too short."_s},
            {"blank group", u"Letter"_s, u" "_s, u"Name is too short."_s},
            {"ampersand", u"A & B"_s, u"Office"_s, u"Use of invalid characters."_s},
            {"slash", u"a/b"_s, u"Office"_s, u"Use of invalid characters."_s},
            {"parent folder", u"Letter"_s, u".."_s, u"Use of invalid characters."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int outcome = run(MC::TextMemo,
                                u"Letter"_s,
                                u"Office"_s,
                                [&](frmVorlagenDetails &d) {
                                    d.txtBez->setText(c.title);
                                    d.cboGruppe->setEditText(c.group);
                                    save(d);
                                },
                                {1});
        // A refused save reports Nothing, so the caller has no reason to act.
        EXPECT_EQ(outcome, frmVorlagenDetails::Nothing);
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_EQ(answers.shown().last().title, c.messageTitle);
    }
    EXPECT_EQ(read(u"Office/Letter.qxv"_s), textTemplate(u"content"_s));
}

TEST_F(TemplateDetails, MovingTheLastTemplateOutRemovesTheOldGroup)
{
    write(u"Office/Letter.qxv"_s, textTemplate(u"content"_s));
    const int outcome = run(MC::TextMemo, u"Letter"_s, u"Office"_s, [](frmVorlagenDetails &d) {
        // The new group does not exist yet, so the move has to make its folder before the file can
        // go there.
        d.cboGruppe->setEditText(u"Archiv 2026"_s);
        save(d);
    });
    EXPECT_EQ(outcome, frmVorlagenDetails::Moved);
    EXPECT_EQ(read(u"Archiv 2026/Letter.qxv"_s), textTemplate(u"content"_s));
    // "Letter" was the only file of the old group, so the emptied folder goes with it.
    EXPECT_FALSE(exists(u"Office"_s));
}

TEST_F(TemplateDetails, ATakenNameIsReplacedOnlyAfterYes)
{
    write(u"Office/Letter.qxv"_s, textTemplate(u"letter"_s));
    write(u"Office/Memo.qxv"_s, "memo");
    // The first run answers No with 7 and must leave both files untouched, because the second run
    // starts from the same two files and answers Yes with 6.
    int outcome = run(MC::TextMemo,
                      u"Letter"_s,
                      u"Office"_s,
                      [](frmVorlagenDetails &d) {
                          d.txtBez->setText(u"Memo"_s);
                          save(d);
                      },
                      {7});
    EXPECT_EQ(outcome, frmVorlagenDetails::Nothing);
    EXPECT_EQ(read(u"Office/Letter.qxv"_s), textTemplate(u"letter"_s));
    EXPECT_EQ(read(u"Office/Memo.qxv"_s), "memo");
    outcome = run(MC::TextMemo,
                  u"Letter"_s,
                  u"Office"_s,
                  [](frmVorlagenDetails &d) {
                      d.txtBez->setText(u"Memo"_s);
                      save(d);
                  },
                  {6});
    EXPECT_EQ(outcome, frmVorlagenDetails::Moved);
    // After Yes the old name is gone and "Memo" holds the content of "Letter": the template was
    // moved, not copied.
    EXPECT_FALSE(exists(u"Office/Letter.qxv"_s));
    EXPECT_EQ(read(u"Office/Memo.qxv"_s), textTemplate(u"letter"_s));
}

TEST_F(TemplateDetails, DeleteAndNewMemoAreHandedBackAndTheRightSwitchesNewMemoOff)
{
    write(u"Office/Letter.qxv"_s, {});
    // Both commands only set the outcome, and the action itself is left to the caller. That is why
    // one file serves both runs and still exists afterwards.
    const struct
    {
        const char *key;
        int outcome;
    } cases[] = {{"Delete", frmVorlagenDetails::DeleteWanted},
                 {"NeuAusVorlage", frmVorlagenDetails::NewMemoWanted}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const int outcome = run(MC::TextMemo, u"Letter"_s, u"Office"_s, [&](frmVorlagenDetails &d) {
            Q_EMIT d.Dock->CommandClick(d.Dock->tool(QString::fromLatin1(c.key)));
        });
        EXPECT_EQ(outcome, c.outcome);
    }
    EXPECT_TRUE(exists(u"Office/Letter.qxv"_s)) << "the dialog itself deletes nothing";
    frmVorlagenDetails dialog;
    // This dialog is never opened with Init. The right to make a new memo must take effect on the
    // tool at once.
    dialog.setNewMemoAllowed(false);
    EXPECT_FALSE(dialog.Dock->tool(u"NeuAusVorlage"_s)->Enabled());
}

namespace {

// The class adds nothing to its base. It gives the tests on the files themselves, without a
// dialog, a suite name of their own.
class TemplateFileChanges : public test::TemplatesTest
{};

} // namespace

TEST_F(TemplateFileChanges, AnotherNameForTheSameFileRenamesItWithoutDeletingIt)
{
    write(u"Office/Letter.qxv"_s, "content");
    // A second name of the same file stands in for a file system that ignores letter case.
    ASSERT_EQ(::link(QFile::encodeName(path(u"Office/Letter.qxv"_s)).constData(),
                     QFile::encodeName(path(u"Office/LETTER.qxv"_s)).constData()),
              0);
    ASSERT_TRUE(
            TemplateStore::IsSameFile(path(u"Office/Letter.qxv"_s), path(u"Office/LETTER.qxv"_s)));
    // The target exists and the third argument is false, yet the move must succeed, because the
    // target is the source itself. Treating it as another file and deleting it could cost the
    // content.
    EXPECT_TRUE(TemplateStore::MoveTemplate(path(u"Office/Letter.qxv"_s),
                                            path(u"Office/LETTER.qxv"_s),
                                            false)
                        .isEmpty());
    EXPECT_EQ(read(u"Office/LETTER.qxv"_s), "content");
}

TEST_F(TemplateFileChanges, AFailedWriteLeavesTheOldTemplateWhole)
{
    write(u"Office/Letter.qxv"_s, "old");
    // Without write permission on the folder, no file can be created, renamed or removed in it,
    // though the old template itself stays readable for the check at the end.
    QFile::setPermissions(path(u"Office"_s), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const TemplateStore::Failure failure = TemplateStore::WriteTemplate(path(u"Office/Letter.qxv"_s),
                                                                        "new");
    // The permissions come back before the first check, so that leaving the test early, by the
    // skip below too, does not leave a folder that cannot be emptied.
    QFile::setPermissions(path(u"Office"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The permission bits do not hold root back, so the write would succeed there and the checks
    // below would say nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    EXPECT_FALSE(failure.isEmpty());
    // The old content must be whole, neither emptied nor half replaced, so a failed write must not
    // have touched the existing file.
    EXPECT_EQ(read(u"Office/Letter.qxv"_s), "old");
}

#include "TemplateDialogs_test.moc"
