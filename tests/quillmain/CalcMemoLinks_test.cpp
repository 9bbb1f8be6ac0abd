// Links in the cells of a calculation memo in the running program: the Insert menu's and the
// link menu's commands open the Create Link dialog filled from the active cell, its OK makes
// the cell a link cell that the database keeps, Cancel changes nothing, the link menu removes
// and copies a link, and the preview shows the memo a link points to.
#include <editors/calc/LinkCell.h>
#include <features/archive/frmHyperlink.h>
#include <features/archive/frmLinkToolTip.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/Workbook.h>
#include <platform/textcontrol/TextControl.h>

#include <support/OpenedAddresses.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <controls/TWXLineHover.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerOk = 1, AnswerNo = 7 };

// What the dialog showed when it opened.
struct Shown
{
    QString caption;
    QString address;
    QString title;
    bool okEnabled = false;
};

class CalcMemoLinks : public testing::Test
{
protected:
    void SetUp() override { id = program.newCalcMemo(); }
    void TearDown() override
    {
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }
    G::Sheet &sheet() { return program.grid().sheet(); }

    // The next Create Link dialog: remembered as it opened, its fields typed over (a null text
    // keeps a field), then OK or Cancel.
    void answerLinkDialog(const QString &address, const QString &title, bool ok, Shown *shown = nullptr)
    {
        program.answers().answerWith([=](QDialog &dialog) {
            auto *link = qobject_cast<frmHyperlink *>(&dialog);
            ASSERT_TRUE(link);
            if (shown)
                *shown = {dialog.windowTitle(),
                          link->txtLink[0]->text(),
                          link->txtLink[1]->text(),
                          link->cmdAction[0]->isEnabled()};
            if (!address.isNull())
                link->txtLink[0]->setText(address);
            if (!title.isNull())
                link->txtLink[1]->setText(title);
            QTest::mouseClick(link->cmdAction[ok ? 0 : 1], Qt::LeftButton);
            if (dialog.result() == QDialog::Rejected && ok)
                dialog.reject(); // OK refused: the dialog stayed open
        });
    }
    void insertMenu(const QString &key)
    {
        program.clickMenuItem(program.mainBars(), u"SubLink"_s, key);
    }
    // The formula of a cell in the memo as the database holds it.
    QString storedFormula(int col, int row)
    {
        platform::ado::Command read(program.database(),
                                    u"SELECT RTF FROM Memos_Texte WHERE MemoID=?"_s);
        read.Parameters(read.Append(platform::ado::adGUID)).Value = id;
        const platform::ado::Recordset rs = read.Execute();
        if (rs.IsEOF())
            return u"<no content row>"_s;
        G::Workbook book;
        book.load(rs.Value(0).toByteArray());
        return book.sheet(1).formula(col, row);
    }

    // A click on a web link cell goes to this stand-in, not to a browser.
    test::OpenedAddresses desktop;
    test::RunningProgram program;
    QString id;
};

} // namespace

TEST_F(CalcMemoLinks, AWebLinkFromTheInsertMenuTakesTheCellsTextAsTitleAndIsStored)
{
    program.typeIntoCell(2, 3, u"Grüße"_s);
    program.clickCell(2, 3);
    Shown shown;
    answerLinkDialog(u"https://example.org/straße"_s, {}, /*ok*/ true, &shown);
    insertMenu(u"LinkURL"_s);
    EXPECT_EQ(shown.caption, u" Web Address"_s);
    EXPECT_EQ(shown.title, u"Grüße"_s);
    EXPECT_TRUE(shown.address.isEmpty());
    EXPECT_FALSE(shown.okEnabled); // nothing to link to yet

    EXPECT_EQ(sheet().formula(2, 3), u"url(\"https://example.org/straße\",\"Grüße\")"_s);
    EXPECT_EQ(sheet().text(2, 3), u"Grüße"_s);
    const G::CellFormat look = sheet().format(2, 3);
    EXPECT_EQ(look.type, G::CellType::StaticText);
    EXPECT_TRUE(look.underline);
    EXPECT_EQ(look.foreColor, G::OleColor(0xFF0123));

    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    EXPECT_TRUE(sheet().formula(2, 3).isEmpty());
    EXPECT_EQ(sheet().text(2, 3), u"Grüße"_s);
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Redo"_s);
    ASSERT_TRUE(program.saveEnabled());
    program.pressKey(QKeySequence::Save);
    EXPECT_EQ(storedFormula(2, 3), u"url(\"https://example.org/straße\",\"Grüße\")"_s);
}

TEST_F(CalcMemoLinks, CancelLeavesTheCellAndTheMemoUnchanged)
{
    program.typeIntoCell(1, 1, u"www.example.org"_s);
    program.pressKey(QKeySequence::Save);
    program.clickCell(1, 1);
    const QString before = sheet().formula(1, 1);
    Shown shown;
    answerLinkDialog(u"https://anders.example.org"_s, u"Anders"_s, /*ok*/ false, &shown);
    insertMenu(u"LinkURL"_s);
    // The typed address became a link cell; the dialog shows its target and title.
    EXPECT_EQ(shown.address, u"http://www.example.org"_s);
    EXPECT_EQ(shown.title, u"www.example.org"_s);
    EXPECT_EQ(sheet().formula(1, 1), before);
    EXPECT_FALSE(program.saveEnabled());
}

TEST_F(CalcMemoLinks, TheLinkMenuChangesCopiesAndRemovesTheLinkOfTheCell)
{
    program.clickCell(2, 2);
    answerLinkDialog(u"o'neil@example.org"_s, u"Mail an O'Neil"_s, /*ok*/ true);
    insertMenu(u"LinkEMail"_s);
    EXPECT_EQ(sheet().formula(2, 2), u"url(\"mailto:o'neil@example.org\",\"Mail an O'Neil\")"_s);

    // The mail link's dialog shows the bare address.
    Shown shown;
    answerLinkDialog({}, {}, /*ok*/ false, &shown);
    program.clickMenuItem(program.mainBars(), u"Links"_s, u"LinkEMail"_s);
    EXPECT_EQ(shown.caption, u" E-mail Link"_s);
    EXPECT_EQ(shown.address, u"o'neil@example.org"_s);
    EXPECT_EQ(shown.title, u"Mail an O'Neil"_s);

    QApplication::clipboard()->setText(u"vorher"_s);
    program.clickMenuItem(program.mainBars(), u"Links"_s, u"LinkCopy"_s);
    EXPECT_EQ(QApplication::clipboard()->text(), u"o'neil@example.org"_s);

    program.clickMenuItem(program.mainBars(), u"Links"_s, u"LinkDelete"_s);
    EXPECT_TRUE(sheet().formula(2, 2).isEmpty());
    EXPECT_EQ(sheet().text(2, 2), u"Mail an O'Neil"_s);
    EXPECT_EQ(sheet().format(2, 2).type, G::CellType::Edit);
    EXPECT_FALSE(sheet().format(2, 2).underline);
    // Undo brings the link back, Redo takes it again.
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    EXPECT_EQ(sheet().formula(2, 2), u"url(\"mailto:o'neil@example.org\",\"Mail an O'Neil\")"_s);
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Redo"_s);
    program.pressKey(QKeySequence::Save);
    EXPECT_TRUE(storedFormula(2, 2).isEmpty());
    EXPECT_EQ(program.storedText(id), u"|Mail an O'Neil|"_s);
}

TEST_F(CalcMemoLinks, ADoubleQuoteIsRefusedAndTheDialogStaysOpen)
{
    program.clickCell(3, 1);
    bool stayedOpen = false;
    program.answers().answerWith([&](QDialog &dialog) {
        auto &link = static_cast<frmHyperlink &>(dialog);
        link.txtLink[0]->setText(u"https://example.org"_s);
        link.txtLink[1]->setText(u"Das \"Beste\""_s);
        program.answers().answer(AnswerOk); // the message about the quote
        QTest::mouseClick(link.cmdAction[0], Qt::LeftButton);
        stayedOpen = dialog.result() != QDialog::Accepted;
        link.txtLink[1]->setText(u"Das Beste"_s);
        QTest::mouseClick(link.cmdAction[0], Qt::LeftButton);
    });
    insertMenu(u"LinkURL"_s);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(sheet().formula(3, 1), u"url(\"https://example.org\",\"Das Beste\")"_s);
}

TEST_F(CalcMemoLinks, ThePreviewOfAMemoLinkShowsTheLinkedTextMemo)
{
    const QString textId = program.newTextMemo();
    program.typeText(u"Inhalt für die Vorschau"_s);
    program.clickNode(id); // leaving the text memo saves it
    frmMemo &memo = program.memoWindow();
    const QString link = u"L|M"_s + memo.DBPfad + u"|"_s + memo.aktDBID + u"|"_s + textId + u"||"_s;
    program.clickCell(1, 2);
    // A noted memo link of the main window's tools: its tag is the link, its caption the title.
    platform::CommandTool *noted = program.mainBars().addTool(u"BM1"_s, platform::ToolKind::Button);
    noted->setTag(link);
    noted->setCaption(u"Memo: Zum Text"_s);
    Shown shown;
    answerLinkDialog({}, {}, /*ok*/ true, &shown);
    program.mainWindow().Dock_CommandClick(noted);
    EXPECT_EQ(shown.caption, u" Memo Link"_s);
    EXPECT_EQ(shown.title, u"Zum Text"_s);
    // The noted link is used up.
    QCoreApplication::processEvents();
    EXPECT_EQ(program.mainBars().tool(u"BM1"_s), nullptr);
    ASSERT_EQ(sheet().formula(1, 2), u"url(\""_s + link + u"\",\"Zum Text\")"_s);
    EXPECT_EQ(sheet().format(1, 2).foreColor, G::OleColor(0x6417));

    program.clickMenuItem(program.mainBars(), u"Links"_s, u"Preview"_s);
    auto *preview = program.mainWindow().findChild<frmLinkToolTip *>(u"frmLinkToolTip"_s);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->rtfText->isVisible());
    EXPECT_EQ(preview->rtfText->text(), u"Inhalt für die Vorschau"_s);
    EXPECT_TRUE(preview->hovOpen->isVisible());
    preview->hide();
}
