// Runs the real program on a copy of the example database and pictures a text memo with
// tables, input fields, pictures and a text frame: in the page view with header, footer and
// rulers (program-pageview.png), and zoomed in the normal view with its rulers
// (program-rulers.png). scripts/screenshot runs it on a virtual X server with a private home.
#include <platform/textcontrol/SampleDocument.h>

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
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Window id 0 makes Qt take the whole screen, so the bars, the tree and the rulers come into the
// picture along with the editor. The suffix of the file name chooses the image format.
void saveScreen(const QString &file)
{
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

// What a user's memo of a few pages holds: a table with a header row, a form part, pictures,
// a frame, header and footer, and paragraphs of text.
void writeMemo(TextControl &editor)
{
    // textCursor() hands out a copy. Moving it leaves the editor's caret where it was until
    // setTextCursor() puts it back, so each move here is followed by that call.
    QTextCursor end = editor.textCursor();
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    editor.setSelText(u"\nQuarterly figures\n"_s);
    platform::TextTables &tables = editor.tables();
    // The returned number is the table's key for all later calls. Rows and columns are counted
    // from 1 in them.
    const int table = tables.insert(4, 4);
    const QStringList head{u"Region"_s, u"Q1"_s, u"Q2"_s, u"Q3"_s};
    for (int column = 1; column <= 4; ++column) {
        // Row 1 takes the headings, with the column shifted down by one for the list: column 1
        // gets "Region". Rows 2 to 4 get a name in column 1 and a made-up figure elsewhere, so row
        // 3, column 2 holds 3 * 1000 + 2 * 37 = 3074.
        tables.setCellText(table, 1, column, head.at(column - 1));
        for (int row = 2; row <= 4; ++row)
            tables.setCellText(table, row, column,
                               column == 1 ? QStringList{u"North"_s, u"South"_s, u"East"_s}.at(row - 2)
                                           : QString::number(row * 1000 + column * 37));
    }
    tables.setCellAttribute(table, 1, 0, platform::TextTables::CellBackColor, 0xF0E0C8);
    // The caret has to leave the table first, otherwise the form part would not follow below it.
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    editor.setSelText(u"\n"_s);
    qx::test::fillFormDocument(editor);
    editor.setSelText(u"\n"_s);
    for (int i = 1; i <= 60; ++i)
        editor.setSelText(u"Paragraph %1 of the notes: the meeting agreed on the next steps, "
                          "the offer goes out on Monday and the figures are checked again.\n"_s
                                  .arg(i));
    editor.headerDocument(true)->setPlainText(u"Example Database – Welcome"_s);
    editor.footerDocument(true)->setPlainText(u"Quillbox notes"_s);
    // Inserting left the caret behind the last paragraph. Going back to 0 puts it at the beginning
    // of the memo.
    editor.setSelStart(0);
}

} // namespace

// Takes the folder for the pictures as its optional argument. The exit code is 1 when the program
// does not start or has no memo window, and 0 after both pictures.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // applicationDirPath() needs the application object, so this cannot move above it.
    // canonicalPath() resolves the ".." and gives an empty string if the folder does not exist.
    const QString programFolder = QCoreApplication::applicationDirPath() + u"/../bin"_s;
    Global::SetProgramFolder(QDir(programFolder).canonicalPath());

    // Lives until main returns, so the database stays on disk while the event loop runs, and the
    // folder is deleted afterwards.
    QTemporaryDir data;
    const QString database = data.filePath(u"Example Database.qxr"_s);
    QFile::copy(Global::ProgramFolder() + u"/res/ExampleDatabase.qxr"_s, database);
    // QFile::copy takes over the permissions of the source, and a write-protected original would
    // give a copy the program cannot write.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The inner block ends the settings object before Global::Main starts the program with
        // these values.
        cRegSettings settings;
        Global::ConfigureProgramSettings(settings);
        const QList<std::pair<QString, int>> numbers{{u"UpdRemember"_s, 0},
                                                     {u"AutoSave"_s, 0},
                                                     {u"WinState"_s, 0},
                                                     {u"StartL"_s, 0},
                                                     {u"StartT"_s, 0},
                                                     {u"Ruler"_s, 1},
                                                     {u"StartW"_s, platform::pixelsToTwips(1240)},
                                                     {u"StartH"_s, platform::pixelsToTwips(760)}};
        for (const auto &[key, value] : numbers)
            settings.SetSetting({}, key, QString::number(value), /*IsNumberValue*/ true);
    }

    MainWindowStart start;
    if (Global::Main({database}) != Global::StartEnd::MainWindowRunning)
        return 1;
    // The timer fires only once app.exec() runs below. References to main's locals stay valid,
    // because main does not return before the loop ends.
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return app.exit(1);
        for (const platform::TreeNode &node : memo->treMemo->allNodes()) {
            if (node.text() == u"Welcome") {
                memo->treMemo->setSelectedNode(node);
                Q_EMIT memo->treMemo->NodeClick(node);
            }
        }
        writeMemo(*memo->rtfText);
        // The view the user's row asks for; the page-view switch itself sets the same.
        memo->ViewMode = TextControl::PageView;
        memo->ApplyEditorView();
        memo->rtfText->setZoom(90);
        memo->rtfText->setFocus();
        // memo is captured by value because it is a local of the outer lambda, which has returned
        // by the time this one runs.
        QTimer::singleShot(600, [&, memo] {
            saveScreen(out + u"/program-pageview.png"_s);
            memo->ViewMode = 3;
            memo->ApplyEditorView();
            memo->rtfText->setZoom(125);
            QTextCursor inTable(memo->rtfText->document());
            inTable.setPosition(memo->rtfText->tables().cellStart(
                                        memo->rtfText->tables().ids().first(), 2, 2)
                                - 1);
            memo->rtfText->setTextCursor(inTable);
            QTimer::singleShot(600, [&] {
                saveScreen(out + u"/program-rulers.png"_s);
                // Drops all connections of the document host's signals, so that closing the
                // windows on the way out calls no more handlers.
                start.window()->Documents->disconnect();
                app.quit();
            });
        });
    });
    return app.exec();
}
