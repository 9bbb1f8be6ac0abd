// The update checker against an update server on the loopback address, with the test's own
// publisher key.
#pragma once

#include "LookoutFixture.h"

#include <update/checker/LookoutStart.h>
#include <update/checker/frmUpdates.h>

#include <controls/TWXLineHover.h>
#include <platform/runtime/VBDates.h>

#include <support/UpdateServer.h>

#include <QApplication>
#include <QDate>
#include <QListWidget>
#include <QPointer>

namespace qx::test {

// A test calls open(), then search(), reads the window, the settings or the log, and ends with
// closeWindow() or the destructor. The server lives as long as the fixture, so one test can open
// several windows in turn.
class UpdateRunFixture : public LookoutFixture
{
protected:
    UpdateRunFixture()
    {
        setUpdateFolderSetting(updateFolder());
        // The normal and the administration settings are kept apart; both must point to this
        // server for either mode to find it.
        for (bool admin : {false, true}) {
            setLookoutSetting(QStringLiteral("UpdateServer"), server.baseAddress(), admin);
            // The settings outlive a test: each starts from the server's own paths.
            setLookoutSetting(QStringLiteral("UpdateDataPath"), QStringLiteral("/data/"), admin);
            setLookoutSetting(QStringLiteral("UpdatePagePath"), QStringLiteral("/pages/"), admin);
        }
        setLookoutSetting(QStringLiteral("AktUpdDir"), updateFolder(), /*admin*/ true);
    }
    // Runs before the members are destroyed, so the window goes while the server is still there.
    ~UpdateRunFixture() override { closeWindow(); }

    void open(const QString &program = englishProgram(),
              const QString &mode = QStringLiteral("UpdStd"))
    {
        // Replaces the pointer without deleting: close an earlier window first, or the fixture
        // loses track of it.
        window = lookout::Global::Main(program, mode);
    }
    void closeWindow()
    {
        if (window)
            delete window.data();
        // Also carries out the deletion of a window that has closed itself.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The link "Available Updates".
    void search() { Q_EMIT window->link(2).Click(); }
    bool windowGone()
    {
        // Deferred deletions wait for an event loop, and none runs between the lines of a test;
        // they are sent here before the pointer is asked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    QStringList statusLines() const
    {
        QStringList lines;
        for (int i = 0; i < window->statusList().count(); ++i)
            lines.append(window->statusList().item(i)->text());
        return lines;
    }
    QString logText() const
    {
        // Latin-1 gives one character per byte, so a size taken earlier can serve as an offset.
        // Without a log the text is empty.
        QFile log(root() + QStringLiteral("/Settings/UpdLog.001"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }
    static QVariant programSetting(const QString &key)
    {
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        // A missing value reads as 0 through toInt() and so cannot pass for today's number.
        return settings.GetSetting({}, key, QVariant());
    }
    static int today() { return platform::vb::OleDayNumber(QDate::currentDate()); }
    QString placed(const QString &name) const { return updateFolder() + u'/' + name; }

    // An English program folder whose installed version file says versionText.
    QString programWithVersion(const QByteArray &versionText)
    {
        const QString folder = root() + QStringLiteral("/program");
        QDir().mkpath(folder + QStringLiteral("/res"));
        const QDir pages(englishProgram() + QStringLiteral("/res"));
        // QFile::copy does not overwrite, so a second call keeps the pages and changes just the
        // version file.
        for (const QString &name : pages.entryList({QStringLiteral("*upd*")}, QDir::Files))
            QFile::copy(pages.filePath(name), folder + QStringLiteral("/res/") + name);
        QFile file(folder + QStringLiteral("/ver.txt"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(versionText);
        return folder;
    }

    // The order counts: usedKey is built from server.key, so server must be declared before it.
    UpdateServer server;
    UsedPublisherKey usedKey{server.key};
    QPointer<lookout::frmUpdates> window;
};

} // namespace qx::test
