// The templates panel on the templates tab of the real memo window: saving the open memo as a
// template, inserting it, a new memo from it, renaming it in the details dialog and deleting
// it, each from the panel's bar or keys.
#include <core/Global.h>
#include <features/templates/frmSaveVorlage.h>
#include <features/templates/frmVorlagenDetails.h>
#include <features/templates/sidVor.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/Workbook.h>
#include <platform/reportlist/ReportList.h>
#include <platform/reportlist/ReportRecord.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <support/RunningProgram.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

int memoCount(test::RunningProgram &program)
{
    return program.database().Execute(u"SELECT COUNT(*) FROM Memos"_s).Value(0).toInt();
}

sidVor *openTemplatesTab(frmMemo &memo)
{
    QTest::mouseClick(memo.tabNav, Qt::LeftButton, {}, memo.tabNav->tabRect(4).center());
    QCoreApplication::processEvents();
    return qobject_cast<sidVor *>(memo.SidePanels()[3].data());
}

QString focusedTitle(const sidVor &panel)
{
    const platform::ReportRecord *record = panel.rctRep->focusedRow().record();
    return record ? record->item(1).value().toString() : QString();
}

void clickTool(platform::CommandBars &bars, const QString &key)
{
    QWidget *button = test::RunningProgram::toolButton(bars, key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    ASSERT_TRUE(button->isEnabled()) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace

TEST(TemplatesPanel, AMemoSavedAsTemplateIsInsertedMadeIntoAMemoRenamedAndDeleted)
{
    test::RunningProgram program;
    frmMemo &memo = program.memoWindow();
    program.newTextMemo();
    program.typeText(u"Grüße aus Köln"_s);

    sidVor *panel = openTemplatesTab(memo);
    ASSERT_NE(panel, nullptr) << "the templates tab shows the templates panel";
    EXPECT_EQ(panel->windowTitle(), u"2 Templates"_s) << "the first run's samples";

    // Add: the open memo becomes the template "Brief" of the new group "Büro".
    program.answers().answerWith([](QDialog &dialog) {
        auto &save = static_cast<frmSaveVorlage &>(dialog);
        EXPECT_EQ(save.txtBez->text(), u"New Template"_s);
        save.txtBez->setFocus();
        save.txtBez->selectAll();
        QTest::keyClicks(save.txtBez, u"Brief"_s);
        save.cboGruppe->setEditText(u"Büro"_s);
        QTest::mouseClick(save.cmdAktion[2], Qt::LeftButton);
    });
    clickTool(*panel->Dock, u"Add"_s);
    const QString written = Global::VorlPath + u"Büro/Brief.qxv"_s;
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(panel->windowTitle(), u"3 Templates"_s);
    EXPECT_EQ(focusedTitle(*panel), u"Brief"_s) << "the new template's row is focused";

    // Insert: the template goes in at the caret of the open memo.
    clickTool(*panel->Dock, u"Insert"_s);
    EXPECT_EQ(program.editor().document()->toPlainText().count(u"Grüße aus Köln"_s), 2);
    EXPECT_TRUE(program.saveEnabled());

    // Enter on the template's row: a new memo from it, the changed memo saved first.
    const int memos = memoCount(program);
    panel->rctRep->setFocus();
    QTest::keyClick(panel->rctRep->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(memoCount(program), memos + 1);
    EXPECT_EQ(program.storedText(memo.aktNode.DataKey).trimmed(), u"Grüße aus Köln"_s);

    // Details: renamed to "Brief 2" in the same group.
    program.answers().answerWith([](QDialog &dialog) {
        auto &details = static_cast<frmVorlagenDetails &>(dialog);
        EXPECT_FALSE(details.Dock->tool(u"Save"_s)->Enabled());
        details.txtBez->setText(u"Brief 2"_s);
        QWidget *save = test::RunningProgram::toolButton(*details.Dock, u"Save"_s);
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
    });
    clickTool(*panel->Dock, u"Details"_s);
    EXPECT_FALSE(QFileInfo::exists(written));
    ASSERT_TRUE(QFileInfo::exists(Global::VorlPath + u"Büro/Brief 2.qxv"_s));
    EXPECT_EQ(focusedTitle(*panel), u"Brief 2"_s);

    // Delete, confirmed: the template and its emptied group are gone.
    program.answers().answer(6);
    clickTool(*panel->Dock, u"Delete"_s);
    ASSERT_FALSE(program.answers().shown().isEmpty());
    EXPECT_EQ(program.answers().shown().last().title, u"Please confirm your deletion."_s);
    EXPECT_FALSE(QFileInfo::exists(Global::VorlPath + u"Büro"_s));
}

TEST(TemplatesPanel, CodeAndCalculationMemosAreSavedAsTemplatesInTheirLayout)
{
    test::RunningProgram program;
    frmMemo &memo = program.memoWindow();
    const auto saveAs = [&](const QString &title) {
        sidVor *panel = openTemplatesTab(memo);
        ASSERT_NE(panel, nullptr);
        program.answers().answerWith([title](QDialog &dialog) {
            auto &save = static_cast<frmSaveVorlage &>(dialog);
            save.txtBez->setText(title);
            save.cboGruppe->setEditText(u"Samples"_s);
            QTest::keyClick(save.txtBez, Qt::Key_Return);
        });
        clickTool(*panel->Dock, u"Add"_s);
    };
    const auto read = [](const QString &relative) {
        QFile file(Global::VorlPath + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    program.newCalcMemo(u"Kosten"_s);
    program.typeIntoCell(2, 3, u"Summe €"_s);
    saveAs(u"Kosten"_s);
    platform::grid::Workbook book;
    book.load(read(u"Samples/Kosten.mtv"_s));
    EXPECT_EQ(book.sheet(1).text(2, 3), u"Summe €"_s);

    program.newCodeMemo(u"Abfrage"_s);
    // The templates tab holds the focus now: the code goes in as a paste would.
    program.codeEditor().setSelText(u"SELECT 'Grüße';"_s);
    saveAs(u"Abfrage"_s);
    const MemoContent::CodeContentFile code = MemoContent::ReadCodeContentFile(
            read(u"Samples/Abfrage.mcv"_s));
    EXPECT_EQ(code.Code, u"SELECT 'Grüße';\r\n"_s);
    EXPECT_TRUE(code.Header.has_value()) << "the settings header stands before the code";
    // Closing asks about the code typed; the test keeps it.
    program.answers().answer(6);
}
