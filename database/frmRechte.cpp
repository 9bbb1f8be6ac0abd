/*
 * Builds and runs the dialog that says which users and groups hold which of five rights on one
 * memo element. Groups and users are read into Entries, merged with the element's rights rows, and
 * split into two record lists: 0 for those that can be added, 1 for those assigned. The record
 * lists hold the working state; the tree widgets are redrawn from them, and each tree item carries
 * the position of its record. Moves and box clicks change only these records, and the database is
 * written when SaveRights hands the assigned set to the RightsWriter. A user without the change
 * right gets the same view with its editing controls off.
 */
#include "frmRechte.h"

#include "MemoSchema.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <core/MSubclass.h>
#include <platform/ado/AdoError.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/DataText.h>
#include <platform/runtime/ModalWait.h>

#include <QCheckBox>
#include <QCollator>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;
using ElementRights::UserRights;

namespace {

constexpr int RightsHelpTopic = 17;

// The one visible column. The other eight are hidden and carry the record's values as text, so
// code that reads an item by column number depends on this order.
constexpr int NameColumn = 3;
// Stored on column 0: the item's position in m_records, which differs from its row as soon as the
// filter hides a record.
constexpr int RecordRole = Qt::UserRole + 1;

// Box n (1 to 5) edits this right; the order is the one of the list's columns.
bool &rightOf(UserRights &rights, int box)
{
    // Returns a reference so that callers can both read and write the right. It needs a modifiable
    // object, which is why readers pass in a copy. Box 0 stands for all five together and must not
    // be passed: it would fall into the default branch and change rChg.
    switch (box) {
    case 1:
        return rights.rEdit;
    case 2:
        return rights.rRead;
    case 3:
        return rights.rDel;
    case 4:
        return rights.rExp;
    default:
        return rights.rChg;
    }
}

// 0 clear, 1 ticked, 2 mixed, as the boxes' values are counted.
int boxValue(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// Calling this does not run chkRecht_Click, since that hangs on clicked and not on a state change.
// The boxes can therefore be set from code without writing anything into the records.
void setBoxValue(QCheckBox *box, int value)
{
    // Only a mixed box may cycle through "mixed"; a user's click on it ticks it.
    box->setTristate(value == 2);
    box->setCheckState(value == 2   ? Qt::PartiallyChecked
                       : value == 1 ? Qt::Checked
                                    : Qt::Unchecked);
}

// "Test User" and "tuser" give "Test User (tuser)". A null value counts as empty text, but the
// brackets stay.
QString nameOfUser(const QVariant &fullname, const QVariant &winUsr)
{
    return fullname.toString() + u" ("_s + winUsr.toString() + u")"_s;
}

} // namespace

// The widgets have to exist before Form_Load, which positions the wait panel and fills the lists.
frmRechte::frmRechte(ado::Connection &conn,
                     const QString &memoTable,
                     Element element,
                     ElementRights::RightsHolder currentUser,
                     QWidget *parent)
    : QDialog(parent)
    , m_conn(conn)
    , m_memoTable(memoTable)
    , m_element(std::move(element))
    , m_user(std::move(currentUser))
{
    setObjectName(u"frmRechte"_s);
    createControls();
    Form_Load();
}

frmRechte::~frmRechte() = default;

// Runs the dialog to its end and returns its result. The element is opened again only after the
// modal wait is over, and only if the dialog asks for it and a callback was given; this does not
// depend on whether the dialog ended with OK or Cancel.
int frmRechte::Init(ado::Connection &conn,
                    const QString &memoTable,
                    Element element,
                    ElementRights::RightsHolder currentUser,
                    const std::function<void()> &reopenElement,
                    QWidget *parent)
{
    frmRechte dialog(conn, memoTable, std::move(element), std::move(currentUser), parent);
    const int result = platform::ModalWait::Exec(dialog, u"frmRechte"_s);
    if (dialog.ReloadOnClose() && reopenElement)
        reopenElement();
    return result;
}

void frmRechte::createControls()
{
    setWindowTitle(u" Access Permissions for Element"_s);
    tabEdit = new QTabWidget(this);
    tabEdit->setObjectName(u"tabEdit"_s);
    // The caption stays empty here because it holds the element's title, which readElementRows
    // puts in.
    tabEdit->addTab(createRightsPage(), QString());
    tabEdit->addTab(createInfoPage(), u"Info"_s);
    // Connected after both pages are in, because inserting the first tab already makes it current
    // and would call tabEdit_Click during construction.
    connect(tabEdit, &QTabWidget::currentChanged, this, &frmRechte::tabEdit_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabEdit);
    layout->addLayout(createButtons());
    createWaitPanel();
    resize(760, 470);
}

QWidget *frmRechte::createRightsPage()
{
    auto *page0 = new QWidget;
    lblInf0 = new QLabel(u"Search Filter:"_s);
    lblInf0->setObjectName(u"lblInf(0)"_s);
    txtFilter = new QLineEdit;
    txtFilter->setObjectName(u"txtFilter"_s);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(lblInf0);
    filterRow->addWidget(txtFilter);
    auto *optionRow = new QHBoxLayout;
    const QString optionCaptions[] = {u"Users and Groups"_s, u"Only Users"_s, u"Only Groups"_s};
    for (int i = 0; i < 3; ++i) {
        optFilter[i] = new QRadioButton(optionCaptions[i]);
        optFilter[i]->setObjectName(u"optFilter(%1)"_s.arg(i));
        optionRow->addWidget(optFilter[i]);
        connect(optFilter[i], &QRadioButton::clicked, this, &frmRechte::applyFilter);
    }
    // setChecked does not emit clicked, so applyFilter is not run here, where the lists do not
    // exist yet.
    optFilter[0]->setChecked(true);
    connect(txtFilter, &QLineEdit::textChanged, this, &frmRechte::applyFilter);
    createLists();

    // Both lists share the grid with other controls: the left one fills rows 2 and 3 below the
    // filter, the right one rows 0 to 2 above the boxes. Putting the nested layouts into this grid
    // also makes page0 the parent of their widgets.
    auto *grid = new QGridLayout(page0);
    grid->addLayout(filterRow, 0, 0);
    grid->addLayout(optionRow, 1, 0);
    grid->addWidget(rep[0], 2, 0, 2, 1);
    grid->addLayout(createMoveButtons(), 2, 1);
    grid->addWidget(rep[1], 0, 2, 3, 1);
    grid->addLayout(createRightBoxes(), 3, 2);
    return page0;
}

// Creates both lists in the same form, so that index 0 or 1 picks the list, its records, its empty
// text and its move button alike.
void frmRechte::createLists()
{
    const QString listCaptions[] = {u"Users and Groups"_s, u"Assigned"_s};
    for (int i = 0; i < 2; ++i) {
        rep[i] = new QTreeWidget;
        rep[i]->setObjectName(u"rep(%1)"_s.arg(i));
        rep[i]->setHeaderLabels({u"ID"_s,
                                 u"UsrOrGrpID"_s,
                                 u"Typ"_s,
                                 listCaptions[i],
                                 u"rEdit"_s,
                                 u"rRead"_s,
                                 u"rDel"_s,
                                 u"rExp"_s,
                                 u"rChg"_s});
        for (int column = 0; column < 9; ++column)
            rep[i]->setColumnHidden(column, column != NameColumn);
        rep[i]->setColumnWidth(NameColumn, 300);
        rep[i]->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
        rep[i]->setRootIsDecorated(false);
        rep[i]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The filter reports when a list gets the focus, which is what makes eventFilter call
        // rep_GotFocus.
        rep[i]->installEventFilter(this);
        // m_filling is set while code rebuilds or selects items. Without this check each such step
        // would refill the boxes from a half-built list.
        connect(rep[i], &QTreeWidget::itemSelectionChanged, this, [this, i] {
            if (!m_filling)
                rep_SelectionChanged(i);
        });
        connect(rep[i], &QTreeWidget::itemDoubleClicked, this, [this, i] { MoveEntries(i); });
    }
    const QString emptyTexts[] = {u"No Elements to show in this view."_s,
                                  u"All users have full access."_s};
    for (int i = 0; i < 2; ++i) {
        // The label lies on the list's viewport, so it appears inside the empty list. RefreshList
        // shows or hides it.
        m_emptyText[i] = new QLabel(emptyTexts[i], rep[i]->viewport());
        m_emptyText[i]->setObjectName(u"emptyText(%1)"_s.arg(i));
        auto *overlay = new QVBoxLayout(rep[i]->viewport());
        overlay->addWidget(m_emptyText[i], 0, Qt::AlignHCenter | Qt::AlignTop);
    }
    m_emptyText[1]->setStyleSheet(u"color: rgb(0, 128, 0);"_s);
}

QLayout *frmRechte::createMoveButtons()
{
    // Buttons 0 and 1 bear the number of the list they take entries from: cmdMove[0] moves out of
    // list 0, cmdMove[1] out of list 1. Several methods use cmdMove[index] with a list index and
    // rely on that.
    auto *moveColumn = new QVBoxLayout;
    const QString moveCaptions[] = {u"   &Add"_s, u"   R&emove"_s, u"Reset"_s, u"   My&self"_s};
    for (int i = 0; i < 4; ++i) {
        cmdMove[i] = new QPushButton(moveCaptions[i]);
        cmdMove[i]->setObjectName(u"cmdMove(%1)"_s.arg(i));
        // All four start disabled; RefreshList and the selection handlers switch them on once
        // there is something to move and the user may change rights.
        cmdMove[i]->setEnabled(false);
        moveColumn->addWidget(cmdMove[i]);
        connect(cmdMove[i], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
    }
    cmdMove[0]->setIcon(platform::Icons::picture(u"MoveRight"_s));
    cmdMove[1]->setIcon(platform::Icons::picture(u"MoveLeft"_s));
    cmdMove[3]->setIcon(platform::Icons::picture(u"UsrA"_s));
    cmdMove[2]->setToolTip(u"Reset to default..."_s);
    cmdMove[3]->setToolTip(u"Add Own User Name"_s);
    moveColumn->addStretch();
    return moveColumn;
}

QLayout *frmRechte::createRightBoxes()
{
    auto *rightsColumn = new QVBoxLayout;
    const QString boxCaptions[] = {u"Full Access"_s,
                                   u"Access Permission: Edit"_s,
                                   u"Access Permission: Read"_s,
                                   u"Access Permission: Delete"_s,
                                   u"Export/Print/Drag && Drop"_s,
                                   u"Change Permissions"_s};
    // Box 0 is the sum of the other five, and boxes 1 to 5 must keep the numbering of rightOf,
    // because the loop index is what chkRecht_Click receives.
    for (int i = 0; i < 6; ++i) {
        chkRecht[i] = new QCheckBox(boxCaptions[i]);
        chkRecht[i]->setObjectName(u"chkRecht(%1)"_s.arg(i));
        chkRecht[i]->setEnabled(false);
        rightsColumn->addWidget(chkRecht[i]);
        connect(chkRecht[i], &QCheckBox::clicked, this, [this, i] { chkRecht_Click(i); });
    }
    chkForAll = new QCheckBox(u"Permissions for subordinate elements"_s);
    chkForAll->setObjectName(u"chkForAll"_s);
    chkForAll->setEnabled(false);
    lblCanChange = new QLabel(u"You have no\nchange authorization."_s);
    lblCanChange->setObjectName(u"lblCanChange"_s);
    lblCanChange->setStyleSheet(u"color: rgb(192, 0, 0);"_s);
    lblCanChange->hide();
    rightsColumn->addWidget(chkForAll);
    rightsColumn->addWidget(lblCanChange);
    return rightsColumn;
}

QWidget *frmRechte::createInfoPage()
{
    auto *page1 = new QWidget;
    auto *info = new QVBoxLayout(page1);
    txtInfLogin = new QLineEdit;
    txtInfLogin->setObjectName(u"txtInfLogin"_s);
    txtInfLogin->setReadOnly(true);
    lstInfGrp = new QListWidget;
    lstInfGrp->setObjectName(u"lstInfGrp"_s);
    lstInfUsr = new QListWidget;
    lstInfUsr->setObjectName(u"lstInfUsr"_s);
    info->addWidget(new QLabel(u"You are logged in as:"_s));
    info->addWidget(txtInfLogin);
    info->addWidget(new QLabel(u"You are a member of the following groups:"_s));
    auto *groups = new QHBoxLayout;
    groups->addWidget(lstInfGrp);
    groups->addWidget(lstInfUsr);
    info->addLayout(groups);
    connect(lstInfGrp, &QListWidget::currentRowChanged, this, &frmRechte::lstInfGrp_Click);
    return page1;
}

QLayout *frmRechte::createButtons()
{
    cmdSaveClose = new QPushButton(u"&OK"_s);
    cmdSaveClose->setObjectName(u"cmdSaveClose"_s);
    cmdSave = new QPushButton(u"Apply"_s);
    cmdSave->setObjectName(u"cmdSave"_s);
    cmdCancel = new QPushButton(u"Cancel"_s);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdHelp = new QPushButton(u"Help <F1>"_s);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        HelpSystem::ShowHelp(RightsHelpTopic, u"Main"_s);
    });
    // Push buttons in a QDialog are auto-default unless told otherwise. Switching that off keeps
    // Enter from choosing one of these four as the default button.
    for (QPushButton *button : {cmdSaveClose, cmdSave, cmdCancel, cmdHelp})
        button->setAutoDefault(false);
    // The dialog closes only after a successful save; after a refused or failed one it stays open
    // with the entries as the user left them.
    connect(cmdSaveClose, &QPushButton::clicked, this, [this] {
        if (SaveRights())
            accept();
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { (void) SaveRights(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdSaveClose);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    return buttons;
}

void frmRechte::createWaitPanel()
{
    // The panel belongs to no layout, so that it can lie over the other controls. Its place
    // therefore has to be set by hand, which Form_Load does.
    pnlWait = new QFrame(this);
    pnlWait->setObjectName(u"pnlWait"_s);
    pnlWait->setFrameShape(QFrame::Box);
    pnlWait->setAutoFillBackground(true);
    auto *wait = new QVBoxLayout(pnlWait);
    auto *waitCaption = new QLabel(u"Please wait..."_s);
    waitCaption->setStyleSheet(u"font-weight: bold;"_s);
    wait->addWidget(waitCaption);
    wait->addWidget(new QLabel(u"Permissions are set..."_s));
    prgs = new QProgressBar;
    prgs->setObjectName(u"prgs"_s);
    wait->addWidget(prgs);
    pnlWait->hide();
}

void frmRechte::Form_Load()
{
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    m_changed = false;
    m_reloadOnClose = false;
    pnlWait->adjustSize();
    // Centres the panel from the sizes known now: in a dialog of 760 by 470, a panel of 200 by 110
    // would go to 280, 180.
    pnlWait->move((width() - pnlWait->width()) / 2, (height() - pnlWait->height()) / 2);
    // Must exist before loadEntries, because placeEntries asks it whether the user may change the
    // rights.
    m_writer = std::make_unique<RightsWriter>(m_conn, m_memoTable, m_user);
    Global::Trap(u"Custom Permissions"_s, [&] { loadEntries(); });
    MSubclass::Hourglass(false);
}

// The order of the steps matters: the rights rows are matched against Entries, the record lists
// are made from the result, and showRightsState needs both the lists and m_canChange.
void frmRechte::loadEntries()
{
    Entries.clear();
    // A group entry has GrpID set and UserID empty, a user entry the other way round. Later steps
    // tell the two kinds apart by that alone. Groups count as active throughout.
    for (ado::Recordset rs = m_conn.Execute(u"SELECT ID,Bez FROM Gruppen"_s); !rs.IsEOF();
         rs.MoveNext())
        Entries.push_back(
                {{}, rs.Fields(0).Value.toString(), {}, rs.Fields(1).Value.toString(), true, {}});
    // The user row with the ID MemoSchema::RootID is left out, so it is not offered, and a rights
    // row naming it finds no entry to match.
    ado::Command users(m_conn, u"SELECT ID,Fullname,WinUsr,Aktiv FROM Benutzer WHERE ID<>?"_s);
    users.Parameters(users.Append(ado::adGUID)).Value = MemoSchema::RootID;
    for (ado::Recordset rs = users.Execute(); !rs.IsEOF(); rs.MoveNext())
        Entries.push_back({{},
                           {},
                           rs.Fields(0).Value.toString(),
                           nameOfUser(rs.Fields(1).Value, rs.Fields(2).Value),
                           rs.Fields(3).Value.toInt() != 0,
                           {}});
    readElementRows();
    placeEntries();
    showRightsState();
}

void frmRechte::readElementRows()
{
    chkForAll->setEnabled(m_element.typ < 10);
    tabEdit->setTabText(0, platform::plainCaption(u"Element: '"_s + m_element.title + u"'"_s));

    // The table name depends on the memo table and has to be put into the text, while the
    // element's id is bound as a GUID parameter.
    ado::Command rows(m_conn,
                      u"SELECT ID,GrpID,UserID,rEdit,rRead,rDel,rExp,rChg FROM %1 WHERE MemoID=?"_s
                              .arg(ElementRights::RightsTable(m_memoTable)));
    rows.Parameters(rows.Append(ado::adGUID)).Value = m_element.id;
    for (ado::Recordset rs = rows.Execute(); !rs.IsEOF(); rs.MoveNext()) {
        const QString grp = rs.Fields(1).Value.toString(), usr = rs.Fields(2).Value.toString();
        // An entry is compared only by the id it has. Without the isEmpty checks a user entry's
        // empty GrpID would equal the empty GrpID of a row that belongs to some other user.
        const auto match = std::find_if(Entries.begin(), Entries.end(), [&](const RightsEntry &e) {
            return (!e.GrpID.isEmpty() && e.GrpID.compare(grp, Qt::CaseInsensitive) == 0)
                   || (!e.UserID.isEmpty() && e.UserID.compare(usr, Qt::CaseInsensitive) == 0);
        });
        if (match == Entries.end())
            continue; // a holder that no longer exists is not shown
        // A filled RowID is the mark by which placeEntries takes the entry as assigned, even if
        // none of its five rights is set.
        match->RowID = rs.Fields(0).Value.toString();
        UserRights &r = match->rights;
        r.rEdit = rs.Fields(3).Value.toInt() != 0;
        r.rRead = rs.Fields(4).Value.toInt() != 0;
        r.rDel = rs.Fields(5).Value.toInt() != 0;
        r.rExp = rs.Fields(6).Value.toInt() != 0;
        r.rChg = rs.Fields(7).Value.toInt() != 0;
    }
}

// Turns Entries into the records of the two lists: with a rights row into list 1, without one into
// list 0.
void frmRechte::placeEntries()
{
    for (const RightsEntry &e : Entries) {
        const bool hasRow = !e.RowID.isEmpty();
        // An inactive user is not offered for adding, but one who already has a rights row stays
        // visible and can be removed.
        if (!hasRow && !e.Active)
            continue;
        // The third value is the kind, 0 for a group and 1 for a user. Sorting, icons, the filter
        // and assignments all go by it.
        Record record{e.RowID,
                      e.GrpID.isEmpty() ? e.UserID : e.GrpID,
                      e.GrpID.isEmpty() ? 1 : 0,
                      e.DisplayName,
                      e.Active,
                      hasRow ? e.rights : UserRights{}};
        m_records[hasRow ? 1 : 0].push_back(record);
    }
    // Worked out on the server over all of the element's rows: rows of holders that no longer
    // exist count, so such an element does not fall open to whoever opens this dialog.
    try {
        m_canChange = m_writer->MayChangeRights(m_element.id);
    } catch (const ado::DatabaseError &) {
        // If the question cannot be answered, the dialog opens for viewing only.
        m_canChange = false;
    }
    // Only after m_canChange is settled, since RefreshList uses it to enable the move buttons.
    RefreshList(0);
    RefreshList(1);
}

void frmRechte::showRightsState()
{
    if (!m_canChange) {
        cmdSaveClose->hide();
        cmdSave->hide();
        cmdCancel->setText(u"Close"_s);
        lblCanChange->show();
        // The assigned list is not among the disabled widgets, so its entries can still be
        // selected and their rights read in the disabled boxes.
        for (QWidget *w : std::initializer_list<QWidget *>{rep[0],
                                                           lblInf0,
                                                           txtFilter,
                                                           optFilter[0],
                                                           optFilter[1],
                                                           optFilter[2],
                                                           cmdMove[2],
                                                           cmdMove[3],
                                                           chkForAll})
            w->setEnabled(false);
    }
    if (rep[1]->topLevelItemCount() > 0) {
        rep[1]->setFocus();
        // Selecting is done silently and followed by one direct call, so the boxes are filled
        // once, after the selection is complete.
        m_filling = true;
        rep[1]->setCurrentItem(rep[1]->topLevelItem(0));
        rep[1]->topLevelItem(0)->setSelected(true);
        m_filling = false;
        rep_SelectionChanged(1);
    }
}

// Sorts the records of one list and rebuilds its items. Sorting and rebuilding belong together:
// sorting moves the records, so the positions held by the old items are void. Whoever adds or
// erases records must call this before selectedRecords is used again.
void frmRechte::RefreshList(int index)
{
    std::vector<Record> &records = m_records[index];
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Groups (0) come before users (1), and within a kind the names are ordered by the collator
    // without regard to case.
    std::stable_sort(records.begin(), records.end(), [&collator](const Record &a, const Record &b) {
        if (a.typ != b.typ)
            return a.typ < b.typ;
        return collator.compare(a.name, b.name) < 0;
    });
    QTreeWidget *list = rep[index];
    m_filling = true;
    list->clear();
    for (int i = 0; i < int(records.size()); ++i) {
        Record &record = records[i];
        if (!record.shown)
            continue;
        auto *item = new QTreeWidgetItem(list);
        const bool bits[] = {record.rights.rEdit,
                             record.rights.rRead,
                             record.rights.rDel,
                             record.rights.rExp,
                             record.rights.rChg};
        item->setText(0, record.rowId);
        item->setText(1, record.holderId);
        item->setText(2, QString::number(record.typ));
        item->setText(NameColumn, record.name);
        for (int b = 0; b < 5; ++b)
            item->setText(4 + b, bits[b] ? u"1"_s : u"0"_s);
        item->setIcon(NameColumn,
                      platform::Icons::picture(record.typ == 0 ? u"Grp"_s
                                               : record.active ? u"UsrA"_s
                                                               : u"UsrD"_s));
        // The position in the sorted records, not the row: with record 1 of three filtered out,
        // the second row holds 2.
        item->setData(0, RecordRole, i);
        // MoveEntries marks what it has moved, so that it arrives selected. The mark is cleared at
        // once and does not select the entry again at the next rebuild.
        item->setSelected(record.marked);
        record.marked = false;
        // "Myself" follows the user's own entry: found in list 0 it can be added, found in list 1
        // it is already assigned and the button goes off.
        if (record.typ == 1 && record.holderId.compare(m_user.userId, Qt::CaseInsensitive) == 0)
            cmdMove[3]->setEnabled(index == 0 && m_canChange);
    }
    m_filling = false;
    // An empty assigned list means that everybody has full access: said in green.
    m_emptyText[index]->setVisible(list->topLevelItemCount() == 0);
    if (index == 1)
        cmdMove[2]->setEnabled(!records.empty() && m_canChange);
    cmdMove[index]->setEnabled(!list->selectedItems().isEmpty() && m_canChange);
}

QList<int> frmRechte::selectedRecords(int index) const
{
    QList<int> selected;
    for (const QTreeWidgetItem *item : rep[index]->selectedItems())
        selected << item->data(0, RecordRole).toInt();
    // selectedItems gives no order to rely on, and MoveEntries needs the positions ascending in
    // order to walk them backwards.
    std::sort(selected.begin(), selected.end());
    return selected;
}

// Moves the selected entries of list index to the other list; the move buttons and a double click
// both end up here.
void frmRechte::MoveEntries(int index)
{
    // The double click does not pass through the buttons, so their disabled state does not stop it
    // and the right has to be checked here.
    if (!m_canChange)
        return;
    const int target = 1 - index;
    Global::Trap(u"MoveEntry"_s, [&] {
        m_changed = true;
        tabEdit->setFocus();
        const QList<int> selected = selectedRecords(index);
        // From the highest position down, because each erase shifts everything behind it. With 1
        // and 4 selected, 4 goes first and 1 still points to the right record; the other way
        // round, 4 would mean the former 5.
        for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
            Record moved = m_records[index].at(*it);
            moved.marked = true;
            // The moved entry is shown even if the text filter does not match it; the next
            // applyFilter decides anew for list 0.
            moved.shown = true;
            // The former rights are dropped in both directions, so an entry removed and added
            // again does not come back with its old ticks.
            moved.rights = UserRights::all(false);
            m_records[target].push_back(moved);
            m_records[index].erase(m_records[index].begin() + *it);
        }
        RefreshList(index);
        RefreshList(target);
        // RefreshList selects with m_filling set, so the selection handler stays silent and the
        // boxes have to be filled from here.
        if (target == 1)
            fillCheckBoxes();
    });
    rep[target]->setFocus();
}

void frmRechte::cmdMove_Click(int index)
{
    switch (index) {
    case 0:
    case 1:
        MoveEntries(index);
        break;
    case 2:
        // Reset is the removal of every assigned entry, done through the selection that
        // MoveEntries reads.
        rep[1]->selectAll();
        MoveEntries(1);
        break;
    case 3: {
        // Narrows the selection in list 0 to the user's own entry, silently, and then moves it
        // like any other. Only items in the list are searched, so an entry hidden by the filter is
        // not found.
        m_filling = true;
        bool found = false;
        for (int i = 0; i < rep[0]->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = rep[0]->topLevelItem(i);
            const bool own = item->text(2) == u"1"_s
                             && item->text(1).compare(m_user.userId, Qt::CaseInsensitive) == 0;
            item->setSelected(own);
            found |= own;
        }
        m_filling = false;
        if (found)
            MoveEntries(0);
        cmdMove[3]->setEnabled(false);
        break;
    }
    }
}

// Keeps the selection in one list at a time. The other list is cleared with m_filling set, so its
// handler does not run, and its move button and the boxes are brought up to date here instead.
void frmRechte::rep_GotFocus(int index)
{
    const int other = 1 - index;
    m_filling = true;
    rep[other]->clearSelection();
    m_filling = false;
    cmdMove[other]->setEnabled(false);
    // Tested after the clearing: when list 0 gets the focus, nothing is selected in list 1 any
    // more and all the boxes go off.
    const bool fullAccess = !rep[1]->selectedItems().isEmpty() && m_canChange;
    chkRecht[0]->setEnabled(fullAccess);
    for (int n = 1; n <= 5; ++n)
        chkRecht[n]->setEnabled(fullAccess && boxValue(chkRecht[0]) == 0);
    // Without a selected assigned entry the boxes show nothing; a read-only view keeps showing
    // the selected entry's rights in its disabled boxes.
    if (rep[1]->selectedItems().isEmpty()) {
        for (QCheckBox *box : chkRecht)
            setBoxValue(box, 0);
    }
}

void frmRechte::rep_SelectionChanged(int index)
{
    cmdMove[index]->setEnabled(!rep[index]->selectedItems().isEmpty() && m_canChange);
    if (index == 1)
        fillCheckBoxes();
}

// Shows the rights of the selected assigned entries in the boxes. It only reads the records, and
// also fills the boxes when the user may not change them.
void frmRechte::fillCheckBoxes()
{
    for (QCheckBox *box : chkRecht) {
        setBoxValue(box, 0);
        box->setEnabled(m_canChange);
    }
    const QList<int> selected = selectedRecords(1);
    if (selected.isEmpty())
        return;
    bool anyClear = false, anyMixed = false;
    for (int n = 1; n <= 5; ++n) {
        UserRights first = m_records[1].at(selected.first()).rights;
        // The first entry's value is the measure, and one that differs makes the box mixed: three
        // entries with rEdit 1, 1, 0 give 2, while 0, 0, 0 gives 0.
        const bool value = rightOf(first, n);
        int shown = value ? 1 : 0;
        for (int i : selected) {
            UserRights r = m_records[1].at(i).rights;
            if (rightOf(r, n) != value)
                shown = 2;
        }
        setBoxValue(chkRecht[n], shown);
        anyClear |= shown == 0;
        anyMixed |= shown == 2;
    }
    // Full access is clear as soon as one right is clear for the whole selection. Otherwise box
    // values 1, 1, 2, 1, 1 make it mixed and five ones tick it. In both cases the single boxes are
    // locked until full access is unticked.
    if (!anyClear) {
        setBoxValue(chkRecht[0], anyMixed ? 2 : 1);
        for (int n = 1; n <= 5; ++n)
            chkRecht[n]->setEnabled(false);
    }
}

void frmRechte::writeBoxToSelection(int box)
{
    const int value = boxValue(chkRecht[box]);
    // A mixed box says nothing about the single entries, so each keeps its own value.
    if (value == 2)
        return;
    // Changes the records and the hidden column texts directly. Box 1 belongs to column 4 and box
    // 5 to column 8, hence 3 + box. No rebuild is needed, so the selection stays.
    for (int i : selectedRecords(1))
        rightOf(m_records[1][i].rights, box) = value == 1;
    for (QTreeWidgetItem *item : rep[1]->selectedItems())
        item->setText(3 + box, value == 1 ? u"1"_s : u"0"_s);
}

void frmRechte::chkRecht_Click(int index)
{
    if (!chkRecht[0]->isEnabled())
        return;
    m_changed = true;
    QCheckBox *box = chkRecht[index];
    // Takes the state Qt has already switched to and ends the mixed mode: after a click on a mixed
    // box it is ticked, and the next click clears it.
    setBoxValue(box, box->checkState() == Qt::Checked ? 1 : 0);
    if (index == 0) {
        const int value = boxValue(box);
        // Full access passes its value on to all five rights of every selected entry. Ticking also
        // locks the single boxes; unticking clears all five and frees them again.
        for (int n = 1; n <= 5; ++n) {
            setBoxValue(chkRecht[n], value);
            writeBoxToSelection(n);
            chkRecht[n]->setEnabled(value == 0);
        }
        return;
    }
    writeBoxToSelection(index);
    // Has to come before the count below, since it can change further boxes. Ticking Delete on an
    // entry with no rights also ticks Read, leaving two of five, so full access stays clear.
    applyReadRule(index);
    bool all = true;
    for (int n = 1; n <= 5; ++n)
        all &= boxValue(chkRecht[n]) == 1;
    // A mixed box does not count as ticked, so full access is reached only when every selected
    // entry has all five rights.
    setBoxValue(chkRecht[0], all ? 1 : 0);
    if (all) {
        for (int n = 1; n <= 5; ++n)
            chkRecht[n]->setEnabled(false);
    }
}

void frmRechte::applyReadRule(int changedBox)
{
    // Must be the number under which rightOf gives rRead.
    constexpr int ReadBox = 2;
    if (changedBox == ReadBox && boxValue(chkRecht[ReadBox]) == 0) {
        // Without the read right no other right means anything.
        for (int n : {1, 3, 4, 5}) {
            setBoxValue(chkRecht[n], 0);
            writeBoxToSelection(n);
        }
    } else if (changedBox != ReadBox && boxValue(chkRecht[changedBox]) == 1) {
        // Any other right brings the read right with it, for all the selected entries. Unticking
        // another right leaves Read as it is.
        setBoxValue(chkRecht[ReadBox], 1);
        writeBoxToSelection(ReadBox);
    }
}

void frmRechte::applyFilter()
{
    const QString text = txtFilter->text();
    const int option = optFilter[1]->isChecked() ? 1 : optFilter[2]->isChecked() ? 2 : 0;
    // Only the entries that can be added are filtered; the assigned ones stay in view. An empty
    // text is contained in every name, so then the option alone decides.
    for (Record &record : m_records[0]) {
        const bool kindShown = !(option == 1 && record.typ == 0)
                               && !(option == 2 && record.typ == 1);
        record.shown = kindShown && record.name.contains(text, Qt::CaseInsensitive);
    }
    RefreshList(0);
}

// Builds the set to be saved from holder, kind and rights. Everything is looked up in m_records
// through the stored position, so the hidden texts play no part.
QList<RightsAssignment> frmRechte::assignments() const
{
    QList<RightsAssignment> set;
    // In list order, as the user sees them.
    for (int i = 0; i < rep[1]->topLevelItemCount(); ++i) {
        const Record &record = m_records[1].at(rep[1]->topLevelItem(i)->data(0, RecordRole).toInt());
        set.append({record.holderId, record.typ == 0, record.rights});
    }
    return set;
}

bool frmRechte::SaveRights()
{
    // Noted by Apply as well as by OK, and not taken back by a later Cancel, so an element changed
    // with Apply is still opened again afterwards.
    m_reloadOnClose = m_changed;
    const QList<RightsAssignment> set = assignments();
    if (!RightsWriter::IsValidSet(set)) {
        Global::ShowMsg(
                u"At least one user or a user group requires the right  to change access permissions."_s,
                48,
                u"This access authorization is not valid."_s);
        return false;
    }
    bool saved = false;
    MSubclass::Hourglass(true);
    // The box keeps its tick when disabled, so both states are asked.
    const bool withSubElements = chkForAll->isEnabled() && chkForAll->isChecked();
    if (withSubElements) {
        prgs->setValue(0);
        pnlWait->show();
        pnlWait->raise();
        // Paints the panel at once instead of when control gets back to the event loop, as Save is
        // called right after.
        pnlWait->repaint();
    }
    Global::Trap(u"Assign permissions"_s, [&] {
        const auto outcome = m_writer->Save(m_element.id,
                                            set,
                                            withSubElements,
                                            [this](int value, int maximum) {
                                                // The maximum goes first, because QProgressBar
                                                // ignores a value beyond its range: 150 of 300 would
                                                // be dropped while the maximum is still 100.
                                                prgs->setMaximum(maximum);
                                                prgs->setValue(value);
                                            });
        if (outcome == RightsWriter::Outcome::NotAllowed)
            Global::ShowMsg(u"You have no change authorization."_s,
                            48,
                            u"This access authorization is not valid."_s);
        // saved starts as false and turns true only for this one outcome, so the OK button closes
        // the dialog in no other case.
        saved = outcome == RightsWriter::Outcome::Saved;
    });
    pnlWait->hide();
    MSubclass::Hourglass(false);
    return saved;
}

void frmRechte::tabEdit_Click(int page)
{
    // The info page is read when it is first opened. The text in txtInfLogin marks it as filled,
    // and later visits skip the queries.
    if (page == 1 && txtInfLogin->text().isEmpty())
        fillInfoPage();
    tabEdit->setFocus();
}

void frmRechte::fillInfoPage()
{
    try {
        ado::Command login(
                m_conn,
                u"SELECT COALESCE(Fullname,''), COALESCE(WinUsr,'') FROM Benutzer WHERE ID=?"_s);
        login.Parameters(login.Append(ado::adGUID)).Value = m_user.userId;
        const ado::Recordset rs = login.Execute();
        if (!rs.IsEOF())
            txtInfLogin->setText(nameOfUser(rs.Fields(0).Value, rs.Fields(1).Value));
        // The group names come from Entries, already loaded for the lists; only the login is
        // queried. Entries of users are passed over because their GrpID is empty.
        for (const RightsEntry &e : Entries) {
            const bool member = !e.GrpID.isEmpty()
                                && std::any_of(m_user.groupIds.begin(),
                                               m_user.groupIds.end(),
                                               [&](const QString &g) {
                                                   return g.compare(e.GrpID, Qt::CaseInsensitive)
                                                          == 0;
                                               });
            if (!member)
                continue;
            auto *item = new QListWidgetItem(e.DisplayName, lstInfGrp);
            // lstInfGrp_Click reads the id from here to look up the members.
            item->setData(Qt::UserRole, e.GrpID);
        }
    } catch (const ado::DatabaseError &) {
        // The info page shows what it could read.
    }
}

void frmRechte::lstInfGrp_Click()
{
    const QListWidgetItem *group = lstInfGrp->currentItem();
    // Cleared before the check, so that without a current group no names of an earlier one remain.
    lstInfUsr->clear();
    if (!group)
        return;
    MSubclass::Hourglass(true);
    Global::Trap(u"Custom Permissions"_s, [&] {
        // Members are found through Benutzer_Gruppen, and users who are not active are left out.
        ado::Command members(
                m_conn,
                u"SELECT COALESCE(B.Fullname,''), COALESCE(B.WinUsr,'') FROM Benutzer B "
                "INNER JOIN Benutzer_Gruppen G ON B.ID=G.UserID WHERE B.Aktiv<>0 AND G.GrpID=?"_s);
        members.Parameters(members.Append(ado::adGUID)).Value = group->data(Qt::UserRole);
        for (ado::Recordset rs = members.Execute(); !rs.IsEOF(); rs.MoveNext())
            lstInfUsr->addItem(nameOfUser(rs.Fields(0).Value, rs.Fields(1).Value));
    });
    MSubclass::Hourglass(false);
}

bool frmRechte::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 2; ++i) {
            if (watched == rep[i])
                rep_GotFocus(i);
        }
    }
    // The event is only watched. Passing it to the base class lets the list handle its focus as
    // usual.
    return QDialog::eventFilter(watched, event);
}

void frmRechte::keyPressEvent(QKeyEvent *event)
{
    // What HelpKey accepts ends here; every other key goes on to QDialog, which for example closes
    // the dialog on Escape.
    if (!HelpSystem::HelpKey(event, RightsHelpTopic))
        QDialog::keyPressEvent(event);
}

} // namespace qx
