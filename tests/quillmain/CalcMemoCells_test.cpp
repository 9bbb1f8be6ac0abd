// The cell commands of a calculation memo in the running program: a picture from the Insert
// menu and its double click, page breaks, comments and look-ups from the grid's context menu,
// and synonyms; what the grid shows, what the database holds once the memo is saved, and Undo.
#include <editors/calc/CalcMemoEditor.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentar.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/GridUnits.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/shell/ShellExecute.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerNo = 7 };

const QString RootId = u"{00000001-0000-0000-0000-000000000000}"_s;

// Each test starts on a new memo "Preise" with "Haus" in B2 as the active cell. Documents and web
// addresses the program opens are recorded in opened instead of being handed to the desktop.
class CalcMemoCells : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::shell::SetDocumentOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        id = program.newCalcMemo(u"Preise"_s);
        program.typeIntoCell(2, 2, u"Haus"_s);
        // The menu commands work on the active cell, so B2 is chosen again after the typing.
        program.clickCell(2, 2);
    }
    void TearDown() override
    {
        // The opener holds this fixture, and opened is destroyed before program, which is declared
        // first. It must therefore be gone before the members are.
        platform::shell::SetDocumentOpener({});
        // The program closes only after TearDown, when its member is destroyed, so the question
        // about an unsaved memo gets its No in advance.
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }
    // Looked up at each call, so that no test holds on to a sheet across saveAndOpenAgain().
    G::Sheet &sheet() { return program.grid().sheet(); }
    // Leaving the memo saves it; opening it again reads it from the database.
    void saveAndOpenAgain()
    {
        program.clickNode(RootId);
        // Either the root shows no memo window at all or the one shown has nothing left to save.
        EXPECT_FALSE(program.hasMemoWindow() && program.saveEnabled());
        program.clickNode(id);
    }
    void undo() { program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Undo"_s); }
    void gridMenu(const QString &key)
    {
        program.clickMenuItem(program.mainBars(), u"ktxGridPopup"_s, key);
    }
    // True only for an item that exists and is visible; a missing one counts as not shown. The
    // state is read while the menu is open, after its events have run.
    bool shownInMenu(const QString &menuKey, const QString &key)
    {
        QMenu *menu = program.mainBars().popupMenu(menuKey);
        menu->popup(QPoint(40, 40));
        QCoreApplication::processEvents();
        bool shown = false;
        for (const QAction *action : menu->actions())
            shown = shown || (action->objectName() == key && action->isVisible());
        menu->hide();
        return shown;
    }
    // The comment dialog answered with the text typed over the old one and OK.
    void typeComment(const QString &text)
    {
        // Only prepares the answer, so it has to be called before the command that opens the
        // dialog. The cast relies on the next dialog being the comment dialog.
        program.answers().answerWith([text](QDialog &dialog) {
            auto &comment = static_cast<frmKommentar &>(dialog);
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, comment.txt, Qt::Key_unknown, QString(c), {});
            comment.cmdAction[1]->click();
        });
    }

    test::RunningProgram program;
    QString id;
    QList<QUrl> opened;
};

} // namespace

TEST_F(CalcMemoCells, APictureFromTheInsertMenuIsKeptWithTheMemoAndShownByADoubleClick)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bild.png"_s);
    test::writeFile(path, test::pngPicture(120, 60));
    // Taken before the insertion, as the column is expected to widen for the picture, and to keep
    // that width after saving.
    const double width = sheet().columnWidth(2);
    program.answers().answerWith([path](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        dialog.done(QDialog::Accepted);
    });
    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertImage"_s);
    EXPECT_EQ(sheet().cellType(2, 2), G::CellType::Picture);
    EXPECT_GT(sheet().columnWidth(2), width);
    EXPECT_TRUE(program.saveEnabled());
    undo();
    // One Undo takes back the whole insertion: the text the picture replaced returns and no
    // picture data stays behind.
    EXPECT_EQ(sheet().text(2, 2), u"Haus"_s);
    EXPECT_TRUE(sheet().picture(2, 2).isEmpty());
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Redo"_s);
    ASSERT_EQ(sheet().picture(2, 2), test::pngPicture(120, 60));

    saveAndOpenAgain();
    EXPECT_EQ(sheet().cellType(2, 2), G::CellType::Picture);
    EXPECT_EQ(sheet().picture(2, 2), test::pngPicture(120, 60));
    EXPECT_GT(sheet().columnWidth(2), width);

    const std::optional<QRect> cell = program.grid().cellRect(2, 2);
    ASSERT_TRUE(cell);
    QWidget *viewport = program.grid().mainView()->viewport();
    // The cell's rectangle is in twips relative to the grid. Its centre is turned into pixels
    // first and then mapped to the viewport that receives the mouse.
    const QPoint at = viewport->mapFrom(&program.grid(),
                                        QPoint(platform::twipsToPixels(cell->center().x()),
                                               platform::twipsToPixels(cell->center().y())));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toLocalFile().endsWith(u"/Cut of Preise.bmp"_s))
            << opened.first().toString().toStdString();
    // The memo keeps the PNG bytes, while the opened file is read strictly as BMP: the double
    // click writes a converted copy, still 120 by 60 pixels.
    EXPECT_EQ(QImage(opened.first().toLocalFile(), "BMP").size(), QSize(120, 60));
}

TEST_F(CalcMemoCells, APageBreakOnB2IsKeptWithTheMemoAndTheMenuOffersToRemoveIt)
{
    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"PageBreak"_s);
    // One command on B2 sets two breaks, one at row 2 and one at column 2.
    EXPECT_TRUE(sheet().rowPageBreak(2));
    EXPECT_TRUE(sheet().columnPageBreak(2));
    saveAndOpenAgain();
    EXPECT_TRUE(sheet().rowPageBreak(2));
    EXPECT_TRUE(sheet().columnPageBreak(2));
    program.clickCell(2, 2);
    // The same command on a cell that has the breaks removes them, so Undo afterwards brings them
    // back.
    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"PageBreak"_s);
    EXPECT_FALSE(sheet().rowPageBreak(2));
    EXPECT_FALSE(sheet().columnPageBreak(2));
    undo();
    EXPECT_TRUE(sheet().rowPageBreak(2));
}

TEST_F(CalcMemoCells, ACommentCarriesTheAuthorsNameFromTheUserTableAndCanBeDeleted)
{
    // The name as the user table holds it now, not as the start-up read it.
    platform::ado::Command rename(program.database(),
                                  u"UPDATE Benutzer SET Fullname=? WHERE ID=?"_s);
    // The parameters are appended in the order of the question marks: first the name, then the
    // user's ID.
    rename.Parameters(rename.Append(platform::ado::adVarWChar)).Value = u"Zoë Groß"_s;
    rename.Parameters(rename.Append(platform::ado::adGUID)).Value = program.memoWindow().UserID;
    rename.Execute();

    EXPECT_TRUE(shownInMenu(u"ktxGridPopup"_s, u"CellTipAdd"_s));
    EXPECT_FALSE(shownInMenu(u"ktxGridPopup"_s, u"CellTipDel"_s));
    typeComment(u"Preis prüfen"_s);
    gridMenu(u"CellTipAdd"_s);
    // The dialog was given only the text; the author's name, a colon and a line break are put
    // before it in the stored note.
    EXPECT_EQ(sheet().note(2, 2), u"Zoë Groß:\r\nPreis prüfen"_s);

    saveAndOpenAgain();
    EXPECT_EQ(sheet().note(2, 2), u"Zoë Groß:\r\nPreis prüfen"_s);
    program.clickCell(2, 2);
    // With a comment on the cell, adding gives way to editing and deleting.
    EXPECT_FALSE(shownInMenu(u"ktxGridPopup"_s, u"CellTipAdd"_s));
    EXPECT_TRUE(shownInMenu(u"mnuInsert"_s, u"CellTipEdit"_s));
    gridMenu(u"CellTipDel"_s);
    EXPECT_TRUE(sheet().note(2, 2).isEmpty());
    undo();
    EXPECT_EQ(sheet().note(2, 2), u"Zoë Groß:\r\nPreis prüfen"_s);
}

TEST_F(CalcMemoCells, TheLookUpsOfTheContextMenuOpenTheCellsTextOnTheWeb)
{
    for (const QString &key : {u"GoogleSuche"_s, u"WikiSuche"_s, u"WoertbSuche"_s})
        gridMenu(key);
    ASSERT_EQ(opened.size(), 3);
    for (const QUrl &url : std::as_const(opened)) {
        EXPECT_TRUE(url.scheme().startsWith(u"http"_s));
        EXPECT_TRUE(url.toString().contains(u"Haus"_s));
    }
    // The look-ups only read the cell.
    EXPECT_EQ(sheet().text(2, 2), u"Haus"_s);
}

TEST_F(CalcMemoCells, ASynonymOfTheContextMenuTakesTheCellsPlace)
{
    QMenu *synonyms = program.mainBars().popupMenu(u"Synonyms"_s);
    ASSERT_TRUE(synonyms);
    // The menu is opened once so that it fills with suggestions for the active cell; its items are
    // read afterwards.
    synonyms->popup(QPoint(40, 40));
    QCoreApplication::processEvents();
    synonyms->hide();
    // The pop-up shows the last suggestions above its own two items.
    const platform::CommandTool *first
            = program.mainBars().tool(u"Synonyms"_s)->items().first()->tool();
    ASSERT_TRUE(first && first->key().startsWith(u"thes"_s)) << "no synonyms of Haus";
    // The German thesaurus: "Gebäude (Oberbegriff)" and the like.
    const QString caption = first->Caption();
    // Reduces the caption to the bare word by dropping a bracketed remark at either end. "Gebäude
    // (Oberbegriff)" is cut at the bracket to "Gebäude " and trimmed; a caption like "(x) Bau"
    // loses everything up to the closing bracket and gives "Bau".
    QString word = caption.trimmed();
    if (word.startsWith(u'('))
        word = word.mid(word.indexOf(u')') + 1);
    if (word.endsWith(u')'))
        word = word.left(word.indexOf(u'('));
    word = word.trimmed();
    program.clickMenuItem(program.mainBars(), u"Synonyms"_s, first->key());
    // The cell must take the word without its remarks; the full caption is printed if it does not.
    EXPECT_EQ(sheet().text(2, 2), word) << caption.toStdString();
    undo();
    EXPECT_EQ(sheet().text(2, 2), u"Haus"_s);
}
