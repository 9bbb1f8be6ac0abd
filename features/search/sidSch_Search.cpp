// The search panel's search run: the query compiled, run in the background, its rows as hits,
// the caption, the first hit opened; the search history; the parent-and-title look-up.
#include "sidSch.h"

#include "BackgroundSearch.h"
#include "HitList.h"
#include "SearchHistory.h"
#include "SearchPanelHost.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/MSubclass.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

const QString SearchContext_ = u"Memo Searching"_s;
// The window title when a search brings no hits; finishSearch puts the number of elements in its
// place when there are some.
const QString Caption = u"Memo Search Result List"_s;

} // namespace

// Compiles the text of the search box and starts the run, but does not wait for the rows:
// searchRowsArrived or searchFailed ends a database search later. An empty query or an error ends
// the run before this method returns.
void sidSch::Suchen()
{
    MemoSession &memo = m_host->session();
    bool toDatabase = false;
    const bool ran = Global::Trap(SearchContext_, [&] {
        // Positions in the scope box are one higher than the stored option: SuchOption 0 belongs
        // to position 1. searchContext takes the 1 off again.
        if (scopePosition() != memo.SuchOption + 1)
            selectScopeEntry(memo.SuchOption + 1);
        m_focusAtActivation.clear();
        rctRep->clearRecords();
        clearMatchList(u"The match list will be updated..."_s);

        platform::CommandTool *box = m_host->formatBar().tool(u"cboSuch"_s);
        const QString text = box ? box->Text().trimmed() : QString();
        const CompiledQuery query = QueryCompiler::CompileQuery(text, searchContext());
        // Kept beyond this call, because addMatches needs the words when a hit is opened, long
        // after the query itself is gone.
        m_hitWords = query.HitWords;
        // Null means that there is nothing to remember, which is not the same as an empty text.
        if (!query.HistoryText.isNull())
            AddToSearchHistory(query.HistoryText);
        // A warning does not end the run: a query that still has something to search for goes on
        // to the database once the box is closed.
        if (query.needsWarning())
            warnAboutQuery(query);
        if (!query.isEmpty()) {
            toDatabase = true;
            startDatabaseSearch(query);
            return;
        }
        showNoQuery();
    });
    // The error may have come after the background search was started, so it is cancelled before
    // the panel is given back. m_search is still null when no query has reached the database yet.
    if (!ran) {
        if (m_search)
            m_search->cancel();
        endSearchRun();
        return;
    }
    // A query that went to the database goes on when its rows arrive.
    if (!toDatabase)
        finishSearch(/*successful*/ false, /*hadStatement*/ false);
}

bool sidSch::isSearching() const
{
    return m_search && m_search->isRunning();
}

SearchContext sidSch::searchContext() const
{
    SearchContext context = SearchContextFor(m_host->session());
    context.Scope = scopePosition() - 1;
    // Without a hand-over (the panel was never entered from the tree) the current element.
    context.LastSelectedNode = m_lastSelectedNode ? m_lastSelectedNode : m_host->session().aktNode;
    context.Grouping = grouping();
    return context;
}

// Created at the first database search, with the connection options the session has at that
// moment, and then kept. The signals are connected here and not at each start, since a second
// connection would deliver the same rows twice.
BackgroundSearch &sidSch::backgroundSearch()
{
    if (!m_search) {
        m_search = std::make_unique<BackgroundSearch>(m_host->session().DB->options());
        connect(m_search.get(),
                &BackgroundSearch::Finished,
                this,
                [this](int, const platform::ado::Recordset &rows) { searchRowsArrived(rows); });
        connect(m_search.get(),
                &BackgroundSearch::Failed,
                this,
                [this](int, const platform::ado::AdoError &error) { searchFailed(error); });
    }
    return *m_search;
}

void sidSch::startDatabaseSearch(const CompiledQuery &query)
{
    showSearching(true);
    MSubclass::Hourglass(true);
    // The grouping is held from the start of the run, so that the rows are laid out as the query
    // was compiled even if the setting changes before they arrive.
    m_searchGrouping = grouping();
    backgroundSearch().start(query);
}

// A result without rows is still a completed search and goes to finishSearch with successful
// false. If filling the list fails, finishSearch is left out, so neither the caption changes nor a
// hit is opened.
void sidSch::searchRowsArrived(platform::ado::Recordset rows)
{
    bool successful = false;
    const bool filled = Global::Trap(SearchContext_, [&] {
        successful = !rows.IsEOF();
        if (successful)
            HitList::AddHits(*rctRep, rows, m_searchGrouping);
    });
    if (filled)
        finishSearch(successful, /*hadStatement*/ true);
    else
        endSearchRun();
}

void sidSch::searchFailed(const platform::ado::AdoError &error)
{
    // Reported as if the statement had failed here: the caption and the pane title stay.
    Global::Trap(SearchContext_, [&] { throw platform::ado::DatabaseError(error); });
    endSearchRun();
}

// Sets the texts for a search that had nothing to look for. finishSearch runs afterwards with
// hadStatement false and so leaves them as they are.
void sidSch::showNoQuery()
{
    txtHit->clear();
    lblHitTreffer->setText(u"  0"_s);
    ArrangeMatchBox();
    clearMatchList(u"No word matches."_s);
    // An empty query is no unsuccessful search: the list keeps no word of an earlier one.
    rctRep->setEmptyText(u"No results so far."_s);
}

// Shows the filled list, sets the caption and opens the first hit. hadStatement tells a search
// that found nothing from an empty query, whose texts are already set.
void sidSch::finishSearch(bool successful, bool hadStatement)
{
    Global::Trap(SearchContext_, [&] {
        rctRep->populate();
        if (successful && rctRep->rowCount() > 0) {
            {
                // While this is set, rctRep_SelectionChanged returns at once, so moving the focus
                // opens nothing. The block has to end before the direct call below, which would
                // otherwise do nothing either.
                const QScopedValueRollback filling(m_fillingHits, true);
                setCaption(QString::number(rctRep->recordCount()) + u" element/s found"_s);
                // Row numbers of the earlier list no longer count. If row 1 had been open and row
                // 1 got the focus again, a memo with unsaved changes would make
                // rctRep_SelectionChanged take the new hit for the open one and leave it unopened.
                m_openedRow = -1;
                const platform::ReportRow first = rctRep->row(0);
                // In a grouped list row 0 is a group heading, and opening it would show the group
                // instead of a hit, so the focus goes to row 1 if there is one.
                rctRep->setFocusedRow(first.isGroupRow() && rctRep->rowCount() > 1 ? rctRep->row(1)
                                                                                   : first);
            }
            rctRep_SelectionChanged();
        } else {
            // Suchen left the match list with its "will be updated" text. Building it for -1,
            // which is no memo kind, brings it to "No word matches."
            if (hadStatement) {
                rctRep->setEmptyText(u"The search was unsuccessful."_s);
                BuildMatchList(-1);
            }
            setCaption(Caption);
        }
        // Comes after both branches, because it passes on the caption they have just set.
        m_host->setSidePaneTitle(windowTitle());
    });
    endSearchRun();
}

// Gives the panel back after a run, whether it found hits, found none or failed. searchFinished
// therefore says that the run is over, not that it had a result.
void sidSch::endSearchRun()
{
    // The list has to be the visible page again before it takes the focus. An error here is
    // ignored, so that the hourglass still goes and the signal is still sent.
    platform::IgnoreErrors([&] {
        showSearching(false);
        rctRep->setFocus();
        m_focusAtActivation.clear();
    });
    MSubclass::Hourglass(false);
    Q_EMIT searchFinished();
}

void sidSch::showSearching(bool searching)
{
    // The cast gives both branches of the condition a common pointer type.
    m_hitPage->setCurrentWidget(searching ? static_cast<QWidget *>(m_searchingNotice) : rctRep);
}

void sidSch::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void sidSch::warnAboutQuery(const CompiledQuery &query)
{
    // The plain message box of the platform, not the program's own.
    QMessageBox box(QMessageBox::Warning,
                    CompiledQuery::FailureTitle(),
                    query.FailureMessage(),
                    QMessageBox::Ok,
                    window());
    // The message quotes the query as typed.
    box.setTextFormat(Qt::PlainText);
    box.setProperty("modalPrompt", box.text());
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setProperty("modalResult", 1);
    platform::ModalWait::Exec(box, u"msgbox"_s);
}

// Shares m_fillingHits with the hit list: while the box gets its new entries, a nested call
// returns at once and rctRep_SelectionChanged opens nothing. Without the box nothing is written to
// the settings either.
void sidSch::AddToSearchHistory(const QString &text)
{
    if (m_fillingHits)
        return;
    const QScopedValueRollback filling(m_fillingHits, true);
    platform::CommandTool *box = m_host->formatBar().tool(u"cboSuch"_s);
    if (!box)
        return;
    const QStringList entries = SearchHistory::AddToSearchHistory(box->ComboItems(), text);
    box->setComboItems(entries);
    Global::WriteSetting(u"SuchHis"_s, SearchHistory::SettingText(entries), /*isNumber*/ false);
}

// id goes in as the element and comes out as its parent, so a caller can climb the tree by passing
// the same variable again. When the element is gone or cannot be read, id becomes the root's and
// the title is a message in angle brackets, so that the climb does not go on from an unknown
// place.
QString sidSch::GetParentAndTitle(QString &id)
{
    QString title;
    const bool read = platform::IgnoreErrors([&] {
        // The exception ends in IgnoreErrors just above, which then returns false, so a missing
        // command gives the same result as a failed query.
        if (!ParentTitleCommand)
            throw platform::ado::DatabaseError(
                    {0, u"No connection."_s, {}, {}, platform::ado::ErrorKind::Closed});
        ParentTitleCommand->Parameters(0).Value = id;
        const platform::ado::Recordset rs = ParentTitleCommand->Execute();
        if (rs.IsEOF()) {
            id = MemoSchema::RootID;
            title = u"<Meanwhile, the document has been deleted>"_s;
            return;
        }
        id = rs.Value(0).isNull() ? QString() : rs.Value(0).toString();
        title = rs.Value(1).toString();
    });
    if (!read) {
        id = MemoSchema::RootID;
        return u"<The path could not be determined>"_s;
    }
    return title;
}

// searchContext uses this node in place of the current element. For an id other than the current
// one nothing but the id is known, so the node is built from it with type 0.
void sidSch::setLastSelectedNode(const QString &elementId)
{
    const MemoNode &current = m_host->session().aktNode;
    // The memo window hands over its current node's id; its type decides how the scope
    // "Current Element" reads it.
    if (current.DataKey == elementId)
        m_lastSelectedNode = current;
    else
        m_lastSelectedNode = MemoNode{elementId, elementId, QString(), 0};
}

} // namespace qx
