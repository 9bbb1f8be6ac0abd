// The import wizard as a user reaches it: the File menu's Import entry on the memo window, the
// pages worked with clicks and keys, and the folders and memos the run leaves in the tree and
// the database.
#include <database/MemoSchema.h>
#include <features/exchange/wizImport.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

platform::TreeNode childNamed(const platform::TreeNode &parent, const QString &text)
{
    for (platform::TreeNode at = parent.firstChild(); at; at = at.next())
        if (at.text() == text)
            return at;
    return {};
}

QStringList titlesBelow(frmMemo &memo, const QString &parent)
{
    platform::ado::Command cmd(*memo.DB,
                               u"SELECT Titel, Typ FROM %1 WHERE Parent=? ORDER BY Pos"_s.arg(
                                       memo.MemoTable));
    cmd.Parameters(cmd.Append(platform::ado::adVarChar, 38)).Value = parent;
    QStringList titles;
    for (platform::ado::Recordset rs = cmd.Execute(); !rs.IsEOF(); rs.MoveNext())
        titles << rs.Value(0).toString() + u":"_s + rs.Value(1).toString();
    return titles;
}

QString idOf(frmMemo &memo, const QString &title)
{
    platform::ado::Command cmd(*memo.DB, u"SELECT ID FROM %1 WHERE Titel=?"_s.arg(memo.MemoTable));
    cmd.Parameters(cmd.Append(platform::ado::adVarWChar, 255)).Value = title;
    platform::ado::Recordset rs = cmd.Execute();
    return rs.IsEOF() ? QString() : rs.Value(0).toString();
}

} // namespace

TEST(ImportWizard, TheFileMenusImportBringsATickedFolderIntoTheCurrentFolder)
{
    test::RunningProgram program;
    const QString fixture = QDir::home().filePath(u"Ablage"_s);
    writeFile(fixture + u"/Docs/a.txt"_s, u"Grüße"_s.toUtf8());
    writeFile(fixture + u"/Docs/Sub/b.txt"_s, "zweite Datei");
    writeFile(fixture + u"/Docs/Sub/tool.vbs"_s, "MsgBox 1");
    writeFile(fixture + u"/Docs/Sub/empty.txt"_s, "");
    program.clickNode(MemoSchema::RootID);

    QString summary;
    QString header;
    bool nextBeforeTicking = true;
    program.answers().answerWith([&](QDialog &dialog) {
        auto &wizard = static_cast<wizImport &>(dialog);
        wizard.show();
        wizard.cmdWiz[wizImport::NextButton]->click(); // the welcome page
        EXPECT_EQ(wizard.tabTab->currentIndex(), wizImport::TypePage);
        wizard.chk[2]->click();
        wizard.cmdWiz[wizImport::NextButton]->click();
        EXPECT_EQ(wizard.tabTab->currentIndex(), wizImport::FolderPage);
        nextBeforeTicking = wizard.cmdWiz[wizImport::NextButton]->isEnabled();
        const platform::TreeNode root = wizard.treTree->firstNode();
        const platform::TreeNode folder = childNamed(root, u"Ablage"_s);
        if (folder)
            folder.setExpanded(true);
        const platform::TreeNode docs = childNamed(folder, u"Docs"_s);
        if (!docs) {
            ADD_FAILURE() << "no Docs below " << root.text().toStdString() << " ("
                          << root.children() << " children)";
            wizard.cmdWiz[wizImport::CancelButton]->click();
            return;
        }
        wizard.treTree->setSelectedNode(docs);
        wizard.treTree->setFocus();
        QTest::keyClick(wizard.treTree, Qt::Key_Space);
        // Docs is all Ablage holds; the home folder holds more.
        EXPECT_EQ(folder.tagPicture(), ImportSelectionTree::Checked);
        EXPECT_EQ(root.tagPicture(), ImportSelectionTree::PartlyChecked);
        wizard.cmdWiz[wizImport::NextButton]->click();
        EXPECT_EQ(wizard.tabTab->currentIndex(), wizImport::SummaryPage);
        summary = wizard.findChild<QLabel *>(u"lblCounts"_s)->text();
        wizard.cmdWiz[wizImport::FinishButton]->click();
        header = wizard.lblHeader->text();
        EXPECT_EQ(wizard.cmdWiz[wizImport::FinishButton]->text(), u"Close"_s);
        wizard.cmdWiz[wizImport::FinishButton]->click();
    });
    program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportAssist"_s);

    EXPECT_FALSE(nextBeforeTicking);
    // Only the text type was chosen: the code file is not listed.
    EXPECT_TRUE(summary.contains(u"Text Documents\t3"_s)) << summary.toStdString();
    EXPECT_EQ(header, u"Finished."_s);
    frmMemo &memo = program.memoWindow();
    const QStringList top = titlesBelow(memo, MemoSchema::RootID);
    EXPECT_TRUE(top.contains(u"a:10"_s)) << top.join(u", "_s).toStdString();
    EXPECT_TRUE(top.contains(u"Sub:2"_s)) << top.join(u", "_s).toStdString();
    EXPECT_FALSE(top.contains(u"Docs:2"_s));
    EXPECT_EQ(titlesBelow(memo, idOf(memo, u"Sub"_s)), QStringList{u"b:10"_s});
    const platform::TreeNode shownRoot = memo.memoTree().treMemo().node(MemoSchema::RootID);
    EXPECT_TRUE(childNamed(shownRoot, u"Sub"_s));
    EXPECT_TRUE(childNamed(shownRoot, u"a"_s));
}
