// A memo whose changes the database no longer takes after the session expired: the memo
// database kept beside it opens in the program again with the whole memo, for every kind.
#include <controls/cMyTools.h>
#include <database/MemoSchema.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoSessionSetup.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <Qsci/qscilexer.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerOk = 1, AnswerYes = 6 };
namespace G = platform::grid;

// The umlauts, the ß and the apostrophe must survive saving and reopening; an apostrophe would end
// an SQL literal if the text were pasted into a statement.
const QString Typed = u"Grüße an Zoë's Büro"_s;

// One test parameter per memo kind. The two functions run in different program instances, so the
// kept file is all that links them.
struct Kind
{
    const char *name;
    // Must leave the new memo current and unsaved, because the test reads its node and its save
    // state right afterwards.
    std::function<QString(test::RunningProgram &)> write; // makes and changes the memo: its id
    // Runs once the recovered memo is selected. An ASSERT in it ends only this function, not the
    // test.
    std::function<void(test::RunningProgram &)> expectWhole;
};

// Looks the box up anew on each call, since each program has its own memo window; null when the
// bar or the box is missing.
QComboBox *syntaxBox(test::RunningProgram &program)
{
    QToolBar *bar = program.memoWindow().findChild<QToolBar *>(u"FormatCD"_s);
    return bar ? bar->findChild<QComboBox *>(u"cboCodeSyntax"_s) : nullptr;
}

const Kind Kinds[] = {
        {"TextMemo",
         [](test::RunningProgram &program) {
             const QString id = program.newTextMemo();
             // Bold is switched on before typing, so that it applies to the letters that follow.
             program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_B));
             program.typeText(Typed);
             return id;
         },
         [](test::RunningProgram &program) {
             EXPECT_EQ(program.editor().text(), Typed);
             program.clickText(2);
             EXPECT_TRUE(program.editor().fontBold());
         }},
        {"CalcMemo",
         [](test::RunningProgram &program) {
             const QString id = program.newCalcMemo(u"Übersicht"_s);
             program.typeIntoCell(1, 1, u"12"_s);
             program.typeIntoCell(2, 1, u"=A1*2"_s);
             program.typeIntoCell(1, 2, Typed);
             // Selects the text cell again so that Bold reaches this cell alone; the check of cell
             // 1, 1 relies on that.
             program.clickCell(1, 2);
             program.click(program.memoBars(), u"Bold"_s);
             return id;
         },
         [](test::RunningProgram &program) {
             const G::Sheet &sheet = program.grid().sheet();
             // The sheet gives the formula without its equals sign: "=A1*2" reads back as "A1*2",
             // and with 12 in A1 the cell shows 24.
             EXPECT_EQ(sheet.formula(2, 1), u"A1*2"_s);
             EXPECT_EQ(sheet.text(2, 1), u"24"_s);
             EXPECT_EQ(sheet.text(1, 2), Typed);
             EXPECT_TRUE(sheet.format(1, 2).bold);
             EXPECT_FALSE(sheet.format(1, 1).bold);
         }},
        {"CodeMemo",
         [](test::RunningProgram &program) {
             const QString id = program.newCodeMemo(u"Abfrage"_s);
             QComboBox *schemes = syntaxBox(program);
             // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function returning
             // void and this one returns the id; hence the separate null check below.
             EXPECT_TRUE(schemes);
             if (schemes) {
                 schemes->setFocus();
                 const int index = schemes->findText(u"SQL"_s);
                 EXPECT_GE(index, 0);
                 // Moves with the arrow keys, as a user would: from entry 0 to entry 3 takes three
                 // Downs. An index of -1, when SQL is not listed, skips the loop.
                 while (index >= 0 && schemes->currentIndex() != index)
                     QTest::keyClick(schemes,
                                     schemes->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
             }
             program.typeCode(u"SELECT 'Grüße' FROM Büro;"_s);
             return id;
         },
         [](test::RunningProgram &program) {
             EXPECT_EQ(program.codeEditor().text(), u"SELECT 'Grüße' FROM Büro;"_s);
             ASSERT_TRUE(syntaxBox(program));
             EXPECT_EQ(syntaxBox(program)->currentText(), u"SQL"_s);
             ASSERT_TRUE(program.codeEditor().lexer());
             // Wrapped in QByteArray so that the characters are compared, not the two pointers.
             EXPECT_EQ(QByteArray(program.codeEditor().lexer()->language()), QByteArray("SQL"));
         }},
};

// GoogleTest finds this overload through the type's namespace and prints the kind's name in its
// messages instead of the raw bytes.
void PrintTo(const Kind &kind, std::ostream *os)
{
    *os << kind.name;
}

class SessionExpiredRecovery : public testing::TestWithParam<Kind>
{};

// Gives full paths, as entryList returns bare names; the list is empty when nothing matches.
QStringList filesIn(const QString &folder, const QString &pattern)
{
    const QDir dir(folder);
    QStringList paths;
    for (const QString &name : dir.entryList({pattern}, QDir::Files))
        paths.append(dir.filePath(name));
    return paths;
}

// Searches by kind, so the test does not depend on the kept file using the old memo ID. Empty when
// there is no such row.
QString firstMemoOfKind(const QString &path, int kind)
{
    platform::ado::Connection db;
    platform::ado::ConnectionOptions options;
    options.dataSource = path;
    db.Open(options);
    platform::ado::Command find(db, u"SELECT ID FROM Memos WHERE Typ=?"_s);
    find.Parameters(find.Append(platform::ado::adInteger)).Value = kind;
    const platform::ado::Recordset rs = find.Execute();
    return rs.IsEOF() ? QString() : rs.Value(0).toString();
}

} // namespace

// The recovery used to keep a calculation memo as the plain text "|a|b|", without its cells,
// formulas or formats, and a code memo without its syntax.
TEST_P(SessionExpiredRecovery, TheKeptMemoDatabaseOpensWithTheWholeMemo)
{
    // Declared outside the block and before the second program, so the folder outlives both
    // programs and is removed last.
    QTemporaryDir kept;
    QString recovered;
    int kind = 0;
    {
        test::RunningProgram program;
        const QString id = GetParam().write(program);
        // Read while the memo is still current; it later serves as the Typ value to search for in
        // the kept file.
        kind = program.memoWindow().aktNode.Picture;
        ASSERT_TRUE(program.saveEnabled());

        // The same login opens the file elsewhere, which ends this session, and deletes the
        // memo there: the database takes the changes no more.
        MemoSession other;
        OpenedMemoDatabase elsewhere;
        elsewhere.ownConnection = std::make_unique<platform::ado::Connection>();
        platform::ado::ConnectionOptions options;
        options.dataSource = program.databasePath();
        elsewhere.ownConnection->Open(options);
        elsewhere.sPfad_or_SQLMemoDB = program.databasePath();
        MemoSessionSetup::BindDatabase(other, elsewhere, cMyTools().WinUserName());
        // Needs the binding above, since the statement runs on the session's own connection.
        platform::ado::Command drop(*other.DB, u"DELETE FROM Memos WHERE ID=?"_s);
        drop.Parameters(drop.Append(platform::ado::adGUID)).Value = id;
        drop.Execute();

        // Leaving the memo meets the expiry; the closing's question agrees to keep the changes.
        program.answers().answer(AnswerOk).answer(AnswerYes).answer(AnswerOk);
        // The answers are queued beforehand because the questions come up while this click is
        // still being handled.
        program.clickNode(MemoSchema::RootID);
        // Zero pending means that all three answers were used, so no expected question was left
        // out.
        ASSERT_EQ(program.answers().pending(), 0);
        const QString message = program.answers().shown().last().prompt;

        const QString folder = QFileInfo(program.databasePath()).absolutePath();
        const QStringList databases = filesIn(folder, u"* (recovered *).qxr"_s);
        // Stops here on an empty list, as first() below needs an element.
        ASSERT_EQ(databases.size(), 1);
        EXPECT_TRUE(message.contains(databases.first())) << message.toStdString();
        // Only the owner may have access: 0600 leaves nothing after the mask, while 0640 leaves
        // ReadGroup and fails.
        EXPECT_EQ(QFile::permissions(databases.first())
                          & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                             | QFile::WriteOther),
                  QFile::Permissions());
        if (kind == MemoContent::TextMemo) {
            EXPECT_EQ(filesIn(folder, u"* (recovered *).html"_s).size(), 1);
        }
        // Copied out of the first program's folder before that program ends, so the second start
        // needs nothing from it.
        recovered = kept.filePath(QFileInfo(databases.first()).fileName());
        ASSERT_TRUE(QFile::copy(databases.first(), recovered));
    }

    // The user opens the kept file later.
    const QString id = firstMemoOfKind(recovered, kind);
    test::RunningProgram again(test::RunningProgram::Start{true, {}, recovered, {}});
    // Without an id there is no node to click, so a kept file lacking the memo fails here.
    ASSERT_FALSE(id.isEmpty());
    again.clickNode(id);
    ASSERT_EQ(again.memoWindow().aktNode.DataKey, id);
    GetParam().expectWhole(again);
    // Merely opening and selecting the recovered memo must not count as a change.
    EXPECT_FALSE(again.saveEnabled());
}

INSTANTIATE_TEST_SUITE_P(EveryKind,
                         SessionExpiredRecovery,
                         testing::ValuesIn(Kinds),
                         [](const testing::TestParamInfo<Kind> &info) {
                             // The name becomes the end of the test's name, so each must be unique
                             // and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });
