// Opening memo files: identity and first stamps, the build checks with their questions, the
// password, and refusals that leave the file as it was.
#include "OldMemoFile.h"
#include "ScriptedMessages.h"

#include <database/DatabaseMessages.h>
#include <database/DatabasePassword.h>
#include <database/MemoFileOpener.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>

#include <support/QtGtest.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::MemoFileOpener;
using qx::test::OldMemoFile;
using qx::test::ScriptedMessages;
using namespace qx::DatabaseMessages;

namespace {

const QString kUser = u"{5E5E5E5E-0000-4000-8000-00000000AAAA}"_s;
const QString kFormatTitle = u"Invalid database format."_s;

struct Konfig
{
    QVariant DBID;
    int Build = 0;
};

Konfig konfigOf(const OldMemoFile &file)
{
    ado::Recordset rs = file.open()->Execute(u"SELECT DBID, Build FROM Konfig"_s);
    return {rs.Fields(0).Value, rs.Fields(1).Value.toInt()};
}

MemoFileOpener openerWithoutPassword()
{
    return MemoFileOpener([](const QString &, const QString &) {
        ADD_FAILURE() << "no password was expected";
        return false;
    });
}

TEST(MemoFileOpener, TemplateCopyGetsIdentityAndEqualStampsOnce)
{
    OldMemoFile file(203);
    ASSERT_TRUE(konfigOf(file).DBID.isNull());

    std::optional<qx::OpenedMemoFile> first = openerWithoutPassword().Open(file.path());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsNewFile);
    EXPECT_TRUE(qx::MemoSchema::IsGuidText(first->aktDBID));
    EXPECT_EQ(konfigOf(file).DBID.toString(), first->aktDBID);
    EXPECT_EQ(first->Caption, u"Notizen ä"_s);
    EXPECT_EQ(first->DBPfad, file.path());
    const QDateTime when(QDate(2026, 12, 19), QTime(1, 2, 3, 456));
    MemoFileOpener::StampFirstOpen(*first->DB, kUser, when);
    first.reset();

    auto conn = file.open();
    ado::Recordset stamps = conn->Execute(
            u"SELECT DISTINCT FirstEdit, FirstUsr, LastEdit, LastUsr, (SELECT COUNT(*) FROM Memos) FROM Memos"_s);
    ASSERT_EQ(stamps.RecordCount(), 1);
    EXPECT_EQ(stamps.Fields(0).Value.toDateTime(), QDateTime(QDate(2026, 12, 19), QTime(1, 2, 3)));
    EXPECT_EQ(stamps.Fields(0).Value, stamps.Fields(2).Value);
    EXPECT_EQ(stamps.Fields(1).Value.toString(), kUser);
    EXPECT_EQ(stamps.Fields(3).Value.toString(), kUser);
    EXPECT_EQ(stamps.Fields(4).Value.toInt(), 2);   // root and recycle bin

    std::optional<qx::OpenedMemoFile> second = openerWithoutPassword().Open(file.path());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsNewFile);
    EXPECT_EQ(second->aktDBID, konfigOf(file).DBID.toString());
}

TEST(MemoFileOpener, CaptionCutsTheExtensionInAnyCase)
{
    const struct { QString path, caption; } cases[] = {
            {u"/data/Notes.QXR"_s, u"Notes"_s},
            {u"/data/Müller's.qxr"_s, u"Müller's"_s},
            {u"/data/Plan.qxr.bak"_s, u"Plan.qxr.bak"_s},
            {u"C:\\Data\\Work.qxr"_s, u"Work"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(MemoFileOpener::CaptionOf(c.path), c.caption);
    }
}

TEST(MemoFileOpener, BuildDecidesBetweenOpeningAskingAndRefusing)
{
    const struct
    {
        int build;
        QList<int> answers;       // to the boxes shown, in order
        bool opens;
        int buildAfter;
        QStringList titles;
    } cases[] = {
            {202, {}, true, 203, {}},
            {201, {vbYes}, true, 203, {kFormatTitle}},
            {199, {vbYes}, true, 203, {kFormatTitle}},
            {201, {vbNo}, false, 201, {kFormatTitle}},
            {204, {vbOK}, false, 204, {kFormatTitle}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.build);
        OldMemoFile file(c.build);
        const QByteArray before = file.open()->Execute(u"SELECT COUNT(*) FROM Memos"_s).Fields(0).Value.toByteArray();
        ScriptedMessages messages;
        for (int answer : c.answers)
            messages.answer(answer);

        std::optional<qx::OpenedMemoFile> opened = openerWithoutPassword().Open(file.path());

        EXPECT_EQ(opened.has_value(), c.opens);
        EXPECT_EQ(messages.titles(), c.titles);
        opened.reset();
        const Konfig after = konfigOf(file);
        EXPECT_EQ(after.Build, c.buildAfter);
        // A refused file keeps no identity either.
        EXPECT_EQ(after.DBID.isNull(), !c.opens);
    }
}

TEST(MemoFileOpener, UpgradeQuestionDefaultsToNoAndNewerFileWarns)
{
    OldMemoFile older(201);
    OldMemoFile newer(204);
    ScriptedMessages messages;
    messages.answer(vbNo).answer(vbOK);
    EXPECT_FALSE(openerWithoutPassword().Open(older.path()));
    EXPECT_FALSE(openerWithoutPassword().Open(newer.path()));
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].buttons, vbYesNo | vbQuestion | vbDefaultButton2 | vbSystemModal);
    EXPECT_TRUE(messages.shown()[0].prompt.startsWith(u"The database was created by using an earlier version"_s));
    EXPECT_EQ(messages.shown()[1].prompt, u"The database was created by using a newer version of Quillbox."_s);
}

TEST(MemoFileOpener, FailedUpgradeAsksAgainAndKeepsTheBuild)
{
    OldMemoFile file(199);
    file.open()->Execute(u"CREATE VIEW Suche AS SELECT ErwSuche FROM Benutzer"_s);
    ScriptedMessages messages;
    messages.answer(vbYes).answer(vbOK).answer(vbNo);

    EXPECT_FALSE(openerWithoutPassword().Open(file.path()));

    EXPECT_EQ(messages.titles(),
              (QStringList{kFormatTitle, u"The update 2.0 was not successful."_s, kFormatTitle}));
    EXPECT_EQ(konfigOf(file).Build, 199);
}

TEST(MemoFileOpener, PasswordDecidesAndRefusalKeepsTheFileUntouched)
{
    qx::DatabasePassword::OverrideLimits({1, 8192});
    for (bool given : {false, true}) {
        SCOPED_TRACE(given);
        OldMemoFile file(203, u"Geheim.qxr"_s);
        const QString stored = qx::DatabasePassword::StoredForm(u"Abc123"_s, qx::DatabasePassword::Store::File);
        {
            auto conn = file.open();
            ado::Command set(*conn, u"UPDATE Konfig SET PassProt=?"_s);
            set.Append(ado::adVarWChar, 255);
            set.Parameters(0).Value = stored;
            set.Execute();
        }
        QStringList asked;
        MemoFileOpener opener([&](const QString &title, const QString &storedPassword) {
            asked.append(title);
            EXPECT_EQ(storedPassword, stored);
            return given;
        });
        EXPECT_EQ(opener.Open(file.path()).has_value(), given);
        EXPECT_EQ(asked, QStringList{u"Geheim"_s});
        EXPECT_EQ(konfigOf(file).DBID.isNull(), !given);
    }
    qx::DatabasePassword::OverrideLimits({0, 0});
}

TEST(MemoFileOpener, MissingOrForeignFileOpensNothing)
{
    OldMemoFile file(203);
    QFile foreign(file.folder() + u"/Fremd.qxr"_s);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(4096, 'x'));
    foreign.close();
    for (const QString &path : {file.folder() + u"/Fehlt.qxr"_s, foreign.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(openerWithoutPassword().Open(path));
        EXPECT_FALSE(QFile::exists(file.folder() + u"/Fehlt.qxr"_s));
    }
}

} // namespace
