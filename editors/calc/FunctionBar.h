// panFunc, the function bar of calculation memos above the grid: the go-to box with the memo's
// named cells, the function picker with Insert Function, Cancel and Apply, and the formula
// entry that shows the active cell and writes what is typed into it.
#pragma once

#include "GoToList.h"

#include <controls/TWXHoverPic.h>
#include <controls/TWXPane.h>

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace qx::platform {
class CommandBars;
class CommandTool;
} // namespace qx::platform

namespace qx {

class CalcMemoEditor;

class FunctionBar final : public TWXPane
{
    Q_OBJECT
    Q_DISABLE_COPY(FunctionBar)

public:
    explicit FunctionBar(CalcMemoEditor &editor, QWidget *parent = nullptr);
    ~FunctionBar() override;

    platform::CommandBars *DockFunc = nullptr;
    TWXPane *panGoTo = nullptr;
    QWidget *picFunc = nullptr;
    QLabel *lblFunc = nullptr;
    // 0 Cancel, 1 Apply, 2 Insert Function.
    std::array<TWXHoverPic *, 3> hovF{};
    QLineEdit *txtFunc = nullptr;
    // The text of the formula entry when formula reference mode started (txtFunc.Tag).
    QString txtFuncTag;
    // The Cancel/Apply marker: on for a cell that holds a formula.
    bool CancelApplyMarker = false;

    platform::CommandTool *cboGoTo() const;
    // The drop-down list of named cells and its list text (the tool's tag).
    const GoToList &names() const { return m_names; }
    QString listText() const;
    // A loaded memo's list: its text before the first "~" becomes the tag, the drop-down list
    // is rebuilt from it.
    void loadList(const QString &cornerText);
    // Empty box, empty list, empty list text, empty entry (a new memo's defaults).
    void clearAll();
    void clearEntry();
    void setGoToText(const QString &text);
    QString goToText() const;
    // The go-to toolbar (toolbar 1 of DockFunc).
    void setGoToBarEnabled(bool enabled);
    bool isGoToBarEnabled() const;
    QWidget *goToEdit() const;

    // Handlers of the bar's controls.
    void hovF_Click(int Index);
    void lblFunc_Click();
    void txtFunc_GotFocus();
    void txtFunc_KeyPress(int &KeyAscii);
    void txtFunc_LostFocus();
    // Text typed into the entry and not yet confirmed goes into the active cell, as Enter
    // would write it; a memo that is left or saved keeps it.
    void commitTypedEntry();
    void DockFunc_CommandClick(platform::CommandTool *Command);
    void cboGoTo_KeyDown(int &KeyCode, int Shift);
    void cboGoTo_KeyPress(int &KeyAscii);
    // The function-bar refresh for the cell at the grid's pointer (a step of UpdateGridTB).
    void refreshFromCell();
    // The go-to box alone, while a single cell is selected: the cell's name or address.
    void refreshGoToText(int col, int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createDockFunc();
    void goToEnter(const QString &typed);
    void nameSelection(const QString &name);
    void storeList();
    void showNames();
    void applyEntry();
    void enableBarsForMode();

    CalcMemoEditor &m_editor;
    GoToList m_names;
};

} // namespace qx
