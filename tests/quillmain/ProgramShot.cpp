// Runs the real program on a copy of the example database and saves pictures of the screen as
// a user meets it: the main window with a text memo open (program-memo.png), the save question
// when that memo is left with changes (program-msgbox.png) and the page setup dialog
// (program-pagesetup.png), and a new code memo typed with its colouring (codememo.png).
// scripts/screenshot runs it on a virtual X server with a private home.
#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <core/ProgramFolder.h>
#include <database/MemoSchema.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/Twips.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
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

void saveScreen(const QString &file)
{
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

// Runs action, which opens a modal dialog, and pictures the screen while the dialog is up.
void shootModal(const QString &file, const std::function<void()> &action)
{
    QTimer::singleShot(1200, [file] {
        saveScreen(file);
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    action();
}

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
    menu->popup(window.mapToGlobal(QPoint(120, 60)));
    for (QAction *action : menu->actions())
        if (action->objectName() == u"NeuMemoCode")
            action->trigger();
    menu->hide();
    if (auto *label = memo.treMemo->viewport()->findChild<QLineEdit *>()) {
        label->selectAll();
        typeInto(label, u"Kunden mit offenen Rechnungen"_s);
        QTest::keyClick(label, Qt::Key_Return);
    }
    auto *scheme = memo.findChild<QToolBar *>(u"FormatCD"_s)->findChild<QComboBox *>(u"cboCodeSyntax"_s);
    scheme->setFocus();
    while (scheme->currentText() != u"SQL" && scheme->currentIndex() < scheme->count() - 1)
        QTest::keyClick(scheme, Qt::Key_Down);
    memo.synText->setFocus();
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
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString programFolder = QCoreApplication::applicationDirPath() + u"/../bin"_s;
    Global::SetProgramFolder(QDir(programFolder).canonicalPath());

    QTemporaryDir data;
    const QString database = data.filePath(u"Example Database.qxr"_s);
    QFile::copy(Global::ProgramFolder() + u"/res/ExampleDatabase.qxr"_s, database);
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    {
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        const QList<std::pair<QString, int>> numbers{{u"UpdRemember"_s, 0},
                                                     {u"AutoSave"_s, 0},
                                                     {u"WinState"_s, 0},
                                                     {u"StartL"_s, 0},
                                                     {u"StartT"_s, 0},
                                                     {u"StartW"_s, platform::pixelsToTwips(1240)},
                                                     {u"StartH"_s, platform::pixelsToTwips(760)}};
        for (const auto &[key, value] : numbers)
            settings.SetSetting({}, key, QString::number(value), /*IsNumberValue*/ true);
    }

    MainWindowStart start;
    if (Global::Main({database}) != Global::StartEnd::MainWindowRunning)
        return 1;
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return app.exit(1);
        // The example's welcome memo, opened as a click on its node opens it.
        for (const platform::TreeNode &node : memo->treMemo->allNodes()) {
            if (node.text() == u"Welcome") {
                memo->treMemo->setSelectedNode(node);
                Q_EMIT memo->treMemo->NodeClick(node);
            }
        }
        memo->rtfText->setFocus();
        memo->rtfText->moveCursor(QTextCursor::End);
        memo->rtfText->insertPlainText(u"\nA line typed just now."_s);
        QTimer::singleShot(600, [&, memo] {
            saveScreen(out + u"/program-memo.png"_s);
            shootModal(out + u"/program-pagesetup.png"_s, [memo] { memo->DruckerEinrichtung(); });
            shootModal(out + u"/program-msgbox.png"_s, [memo] {
                MemoNode left = memo->aktNode;
                memo->MemoChange(left);
            });
            // The changes are let go; a code memo of the database comes next.
            memo->SaveButtonStatus(false);
            makeCodeMemo(*start.window(), *memo);
            QTimer::singleShot(1000, [&] {
                saveScreen(out + u"/codememo.png"_s);
                start.window()->Documents->disconnect();
                app.quit();
            });
        });
    });
    return app.exec();
}
