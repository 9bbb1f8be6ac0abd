// Page Setup from the File menu, for each kind of element: the dialog of the kind opens, its
// values reach the text memo's page, and its tick box stores the standard for new memos of the
// kind in the user's settings row.
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPageLayout>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { Accepted = 1, Rejected = 0 };

// 30 mm in twips, as the dialog reads the field back.
constexpr double LeftMarginMm = 30.0;
const int LeftMarginTwips = qRound(LeftMarginMm * 72.0 / 25.4 * 20.0);

struct Kind
{
    const char *name;
    std::function<QString(test::RunningProgram &)> create;
    QString dialog;
    QString column; // of Benutzer
    // Ticks what the kind offers beyond the margins and checks the stored standard.
    std::function<void(QDialog &)> setOptions;
    std::function<void(const QStringList &stored)> checkStandard;
    bool hasEditor; // the tick box is the user's choice only where an editor shows the element
    // Where an editor shows the element: the left margin it prints with.
    std::function<int(test::RunningProgram &)> editorLeftMargin;
};

int textLeftMargin(test::RunningProgram &program)
{
    return program.editor().pageSettings().MarginLeft;
}

QString newMemoOfKind(test::RunningProgram &program, const QString &toolKey)
{
    program.clickMenuItem(program.mainBars(), u"NeuMemoSplit"_s, toolKey);
    return program.memoWindow().aktNode.DataKey;
}

// Bottom, left, right, top, width, height and orientation of a landscape page.
void checkTextStandard(const QStringList &stored)
{
    ASSERT_EQ(stored.size(), 7);
    EXPECT_EQ(stored.at(1), QString::number(LeftMarginTwips));
    EXPECT_EQ(stored.at(6), u"1"_s); // landscape: wider than high
    EXPECT_GT(stored.at(4).toInt(), stored.at(5).toInt());
}

const Kind Kinds[] = {
        {"TextMemo",
         [](test::RunningProgram &p) { return p.newTextMemo(); },
         u"frmPageDlg"_s,
         u"PageSize"_s,
         [](QDialog &) {},
         checkTextStandard,
         true,
         textLeftMargin},
        {"Folder",
         [](test::RunningProgram &p) { return p.newFolder(); },
         u"frmPageDlg"_s,
         u"PageSize"_s,
         [](QDialog &) {},
         checkTextStandard,
         false,
         {}},
        {"CalculationMemo",
         [](test::RunningProgram &p) { return newMemoOfKind(p, u"NeuMemoGrid"_s); },
         u"frmPageDlgGrd"_s,
         u"PageSizeGrd"_s,
         [](QDialog &d) { d.findChild<QCheckBox *>(u"chkXLSPrintGrid"_s)->setChecked(true); },
         [](const QStringList &stored) {
             EXPECT_EQ(stored.mid(1),
                       (QStringList{QString::number(LeftMarginTwips), stored.at(2), stored.at(3),
                                    u"2"_s, u"True"_s, u"False"_s, u"False"_s}));
         },
         false,
         {}},
        {"CodeMemo",
         [](test::RunningProgram &p) { return newMemoOfKind(p, u"NeuMemoCode"_s); },
         u"frmPageDlgCode"_s,
         u"PageSizeCode"_s,
         [](QDialog &d) {
             d.findChild<QCheckBox *>(u"chkCodeColorPrint"_s)->setChecked(false);
             d.findChild<QSpinBox *>(u"txtCodeContrast"_s)->setValue(128);
         },
         [](const QStringList &stored) {
             EXPECT_EQ(stored.mid(1),
                       (QStringList{QString::number(LeftMarginTwips), stored.at(2), stored.at(3),
                                    u"True"_s, u"True"_s, u"128"_s}));
         },
         true,
         [](test::RunningProgram &p) { return p.codeEditor().PrintSettings().MarginLeft; }},
};

class PageSetup : public testing::TestWithParam<Kind>
{
protected:
    QStringList storedStandard(test::RunningProgram &program, const QString &column)
    {
        platform::ado::Command read(program.database(),
                                    u"SELECT %1 FROM Benutzer WHERE ID=?"_s.arg(column));
        read.Parameters(read.Append(platform::ado::adGUID)).Value = program.memoWindow().UserID;
        return read.Execute().Value(0).toString().split(u'|');
    }
};

void PrintTo(const Kind &kind, std::ostream *os)
{
    *os << kind.name;
}

TEST_P(PageSetup, TheKindsDialogStoresItsValuesAsTheStandardForNewMemos)
{
    const Kind &kind = GetParam();
    test::RunningProgram program;
    kind.create(program);
    const QStringList before = storedStandard(program, kind.column);

    QString shownDialog;
    bool boxIsTheUsersChoice = false;
    program.answers().answerWith([&](QDialog &d) {
        shownDialog = d.objectName();
        auto *box = d.findChild<QCheckBox *>(u"chkGlobalChange"_s);
        ASSERT_TRUE(box);
        boxIsTheUsersChoice = box->isEnabled();
        box->setChecked(true);
        ASSERT_EQ(d.findChild<QComboBox *>(u"unitCombo"_s)->currentData().value<QPageLayout::Unit>(),
                  QPageLayout::Millimeter);
        d.findChild<QDoubleSpinBox *>(u"leftMargin"_s)->setValue(LeftMarginMm);
        d.findChild<QRadioButton *>(u"landscape"_s)->click();
        kind.setOptions(d);
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);

    EXPECT_EQ(shownDialog, kind.dialog);
    EXPECT_EQ(boxIsTheUsersChoice, kind.hasEditor);
    const QStringList stored = storedStandard(program, kind.column);
    EXPECT_NE(stored, before);
    kind.checkStandard(stored);
    // The window's own standard is the stored one, without reading the database again.
    frmMemo &memo = program.memoWindow();
    const QStringList &standard = kind.column == u"PageSizeGrd" ? memo.PageSizeGrdList
                                  : kind.column == u"PageSizeCode"
                                          ? memo.PageSizeCodeList
                                          : memo.PageSizeList;
    EXPECT_EQ(standard.mid(0, 5), stored.mid(0, 5));

    if (kind.hasEditor) {
        // The open memo took the page and has a change to save; a new memo takes the standard.
        EXPECT_EQ(kind.editorLeftMargin(program), LeftMarginTwips);
        EXPECT_TRUE(program.memoBars().tool(u"Save"_s)->Enabled());
        kind.create(program);
        EXPECT_EQ(kind.editorLeftMargin(program), LeftMarginTwips);
        if (kind.column == u"PageSize")
            EXPECT_EQ(program.editor().pageSettings().Orientation, 1);
        else
            EXPECT_TRUE(program.codeEditor().PrintSettings().Landscape);
    }
}

TEST_P(PageSetup, CancelChangesNeitherTheMemoNorTheStandard)
{
    const Kind &kind = GetParam();
    test::RunningProgram program;
    kind.create(program);
    const QStringList before = storedStandard(program, kind.column);
    const int marginBefore = program.editor().pageSettings().MarginLeft;
    program.answers().answerWith([](QDialog &d) {
        d.findChild<QDoubleSpinBox *>(u"leftMargin"_s)->setValue(LeftMarginMm);
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Rejected));
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);
    EXPECT_EQ(storedStandard(program, kind.column), before);
    EXPECT_EQ(program.editor().pageSettings().MarginLeft, marginBefore);
    EXPECT_FALSE(program.memoBars().tool(u"Save"_s)->Enabled());
}

INSTANTIATE_TEST_SUITE_P(EveryKind,
                         PageSetup,
                         testing::ValuesIn(Kinds),
                         [](const testing::TestParamInfo<Kind> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
