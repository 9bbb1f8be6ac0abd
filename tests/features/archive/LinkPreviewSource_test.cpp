// What the link preview reads for a memo link: the content of an open memo database's element,
// of an element in another memo database file (opened read-only for the load), and the notices
// for a deleted element, a moved file, a database password, a memo password, a missing server
// connection and an id that is no id.
#include <database/ADOZeugs.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <features/archive/LinkPreviewSource.h>
#include <memosession/MemoCommands.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>

#include <support/CpuClock.h>
#include <support/HostileFiles.h>
#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using Notice = LinkPreview::Notice;

namespace {

const QString TextId = u"{CA1C0000-0000-4000-8000-0000000000A1}"_s;
const QString CodeId = u"{CA1C0000-0000-4000-8000-0000000000A2}"_s;
const QString GoneId = u"{CA1C0000-0000-4000-8000-0000000000A3}"_s;
const QString DbId = u"{DB000000-0000-4000-8000-00000000000D}"_s;

void execute(platform::ado::Connection &db, const QString &sql, const QVariantList &values)
{
    platform::ado::Command cmd(db, sql);
    for (const QVariant &v : values)
        cmd.Parameters(cmd.Append(v.typeId() == QMetaType::QByteArray
                                          ? platform::ado::adLongVarBinary
                                          : platform::ado::adVarWChar))
                .Value
                = v;
    cmd.Execute();
}

// A memo database file with a text memo and a code memo, and the session of a memo window on it.
struct PreviewDatabase
{
    PreviewDatabase()
    {
        platform::ado::Connection &db = file.conn();
        execute(db, u"UPDATE Konfig SET DBID=?"_s, {DbId});
        for (const QString &id : {TextId, CodeId})
            test::insertTextMemo(db,
                                 u"Memos"_s,
                                 id,
                                 MemoSchema::RootID,
                                 u"Grüße"_s,
                                 QDateTime::currentDateTime(),
                                 u"{CA1C0000-0000-4000-8000-0000000000FF}"_s);
        execute(db,
                u"INSERT INTO Memos_Texte (MemoID, RTF) VALUES (?,?)"_s,
                {TextId, QByteArray("Inhalt f\xc3\xbcr O'Neil")});
        execute(db,
                u"INSERT INTO Memos_Raw (MemoID, Raw) VALUES (?,?)"_s,
                {CodeId, u"Kopf|21¿int main() { return 0; }"_s});
        session.DB = &db;
        session.MemoTable = u"Memos"_s;
        session.aktDBID = DbId;
        PrepareMemoCommands(session, {});
    }
    ~PreviewDatabase() { session.Commands.release(); }

    QString link(QChar type, const QString &id, const QString &path = {}) const
    {
        return u"L|"_s + type + (path.isNull() ? file.path() : path) + u"|"_s + DbId + u"|"_s + id
               + u"|1_2_3|"_s;
    }

    test::TempMemoFile file;
    MemoSession session;
};

class LinkPreviewSourceTest : public testing::Test
{
protected:
    QString link(QChar type, const QString &id, const QString &path = {}) const
    {
        return db.link(type, id, path);
    }
    PreviewDatabase db;
    test::TempMemoFile &file = db.file;
    MemoSession &session = db.session;
};

} // namespace

TEST_F(LinkPreviewSourceTest, AnOpenDatabaseGivesTheContentOnItsOwnConnection)
{
    const LinkPreview text = LinkPreviewSource::Load(link(u'M', TextId), {&session});
    EXPECT_EQ(text.notice, Notice::None);
    EXPECT_EQ(text.kind, LinkPreview::Kind::Text);
    EXPECT_EQ(text.content, QByteArray("Inhalt f\xc3\xbcr O'Neil"));
    EXPECT_EQ(text.position, u"1_2_3"_s);

    // The type letter decides, not what the window shows.
    const LinkPreview code = LinkPreviewSource::Load(link(u'C', CodeId), {&session});
    EXPECT_EQ(code.kind, LinkPreview::Kind::Code);
    EXPECT_EQ(code.code, u"int main() { return 0; }"_s);
}

TEST_F(LinkPreviewSourceTest, AnotherDatabaseFileIsReadWithoutAnOpenWindow)
{
    const QDateTime before = QFileInfo(file.path()).lastModified();
    const LinkPreview text = LinkPreviewSource::Load(link(u'M', TextId), {});
    EXPECT_EQ(text.notice, Notice::None);
    EXPECT_EQ(text.content, QByteArray("Inhalt f\xc3\xbcr O'Neil"));
    EXPECT_EQ(QFileInfo(file.path()).lastModified(), before);
}

TEST_F(LinkPreviewSourceTest, WhatCannotBeShownGivesItsNotice)
{
    const struct
    {
        const char *name;
        std::function<void(PreviewDatabase &)> before;
        QString link;
        bool openWindow;
        Notice expected;
    } cases[] = {
            {"a deleted element", {}, link(u'M', GoneId), true, Notice::QXDelted},
            {"a deleted element in another file", {}, link(u'M', GoneId), false, Notice::QXDelted},
            {"an element without content", {}, link(u'M', CodeId), true, Notice::QXDelted},
            {"a moved database file",
             {},
             link(u'M', TextId, u"/nirgends/Müller.qxr"_s),
             false,
             Notice::DBDelted},
            {"a database password",
             [](auto &t) {
                 execute(t.file.conn(), u"UPDATE Konfig SET PassProt=?"_s, {u"$argon2id$x"_s});
             },
             link(u'M', TextId),
             false,
             Notice::IsPW},
            {"a memo password",
             [](auto &t) {
                 execute(t.file.conn(),
                         u"UPDATE Memos SET MPW=? WHERE ID=?"_s,
                         {u"$argon2id$y"_s, TextId});
             },
             link(u'M', TextId),
             true,
             Notice::Error},
            {"no server connection",
             {},
             u"L|M|12|"_s + TextId + u"||"_s,
             false,
             Notice::NoSQLConnect},
            {"an element id that is no id", {}, link(u'M', u"1' OR '1'='1"_s), true, Notice::Error},
    };
    ASSERT_FALSE(ADOZeugs::Connection);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PreviewDatabase t;
        if (c.before)
            c.before(t);
        QString l = c.link;
        l.replace(file.path(), t.file.path());
        const LinkPreview p = LinkPreviewSource::Load(l,
                                                      c.openWindow
                                                              ? QList<MemoSession *>{&t.session}
                                                              : QList<MemoSession *>{});
        EXPECT_EQ(p.notice, c.expected);
    }
}

TEST(LinkPreviewOnAServer, OnlyADatabaseTheUserMayOpenWithoutAPasswordIsShown)
{
    QX_REQUIRE_PG(pg);
    test::MsgBoxAnswers answers;
    test::TestEnvironment environment; // private settings folders
    test::ProgramSettings settings;    // the password hashing reads its parameters there
    test::TempServerDatabase server(pg);
    admin::ServerAdmin admin(server.conn());
    admin::UserSpec anna;
    anna.winUsr = u"anna_müller"_s;
    const QString annaId = admin.AddUser(anna);
    const QString team = admin.AddGroup(u"Büro"_s);
    admin.AddMember(annaId, team);
    admin::CatalogueSpec open;
    open.title = u"Team"_s;
    open.groupIds = {team};
    const int openId = admin.AddCatalogueEntry(open);
    admin::CatalogueSpec guarded = open;
    guarded.title = u"Geheim"_s;
    guarded.password = u"O'Neil"_s;
    const int guardedId = admin.AddCatalogueEntry(guarded);
    admin::CatalogueSpec foreign;
    foreign.title = u"Fremd"_s;
    const int foreignId = admin.AddCatalogueEntry(foreign);
    const QString table = MemoSchema::FamilyBaseName(openId);
    test::insertTextMemo(server.conn(),
                         table,
                         TextId,
                         MemoSchema::RootID,
                         u"Grüße"_s,
                         QDateTime::currentDateTime(),
                         annaId);
    execute(server.conn(),
            u"INSERT INTO %1_Texte (MemoID, RTF) VALUES (?,?)"_s.arg(table),
            {TextId, QByteArray("Inhalt auf dem Server")});
    // A memo of the same database that only its author, another user, may read.
    admin::UserSpec bert;
    bert.winUsr = u"bert"_s;
    const QString bertId = admin.AddUser(bert);
    admin.AddMember(bertId, team);
    test::insertTextMemo(server.conn(),
                         table,
                         GoneId,
                         MemoSchema::RootID,
                         u"Bert privat"_s,
                         QDateTime::currentDateTime(),
                         bertId);
    execute(server.conn(),
            u"INSERT INTO %1_Texte (MemoID, RTF) VALUES (?,?)"_s.arg(table),
            {GoneId, QByteArray("Nur f\xc3\xbcr Bert")});
    execute(server.conn(),
            u"INSERT INTO %1_Rechte (MemoID,GrpID,UserID,rEdit,rRead,rDel,rExp,rChg) "
            "VALUES (?,NULL,?,1,1,1,1,1)"_s.arg(table),
            {GoneId, bertId});

    // The test's connection stands in for the central one of a network start.
    ADOZeugs::Connection.reset(&server.conn());
    ADOZeugs::CurrentUserID = annaId;
    ADOZeugs::UserGroups = {team};
    const auto linkTo = [](int id) {
        return u"L|M|"_s + QString::number(id) + u"|"_s + TextId + u"||"_s;
    };
    const struct
    {
        const char *name;
        QString link;
        Notice expected;
    } cases[] = {
            {"a database of the user's group", linkTo(openId), Notice::None},
            {"a database with a password", linkTo(guardedId), Notice::IsPW},
            {"a database the user may not open", linkTo(foreignId), Notice::Error},
            {"a memo the user may not read",
             u"L|M|"_s + QString::number(openId) + u"|"_s + GoneId + u"||"_s,
             Notice::Error},
            {"a database number that is no number",
             u"L|M|1 OR 1=1|"_s + TextId + u"||"_s,
             Notice::Error},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LinkPreview p = LinkPreviewSource::Load(c.link, {});
        EXPECT_EQ(p.notice, c.expected);
        if (c.expected == Notice::None) {
            EXPECT_EQ(p.content, QByteArray("Inhalt auf dem Server"));
        } else {
            EXPECT_TRUE(p.content.isEmpty());
        }
    }
    (void) ADOZeugs::Connection.release();
    ADOZeugs::ResetState();
}

// A link whose memo database is a FIFO or a link to an endless device: the preview opens
// neither and says at once what stands there instead.
TEST_F(LinkPreviewSourceTest, ADatabaseThatIsAFifoOrADeviceIsNotOpened)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"Rohr.qxr"_s);
    const QString zero = dir.filePath(u"Null.qxr"_s);
    test::makeFifo(fifo);
    test::makeLink(u"/dev/zero"_s, zero);
    const struct
    {
        QString path;
        QString kind;
    } cases[] = {{fifo, u"is a FIFO"_s}, {zero, u"is a device"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const test::HostileReadGuard guard(c.path);
        const test::CpuClock clock;
        const LinkPreview p = LinkPreviewSource::Load(link(u'M', TextId, c.path), {});
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(guard.waitedOnFifo());
        EXPECT_EQ(p.notice, Notice::NotAFile);
        EXPECT_TRUE(p.noticeText.contains(c.path)) << p.noticeText.toStdString();
        EXPECT_TRUE(p.noticeText.contains(c.kind)) << p.noticeText.toStdString();
    }
    // A link left dangling is a database that went away.
    const QString dangling = dir.filePath(u"Weg.qxr"_s);
    test::makeLink(dir.filePath(u"fehlt.qxr"_s), dangling);
    EXPECT_EQ(LinkPreviewSource::Load(link(u'M', TextId, dangling), {}).notice, Notice::DBDelted);
}
