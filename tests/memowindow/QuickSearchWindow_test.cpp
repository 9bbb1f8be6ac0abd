// The quick search bar of the real main window over a text memo of a docked memo window: typing
// into the bar, its find tools and the memo window's Ctrl+T, as a user works them.
#include <core/Global.h>
#include <mainwindow/QuickSearch.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QString MemoText = u"Äpfel und Birnen.\nDer Apfelbaum trägt Äpfel; ÄPFEL sind rund. Birnen."_s;

class QuickSearchInTheWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        Global::StartArgument.clear();
        main = std::make_unique<frmMDI>();
        main->Form_Load();
        main->OeffneMemo(file.path());
        memo = Global::CurrentMemoWindow;
        ASSERT_NE(memo, nullptr);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));

        // A new text memo from the tree toolbar, and its text typed in.
        main->Dock_CommandClick(main->Dock->tool(u"NeuMemo"_s));
        memo->treMemo->endLabelEdit();
        ASSERT_EQ(memo->aktNode.Picture, 10);
        memo->rtfText->setFocus();
        for (const QChar c : MemoText) {
            if (c == u'\n')
                QTest::keyClick(memo->rtfText, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, memo->rtfText, Qt::Key_unknown, QString(c), {});
        }
        ASSERT_EQ(memo->rtfText->text(), MemoText);
        box = main->quickSearch().box();
        ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
    }
    void TearDown() override
    {
        main.reset();
        Global::CurrentMemoWindow = nullptr;
    }

    // The selection in the text memo as start and text.
    std::pair<int, QString> selection() const
    {
        return {memo->rtfText->selStart(), memo->rtfText->selText()};
    }
    void clickTool(const QString &key)
    {
        QAction *action = main->DockSuch->actionOf(main->DockSuch->bar(u"MenBar"_s)->entry(key));
        ASSERT_NE(action, nullptr);
        auto *button = qobject_cast<QToolButton *>(
                main->findChild<QToolBar *>(u"MenBar"_s)->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    test::MsgBoxAnswers answers;
    test::TempMemoFile file;
    std::unique_ptr<frmMDI> main;
    frmMemo *memo = nullptr;
    QComboBox *box = nullptr;
};

TEST_F(QuickSearchInTheWindow, TypingSelectsTheFirstOccurrenceOfWhatIsTypedAfterEachKey)
{
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());
    const struct
    {
        QString key;
        int start;
        QString selected;
    } steps[] = {{u"a"_s, 22, u"A"_s}, // "Äpfel" begins with another letter
                 {u"p"_s, 22, u"Ap"_s},
                 {u"f"_s, 22, u"Apf"_s},
                 {u"e"_s, 22, u"Apfe"_s},
                 {u"l"_s, 22, u"Apfel"_s},
                 {u"b"_s, 22, u"Apfelb"_s}};
    QString typed;
    for (const auto &step : steps) {
        typed += step.key;
        SCOPED_TRACE(typed.toStdString());
        QTest::keyClicks(box, step.key);
        EXPECT_EQ(selection(), std::pair(step.start, step.selected));
    }
    // Umlauts are typed too, and compared without regard to case.
    box->lineEdit()->selectAll();
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, u"ä"_s, {});
    EXPECT_EQ(selection(), std::pair(0, u"Ä"_s));
    EXPECT_TRUE(box->hasFocus()); // the typing stays in the box
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(QuickSearchInTheWindow, FindNextGoesRoundAndAMissSignalsOnTheBar)
{
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, u"Ä"_s, {});
    QTest::keyClicks(box, u"pfel"_s);
    EXPECT_EQ(selection(), std::pair(0, u"Äpfel"_s));

    clickTool(u"TextSucheNext"_s);
    EXPECT_EQ(selection(), std::pair(38, u"Äpfel"_s));
    clickTool(u"TextSucheNext"_s);
    EXPECT_EQ(selection(), std::pair(45, u"ÄPFEL"_s));
    clickTool(u"TextSucheNext"_s); // after the last: the first again
    EXPECT_EQ(selection(), std::pair(0, u"Äpfel"_s));
    clickTool(u"TextSuchePrev"_s); // before the first: the first again
    EXPECT_EQ(selection(), std::pair(0, u"Äpfel"_s));
    EXPECT_EQ(box->currentText(), u"Äpfel"_s);
    // Each found text once in the box's list, in the case of its last search.
    EXPECT_EQ(main->DockSuch->tool(u"cboSuche"_s)->ComboItems(),
              (QStringList{u"Ä"_s, u"Äp"_s, u"Äpf"_s, u"Äpfe"_s, u"Äpfel"_s}));

    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(box, u"x"_s);
    EXPECT_EQ(memo->rtfText->selLength(), 0);
    EXPECT_EQ(main->DockSuch->tool(u"TextSucheNext"_s)->PictureName(), u"SNo"_s);
    EXPECT_FALSE(main->DockSuch->tool(u"Hitlist"_s)->Enabled());
}

TEST_F(QuickSearchInTheWindow, CtrlTInTheMemoTakesItsSelectionIntoTheBarWithoutAFind)
{
    memo->rtfText->setSelStart(38);
    memo->rtfText->setSelLength(5);
    memo->rtfText->setFocus();
    QTest::keyClick(memo->rtfText, Qt::Key_T, Qt::ControlModifier);

    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->currentText(), u"Äpfel"_s);
    EXPECT_EQ(box->lineEdit()->selectedText(), u"Äpfel"_s);
    EXPECT_EQ(selection(), std::pair(38, u"Äpfel"_s)); // not the first "Äpfel"
    // The memo's text is untouched by the keys.
    EXPECT_EQ(memo->rtfText->text(), MemoText);

    // Find Next searches for it onward.
    clickTool(u"TextSucheNext"_s);
    EXPECT_EQ(selection(), std::pair(45, u"ÄPFEL"_s));
}

TEST_F(QuickSearchInTheWindow, ASelectionAcrossALineBreakIsCutAndAnEmptyBoxClearsIt)
{
    memo->rtfText->setSelStart(10);
    memo->rtfText->setSelLength(12); // "Birnen.", the paragraph end, "Der "
    clickTool(u"TextSucheNext"_s);
    EXPECT_EQ(box->currentText(), u"Birnen."_s);
    EXPECT_EQ(selection(), std::pair(int(MemoText.lastIndexOf(u"Birnen."_s)), u"Birnen."_s));

    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(memo->rtfText->selLength(), 0);
    EXPECT_EQ(main->DockSuch->tool(u"TextSucheNext"_s)->PictureName(), u"SNxt"_s);
}

} // namespace
