// Runs the real program on a copy of the example database and saves pictures of the screen as
// a user meets it: the main window with a text memo open (program-memo.png), the same memo
// formatted with the format bar, which shows the format at the caret (program-formatted.png),
// the save question when that memo is left with changes (program-msgbox.png) and the page setup
// dialog (program-pagesetup.png), the print preview (program-preview.png), the PDF security
// settings (program-pdfoptions.png), the thesaurus dialog (program-thesaurus.png), the spell
// check at the memo's first misspelt word (program-spellcheck.png), and a new
// code memo typed with its colouring (codememo.png); then a memo of a few pages in page view
// with rulers, its header (program-pageview.png) with its distances dialog
// (program-headerfooter.png) and its footer (program-pagefooter.png) opened for editing, and in
// the normal view (program-rulers.png); Ctrl+A in the search box, which selects the box's text
// (program-searchbox.png), and the Standard bar's drop-down of the recent databases
// (program-recent.png).
// scripts/screenshot runs it on a virtual X server with a private home.
#include <platform/textcontrol/SampleDocument.h>

#include "ShotStart.h"

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <core/ProgramFolder.h>
#include <database/MemoSchema.h>
#include <features/exchange/frmPDFOptions.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/WritingAidCommands.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/Twips.h>
#include <platform/spell/SpellDictionaryKeeper.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>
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
using platform::TextControl;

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

// A few paragraphs at the memo's end formatted with the format bar's tools as a user clicks
// them; the caret then stands in the bold heading, so that the bar shows its format.
void formatWithTheBar(frmMemo &memo)
{
    platform::TextControl &editor = *memo.rtfText;
    platform::CommandBars &bar = *memo.DockFormat;
    const auto selectFrom = [&](int start, int length) {
        editor.setSelStart(start);
        editor.setSelLength(length);
    };
    const auto click = [&](const QString &key) { bar.Execute(bar.tool(key)); };
    editor.moveCursor(QTextCursor::End);
    const int heading = editor.textLength() + 1;
    editor.insertPlainText(u"\nFormatted with the bar\nfirst point\nsecond point\nthird point\n"
                           u"A highlighted and a struck word."_s);
    selectFrom(heading, 22);
    click(u"Bold"_s);
    bar.tool(u"FontSize"_s)->setText(u"16"_s);
    click(u"FontSize"_s);
    selectFrom(heading, 22);
    click(u"Center"_s);
    selectFrom(heading + 23, 36);
    click(u"NumbABCsmall"_s);
    const int last = heading + 60;
    selectFrom(last + 2, 11);
    click(u"Highlighter"_s);
    selectFrom(last + 20, 6);
    click(u"Strikeout"_s);
    editor.setSelStart(heading + 4);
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

// What a user's memo of a few pages holds: a table with a header row, a form part, pictures,
// a frame, header and footer, and paragraphs of text.
void writeMemo(TextControl &editor)
{
    QTextCursor end = editor.textCursor();
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    editor.setSelText(u"\nQuarterly figures\n"_s);
    platform::TextTables &tables = editor.tables();
    const int table = tables.insert(4, 4);
    const QStringList head{u"Region"_s, u"Q1"_s, u"Q2"_s, u"Q3"_s};
    for (int column = 1; column <= 4; ++column) {
        tables.setCellText(table, 1, column, head.at(column - 1));
        for (int row = 2; row <= 4; ++row)
            tables.setCellText(table, row, column,
                               column == 1 ? QStringList{u"North"_s, u"South"_s, u"East"_s}.at(row - 2)
                                           : QString::number(row * 1000 + column * 37));
    }
    tables.setCellAttribute(table, 1, 0, platform::TextTables::CellBackColor, 0xF0E0C8);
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
    editor.setSelStart(0);
}

void openElement(frmMemo &memo, const QString &title)
{
    for (const platform::TreeNode &node : memo.treMemo->allNodes()) {
        if (node.text() == title) {
            memo.treMemo->setSelectedNode(node);
            Q_EMIT memo.treMemo->NodeClick(node);
        }
    }
}

// The welcome memo grown to a few pages, shown as the view switches show it: the rulers on,
// the header opened for editing (which switches page view on), then the normal view.
void shootTextViews(frmMDI &window,
                    frmMemo &memo,
                    const QString &out,
                    const std::function<void()> &done)
{
    memo.SaveButtonStatus(false);
    openElement(memo, u"Welcome"_s);
    writeMemo(*memo.rtfText);
    if (window.Dock->tool(u"Ruler"_s)->Checked() != 1)
        window.Dock_CommandClick(window.Dock->tool(u"Ruler"_s));
    window.Dock_CommandClick(window.Dock->tool(u"HeadFoot"_s));
    memo.rtfText->setZoom(90);
    memo.rtfText->setFocus();
    QTimer::singleShot(600, [&window, &memo, out, done] {
        saveScreen(out + u"/program-pageview.png"_s);
        shootModal(out + u"/program-headerfooter.png"_s,
                   [&window] { window.Dock_CommandClick(window.Dock->tool(u"HeadFootProp"_s)); });
        window.Dock_CommandClick(window.Dock->tool(u"HeadFootSwitch"_s));
        QTimer::singleShot(600, [&window, &memo, out, done] {
            saveScreen(out + u"/program-pagefooter.png"_s);
            window.Dock_CommandClick(window.Dock->tool(u"PageLayout"_s));
            memo.rtfText->setZoom(125);
            QTextCursor inTable(memo.rtfText->document());
            const int table = memo.rtfText->tables().ids().first();
            inTable.setPosition(memo.rtfText->tables().cellStart(table, 2, 2) - 1);
            memo.rtfText->setTextCursor(inTable);
            QTimer::singleShot(600, [&memo, out, done] {
                saveScreen(out + u"/program-rulers.png"_s);
                memo.SaveButtonStatus(false);
                done();
            });
        });
    });
}

// The Standard bar's drop-down of the recent databases, open as a click on its arrow opens it.
void shootRecentDatabases(frmMDI &window, const QString &file)
{
    platform::CommandBar *standard = window.Dock->bar(u"tbStandard"_s);
    QAction *action = standard ? window.Dock->actionOf(standard->entry(u"OpenPinMenu"_s)) : nullptr;
    QMenu *menu = action ? action->menu() : nullptr;
    if (!menu)
        return;
    QTimer::singleShot(600, menu, [menu, file] {
        saveScreen(file);
        menu->close();
    });
    menu->exec(window.mapToGlobal(QPoint(60, 60)));
}

// Ctrl+A in the memo window's search box: the box's text is selected, not the memo's.
void shootSearchBoxSelection(frmMemo &memo, const QString &file)
{
    platform::CommandBars &dock = *memo.DockFormat;
    auto *box = qobject_cast<QComboBox *>(
            dock.widgetOf(dock.bar(u"tbSuche"_s)->entry(u"cboSuch"_s)));
    if (!box || !box->lineEdit())
        return;
    box->setFocus();
    box->lineEdit()->setText(u"house"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    saveScreen(file);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    qx::test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 0);
    const QString database = program.database();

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
            formatWithTheBar(*memo);
            QCoreApplication::processEvents();
            saveScreen(out + u"/program-formatted.png"_s);
            shootModal(out + u"/program-pagesetup.png"_s, [memo] { memo->DruckerEinrichtung(); });
            shootModal(out + u"/program-preview.png"_s, [&] {
                platform::CommandBars &dock = *start.window()->Dock;
                dock.Execute(dock.tool(u"PrintPreview"_s));
            });
            shootModal(out + u"/program-pdfoptions.png"_s,
                       [memo] { frmPDFOptions::Init(*memo->rtfText); });
            shootModal(out + u"/program-msgbox.png"_s, [memo] {
                MemoNode left = memo->aktNode;
                memo->MemoChange(left);
            });
            shootModal(out + u"/program-thesaurus.png"_s, [&start, memo] {
                platform::TextControl &editor = *memo->rtfText;
                editor.moveCursor(QTextCursor::End);
                editor.insertPlainText(u" A house"_s);
                editor.setSelStart(editor.textLength() - 5);
                editor.setSelLength(5);
                // As the synonyms pop-up leaves it: the word it looked up.
                platform::CommandTool *thesaurus = start.window()->Dock->tool(u"Thesaurus"_s);
                thesaurus->setParameter(u"house"_s);
                memo->EditRTF(*thesaurus);
            });
            shootModal(out + u"/program-spellcheck.png"_s, [&start, memo] {
                platform::TextControl &editor = *memo->rtfText;
                editor.setSelStart(0);
                editor.insertPlainText(u"A hous with a mistaek (or two).\n"_s);
                platform::spell::SpellDictionaryKeeper dictionaries;
                WritingAidCommands::Run(u"SpellCheck"_s, memo, dictionaries, start.window());
            });
            // The changes are let go; a code memo of the database comes next.
            memo->SaveButtonStatus(false);
            makeCodeMemo(*start.window(), *memo);
            QTimer::singleShot(1000, [&, memo] {
                saveScreen(out + u"/codememo.png"_s);
                shootTextViews(*start.window(), *memo, out, [&, memo] {
                    shootSearchBoxSelection(*memo, out + u"/program-searchbox.png"_s);
                    shootRecentDatabases(*start.window(), out + u"/program-recent.png"_s);
                    start.window()->Documents->disconnect();
                    app.quit();
                });
            });
        });
    });
    return app.exec();
}
