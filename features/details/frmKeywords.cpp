// The keyword dialog's frame and its first page: the keywords the element carries and those it
// does not, moved between the two lists.
#include "frmKeywords.h"

#include "KeywordStore.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/HelpSystem.h>
#include <core/MSubclass.h>
#include <core/MainWindowHook.h>
#include <memosession/MemoSession.h>
#include <platform/ado/AdoError.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::ReportList;
using platform::ReportRow;

namespace {

// Passed both to the Help button and to the help key, so the two open the same topic.
constexpr int HelpTopic = 1160;
constexpr int FilterLength = 90;
// Positions of the items in a record, in the order addKeyword appends them; the columns use the
// same numbers.
enum KeywordItem { IdItem = 0, NameItem = 1 };

void addKeyword(ReportList &list, const QString &id, const QString &name)
{
    platform::ReportRecord &record = list.addRecord();
    record.addItem(id);
    record.addItem(name);
}

} // namespace

// The element's id is taken once, here, so the dialog keeps working on that element. The controls
// must exist before LoadLists, which fills the lists of both pages and sets their buttons.
frmKeywords::frmKeywords(MemoSession &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_store(std::make_unique<KeywordStore>(session))
    , m_elementId(session.aktNode.DataKey)
{
    setObjectName(u"frmKeywords"_s);
    setWindowTitle(u"  Keyword assignment"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    createControls();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    LoadLists();
}

// Defined here because the unique_ptr needs the complete KeywordStore to delete it, and the header
// only declares that class.
frmKeywords::~frmKeywords() = default;

void frmKeywords::Show(MemoSession &session, QWidget *owner)
{
    frmKeywords dialog(session, owner ? owner : Global::MainWindow());
    platform::ModalWait::Exec(dialog, u"frmKeywords"_s);
}

void frmKeywords::createControls()
{
    auto *layout = new QVBoxLayout(this);
    tabEdit = new QTabWidget(this);
    tabEdit->setObjectName(u"tabEdit"_s);
    tabEdit->addTab(createAssignmentPage(), u"Assignment"_s);
    tabEdit->addTab(createManagePage(), u"* Manage Keywords *"_s);
    layout->addWidget(tabEdit, 1);
    // This signal also comes for a click on the tab that is already current, so such a click reads
    // the lists again.
    connect(tabEdit, &QTabWidget::tabBarClicked, this, &frmKeywords::tabEdit_Click);

    auto *buttons = new QHBoxLayout;
    cmdHelp = new QPushButton(u"Help <F1>"_s, this);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    cmdClose = new QPushButton(u"Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    // Buttons in a QDialog are auto-default, so without this Enter in the filter or the entry line
    // could press one of them.
    for (QPushButton *b : {cmdHelp, cmdClose})
        b->setAutoDefault(false);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
    });
    resize(560, 420);
}

QWidget *frmKeywords::createAssignmentPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *lists = new QHBoxLayout;
    const char16_t *captions[] = {u"Available keywords.", u"Assigned keywords"};
    const char16_t *empties[] = {u"No Elements to show in this view.", u"No keywords assigned!"};
    auto *middle = new QVBoxLayout;
    const char16_t *moveTexts[] = {u"&Add", u"R&emove", u"Reset"};
    const char16_t *arrows[] = {u"go-next", u"go-previous", u"edit-clear"};
    // Buttons 0 and 1 share their index with the list they take rows from, which lets RefreshList
    // and the selection handlers address both with one number. Button 2 resets the assigned list.
    for (int i = 0; i < 3; ++i) {
        cmdMove[i] = new QPushButton(QIcon::fromTheme(QString::fromUtf16(arrows[i])),
                                     QString::fromUtf16(moveTexts[i]),
                                     page);
        cmdMove[i]->setObjectName(u"cmdMove%1"_s.arg(i));
        cmdMove[i]->setAutoDefault(false);
        cmdMove[i]->setEnabled(false);
    }
    cmdMove[2]->setToolTip(u"Reset to default..."_s);
    middle->addStretch();
    for (QPushButton *b : cmdMove)
        middle->addWidget(b);
    middle->addStretch();
    for (int i = 0; i < 2; ++i) {
        rep[i] = new ReportList(page);
        rep[i]->setObjectName(u"rep%1"_s.arg(i));
        setUpList(*rep[i], QString::fromUtf16(captions[i]), QString::fromUtf16(empties[i]));
        connect(rep[i], &ReportList::MouseDown, this, [this, i] { rep_MouseDown(i); });
        connect(rep[i], &ReportList::SelectionChanged, this, [this, i] { rep_SelectionChanged(i); });
        // The double-clicked row only decides whether to act; what moves is the selection of that
        // list.
        connect(rep[i], &ReportList::RowDblClick, this, [this, i](const ReportRow &row, int) {
            if (row && !row.isGroupRow())
                MoveEntry(i);
        });
    }
    // While the element carries no keyword the notice says so in dark green.
    QPalette green = rep[1]->view()->palette();
    green.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 128, 0));
    rep[1]->view()->setPalette(green);
    lists->addWidget(rep[0], 1);
    lists->addLayout(middle);
    lists->addWidget(rep[1], 1);
    layout->addLayout(lists, 1);

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(u"Search Filter:"_s, page));
    txtFilter = new QLineEdit(page);
    txtFilter->setObjectName(u"txtFilter"_s);
    txtFilter->setMaxLength(FilterLength);
    filter->addWidget(txtFilter, 1);
    layout->addLayout(filter);

    connect(cmdMove[0], &QPushButton::clicked, this, [this] { MoveEntry(0); });
    connect(cmdMove[1], &QPushButton::clicked, this, [this] { MoveEntry(1); });
    connect(cmdMove[2], &QPushButton::clicked, this, &frmKeywords::resetAssignments);
    // The filter works on the available keywords alone. Showing the list anew also brings the Add
    // button in line with what is still selected.
    connect(txtFilter, &QLineEdit::textChanged, this, [this](const QString &text) {
        rep[0]->setFilterText(text);
        RefreshList(0);
    });
    return page;
}

// Shared by all three lists. The ID column is hidden but must stay, since moving, renaming and
// deleting read the keyword's id from it. Sorting goes by column 1, the name.
void frmKeywords::setUpList(ReportList &list, const QString &caption, const QString &emptyText)
{
    list.addColumn(IdItem, u"ID"_s, 0, false)->setVisible(false);
    list.column(0)->setShowInFieldChooser(false);
    list.addColumn(NameItem, caption, 50, true)->setAutoSize(true);
    list.setSortOrder({{1, true}});
    GlobalStyling::LoadSaveReportLayout(list, {}, true, emptyText);
}

// Empties all three lists and fills them from a single read of the store. If that read fails, the
// lists are still shown with whatever arrived before the error, and the hourglass is switched off
// afterwards.
void frmKeywords::LoadLists()
{
    MSubclass::Hourglass(true);
    for (ReportList *list : {rep[0], rep[1], repWords})
        list->clearRecords();
    Global::Trap(u"Keyword assignment"_s, [&] {
        // Each keyword goes into the managed list and into exactly one of the other two: of five
        // keywords with two assigned, repWords gets five, rep[0] three and rep[1] two.
        for (const KeywordStore::Keyword &k : m_store->All(m_elementId)) {
            addKeyword(*repWords, k.id, k.name);
            addKeyword(*rep[k.assigned ? 1 : 0], k.id, k.name);
        }
    });
    RefreshList(0);
    RefreshList(1);
    SelectWordRow({});
    MSubclass::Hourglass(false);
}

// Add and Remove depend on a selection in their own list, while Reset only needs the assigned list
// to hold a record. To be called after records were added or removed, as populate brings the
// change on screen.
void frmKeywords::RefreshList(int i)
{
    rep[i]->populate();
    cmdMove[i]->setEnabled(!rep[i]->selectedRows().isEmpty());
    if (i == 1)
        cmdMove[2]->setEnabled(rep[1]->recordCount() > 0);
}

// Writes each selected keyword to the store first and changes the lists only afterwards, for the
// ones that were written. The lists are indexed 0 and 1, so 1 - S is the other one.
void frmKeywords::MoveEntry(int S)
{
    const int target = 1 - S;
    ReportList &source = *rep[S];
    struct Moving
    {
        int record;
        QString id;
        QString name;
    };
    // Index, id and name are copied out of the rows up front, because the source list loses
    // records further down while the values are still needed for the target.
    QList<Moving> selected;
    for (const ReportRow &row : source.selectedRows())
        if (const platform::ReportRecord *r = row.record())
            selected.append({r->index(),
                             r->item(IdItem).value().toString(),
                             r->item(NameItem).value().toString()});
    tabEdit->setFocus();
    QList<Moving> moved;
    bool refused = false;
    // From the last selected row to the first, as the rows leave the source list.
    Global::Trap(u"MoveEntry"_s, [&] {
        for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
            try {
                if (S == 0)
                    m_store->Assign(m_elementId, it->id);
                else
                    m_store->Unassign(m_elementId, it->id);
            } catch (const platform::ado::DatabaseError &e) {
                // Stored meanwhile by another workstation, or the keyword is gone: the lists
                // are read again below and show what the store holds.
                if (S != 0
                    || (e.Kind != platform::ado::ErrorKind::DuplicateKey
                        && e.Kind != platform::ado::ErrorKind::IntegrityViolation))
                    throw;
                // A keyword refused while assigning does not stop the others; the loop goes on
                // with the next one. Any other error, and any error while removing, is rethrown
                // and ends the loop.
                refused = true;
                continue;
            }
            // Reached only after a successful write. If an error ends the loop part way, the moves
            // already stored are in this list and are still carried out on screen.
            moved.append(*it);
        }
    });
    if (refused) {
        LoadLists();
    } else {
        // Rows come in display order, sorted by name, which need not be the order of the records.
        // Removing from the highest index down keeps the remaining indexes valid: for records 1, 4
        // and 6, taking out 1 first would turn 4 and 6 into 3 and 5.
        std::sort(moved.begin(), moved.end(), [](const Moving &a, const Moving &b) {
            return a.record > b.record;
        });
        for (const Moving &m : moved) {
            source.removeRecord(m.record);
            addKeyword(*rep[target], m.id, m.name);
        }
        // The moved keywords were appended to the target's records; populate puts them in their
        // place by name.
        RefreshList(S);
        RefreshList(target);
    }
    rep[target]->setFocus();
}

void frmKeywords::resetAssignments()
{
    // The element loses all its keywords, without a question.
    for (int i = 0; i < rep[1]->rowCount(); ++i)
        rep[1]->setRowSelected(rep[1]->row(i), true);
    // MoveEntry works on the selection, so selecting every row beforehand makes it remove them
    // all, with the same error handling as a single move.
    MoveEntry(1);
}

// A press in one list drops the selection of the other, so that Add and Remove are not both
// offered at the same time.
void frmKeywords::rep_MouseDown(int index)
{
    const int other = 1 - index;
    rep[other]->clearSelection();
    cmdMove[other]->setEnabled(false);
}

void frmKeywords::rep_SelectionChanged(int index)
{
    cmdMove[index]->setEnabled(!rep[index]->selectedRows().isEmpty());
}

void frmKeywords::tabEdit_Click(int index)
{
    // Qt reports -1 for a click on the bar beside the tabs.
    if (index < 0)
        return;
    // Both pages show the same keywords, so a change made on one, such as a deleted or renamed
    // keyword, reaches the other through this new read.
    LoadLists();
    if (index == 1) {
        cmdWords[0]->setFocus();
        repWords_SelectionChanged();
    }
}

void frmKeywords::keyPressEvent(QKeyEvent *event)
{
    // The help key is tried first and goes no further once handled; everything else gets the usual
    // dialog treatment, such as Escape closing it.
    if (HelpSystem::HelpKey(event, HelpTopic))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace qx
