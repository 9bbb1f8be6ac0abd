// Test support for the network start: the messages the code shows without a main window, and
// a fresh server database with its own login roles and a client configuration file.
#pragma once

#include <core/Global.h>
#include <database/ADOZeugs.h>
#include <database/GlobalClientConfig.h>
#include <database/admin/ServerAdmin.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace qx::test {

// Global::ResetState for a test that runs with the program's settings object in place.
inline void resetGlobalState()
{
    cRegSettings *settings = Global::Settings;
    Global::ResetState();
    Global::Settings = settings;
}

// Records the message boxes the program shows (and the warnings it logs), each as its title
// and text, and ends every box with its most harmless button. One at a time.
class ShownMessages
{
public:
    ShownMessages();
    ~ShownMessages();
    ShownMessages(const ShownMessages &) = delete;
    ShownMessages &operator=(const ShownMessages &) = delete;

    // True when one logged message names every part.
    bool contains(const QStringList &parts) const;
    const QStringList &lines() const { return m_lines; }
    // The message boxes alone.
    const QStringList &boxes() const { return m_boxes; }
    void clear()
    {
        m_lines.clear();
        m_boxes.clear();
    }
    // Runs look while each later box is up, before it is answered.
    void whileShown(std::function<void()> look) { m_whileShown = std::move(look); }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QStringList m_lines;
    QStringList m_boxes;
    QtMessageHandler m_previous = nullptr;
    std::function<void()> m_whileShown;
};

// A fresh server database (its own name, so tests run in parallel), the server roles a test
// asks for (dropped again at the end) and a program folder for QXClient.cfg.
class NetworkInstallation
{
public:
    explicit NetworkInstallation(const QString &testConnection);
    ~NetworkInstallation();

    admin::ServerAdmin admin() { return admin::ServerAdmin(m_db->conn()); }
    platform::ado::Connection &conn() { return m_db->conn(); }

    // A new server login role named base plus a random tail, allowed to use the database.
    QString newLogin(const QString &base, bool grant = true);
    // The operating-system user's own role (how libpq logs in without a user name).
    QString ownLogin();

    // A role made elsewhere (by quillboxadm) that is to be dropped at the end too.
    void dropAtEnd(const QString &role) { m_roles.append(role); }

    // The data source without a user: the server part of a connection text.
    QString server() const;
    // The data source with the test's own administrator login.
    QString adminDataSource() const { return m_db->dataSource(); }
    QString programFolder() const { return m_folder.path(); }
    // Writes QXClient.cfg into the program folder.
    void writeClientConfig(const QString &user, const QString &password = {});

private:
    QString m_testConnection;
    std::unique_ptr<TempServerDatabase> m_db;
    QStringList m_roles;
    QTemporaryDir m_folder;
};

} // namespace qx::test
