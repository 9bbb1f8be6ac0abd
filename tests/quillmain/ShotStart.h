// The start of the real program for the picture drivers of scripts/screenshot: a copy of a
// memo database from the program's "res" folder in a temporary folder, the settings of a
// normal window of 1240 x 760 pixels without the update reminder, and the program started on
// that copy as a user starts it, pictured once it shows what the driver set up. Made after the
// QApplication.
#pragma once

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <core/ProgramFolder.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/Twips.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QTest>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace qx::test {

class ShotStart
{
public:
    // resFile: the database in the program's "res" folder; copyName: the copy's file name.
    ShotStart(const QString &resFile, const QString &copyName)
    {
        const QString programFolder = QCoreApplication::applicationDirPath()
                                      + QStringLiteral("/../bin");
        Global::SetProgramFolder(QDir(programFolder).canonicalPath());
        m_database = m_data.filePath(copyName);
        QFile::copy(Global::ProgramFolder() + QStringLiteral("/res/") + resFile, m_database);
        QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        const QList<std::pair<const char *, int>> numbers{{"UpdRemember", 0},
                                                          {"WinState", 0},
                                                          {"StartL", 0},
                                                          {"StartT", 0},
                                                          {"StartW", platform::pixelsToTwips(1240)},
                                                          {"StartH", platform::pixelsToTwips(760)}};
        for (const auto &[key, value] : numbers)
            settings.SetSetting({},
                                QString::fromLatin1(key),
                                QString::number(value),
                                /*IsNumberValue*/ true);
    }

    QString database() const { return m_database; }

    // The temp folder beside the copy, for more files of the shot.
    QString folder() const { return m_data.path(); }

    // Further settings of the program, before it starts.
    void setNumber(const QString &key, int value) { set(key, QString::number(value), true); }
    void setText(const QString &key, const QString &value) { set(key, value, false); }

    // Starts the program on the copy and runs it: once the start has settled, setup on the
    // memo window of the copy, then after pictureAfterMs the screen's picture into out, and the
    // end. 1 when the program or its memo window did not open.
    int shoot(const QString &out,
              const std::function<void(frmMemo &)> &setup,
              int pictureAfterMs = 2000)
    {
        m_start = std::make_unique<MainWindowStart>();
        if (Global::Main({m_database}) != Global::StartEnd::MainWindowRunning)
            return 1;
        QTimer::singleShot(800, [&setup] {
            if (frmMemo *memo = Global::CurrentMemoWindow)
                setup(*memo);
            else
                QCoreApplication::exit(1);
        });
        QTimer::singleShot(pictureAfterMs, [&out] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(out);
            QCoreApplication::quit();
        });
        return QCoreApplication::exec();
    }

    // Starts the program on the copy; once the start has settled, selects the tree's root and
    // runs the main window's command tool, whose modal window goes to withModal from inside
    // its wait. withModal pictures what it sets up, closes the window and calls finish(). 1
    // when the program, its memo window or the modal window did not open.
    int shootModalOfRoot(const QString &tool, const std::function<void(QWidget &modal)> &withModal)
    {
        m_start = std::make_unique<MainWindowStart>();
        if (Global::Main({m_database}) != Global::StartEnd::MainWindowRunning)
            return 1;
        QTimer::singleShot(800, [this, tool, &withModal] {
            frmMemo *memo = Global::CurrentMemoWindow;
            if (!memo)
                return QCoreApplication::exit(1);
            frmMDI &window = *m_start->window();
            window.activateWindow();
            QTreeWidgetItem *root = memo->treMemo->topLevelItem(0);
            QTest::mouseClick(memo->treMemo->viewport(),
                              Qt::LeftButton,
                              {},
                              memo->treMemo->visualItemRect(root).center());
            QTimer::singleShot(800, [&withModal] {
                if (QWidget *modal = QApplication::activeModalWidget())
                    withModal(*modal);
                else
                    QCoreApplication::exit(1);
            });
            window.Dock->Execute(window.Dock->tool(tool));
        });
        return QCoreApplication::exec();
    }

    // The end of a run of shootModalOfRoot, once its window has closed.
    void finish()
    {
        QTimer::singleShot(300, [this] {
            m_start->window()->Documents->disconnect();
            QCoreApplication::quit();
        });
    }

private:
    static void set(const QString &key, const QString &value, bool isNumber)
    {
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        settings.SetSetting({}, key, value, isNumber);
    }

    QTemporaryDir m_data;
    QString m_database;
    std::unique_ptr<MainWindowStart> m_start;
};

} // namespace qx::test
