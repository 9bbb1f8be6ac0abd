// Shows a coloured code memo in the main window, as a user makes one (menu, title, scheme,
// typing), and saves a picture of the screen: scripts/screenshot runs it on a virtual X server.
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/ProgramSettings.h>
#include <support/TestEnvironment.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

// Builds the whole scene synchronously before the event loop starts: a temporary memo file, the
// main window, a new code memo, its title, scheme and text. Only then does a timer inside the loop
// take the picture and quit. The picture goes to the path in the first argument, or to
// codememo.png in the working directory. The exit code is 1 when no memo window came up.
int main(int argc, char *argv[])
{
    qx::test::TestEnvironment environment;
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"codememo.png"_s;
    qx::test::ProgramSettings settings;
    qx::test::TempMemoFile file;
    qx::Global::AutoSave = true;

    qx::frmMDI window;
    window.Form_Load();
    window.resize(1200, 760);
    window.show();
    window.OeffneMemo(file.path());
    // The open call's result is not looked at here; the memo window is picked up from the global,
    // and null means there is nothing to photograph.
    qx::frmMemo *memo = qx::Global::CurrentMemoWindow;
    if (!memo)
        return 1;
    window.Dock->Execute(window.Dock->tool(u"NeuMemoCode"_s));
    if (auto *label = memo->treMemo->findChild<QLineEdit *>()) {
        label->setText(u"Kunden mit offenen Rechnungen"_s);
        QTest::keyClick(label, Qt::Key_Return);
    }
    auto *scheme = memo->findChild<QToolBar *>(u"FormatCD"_s)->findChild<QComboBox *>(u"cboCodeSyntax"_s);
    scheme->setFocus();
    // Needs an SQL entry below the current one, as reaching it is the only way out of the loop.
    while (scheme->currentText() != u"SQL")
        QTest::keyClick(scheme, Qt::Key_Down);
    memo->synText->setFocus();
    const QString query = u"-- Kunden, die noch zahlen müssen\n"
                          "SELECT k.Name, k.Ort, SUM(r.Betrag) AS Offen\n"
                          "FROM Kunden k\n"
                          "JOIN Rechnungen r ON r.KundeID = k.ID\n"
                          "WHERE r.Bezahlt = 0 AND k.Ort <> 'Köln'\n"
                          "GROUP BY k.Name, k.Ort\n"
                          "HAVING SUM(r.Betrag) > 100.50\n"
                          "ORDER BY Offen DESC;\n"_s;
    for (const QChar c : query) {
        // A line break goes in as the Return key, every other character as the text of a key
        // event, which also carries the ü and ö.
        if (c == u'\n')
            QTest::keyClick(memo->synText->viewport(), Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, memo->synText->viewport(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }
    // The delay runs inside exec, so the window gets its paint events before the grab; window id 0
    // takes the whole screen.
    QTimer::singleShot(1200, &window, [&] {
        window.screen()->grabWindow(0).save(out);
        window.hide();
        app.quit();
    });
    return app.exec();
}
