// A program folder and an update folder for the update launcher, a waiting update signed with
// a key of the test's own, and stand-ins for the system: programs that end when asked (or
// stay), a write probe that can be refused, and a setup run that records what it was given.
#pragma once

#include <update/launcher/KickoffStart.h>
#include <update/launcher/LauncherServices.h>

#include <core/PendingUpdate.h>
#include <platform/runtime/PrivateFolder.h>
#include <platform/shell/Programs.h>

#include <support/TestFiles.h>
#include <support/UpdateSigning.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qx::test {

class KickoffFixture : public ::testing::Test
{
protected:
    KickoffFixture()
    {
        QDir().mkpath(programFolder() + QStringLiteral("/res"));
        QDir().mkpath(updateFolder());
        writeFile(programFolder() + QStringLiteral("/ver.txt"), InstalledVersion);
        platform::shell::SetProgramStarter(
                [this](const QString &program, const QStringList &arguments, const QString &in) {
                    started.append(QStringList{program} + arguments + QStringList{in});
                    return true;
                });
    }
    ~KickoffFixture() override { platform::shell::SetProgramStarter({}); }

    // Folders without a trailing separator; Üpdate: the path is no plain ASCII.
    // Where the launcher finds the installed version file.
    QString installFolder() const { return programFolder() + QStringLiteral("/"); }
    QString programFolder() const { return m_dir.path() + QStringLiteral("/Quillbox"); }
    QString updateFolder() const
    {
        return m_updateFolder.isEmpty() ? m_dir.path() + QStringLiteral("/Üpdate 'neu'")
                                        : m_updateFolder;
    }
    void setUpdateFolder(const QString &folder)
    {
        m_updateFolder = folder;
        QDir().mkpath(folder);
    }
    QString root() const { return m_dir.path(); }

    void english() { writeFile(programFolder() + QStringLiteral("/res/zupdOK"), "OK"); }

    // Places the setup and its version file, naming checksum (the setup's own when null),
    // signed by signer (the publisher when null; by nobody with leaveUnsigned).
    void provideUpdate(const QByteArray &setup = "#!/bin/sh\nexit 0\n",
                       const QString &checksum = {},
                       const UpdateSigningKey *signer = nullptr,
                       bool leaveUnsigned = false,
                       const QByteArray &versionText = WaitingVersion)
    {
        writeFile(updateFolder() + QStringLiteral("/QXUpdate.exe"), setup);
        const QString sum
                = checksum.isNull() ? QString::fromLatin1(
                          QCryptographicHash::hash(setup, QCryptographicHash::Sha256).toHex())
                                    : checksum;
        QByteArray version = versionText;
        if (!sum.isEmpty())
            version += "sha256=" + sum.toLatin1() + '|';
        writeFile(updateFolder() + QStringLiteral("/ver.txt"), version);
        QFile::remove(updateFolder() + QStringLiteral("/ver.txt.sig"));
        if (!leaveUnsigned)
            (signer ? *signer : publisher).signFile(updateFolder() + QStringLiteral("/ver.txt"));
    }

    // Runs with "Update" + digit + the update folder.
    std::optional<kickoff::Launch> launch(QChar digit = u'0') const
    {
        return kickoff::ReadLaunch(programFolder(),
                                   QStringLiteral("Update") + digit + updateFolder());
    }

    kickoff::LauncherServices services()
    {
        kickoff::LauncherServices s;
        s.KillProcessByName = [this](const QString &program) {
            asked.append(QFileInfo(program).fileName());
            int &left = running[QFileInfo(program).fileName()];
            if (left <= 0)
                return false;
            --left;
            return true;
        };
        s.WriteTextFile = [this](const QString &path, const QString &text) {
            if (refuseWrites)
                return false;
            writeFile(path, (text + u'\n').toUtf8());
            return true;
        };
        s.RunSetupProgram = [this](const kickoff::SetupStart &start) {
            setupRuns.append(start);
            QFile copy(start.Program);
            setupBytes = copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
            setupFolderPrivate = platform::IsPrivateFolder(QFileInfo(start.Program).absolutePath());
            if (setupEnd.Started && setupEnd.Code == 0 && setupWritesVersion)
                writeFile(programFolder() + QStringLiteral("/ver.txt"), WaitingVersion);
            return setupEnd;
        };
        s.PublisherKey = publisher.publicKey();
        return s;
    }

    QByteArray installedVersion() const
    {
        return readFile(programFolder() + QStringLiteral("/ver.txt"));
    }
    QByteArray waitingVersion() const
    {
        return readFile(updateFolder() + QStringLiteral("/ver.txt"));
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static constexpr char InstalledVersion[] = "|QX4|249|";
    static constexpr char WaitingVersion[] = "|QX4|250|";

    UpdateSigningKey publisher;
    // How many more times each program ("quillmain", "lookout") is found running.
    QMap<QString, int> running;
    QStringList asked;
    bool refuseWrites = false;
    kickoff::SetupEnd setupEnd{true, 0};
    bool setupWritesVersion = true;
    QList<kickoff::SetupStart> setupRuns;
    QByteArray setupBytes;
    bool setupFolderPrivate = false;
    QList<QStringList> started;

private:
    QTemporaryDir m_dir;
    QString m_updateFolder;
};

} // namespace qx::test
