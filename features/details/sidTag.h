// The tags panel: the side panel behind the memo window's tags tab. Its check tool "Edit"
// switches between two views:
// - the tag view (off): the elements of the memo database that carry a tag, all tags or the
//   one chosen in "cboFilter", grouped by type or by tag; choosing an element row opens the
//   element in the tree, choosing a group row shows the group's elements in the list view;
// - the quick-menu editor (on): the tags of the main window's quick menu "NodeTag" in menu
//   order, renamed, moved and removed there at once, and more added through the tag picker
//   under "popAdd"; every change is written to the user tags file.
//
// The memo window calls Init by name on every switch to the tab, and reaches the command
// handler through the bar host "Dock" (its "Edit" tool switched off, then clicked: the editor).
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QToolBar;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
class PropertyBag;
class ReportList;
class ReportRow;
struct ReportRowPaint;
} // namespace qx::platform

namespace qx {

class TagsPanelHost;
class frmTagAddItem;

class sidTag final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(sidTag)

public:
    explicit sidTag(std::unique_ptr<TagsPanelHost> host, QWidget *parent = nullptr);
    ~sidTag() override;

    // Rebuilds the panel in its current view. bSetFocused: the editor keeps the index of its
    // focused row (the picker's OK).
    Q_INVOKABLE void Init(bool bSetFocused = false);
    // Fills the quick-menu editor's rows from the quick menu.
    void LadeAnpassDaten();
    // The bars' commands, by the tool's key.
    void Dock_CommandClick(platform::CommandTool *Command);
    // Writes the quick menu into the user tags file and makes it the user tags bag. A failure
    // is reported; a file that cannot be written keeps the one that was there.
    void SaveTreeTagProperties();

    // The editor is shown ("Edit" on).
    bool isEditorShown() const;
    TagsPanelHost &host() const { return *m_host; }
    // The bag the names and "Count" come from (the user's once there is one); null without any.
    const platform::PropertyBag *sourceBag() const;

    // The controls, named as the memo window, the picker and the tests find them.
    platform::CommandBars *Dock = nullptr;
    platform::ReportList *rctRep = nullptr;
    QPointer<frmTagAddItem> picker;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createBars();
    void Form_Load();
    void Form_Activate();

    // The tag view.
    void LadeFilterDaten();
    void FillTagMatches(int tag);
    void fillFilterBox();
    void UpdateToolStates();
    void setListLook(bool editor);
    void showViewTools(bool editor);

    // The commands.
    void chooseFilter(platform::CommandTool &box);
    void switchView(platform::CommandTool &edit);
    void deleteTag();
    void renameTag();
    void moveTag(int step);
    void chooseGrouping(platform::CommandTool &box);
    void sortTagView(bool up);
    void groupTagView(int grouping, bool ascending);

    // The list's events.
    void rctRep_SelectionChanged();
    void openElementRow(const platform::ReportRow &row);
    void rctRep_ValueChanged(const platform::ReportRow &Row, int Column);
    void rctRep_KeyDown(int &KeyCode, int Shift);
    void rctRep_RowDblClick(const platform::ReportRow &Row, int Column);
    void rctRep_MouseUp(int Button, int Shift, const QPoint &Position);
    void rctRep_BeforeDrawRow(const platform::ReportRow &Row,
                              int Column,
                              platform::ReportRowPaint &Paint);
    void Dock_ToolHover(platform::CommandTool *Tool);
    void Dock_PopupWindowOpen(platform::CommandTool *Tool);
    void Dock_ClientResize();
    void setCaption(const QString &caption);

    std::unique_ptr<TagsPanelHost> m_host;
    QToolBar *m_topBar = nullptr;
    QToolBar *m_bottomBar = nullptr;
    bool m_picturesRegistered = false;
};

} // namespace qx
