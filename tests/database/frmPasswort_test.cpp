// The password dialog in its file and memo modes: what it stores (hashes only), what it accepts,
// the questions it asks and the element it unlocks.
#include "OldMemoFile.h"
#include "ScriptedMessages.h"

#include <database/CompactMemoDB.h>
#include <database/DatabasePassword.h>
#include <database/GlobalDBPassword.h>
#include <database/MemoSchema.h>
#include <database/frmPasswort.h>
#include <platform/ado/Command.h>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::frmPasswort;
using qx::test::MsgBoxAnswers;
using qx::test::OldMemoFile;
using qx::test::ScriptedMessages;
using namespace qx::DatabaseMessages;

namespace {

const QString kMemo = u"{5E5E5E5E-0000-4000-8000-000000000001}"_s;
// The picture number stored in the element's Tag column, shown while the element is open.
constexpr int kTag = 5;
// The picture of a locked element: setting a memo password shows it, and a dialog started with it
// treats the element as still locked.
constexpr int kLocked = 8;

// What is typed in one go before OK. The confirmation stays empty in the modes that ask for a
// single password.
struct Entry
{
    QString password;
    QString confirmation;
};

// Gives each test a build 203 file with one element. runDialog() plays a whole session with the
// dialog and leaves what it saw in the members; stored() and filePasswordIs() then check what
// reached the file. Message boxes are scripted separately by the test, which has to queue its
// answers before it calls runDialog().
class PasswordDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        qx::DatabasePassword::OverrideLimits({1, 8192});
        db = file.open();
        db->Execute(u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel, Tag) VALUES ('%1', '%2', 1, 10, 'Müller''s Notiz', %3)"_s
                            .arg(kMemo, qx::MemoSchema::RootID)
                            .arg(kTag));
    }
    // The override is static and would carry over into later tests, so it is put back to zeros.
    void TearDown() override { qx::DatabasePassword::OverrideLimits({0, 0}); }

    // Describes the open file and its element to the dialog. DB is a plain pointer, the fixture
    // keeps the ownership. Passing kLocked simulates an element whose password has not been given
    // yet.
    qx::PasswordTarget target(int tagPicture = kTag)
    {
        qx::PasswordTarget t;
        t.DB = db.get();
        t.DBPfad = file.path();
        t.nodeKey = kMemo;
        t.nodeText = u"Müller's Notiz"_s;
        t.nodeTagPicture = tagPicture;
        t.showNodeWithPicture = [this](int picture) { shownPictures.append(picture); };
        return t;
    }

    // Runs the dialog once: each entry is typed and confirmed with OK while the dialog is open;
    // a dialog still open after the last one is cancelled. Records its caption and the
    // information line after each OK.
    bool runDialog(const QString &whatDo, const QList<Entry> &entries, const QString &title = {},
                   const QString &stored = {}, int tagPicture = kTag)
    {
        // Cleared so that the members describe the latest run only.
        captions.clear();
        info.clear();
        MsgBoxAnswers boxes;
        // Runs inside dialog.run(), which blocks while the dialog is open; the handler must
        // therefore leave it closed.
        boxes.answerWith([&](QDialog &dialog) {
            auto &form = static_cast<frmPasswort &>(dialog);
            captions.append(form.windowTitle());
            for (const Entry &e : entries) {
                // An entry that closed the dialog ends the loop, so info has one line per OK that
                // was really pressed and its size tells how many entries were taken.
                if (!form.isVisible())
                    break;
                form.txtPass[0]->setText(e.password);
                form.txtPass[1]->setText(e.confirmation);
                QTest::mouseClick(form.cmdAktion[2], Qt::LeftButton);
                info.append(form.lblInf[2]->text());
            }
            // Has to be read before the cancel below closes the dialog, or a refused entry could
            // not be told from an accepted one.
            stayedOpen = form.isVisible() && form.result() == QDialog::Rejected;
            if (form.isVisible())
                QTest::mouseClick(form.cmdAktion[0], Qt::LeftButton);
        });
        frmPasswort dialog(target(tagPicture));
        const bool result = dialog.run(whatDo, title, stored);
        compaction = dialog.compactionAfterClose();
        return result;
    }

    // Konfig is read without a condition, any other table at the row of the test element.
    QVariant stored(const QString &column, const QString &table = u"Konfig"_s)
    {
        return db->Execute(u"SELECT %1 FROM %2 %3"_s.arg(column, table,
                                                         table == u"Konfig"_s ? QString() : u"WHERE ID='%1'"_s.arg(kMemo)))
                .Fields(0)
                .Value;
    }

    // Writes the hashed form directly, without the dialog, so a test can start from a protected
    // file. Passing '-' puts the file back to having no password.
    void setFilePassword(const QString &password)
    {
        ado::Command set(*db, u"UPDATE Konfig SET PassProt=?"_s);
        set.Append(ado::adVarWChar, 255);
        set.Parameters(0).Value = qx::DatabasePassword::StoredForm(password, qx::DatabasePassword::Store::File);
        set.Execute();
    }

    // Uses the program's own check, so the tests do not depend on what the hash looks like.
    bool filePasswordIs(const QString &password)
    {
        return qx::Global::CheckDBPassword(db.get(), 0, password, false);
    }

    // Declared before the connection, so the connection is destroyed first and the file is no
    // longer in use when its object goes.
    OldMemoFile file{203, u"Notes.qxr"_s};
    std::unique_ptr<ado::Connection> db;
    QList<int> shownPictures;
    QStringList captions;
    QStringList info;
    bool stayedOpen = false;
    // Empty when no compaction was requested; otherwise true asks for an encrypted file and false
    // for a decrypted one.
    std::optional<bool> compaction;
};

TEST_F(PasswordDialog, FilePasswordIsSetHashedCheckedAndRemoved)
{
    {
        ScriptedMessages messages;
        messages.answer(vbNo);   // no encryption now
        // run() returns false here although the password is set: true is the answer to a matching
        // login.
        EXPECT_FALSE(runDialog(u"PasswortSet"_s, {{u"Abc123"_s, u"Abc123"_s}}));
        EXPECT_EQ(messages.titles(), QStringList{u"Would you like to encrypt your data now?"_s});
    }
    EXPECT_EQ(captions, QStringList{u" Set Database Password"_s});
    const QString hash = stored(u"PassProt"_s).toString();
    EXPECT_FALSE(hash.contains(u"Abc123"_s));
    EXPECT_TRUE(filePasswordIs(u"Abc123"_s));
    EXPECT_FALSE(filePasswordIs(u"abc123"_s));
    EXPECT_EQ(stored(u"Setting"_s).toString(), QString());
    // Tests that the optional holds no value at all, which is different from the value false that
    // decrypting produces.
    EXPECT_FALSE(compaction);

    // Login: two wrong entries get the red notice, the third try matches.
    EXPECT_TRUE(runDialog(u"Login"_s, {{u"abc123"_s, {}}, {u"Abc12"_s, {}}, {u"Abc123"_s, {}}}, u"Notes"_s, hash));
    // Only the first two lines are compared, because the third entry closes the dialog and its
    // line has no fixed meaning.
    EXPECT_EQ(info.mid(0, 2), (QStringList{u"Incorrect password!"_s, u"Incorrect password!"_s}));

    {
        ScriptedMessages messages;
        messages.answer(vbOK);
        EXPECT_FALSE(runDialog(u"PasswortDel"_s, {{u"abc123"_s, {}}}));
        EXPECT_EQ(messages.shown().value(0).prompt, u"This password could not be confirmed."_s);
        EXPECT_TRUE(filePasswordIs(u"Abc123"_s));
    }
    {
        ScriptedMessages messages;
        messages.answer(vbOK);
        EXPECT_FALSE(runDialog(u"PasswortDel"_s, {{u"Abc123"_s, {}}}));
        EXPECT_EQ(messages.shown().value(0).prompt, u"The password was deleted."_s);
    }
    // '-' rather than NULL or an empty string marks a file without a password.
    EXPECT_EQ(stored(u"PassProt"_s).toString(), u"-"_s);
}

TEST_F(PasswordDialog, LoginFailsAfterThreeWrongEntriesOrCancel)
{
    setFilePassword(u"Abc123"_s);
    const QString hash = stored(u"PassProt"_s).toString();
    for (const QString &mode : {u"Login"_s, u"LoginSQL"_s}) {
        SCOPED_TRACE(mode.toStdString());
        {
            ScriptedMessages messages;
            messages.answer(vbOK);
            // The fourth entry is the right password: if the dialog were still open after three
            // failures, the login would succeed and the test would fail.
            const bool result = runDialog(mode, {{u"a"_s, {}}, {u"b"_s, {}}, {u"c"_s, {}}, {u"Abc123"_s, {}}},
                                          u"Notes"_s, hash);
            EXPECT_FALSE(result);
            EXPECT_EQ(messages.titles(), QStringList{u"Incorrect password!"_s});
            EXPECT_EQ(messages.shown().value(0).prompt, u"The password could not be confirmed."_s);
        }
        EXPECT_EQ(captions, QStringList{u" Password required"_s});
        EXPECT_EQ(info.size(), 3);   // the fourth entry found the dialog closed
        // Without entries the handler cancels at once, which must also count as a failed login,
        // and without a message box.
        EXPECT_FALSE(runDialog(mode, {}, u"Notes"_s, hash));
    }
}

TEST_F(PasswordDialog, EnterConfirmsTheLoginAndTypingCountsTheAttempt)
{
    setFilePassword(u"Abc123"_s);
    const QString hash = stored(u"PassProt"_s).toString();
    QStringList lines;
    MsgBoxAnswers boxes;
    boxes.answerWith([&](QDialog &dialog) {
        auto &form = static_cast<frmPasswort &>(dialog);
        QLineEdit *entry = form.txtPass[0];
        // 'abc' is wrong and stays in the field selected, so the next key replaces it and also
        // changes the notice to the count of the new attempt.
        QTest::keyClicks(entry, u"abc"_s);
        QTest::keyClick(entry, Qt::Key_Return);
        lines.append(form.lblInf[2]->text());
        QTest::keyClick(entry, Qt::Key_A);   // the whole wrong entry was selected: typing replaces it
        lines.append(form.lblInf[2]->text());
        QTest::keyClicks(entry, u"bc123"_s);
        lines.append(entry->text().isEmpty() ? u"empty"_s : u"typed"_s);
        // The field holds 'abc123' by now, which would fail on letter case, so the right spelling
        // is set directly.
        entry->setText(u"Abc123"_s);
        // Key_Enter is the key on the number pad; above, Key_Return was used, and both must
        // confirm.
        QTest::keyClick(entry, Qt::Key_Enter);
    });
    frmPasswort dialog(target());
    EXPECT_TRUE(dialog.run(u"Login"_s, u"Notes"_s, hash));
    EXPECT_EQ(lines, (QStringList{u"Incorrect password!"_s, u"2. Attempt"_s, u"typed"_s}));
}

// The cases fix the shortest length at four ('abc' is refused, 'AB12' passes), exclude blanks,
// umlauts and dots, and require the confirmation to match in letter case. The accepted entry has
// to come last, because the refused ones expect the file to be without a password still.
TEST_F(PasswordDialog, NewPasswordMustFollowTheRule)
{
    const struct
    {
        Entry entry;
        QString title;   // empty: accepted
    } cases[] = {
            {{u"abc"_s, u"abc"_s}, u"Your password is too short."_s},
            {{u"ab c1"_s, u"ab c1"_s}, u"Use of invalid characters."_s},
            {{u"äbcd"_s, u"äbcd"_s}, u"Use of invalid characters."_s},
            {{u"ab.cd"_s, u"ab.cd"_s}, u"Use of invalid characters."_s},
            {{u"Abcd1"_s, u"abcd1"_s}, u"The password could not be confirmed."_s},
            {{u"AB12"_s, u"AB12"_s}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.password.toStdString());
        ScriptedMessages messages;
        // An accepted password leads to the encryption question, a refused one to a notice with
        // OK.
        messages.answer(c.title.isEmpty() ? vbNo : vbOK);
        runDialog(u"PasswortSet"_s, {c.entry});
        if (c.title.isEmpty()) {
            EXPECT_TRUE(filePasswordIs(u"AB12"_s));
        } else {
            EXPECT_EQ(messages.titles(), QStringList{c.title});
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(stored(u"PassProt"_s).toString(), u"-"_s);
        }
    }
}

TEST_F(PasswordDialog, SettingNeverReplacesOrRemovesAnExistingPassword)
{
    setFilePassword(u"Abc123"_s);
    // The second entry is empty in both fields, which would mean removing the password; both
    // attempts must be turned down.
    for (const Entry &e : {Entry{u"Neu12345"_s, u"Neu12345"_s}, Entry{}}) {
        ScriptedMessages messages;
        messages.answer(vbOK);
        runDialog(u"PasswortSet"_s, {e});
        EXPECT_EQ(messages.shown().value(0).prompt, u"This password could not be confirmed."_s);
        EXPECT_TRUE(filePasswordIs(u"Abc123"_s));
    }
    // Without a password, empty entries close without a word.
    setFilePassword(u"-"_s);
    // No answer is queued, since no box is expected.
    ScriptedMessages none;
    runDialog(u"PasswortSet"_s, {{}});
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(stored(u"PassProt"_s).toString(), u"-"_s);
}

TEST_F(PasswordDialog, EncryptionQuestionsSetAndClearTheMarker)
{
    {
        ScriptedMessages messages;
        messages.answer(vbYes);
        runDialog(u"PasswortSet"_s, {{u"Abc123"_s, u"Abc123"_s}});
    }
    // Yes stores the marker at once, while the encryption itself is left to the compaction that
    // runs after the dialog has closed.
    EXPECT_EQ(stored(u"Setting"_s).toString(), u"CRYPT|"_s);
    EXPECT_EQ(compaction, std::optional<bool>(true));
    {
        // Deleting on a marked file asks to decrypt; No keeps the marker.
        ScriptedMessages messages;
        messages.answer(vbNo);
        // The password is given up even though the file stays marked as encrypted, and no
        // compaction is requested.
        runDialog(u"PasswortDel"_s, {{u"Abc123"_s, {}}});
        EXPECT_EQ(messages.titles(), QStringList{u"Your database is encrypted."_s});
    }
    EXPECT_EQ(stored(u"Setting"_s).toString(), u"CRYPT|"_s);
    EXPECT_FALSE(compaction);
    // The previous step removed the password, and the next deletion needs one to confirm.
    setFilePassword(u"Abc123"_s);
    {
        ScriptedMessages messages;
        messages.answer(vbYes);
        runDialog(u"PasswortDel"_s, {{u"Abc123"_s, {}}});
    }
    EXPECT_EQ(stored(u"Setting"_s).toString(), QString());
    // Holds the value false: the file is to be rewritten without encryption.
    EXPECT_EQ(compaction, std::optional<bool>(false));
}

// Init() is the static entry that finds its target through CurrentTargetHook, runs the dialog and
// then performs the compaction that runDialog() only records.
TEST_F(PasswordDialog, InitCompactsTheFileAfterTheDialogClosed)
{
    QStringList events;
    frmPasswort::CurrentTargetHook = [this] { return std::optional<qx::PasswordTarget>(target()); };
    qx::ADOZeugs::CompactHost.closeActiveMemoWindow = [&] {
        events.append(u"close"_s);
        // Compaction needs the file to itself, so the connection has to be released here. The
        // pointer in the target is dead from now on.
        db.reset();   // the memo window takes its connection with it
        return true;
    };
    ScriptedMessages messages;
    // Yes answers the encryption question, Cancel the success notice that follows the compaction.
    messages.answer(vbYes).answer(vbCancel);
    MsgBoxAnswers boxes;
    boxes.answerWith([](QDialog &dialog) {
        auto &form = static_cast<frmPasswort &>(dialog);
        form.txtPass[0]->setText(u"Abc123"_s);
        form.txtPass[1]->setText(u"Abc123"_s);
        form.cmdAktion[2]->click();
    });

    EXPECT_FALSE(frmPasswort::Init(u"PasswortSet"_s, QString(), QString()));

    // Both hooks are static and capture this fixture and local variables, so they must be cleared
    // before the test ends.
    frmPasswort::CurrentTargetHook = nullptr;
    qx::ADOZeugs::CompactHost = {};
    EXPECT_EQ(events, QStringList{u"close"_s});
    EXPECT_EQ(messages.titles().value(1), u"The Memo Database has been compressed successfully"_s);
    // The file as it was before the compaction stays beside the new one, under the same name with
    // the ending Bak.
    EXPECT_TRUE(QFile::exists(file.folder() + u"/Notes.Bak"_s));
}

TEST_F(PasswordDialog, MemoPasswordLocksAndUnlocksWithoutRegardToCase)
{
    {
        ScriptedMessages messages;
        messages.answer(vbOK);
        runDialog(u"MemoPassSet"_s, {{u"Geheim1"_s, u"Geheim1"_s}});
        EXPECT_EQ(messages.shown().value(0).prompt, u"Your password has been saved successfully."_s);
    }
    EXPECT_EQ(captions, QStringList{u" Set Memo Password"_s});
    EXPECT_EQ(shownPictures, QList<int>{kLocked});
    // Not even part of the password may be readable in the stored form, in either letter case.
    EXPECT_FALSE(stored(u"MPW"_s, u"Memos"_s).toString().contains(u"EHEIM"_s, Qt::CaseInsensitive));

    shownPictures.clear();
    // Unlike the file password, the memo password ignores letter case: 'gEHEIM1' opens what
    // 'Geheim1' locked, and the element gets its own picture back.
    runDialog(u"MemoPassCheck"_s, {{u"gEHEIM1"_s, {}}}, {}, {}, kLocked);
    EXPECT_EQ(shownPictures, QList<int>{kTag});
    EXPECT_EQ(info.value(0), u"Password for 'Müller's Notiz'"_s);

    shownPictures.clear();
    {
        ScriptedMessages messages;
        messages.answer(vbOK);
        runDialog(u"MemoPassCheck"_s, {{u"Geheim2"_s, {}}}, {}, {}, kLocked);
        // A single wrong entry already brings the box, where the login allows three, and the
        // element keeps its locked picture.
        EXPECT_EQ(messages.titles(), QStringList{u"Incorrect password!"_s});
    }
    EXPECT_TRUE(shownPictures.isEmpty());
}

TEST_F(PasswordDialog, MemoPasswordIsRemovedOnlyFromAnUnlockedElement)
{
    {
        ScriptedMessages messages;
        messages.answer(vbOK);
        runDialog(u"MemoPassSet"_s, {{u"Geheim1"_s, u"Geheim1"_s}});
    }
    const QVariant hash = stored(u"MPW"_s, u"Memos"_s);
    {
        // Still locked: its password was not given.
        ScriptedMessages messages;
        messages.answer(vbOK);
        // An empty entry asks to remove the password. With the locked picture this is refused and
        // the stored hash stays the same.
        runDialog(u"MemoPassSet"_s, {{}}, {}, {}, kLocked);
        EXPECT_EQ(messages.titles(), QStringList{u"Incorrect password!"_s});
        EXPECT_EQ(stored(u"MPW"_s, u"Memos"_s), hash);
    }
    {
        ScriptedMessages messages;
        messages.answer(vbOK);
        // The default picture means that the element has been unlocked, so the same empty entry
        // now removes the password.
        runDialog(u"MemoPassSet"_s, {{}});
        EXPECT_EQ(messages.shown().value(0).prompt, u"The password was deleted successfully."_s);
    }
    // An element without a password holds NULL, while the file's own password uses '-'.
    EXPECT_TRUE(stored(u"MPW"_s, u"Memos"_s).isNull());
    // Without a password an empty entry opens the element.
    shownPictures.clear();
    runDialog(u"MemoPassCheck"_s, {{}});
    EXPECT_EQ(shownPictures, QList<int>{kTag});
}

} // namespace
