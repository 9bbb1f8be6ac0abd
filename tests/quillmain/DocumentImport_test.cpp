// Outside documents into the memo database from the window: a new memo from the file menu's
// import, and a document inserted into the open text memo.
#include <memowindow/frmMemo.h>
#include <platform/textcontrol/TextControl.h>
#include <support/MsgBoxAnswers.h>
#include <support/RunningProgram.h>

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

constexpr int AnswerOk = 1;
constexpr int AnswerNo = 7;

void chooseFile(test::RunningProgram &program, const QString &path)
{
    program.answers().answerWith([path](QDialog &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        files.setDirectory(QFileInfo(path).absolutePath());
        files.selectFile(path);
        if (auto *edit = files.findChild<QLineEdit *>(u"fileNameEdit"_s))
            edit->setText(QFileInfo(path).fileName());
        dialog.done(QDialog::Accepted);
    });
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(DocumentImport, AFileBecomesANewMemoTitledByItsName)
{
    const struct
    {
        const char *name;
        QString file;
        QByteArray bytes;
        QString title;
        QString text;
    } cases[] = {
            {"plain text of any extension",
             u"Notizen März.log"_s,
             "Grüße aus Köln",
             u"Notizen März"_s,
             u"Grüße aus Köln"_s},
            {"HTML page",
             u"Seite.html"_s,
             "<html><body><p>Zoë <b>fett</b></p></body></html>",
             u"Seite"_s,
             u"Zoë fett"_s},
    };
    QTemporaryDir dir;
    test::RunningProgram program;
    program.newTextMemo();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        chooseFile(program, writeFile(dir, c.file, c.bytes));
        program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportDoc"_s);
        const MemoNode &made = program.memoWindow().aktNode;
        EXPECT_EQ(made.Text, c.title);
        EXPECT_EQ(program.storedText(made.DataKey).trimmed(), c.text);
        EXPECT_FALSE(program.saveEnabled());
    }
}

TEST(DocumentImport, ADocumentInsertedIntoTheOpenMemoLeavesItChangedAndUnsaved)
{
    QTemporaryDir dir;
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Anfang "_s);
    program.click(program.memoBars(), u"Save"_s);
    chooseFile(program, writeFile(dir, u"Teil.htm"_s, "<p>eingefügt</p>"));
    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"ImportMNU"_s);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, id);
    EXPECT_TRUE(program.editor().text().contains(u"eingefügt"_s));
    EXPECT_TRUE(program.saveEnabled());
    EXPECT_FALSE(program.storedText(id).contains(u"eingefügt"_s));
    program.answers().answer(AnswerNo); // the closing asks to save the inserted document
}

TEST(DocumentImport, APdfWithoutTextWarnsAndMakesNoMemo)
{
    QTemporaryDir dir;
    test::RunningProgram program;
    const QString current = program.newTextMemo();
    chooseFile(program, writeFile(dir, u"Scan.pdf"_s, "%PDF-1.4 no text in here"));
    program.answers().answer(AnswerOk);
    program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportDoc"_s);
    EXPECT_EQ(program.answers().shown().last().title, u"PDF import is not possible."_s);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, current);
}
