/*
 * Gives a test its own server database, login roles and client configuration, and captures what
 * the program shows or logs meanwhile. ShownMessages hooks both the Qt message handler and the
 * modal-wait answerer, and puts box texts and warnings into one list in the order they come.
 * NetworkInstallation remembers the roles to drop and removes them after its database.
 * MsgBoxAnswers uses the same answerer hook and clears it too, so a test holds only one of the two
 * at a time.
 */
#include "NetworkInstallation.h"
#include "MsgBoxAnswers.h"

#include <controls/cMyTools.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ModalWait.h>

#include <QDialog>

#include <QRandomGenerator>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

namespace ado = platform::ado;

namespace {

// Qt's message handler is a plain function without an object, so record() finds its object here.
ShownMessages *g_current = nullptr;

ado::ConnectionOptions serverOptions(const QString &dataSource)
{
    ado::ConnectionOptions options;
    options.provider = ado::Provider::PostgreSQL;
    options.dataSource = dataSource;
    return options;
}

QString randomTail()
{
    return QString::number(QRandomGenerator::global()->generate64() % 0xFFFFFFFFu, 16);
}

} // namespace

ShownMessages::ShownMessages()
{
    g_current = this;
    m_previous = qInstallMessageHandler(&ShownMessages::record);
    platform::ModalWait::SetAnswerer([this](QDialog &dialog, const QString &) {
        m_boxes.append(dialog.windowTitle().trimmed() + u' ' + MsgBoxAnswers::promptOf(dialog));
        m_lines.append(m_boxes.constLast());
        if (m_whileShown)
            m_whileShown();
        MsgBoxAnswers::endHarmlessly(dialog);
    });
}

ShownMessages::~ShownMessages()
{
    platform::ModalWait::SetAnswerer({});
    qInstallMessageHandler(m_previous);
    g_current = nullptr;
}

void ShownMessages::record(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!g_current)
        return;
    // Only warnings are kept, but every type is passed on to the earlier handler.
    if (type == QtWarningMsg)
        g_current->m_lines.append(text);
    if (g_current->m_previous)
        g_current->m_previous(type, context, text);
}

bool ShownMessages::contains(const QStringList &parts) const
{
    // All parts must be in the same line: "a" and "b" in two separate lines do not match.
    for (const QString &line : m_lines) {
        bool all = true;
        for (const QString &part : parts)
            all = all && line.contains(part);
        if (all)
            return true;
    }
    return false;
}

NetworkInstallation::NetworkInstallation(const QString &testConnection)
    : m_testConnection(testConnection)
    , m_db(std::make_unique<TempServerDatabase>(testConnection))
{}

NetworkInstallation::~NetworkInstallation()
{
    ADOZeugs::ResetState();
    // The database goes before the roles, as PostgreSQL refuses to drop a role that still owns
    // objects or holds rights in it.
    m_db.reset();
    if (m_roles.isEmpty())
        return;
    try {
        ado::Connection maintenance;
        maintenance.Open(serverOptions(m_testConnection));
        for (const QString &role : m_roles)
            maintenance.Execute(u"DROP ROLE IF EXISTS \""_s
                                + QString(role).replace(u"\""_s, u"\"\""_s) + u"\""_s);
    } catch (const ado::DatabaseError &) {
        // A role left behind dies with the throwaway server.
    }
}

// Roles belong to the whole server, not to one database, so the random tail keeps parallel tests
// apart.
QString NetworkInstallation::newLogin(const QString &base, bool grant)
{
    const QString role = base + u"_"_s + randomTail();
    if (grant) {
        admin().GrantLogin(role, /*createRole*/ true);
    } else {
        conn().Execute(u"CREATE ROLE \""_s + QString(role).replace(u"\""_s, u"\"\""_s)
                       + u"\" LOGIN"_s);
    }
    m_roles.append(role);
    return role;
}

QString NetworkInstallation::ownLogin()
{
    // Not added to m_roles, because other tests may be using this role.
    const QString role = qEnvironmentVariable("PGUSER", cMyTools().WinUserName());
    // Parallel tests may make the shared role at the same moment: the loser finds it made.
    try {
        admin().GrantLogin(role, /*createRole*/ true);
    } catch (const ado::DatabaseError &) {
        admin().GrantLogin(role, /*createRole*/ true);
    }
    return role;
}

QString NetworkInstallation::server() const
{
    // "host=h user=u dbname=d" becomes "host=h dbname=d"; simplified() closes the gap left behind.
    static const QRegularExpression user(u"\\buser=\\S+"_s);
    return m_db->dataSource().remove(user).simplified();
}

void NetworkInstallation::writeClientConfig(const QString &user, const QString &password)
{
    const Result<void> written = ClientConfigFile::Write(ClientConfigFile::PathIn(programFolder()),
                                                         {server(), user, password});
    ASSERT_TRUE(written.ok()) << written.failure().detail.toStdString();
}

} // namespace qx::test
