// Runs the real program on a new memo database, makes a code memo as a user does (menu, title,
// scheme, typing) and saves a picture of the screen with its colouring (codememo.png).
// scripts/screenshot runs it on a virtual X server with a private home.
#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <core/ProgramFolder.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Twips.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Sends one key event per character. A line break goes out as the Return key; every other
// character goes out with an unknown key code and its text, so letters like the ü in "müssen" need
// no key code of their own.
void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void makeCodeMemo(frmMDI &window, frmMemo &memo)
{
    // "New Code Memo" from the drop-down of "New Memo", named in the tree.
    QMenu *menu = window.Dock->popupMenu(u"NeuMemoSplit"_s);
    // popup() returns at once, where exec() would block here until the menu closes, so the loop
    // below can trigger the entry while the menu is still open.
    menu->popup(window.mapToGlobal(QPoint(120, 60)));
    for (QAction *action : menu->actions())
        if (action->objectName() == u"NeuMemoCode")
            action->trigger();
    menu->hide();
    // The label editor is looked up in the tree's viewport. When none is open, the title step is
    // skipped and the memo keeps the name it was given.
    if (auto *label = memo.treMemo->viewport()->findChild<QLineEdit *>()) {
        label->selectAll();
        typeInto(label, u"Kunden mit offenen Rechnungen"_s);
        QTest::keyClick(label, Qt::Key_Return);
    }
    auto *scheme = memo.findChild<QToolBar *>(u"FormatCD"_s)->findChild<QComboBox *>(u"cboCodeSyntax"_s);
    scheme->setFocus();
    // The second condition ends the loop at the last entry when the list has no "SQL".
    while (scheme->currentText() != u"SQL" && scheme->currentIndex() < scheme->count() - 1)
        QTest::keyClick(scheme, Qt::Key_Down);
    memo.synText->setFocus();
    // Holds a comment, keywords, a quoted string, whole and decimal numbers and umlauts, so the
    // colouring has several kinds of text to show.
    typeInto(memo.synText->viewport(),
             u"-- Kunden, die noch zahlen müssen\n"
             "SELECT k.Name, k.Ort, SUM(r.Betrag) AS Offen\n"
             "FROM Kunden k\n"
             "JOIN Rechnungen r ON r.KundeID = k.ID\n"
             "WHERE r.Bezahlt = 0 AND k.Ort <> 'Köln'\n"
             "GROUP BY k.Name, k.Ort\n"
             "HAVING SUM(r.Betrag) > 100.50\n"
             "ORDER BY Offen DESC;\n"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"codememo.png"_s;
    const QString programFolder = QCoreApplication::applicationDirPath() + u"/../bin"_s;
    // canonicalPath() resolves the ".." and any links, and gives an empty string when the folder
    // does not exist. It has to be set before ProgramFolder() is read for the template below.
    Global::SetProgramFolder(QDir(programFolder).canonicalPath());

    // Declared before the window start, so it is destroyed after it: the folder and its database
    // are removed once the start object is gone.
    QTemporaryDir data;
    const QString database = data.filePath(u"Abfragen.qxr"_s);
    QFile::copy(Global::ProgramFolder() + u"/res/mem.tpl"_s, database);
    // A copy takes over the permissions of its source, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The inner block ends the settings object before Global::Main runs.
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        const QList<std::pair<QString, int>> numbers{{u"UpdRemember"_s, 0},
                                                     {u"AutoSave"_s, 1},
                                                     {u"WinState"_s, 0},
                                                     {u"StartL"_s, 0},
                                                     {u"StartT"_s, 0},
                                                     {u"StartW"_s, platform::pixelsToTwips(1240)},
                                                     {u"StartH"_s, platform::pixelsToTwips(760)}};
        for (const auto &[key, value] : numbers)
            settings.SetSetting({}, key, QString::number(value), /*IsNumberValue*/ true);
    }

    MainWindowStart start;
    // Main comes back with the window still running; the event loop starts with app.exec() below,
    // and the timers fire in it.
    if (Global::Main({database}) != Global::StartEnd::MainWindowRunning)
        return 1;
    // Capturing by reference works because everything named here is a local of main, which stays
    // in app.exec() until the program ends.
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo || !start.window()) {
            app.exit(1);
            return;
        }
        makeCodeMemo(*start.window(), *memo);
        // The memo pointer is a local of the outer callback, which has returned when this one
        // runs, so it is captured by value. The pause lets the event loop paint the typed text
        // before the picture is taken.
        QTimer::singleShot(1000, [&app, memo, out] {
            // Window 0 stands for the whole screen, not just the program's window.
            QApplication::primaryScreen()->grabWindow(0).save(out);
            // Saved as the program's end saves a changed memo.
            memo->MemoSave(false);
            app.quit();
        });
    });
    return app.exec();
}
