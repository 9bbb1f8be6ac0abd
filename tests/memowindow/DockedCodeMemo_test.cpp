// Code memos in a memo window docked in the main window, worked as a user works them: a new
// code memo from the menu, the code toolbar, typing, keys, the change prompt, drops, export.
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/Twips.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

class DockedCodeMemo : public testing::Test
{
protected:
    void SetUp() override
    {
        Global::StartArgument.clear();
        Global::AutoSave = true;
        Global::CodeSyntax = u"htm"_s;
        Global::CodeSfx = u"htm"_s;
        main = std::make_unique<frmMDI>();
        main->Form_Load();
        main->resize(1100, 750);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        memo = openDatabase();
        ASSERT_NE(memo, nullptr);
    }
    void TearDown() override
    {
        main.reset();
        Global::CurrentMemoWindow = nullptr;
        Global::AutoSave = false;
    }

    frmMemo *openDatabase()
    {
        main->OeffneMemo(file.path());
        return Global::CurrentMemoWindow;
    }

    // A tool of the main window's menus, clicked.
    void click(const QString &key) { main->Dock->Execute(main->Dock->tool(key)); }

    QToolBar *codeBar() const { return memo->findChild<QToolBar *>(u"FormatCD"_s); }
    QComboBox *schemeBox() const { return codeBar()->findChild<QComboBox *>(u"cboCodeSyntax"_s); }
    QWidget *codeBarButton(const QString &key) const
    {
        const platform::CommandEntry *entry = memo->DockFormat->bar(u"FormatCD"_s)->entry(key);
        return codeBar()->widgetForAction(memo->DockFormat->actionOf(entry));
    }
    // A scheme chosen from the box as a user does: the box opened, the entry picked.
    void chooseScheme(const QString &caption)
    {
        QComboBox *box = schemeBox();
        box->setFocus();
        const int index = box->findText(caption);
        ASSERT_GE(index, 0) << caption.toStdString();
        while (box->currentIndex() != index)
            QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    // Key by key into the code editor; keyClicks knows only ASCII.
    void type(const QString &text)
    {
        memo->synText->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, memo->synText->viewport(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }
    // A new code memo from the menu, named in the tree's label edit.
    QString newCodeMemo(const QString &title)
    {
        click(u"NeuMemoCode"_s);
        QLineEdit *label = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        EXPECT_NE(label, nullptr);
        if (label) {
            label->selectAll();
            QTest::keyClicks(label, title);
            QTest::keyClick(label, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        return memo->aktNode.DataKey;
    }
    void clickNode(const QString &id)
    {
        QTreeWidget *tree = memo->treMemo;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QPoint at = tree->visualItemRect(*it).center();
            const platform::TreeNode node = memo->treMemo->nodeAt(platform::pixelsToTwips(at.x()),
                                                                  platform::pixelsToTwips(at.y()));
            if (node && node.key() == id) {
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        FAIL() << "no node " << id.toStdString() << " in the tree";
    }
    QVariant stored(const QString &table, const QString &column, const QString &id)
    {
        platform::ado::Command cmd(file.conn(),
                                   u"SELECT %1 FROM Memos%2 WHERE MemoID=?"_s.arg(column, table));
        cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = id;
        const platform::ado::Recordset rs = cmd.Execute();
        return rs.IsEOF() ? QVariant() : rs.Value(0);
    }
    bool codeEditorShown() const
    {
        auto *stack = qobject_cast<QStackedWidget *>(memo->synText->parentWidget());
        return stack && stack->currentWidget() == memo->synText;
    }

    test::TempMemoFile file;
    std::unique_ptr<frmMDI> main;
    frmMemo *memo = nullptr;
};

TEST_F(DockedCodeMemo, ANewSqlMemoIsTypedSavedAndComesBackTheSame)
{
    const QString id = newCodeMemo(u"Abfrage"_s);
    ASSERT_EQ(memo->aktNode.Picture, MemoContent::CodeMemo);
    EXPECT_TRUE(codeEditorShown());
    EXPECT_TRUE(codeBar()->isVisible());
    // A new code memo takes the standard scheme and suffix.
    EXPECT_EQ(schemeBox()->currentText(), u"HTML"_s);
    EXPECT_EQ(memo->synText->SchemeKey(), u".htm"_s);
    EXPECT_EQ(memo->DockFormat->tool(u"CodeSfx"_s)->Text(), u"htm"_s);

    chooseScheme(u"SQL"_s);
    EXPECT_EQ(memo->synText->SchemeKey(), u".sql"_s);
    EXPECT_EQ(memo->DockFormat->tool(u"CodeSfx"_s)->Text(), u"sql"_s);
    const QString query = u"SELECT Titel FROM Memos WHERE Titel='Müller''s Grüße';"_s;
    type(query);
    EXPECT_EQ(memo->synText->text(), query);
    ASSERT_TRUE(memo->DockFormat->tool(u"Save"_s)->Enabled());
    QTest::mouseClick(codeBarButton(u"Save"_s), Qt::LeftButton);
    EXPECT_FALSE(memo->DockFormat->tool(u"Save"_s)->Enabled());
    EXPECT_EQ(stored(u"_Raw"_s, u"Raw"_s, id).toString(), query);
    EXPECT_EQ(QString::fromUtf8(stored(u"_Texte"_s, u"RTF"_s, id).toByteArray()),
              u"sql¿sql¿1000¿1000¿1000¿1000¿0¿0¿0¿¿¿¿¿¿¿¿¿¿"_s);

    // Closed and opened again: the same text, scheme and settings.
    ASSERT_TRUE(main->Documents->closeDocument(main->Documents->activeKey()));
    memo = openDatabase();
    ASSERT_NE(memo, nullptr);
    clickNode(id);
    ASSERT_EQ(memo->aktNode.DataKey, id);
    EXPECT_TRUE(codeEditorShown());
    EXPECT_EQ(memo->synText->text(), query);
    EXPECT_EQ(schemeBox()->currentText(), u"SQL"_s);
    EXPECT_EQ(QByteArray(memo->synText->lexer()->language()), QByteArray("SQL"));
    EXPECT_EQ(memo->synText->PrintSettings(), platform::CodePrintSettings{});
    EXPECT_FALSE(memo->DockFormat->tool(u"Save"_s)->Enabled());
}

} // namespace
