// The search panel: the side panel behind the memo window's search tab. Its bar chooses the
// scope, the grouping and the sort direction of the hits; the hit list shows what the last
// search found and opens a hit (or shows a group in the list view); the pane below it lists
// the places of the search words in the open memo (the match list).
//
// The query is the text of the memo window's search box; Suchen runs it. The memo window calls
// Init, Suchen and txtHit_KeyPress by name and sets LastSelectedNode; it finds the hit list
// "rctRep" and the match box "txtHit" by name.
#pragma once

#include "QueryCompiler.h"

#include <memosession/MemoSession.h>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QMainWindow;
class QStackedWidget;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
class Pane;
class PaneHost;
class ReportItem;
class ReportList;
class ReportRow;
namespace ado {
class Command;
class Recordset;
struct AdoError;
} // namespace ado
} // namespace qx::platform

namespace qx {

class BackgroundSearch;
class SearchPanelHost;
class TWXPane;

class sidSch final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(sidSch)
    // The element id that was current when the navigation left the tree for this panel.
    Q_PROPERTY(QString LastSelectedNode READ lastSelectedNodeId WRITE setLastSelectedNode)

public:
    explicit sidSch(std::unique_ptr<SearchPanelHost> host, QWidget *parent = nullptr);
    ~sidSch() override;

    // Refreshes the panel for the memo window's current element; every switch to its tab.
    Q_INVOKABLE void Init();
    // Runs the query of the memo window's search box and fills the hit list. A query that has
    // to go to the database runs there in the background: the hit list is filled, and the
    // first hit opened, when its rows arrive. A new search replaces one that still runs.
    Q_INVOKABLE void Suchen();
    // Enter (13) rebuilds the match list for the open memo and focuses it; the key is used up.
    Q_INVOKABLE void txtHit_KeyPress(int KeyAscii);

    // Puts the text first into the search box's history ("SuchHis"), each text once, at most
    // 20 entries.
    void AddToSearchHistory(const QString &text);
    // The element's title; id becomes its parent's id. A deleted element or a failed look-up
    // gives its notice and the root id, so that a walk up the tree ends.
    QString GetParentAndTitle(QString &id);
    // Selects the code memo's place of the match list's focused entry.
    void SelectCodeMatch();
    // Fits the match box and the count label to the panel's width.
    void ArrangeMatchBox();
    void EnableMatchBox(bool enabled);
    // Rebuilds the match list for the current element of the given type.
    void BuildMatchList(int elementType);

    // The words of the last compiled query, for the match list.
    const QStringList &HitWords() const { return m_hitWords; }
    // The node for which the match list was built last.
    const MemoNode &MatchListNode() const { return m_matchListNode; }
    // A search is running in the background.
    bool isSearching() const;

    QString lastSelectedNodeId() const { return m_lastSelectedNode.DataKey; }
    void setLastSelectedNode(const QString &elementId);

    // The marker of the match box while it stands for the query's words.
    static QString MatchListMarker();

Q_SIGNALS:
    // A search run ended: the hit list is filled (or empty) and the first hit opened.
    void searchFinished();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // sidSch.cpp: loading, the bar, the panes and the match box.
    void createControls();
    void createBar();
    void createPanes();
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload();
    void Dock_CommandClick(platform::CommandTool *Command);
    void Dock_ToolHover(platform::CommandTool *Tool);
    void chooseScope();
    void chooseGrouping();
    void chooseSortDirection(bool ascending);
    void selectScopeEntry(int position);
    int scopePosition() const;
    HitGrouping grouping() const;
    void Panes_ClientResize();

    // sidSch_Search.cpp: the search run.
    SearchContext searchContext() const;
    void startDatabaseSearch(const CompiledQuery &query);
    void searchRowsArrived(platform::ado::Recordset rows);
    void searchFailed(const platform::ado::AdoError &error);
    void showNoQuery();
    void finishSearch(bool successful, bool hadStatement);
    void endSearchRun();
    void showSearching(bool searching);
    void setCaption(const QString &caption);
    void warnAboutQuery(const CompiledQuery &query);
    BackgroundSearch &backgroundSearch();

    // sidSch_HitList.cpp: the hit list's events.
    void rctRep_SelectionChanged();
    void openGroup(const platform::ReportRow &group);
    void openHit(const platform::ReportRow &hit);
    void rctRep_MouseMove(int Button, int Shift, const QPoint &Position);
    void rctRep_RowDblClick(const platform::ReportRow &Row, int Column);
    void rctRep_MouseUp(int Button, int Shift, const QPoint &Position);
    void rctRep_KeyDown(int &KeyCode, int Shift);
    void rctRep_PreviewKeyDown(int &KeyCode, int Shift, bool &Handled);
    void repHit_PreviewKeyDown(int &KeyCode, int Shift, bool &Handled);
    void clearMatchList(const QString &emptyText);
    // sidSch_MatchList.cpp
    void addMatches(int elementType);
    void repHit_SelectionChanged();
    void SelectTextMatch();
    void SelectCalcMatch();
    // The item of the match list's focused entry, or null.
    const platform::ReportItem *focusedMatch() const;

    std::unique_ptr<SearchPanelHost> m_host;

public:
    // The controls, named as the memo window and the tests find them.
    platform::CommandBars *Dock = nullptr;
    QMainWindow *PaneF = nullptr;
    platform::PaneHost *Panes = nullptr;
    platform::ReportList *rctRep = nullptr;
    TWXPane *tabHit = nullptr;
    QLabel *lblHit = nullptr;
    QLineEdit *txtHit = nullptr;
    QLabel *lblHitTreffer = nullptr;
    platform::ReportList *repHit = nullptr;

private:
    QStackedWidget *m_hitPage = nullptr; // the hit list, or the notice while a search runs
    QLabel *m_searchingNotice = nullptr;
    std::unique_ptr<platform::ado::Command> ParentTitleCommand;
    std::unique_ptr<BackgroundSearch> m_search;
    QStringList m_hitWords;
    MemoNode m_lastSelectedNode;
    MemoNode m_matchListNode;
    // What the running search's rows are grouped by.
    HitGrouping m_searchGrouping = HitGrouping::None;
    // The hit list is filled by the program: its selection changes are not the user's (the
    // memo window's format bar carries this as its marker "x").
    bool m_fillingHits = false;
    // The panel chooses a scope entry itself: no command.
    bool m_choosingScope = false;
    // The index of the hit-list row last opened; -1 for none.
    int m_openedRow = -1;
    // Where the focus goes at the next activation: "Hit_Focus" the match box, "Rep_Focus" the
    // hit list.
    QString m_focusAtActivation;
    // The match pane's height to take when the panel first shows; 0 once taken.
    int m_matchPaneHeight = 0;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace qx
