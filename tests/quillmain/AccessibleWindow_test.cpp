// The running window as a screen reader walks it: every object it offers, with a calculation
// memo open, is reached in well under the time a user waits; the grid tells its size, its
// active cell and the cells on screen.
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>

#include <support/AccessibleWalk.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAccessible>
#include <QElapsedTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

TEST(AccessibleWindow, NoGridIsBuiltBeforeACalculationMemoOpens)
{
    test::RunningProgram program;
    EXPECT_TRUE(program.memoWindow().findChildren<platform::grid::SpreadGrid *>().isEmpty());
    program.newCalcMemo();
    EXPECT_EQ(program.memoWindow().findChildren<platform::grid::SpreadGrid *>().size(), 1);
}

TEST(AccessibleWindow, TheWholeTreeIsWalkedWithACalculationMemoOpen)
{
    test::RunningProgram program;
    program.newCalcMemo();
    constexpr int Limit = 50000;
    QElapsedTimer clock;
    clock.start();
    const int objects = test::WalkAccessibleTree(accessibleOf(&program.mainWindow()), Limit);
    const qint64 ms = clock.elapsed();
    EXPECT_LT(objects, Limit) << "the walk did not end";
    EXPECT_LT(ms, 2000) << objects << " objects";
}

TEST(AccessibleWindow, TheGridTellsItsSizeItsActiveCellAndTheCellsOnScreen)
{
    test::RunningProgram program;
    program.newCalcMemo();
    program.typeIntoCell(2, 3, u"Miete"_s);
    program.clickCell(4, 5);
    platform::grid::SpreadGrid &grid = program.grid();
    QAccessibleInterface *table = accessibleOf(grid.mainView());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->tableInterface()->rowCount(), grid.sheet().maxRows());
    EXPECT_EQ(table->tableInterface()->columnCount(), grid.sheet().maxColumns());

    // The cells on screen, not the sheet's quarter million.
    EXPECT_GT(table->childCount(), 0);
    EXPECT_LT(table->childCount(), 5000);

    QAccessibleInterface *active = table->focusChild();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(active->tableCellInterface(), nullptr);
    EXPECT_EQ(active->tableCellInterface()->columnIndex() + 1, 4);
    EXPECT_EQ(active->tableCellInterface()->rowIndex() + 1, 5);

    QAccessibleInterface *typed = table->tableInterface()->cellAt(3 - 1, 2 - 1);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->text(QAccessible::Name), u"Miete"_s);
    EXPECT_GE(table->indexOfChild(typed), 0);
    EXPECT_EQ(table->tableInterface()->columnDescription(1), u"B"_s);

    enum { AnswerNo = 7 };
    program.answers().answer(AnswerNo); // the typed cell is not kept
}

namespace {

// The roles a user operates: each needs a name a screen reader can read out.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::ToolBar:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::Window:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface &iface)
{
    const QObject *object = iface.object();
    if (!object && iface.parent() && iface.parent()->object())
        object = iface.parent()->object();
    return u"%1 (role %2, %3)"_s.arg(object ? object->objectName() : u"-"_s)
            .arg(int(iface.role()))
            .arg(object ? QString::fromLatin1(object->metaObject()->className()) : u"item"_s);
}

void collectUnnamed(QAccessibleInterface *iface, QStringList &unnamed, int depth = 0)
{
    if (!iface || depth > 64 || iface->state().invisible)
        return;
    if (isControl(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << describe(*iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), unnamed, depth + 1);
}

void collectNames(QAccessibleInterface *iface, QStringList &names, int depth = 0)
{
    if (!iface || depth > 64 || iface->state().invisible)
        return;
    if (iface->role() == QAccessible::ToolBar)
        names << iface->text(QAccessible::Name);
    for (int i = 0; i < iface->childCount(); ++i)
        collectNames(iface->child(i), names, depth + 1);
}

} // namespace

TEST(AccessibleWindow, EveryControlOfTheWindowHasAName)
{
    // Once with the details pane auto-hidden (its strip shown), once docked (its tools shown).
    for (const QString &details : {u"0|1|1|0|0|3000|3000"_s, u"0|0|1|0|300|4500|4500"_s}) {
        test::RunningProgram program(
                test::RunningProgram::Start{true, {{u"QXDetailsProps"_s, details}}, {}, {}});
        program.newTextMemo();
        QStringList unnamed;
        collectUnnamed(accessibleOf(&program.mainWindow()), unnamed);
        EXPECT_TRUE(unnamed.isEmpty()) << details.toStdString() << ":\n"
                                       << unnamed.join(u'\n').toStdString();
    }
}

TEST(AccessibleWindow, ToolBarsAreNamedByTheirCaptionsNotByTheirKeys)
{
    test::RunningProgram program;
    program.newTextMemo();
    QStringList names;
    collectNames(accessibleOf(&program.mainWindow()), names);
    ASSERT_FALSE(names.isEmpty());
    for (const QString &key : {u"tbSuche"_s, u"Auswahl"_s, u"FormatXL"_s})
        EXPECT_FALSE(names.contains(key)) << key.toStdString();
}
