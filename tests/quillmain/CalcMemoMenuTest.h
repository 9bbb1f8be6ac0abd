// A calculation memo's commands from the main menus in the running program: the fixture's
// program, the menus' items, Undo and Redo, and no question left about the memo at its end.
#pragma once

#include <features/archive/frmHyperlink.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qx::test {

class CalcMemoMenuTest : public testing::Test
{
protected:
    void TearDown() override
    {
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(/*No*/ 7);
    }
    void menu(const QString &menuKey, const QString &key)
    {
        program.clickMenuItem(program.mainBars(), menuKey, key);
    }
    void undo() { menu(QStringLiteral("mnuBearbeiten"), QStringLiteral("Undo")); }
    void redo() { menu(QStringLiteral("mnuBearbeiten"), QStringLiteral("Redo")); }
    platform::grid::Sheet &sheet() { return program.grid().sheet(); }
    // A web link to the address put into the active cell from the Insert menu's link menu
    // with OK; the title that the dialog offered.
    QString insertWebLink(const QString &address)
    {
        QString offeredTitle;
        program.answers().answerWith([&](QDialog &dialog) {
            auto &link = static_cast<frmHyperlink &>(dialog);
            offeredTitle = link.txtLink[1]->text();
            link.txtLink[0]->setText(address);
            QTest::mouseClick(link.cmdAction[0], Qt::LeftButton);
        });
        menu(QStringLiteral("SubLink"), QStringLiteral("LinkURL"));
        return offeredTitle;
    }

    RunningProgram program;
};

} // namespace qx::test
