/*
 * Lets the user open, edit, create and delete the memo databases listed in a server's catalogue.
 * The constructor builds the widgets and Form_Load makes sure of a connection; FillList then reads
 * the catalogue into m_entries and the tree, whose hidden ID column leads focusedEntry back from a
 * row to its entry. ShowTab switches between list and details and loads the details from the
 * focused entry. Saving and deleting go through ServerCatalogue under the user's rights and end by
 * reloading the list. Opening and connecting are left to the hooks of the caller.
 */
#include "frmOpenSQLDB.h"

#include "ADOZeugs.h"
#include "GlobalDBPassword.h"
#include "wizNewDB.h"

#include <controls/TWXPane.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <core/MainWindowServices.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int CatalogueHelpTopic = 15;

constexpr int IdColumn = 0;
const QString CheckEntryTitle = u"Check Entry..."_s;

// An invalid date gives an empty text, so the list column and the details label stay blank.
QString createdText(const QDateTime &created)
{
    return created.isValid() ? QLocale().toString(created, QLocale::ShortFormat) : QString();
}

} // namespace

// Form_Load writes into the widgets, so it has to follow createControls. It may also try to
// connect, all before the window is shown; loaded() tells Init how that went.
frmOpenSQLDB::frmOpenSQLDB(ServerUser user, CatalogueHooks hooks, QWidget *parent)
    : QDialog(parent)
    , m_user(std::move(user))
    , m_hooks(std::move(hooks))
{
    setObjectName(u"frmOpenSQLDB"_s);
    createControls();
    Form_Load();
}

// Form_Load registered the labels with the main window's mouse watch, which does not belong to
// this dialog. They are taken out here, while they still exist; the base class deletes them
// afterwards.
frmOpenSQLDB::~frmOpenSQLDB()
{
    if (modMouseOut *watch = Global::MainWindowMouseOut())
        for (QLabel *tab : lblTab)
            watch->RemoveMouseOutWatch(tab);
}

// Undoes the underline that eventFilter set when the pointer entered a tab. m_underlinedTab is -1
// when no tab is underlined, and other notifications are ignored.
void frmOpenSQLDB::FlashEvent(int, int Item)
{
    if (Item != PointerLeft || m_underlinedTab < 0)
        return;
    QFont font = lblTab[m_underlinedTab]->font();
    font.setUnderline(false);
    lblTab[m_underlinedTab]->setFont(font);
    m_underlinedTab = -1;
}

void frmOpenSQLDB::Init(const ServerUser &user, const CatalogueHooks &hooks, QWidget *parent)
{
    frmOpenSQLDB dialog(user, hooks, parent);
    // When the login was refused the dialog is dropped without being shown, since that was
    // reported before.
    if (dialog.loaded())
        platform::ModalWait::Exec(dialog, u"frmOpenSQLDB"_s);
}

// The page widgets, headings and buttons are made without a parent and get one when the layouts
// and the stack take them in, so whatever is created here must also be placed.
void frmOpenSQLDB::createControls()
{
    setWindowTitle(u"Memo Databases on SQL Server"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    createTabBar();
    createList();
    createDetails();
    lblInfo[1] = new QLabel;
    lblInfo[1]->setObjectName(u"lblInfo(1)"_s);
    lblInfo[1]->setStyleSheet(u"font-weight: bold; color: rgb(79, 99, 147);"_s);
    lblInfo[0] = new QLabel;
    lblInfo[0]->setObjectName(u"lblInfo(0)"_s);
    lblInfo[0]->setStyleSheet(u"color: rgb(128, 64, 64);"_s);
    auto *headings = new QHBoxLayout;
    headings->addWidget(lblInfo[1]);
    headings->addStretch();
    headings->addWidget(lblInfo[0]);

    m_pages = new QStackedWidget;
    // The order fixes the page numbers: 0 is the list and 1 the details, the same indexes as
    // lblTab and the argument of ShowTab.
    m_pages->addWidget(rctDB);
    m_pages->addWidget(fraDetails);

    auto *panLine = new TWXPane(this);
    panLine->setObjectName(u"panLine"_s);
    // An etched separator: the head lines across the middle of a low pane.
    panLine->setFixedHeight(10);
    panLine->setBorderStyle(TWXPane::HeadLines);
    auto *buttons = createButtons();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(picBottom);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addLayout(headings);
    body->addWidget(m_pages, 1);
    body->addWidget(panLine);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    // Sizes are kept in twips. At 15 twips per pixel this is 9705 / 15 = 647 by 5565 / 15 = 371
    // pixels.
    resize(platform::twipsToPixels(9705), platform::twipsToPixels(5565));
}

void frmOpenSQLDB::createTabBar()
{
    picBottom = new QWidget;
    picBottom->setObjectName(u"picBottom"_s);
    picBottom->setFixedHeight(platform::twipsToPixels(315));
    picBottom->setAutoFillBackground(true);
    QPalette bar = picBottom->palette();
    // ShowTab later reads this colour back from the bar to paint the tab that is not in front.
    bar.setColor(QPalette::Window, palette().color(QPalette::Dark));
    picBottom->setPalette(bar);
    auto *tabs = new QHBoxLayout(picBottom);
    tabs->setContentsMargins(4, 0, 0, 0);
    tabs->setSpacing(2);
    const QString tabCaptions[] = {u"Memo Databases"_s, u"Details"_s};
    for (int i = 0; i < 2; ++i) {
        lblTab[i] = new QLabel(tabCaptions[i]);
        lblTab[i]->setObjectName(u"lblTab(%1)"_s.arg(i));
        lblTab[i]->setAlignment(Qt::AlignCenter);
        lblTab[i]->setMinimumWidth(120);
        lblTab[i]->setAutoFillBackground(true);
        lblTab[i]->setFont(QFont(u"Verdana"_s, 8));
        // A QLabel has no clicked signal, so clicks and the hover underline are handled in
        // eventFilter.
        lblTab[i]->installEventFilter(this);
        tabs->addWidget(lblTab[i]);
    }
    tabs->addStretch();
    // Stays disabled until rctDB_SelectionChanged finds an entry whose properties the user may
    // edit.
    lblTab[1]->setEnabled(false);
}

void frmOpenSQLDB::createList()
{
    rctDB = new QTreeWidget;
    rctDB->setObjectName(u"rctDB"_s);
    rctDB->setHeaderLabels({u"ID"_s,
                            u"Title"_s,
                            u"Prv"_s,
                            u"Personal Owner"_s,
                            u"Password"_s,
                            u"Date Created"_s,
                            u"PWD"_s});
    // The hidden columns are the ID, the type flag and PWD. The ID column must remain, as
    // focusedEntry finds the entry through it.
    for (int column : {0, 2, 6})
        rctDB->setColumnHidden(column, true);
    rctDB->setColumnWidth(1, 160);
    rctDB->setColumnWidth(3, 160);
    rctDB->setColumnWidth(4, 100);
    rctDB->setColumnWidth(5, platform::TwipsPerPixel == 15 ? 130 : 140);
    rctDB->setRootIsDecorated(false);
    // FillList expands the groups, and with this setting the user cannot fold them away.
    rctDB->setItemsExpandable(false);
    rctDB->setStyleSheet(u"QTreeWidget { border: 1px solid rgb(219, 210, 170); }"_s);
    rctDB->installEventFilter(this);
    connect(rctDB, &QTreeWidget::currentItemChanged, this, &frmOpenSQLDB::rctDB_SelectionChanged);
    connect(rctDB, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Group headings and the notice for an empty list are top-level items without a parent; a
        // double click on them opens nothing.
        if (item && item->parent())
            cmdOpen_Click();
    });
}

void frmOpenSQLDB::createDetails()
{
    fraDetails = new QWidget;
    fraDetails->setObjectName(u"fraDetails"_s);
    auto *form = new QFormLayout(fraDetails);
    txtBez = new QLineEdit;
    txtBez->setObjectName(u"txtBez"_s);
    txtPWD = new QLineEdit;
    txtPWD->setObjectName(u"txtPWD"_s);
    txtPWDWdh = new QLineEdit;
    txtPWDWdh->setObjectName(u"txtPWDWdh"_s);
    txtMInf = new QLineEdit;
    txtMInf->setObjectName(u"txtMInf"_s);
    for (QLineEdit *box : {txtPWD, txtPWDWdh}) {
        box->setEchoMode(QLineEdit::Password);
        // textEdited comes from typing only, not from setText or clear. ShowTab can therefore
        // empty the boxes without marking the password as changed, and the first keystroke removes
        // the "(unchanged)" hint from both.
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_passwordEdited = true;
            txtPWD->setPlaceholderText({});
            txtPWDWdh->setPlaceholderText({});
        });
    }
    // Unlike textEdited, textChanged also fires when ShowTab fills the boxes, which is why ShowTab
    // has to disable Save again afterwards.
    for (QLineEdit *box : {txtBez, txtPWD, txtPWDWdh, txtMInf})
        connect(box, &QLineEdit::textChanged, this, &frmOpenSQLDB::updateSaveButton);
    form->addRow(u"Title:"_s, txtBez);
    form->addRow(u"Password:"_s, txtPWD);
    form->addRow(u"Confirm Password:"_s, txtPWDWdh);
    form->addRow(u"Description:"_s, txtMInf);
    const QString kinds[] = {u"      Public Memo Database"_s, u"      Personal Memo Database"_s};
    const QString kindPictures[] = {u"MPub"_s, u"MPrv"_s};
    for (int i = 0; i < 2; ++i) {
        optDBTyp[i] = new QRadioButton(kinds[i]);
        optDBTyp[i]->setObjectName(u"optDBTyp(%1)"_s.arg(i));
        // The picture is a child of the radio button and lies over its caption. The spaces at the
        // start of the caption leave room for it, from pixel 22 to 38.
        picChk[i] = new QLabel(optDBTyp[i]);
        picChk[i]->setObjectName(u"picChk(%1)"_s.arg(i));
        picChk[i]->setPixmap(platform::Icons::picture(kindPictures[i]).pixmap(16));
        picChk[i]->setGeometry(22, 2, 16, 16);
        picChk[i]->installEventFilter(this);
        form->addRow(i == 0 ? u"Type:"_s : QString(), optDBTyp[i]);
        // clicked is raised by the user and not by setChecked, so loading an entry does not count
        // as a change.
        connect(optDBTyp[i], &QRadioButton::clicked, this, [this, i] {
            cmdSave->setEnabled(true);
            picChk[i]->setFocus();
        });
    }
    lblCreated = new QLabel;
    lblCreated->setObjectName(u"lblCreated"_s);
    form->addRow(u"Date Created:"_s, lblCreated);
}

QHBoxLayout *frmOpenSQLDB::createButtons()
{
    cmdDelDB = new QPushButton(u"De&lete Database"_s);
    cmdDelDB->setObjectName(u"cmdDelDB"_s);
    cmdSave = new QPushButton(u"&Save Changes"_s);
    cmdSave->setObjectName(u"cmdSave"_s);
    cmdNewDB = new QPushButton(u"&New Memo Database..."_s);
    cmdNewDB->setObjectName(u"cmdNewDB"_s);
    const QString actions[] = {u"&Open"_s, u"&Close"_s, u"Help <F1>"_s};
    for (int i = 0; i < 3; ++i) {
        cmdAction[i] = new QPushButton(actions[i]);
        cmdAction[i]->setObjectName(u"cmdAction(%1)"_s.arg(i));
    }
    for (QPushButton *button : {cmdDelDB, cmdSave, cmdNewDB, cmdAction[0]})
        button->setEnabled(false);
    // In a dialog a push button with autoDefault takes over the Return key once it has the focus.
    // Switching it off for the others keeps Open as the default button.
    for (QPushButton *button : {cmdDelDB, cmdSave, cmdNewDB, cmdAction[1], cmdAction[2]})
        button->setAutoDefault(false);
    cmdAction[0]->setDefault(true);
    connect(cmdAction[0], &QPushButton::clicked, this, &frmOpenSQLDB::cmdOpen_Click);
    connect(cmdAction[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAction[2], &QPushButton::clicked, this, [] {
        HelpSystem::ShowHelp(CatalogueHelpTopic, u"Main"_s);
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmOpenSQLDB::cmdSave_Click);
    connect(cmdDelDB, &QPushButton::clicked, this, &frmOpenSQLDB::cmdDelDB_Click);
    connect(cmdNewDB, &QPushButton::clicked, this, &frmOpenSQLDB::cmdNewDB_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelDB);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdNewDB);
    buttons->addStretch();
    for (QPushButton *button : cmdAction)
        buttons->addWidget(button);
    return buttons;
}

void frmOpenSQLDB::Form_Load()
{
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    lblInfo[0]->setText({});
    if (modMouseOut *watch = Global::MainWindowMouseOut())
        for (QLabel *tab : lblTab)
            watch->AddMouseOutWatch(tab, this);
    // The hook is asked only when no connection exists yet. Whether it worked is read from
    // ADOZeugs::Connection, not from a return value.
    if (!ADOZeugs::Connection && m_hooks.ConnectSQLMemoDB)
        m_hooks.ConnectSQLMemoDB();
    if (!ADOZeugs::Connection) {
        // A refused login was reported already: the dialog does not show at all.
        if (m_user.id.startsWith(u"~/~"_s)) {
            m_loaded = false;
            return;
        }
        // The dialog still appears, with this message and an empty list. FillList is not reached,
        // so Open, Save, Delete and New stay disabled as createButtons left them.
        lblInfo[1]->setText(u"There is no connection to the SQL Server."_s);
        return;
    }
    // The list is filled first, because ShowTab(0) then sets the heading and gives the focus to a
    // tree that already has its selection.
    FillList();
    cmdNewDB->setEnabled(m_user.CanInsDB != 0);
    ShowTab(0);
}

void frmOpenSQLDB::FillList()
{
    // The ID is copied as a number because the entry behind the pointer is destroyed when
    // m_entries is cleared. 0 stands for no selection.
    int rememberedId = 0;
    if (const CatalogueEntry *entry = focusedEntry())
        rememberedId = entry->id;
    rctDB->clear();
    m_entries.clear();
    try {
        m_entries = ServerCatalogue(*ADOZeugs::Connection, m_user).List();
    } catch (const platform::ComError &) {
        // The list stays empty; opening and the details then stay disabled.
    }
    QTreeWidgetItem *remembered = nullptr;
    for (const CatalogueEntry &entry : std::as_const(m_entries)) {
        AddListRecord(entry);
        // The entry just added is looked up by its exact ID. The search must be recursive, since
        // entries sit one level below their group heading.
        if (entry.id == rememberedId)
            remembered = rctDB->findItems(QString::number(entry.id),
                                          Qt::MatchExactly | Qt::MatchRecursive,
                                          IdColumn)
                                 .value(0);
    }
    rctDB->expandAll();
    // The group headings stand in the title column: it grows to show them whole.
    rctDB->resizeColumnToContents(1);
    // Fitting to the content may also shrink the column, so 160 is kept as the least width.
    rctDB->setColumnWidth(1, std::max(rctDB->columnWidth(1), 160));
    // Reached on first loading or when the remembered entry has gone. A group is created together
    // with its first entry, so the first group has a child to select.
    if (!remembered && rctDB->topLevelItemCount() > 0)
        remembered = rctDB->topLevelItem(0)->child(0);
    if (m_entries.isEmpty()) {
        // The notice has no flags and no parent: it cannot be chosen, and focusedEntry would not
        // take it for a database.
        auto *empty = new QTreeWidgetItem(rctDB);
        empty->setText(1, u"No Memo databases available."_s);
        empty->setFlags(Qt::NoItemFlags);
    }
    rctDB->setCurrentItem(remembered);
    // Called directly because the tree sends no signal when the current item does not change, for
    // example when it was null and stays null.
    rctDB_SelectionChanged();
}

void frmOpenSQLDB::AddListRecord(const CatalogueEntry &entry)
{
    // Grouped by type: public databases first, then the personal ones.
    const QString groupCaption = entry.personal ? u"Personal Memo Databases"_s
                                                : u"Public Memo Databases"_s;
    // Groups are recognised by their caption and made when their first entry arrives. Inserting
    // the public group at 0 and the personal one at the end gives the same order whichever kind
    // the catalogue returns first.
    QTreeWidgetItem *group = nullptr;
    for (int i = 0; i < rctDB->topLevelItemCount(); ++i) {
        if (rctDB->topLevelItem(i)->text(1) == groupCaption)
            group = rctDB->topLevelItem(i);
    }
    if (!group) {
        group = new QTreeWidgetItem;
        group->setText(1, groupCaption);
        group->setText(2, entry.personal ? u"1"_s : u"0"_s);
        QFont bold = group->font(1);
        bold.setBold(true);
        group->setFont(1, bold);
        // Enabled but not selectable, so a heading looks normal and cannot be picked as a
        // database.
        group->setFlags(Qt::ItemIsEnabled);
        rctDB->insertTopLevelItem(entry.personal ? rctDB->topLevelItemCount() : 0, group);
    }
    auto *item = new QTreeWidgetItem(group);
    item->setText(0, QString::number(entry.id));
    item->setText(1, entry.title);
    item->setIcon(1, platform::Icons::picture(entry.personal ? u"MPrv"_s : u"MPub"_s));
    item->setText(2, entry.personal ? u"1"_s : u"0"_s);
    item->setText(3, entry.ownerName);
    item->setText(4, entry.hasPassword ? u"Yes"_s : u"No"_s);
    item->setText(5, createdText(entry.created));
    // Column 6 stays empty: the stored password is a hash and never leaves the catalogue.
}

// Returns null when nothing or a heading is current. The pointer leads into m_entries and holds
// until the next FillList, so a caller that reloads the list must copy what it still needs.
const CatalogueEntry *frmOpenSQLDB::focusedEntry() const
{
    const QTreeWidgetItem *item = rctDB ? rctDB->currentItem() : nullptr;
    if (!item || !item->parent())
        return nullptr;
    const int id = item->text(IdColumn).toInt();
    for (const CatalogueEntry &entry : m_entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void frmOpenSQLDB::rctDB_SelectionChanged()
{
    const CatalogueEntry *entry = focusedEntry();
    cmdAction[0]->setEnabled(entry != nullptr);
    // Opening needs just an entry, while the details also need a right that covers its kind: a
    // user with rights for personal databases alone can open a public one but not edit it.
    lblTab[1]->setEnabled(entry && ServerUser::Covers(m_user.CanInsDB, entry->personal));
}

// Returns true at once for an entry without a password. Otherwise the caller's hook decides when
// there is one, and the input box below is used when there is none. Cancelling counts as a wrong
// password.
bool frmOpenSQLDB::confirmPassword(const CatalogueEntry &entry)
{
    if (!entry.hasPassword)
        return true;
    if (m_hooks.ConfirmPassword)
        return m_hooks.ConfirmPassword(entry.title, entry.id);
    QInputDialog box(this);
    box.setWindowTitle(entry.title);
    box.setLabelText(u"Password:"_s);
    box.setTextEchoMode(QLineEdit::Password);
    if (platform::ModalWait::Exec(box, u"inputbox"_s) != QDialog::Accepted)
        return false;
    return Global::CheckDBPassword(ADOZeugs::Connection.get(),
                                   entry.id,
                                   box.textValue(),
                                   /*isSQL*/ true);
}

void frmOpenSQLDB::ShowTab(int index)
{
    if (index == 1) {
        const CatalogueEntry *entry = focusedEntry();
        // The password comes last in the condition, so the user is asked only when an entry is
        // focused and the rights suffice. Returning here leaves the page shown before unchanged.
        if (!entry || !ServerUser::Covers(m_user.CanInsDB, entry->personal)
            || !confirmPassword(*entry))
            return;
        // Saving uses this number and not the focused row, so the changes go to the entry that was
        // loaded into the boxes.
        m_detailsId = entry->id;
        txtBez->setText(entry->title);
        // The title as loaded is kept beside the box; cmdSave_Click hands it to SaveProperties
        // together with the new one.
        txtBez->setProperty("Tag", entry->title);
        txtMInf->setText(entry->description);
        // The stored password cannot be shown; left alone, the boxes keep it.
        txtPWD->clear();
        txtPWDWdh->clear();
        const QString unchanged = entry->hasPassword ? u"(unchanged)"_s : QString();
        txtPWD->setPlaceholderText(unchanged);
        txtPWDWdh->setPlaceholderText(unchanged);
        // While this is false cmdSave_Click sends no password at all, so the stored one is left
        // alone.
        m_passwordEdited = false;
        optDBTyp[entry->personal ? 1 : 0]->setChecked(true);
        optDBTyp[1]->setEnabled(entry->personal || m_user.IsAdmin);
        picChk[1]->setEnabled(entry->personal);
        // For a public database only an administrator may change the password. The boxes are then
        // disabled and greyed, and as nothing can be typed m_passwordEdited stays false.
        const bool passwordEditable = entry->personal || m_user.IsAdmin;
        for (QLineEdit *box : {txtPWD, txtPWDWdh}) {
            box->setEnabled(passwordEditable);
            QPalette p = box->palette();
            // Without a colour group setColor covers the disabled state too, so the grey shows on
            // the locked boxes. A later personal entry gets the normal colour back from txtBez.
            p.setColor(QPalette::Base,
                       passwordEditable ? txtBez->palette().color(QPalette::Base)
                                        : QColor(0xF1, 0xF1, 0xF1));
            box->setPalette(p);
        }
        lblCreated->setText(createdText(entry->created));
        // Deleting has a right of its own, CanDelDB; being allowed to edit the entry is not
        // enough.
        cmdDelDB->setEnabled(ServerUser::Covers(m_user.CanDelDB, entry->personal));
        lblInfo[1]->setText(u"Edit Properties"_s);
        // Must come after the boxes are filled, because their textChanged signals have just
        // enabled the button.
        cmdSave->setEnabled(false);
    } else {
        lblInfo[1]->setText(u"Which Memo database would you like to open?"_s);
        cmdDelDB->setEnabled(false);
        cmdSave->setEnabled(false);
    }
    for (int i = 0; i < 2; ++i) {
        const bool shown = i == index;
        QPalette p = lblTab[i]->palette();
        p.setColor(QPalette::Window,
                   shown ? palette().color(QPalette::Button)
                         : picBottom->palette().color(QPalette::Window));
        p.setColor(QPalette::WindowText, shown ? Qt::black : Qt::white);
        lblTab[i]->setPalette(p);
    }
    m_pages->setCurrentIndex(index);
    if (index == 1)
        txtBez->setFocus();
    else
        rctDB->setFocus();
}

// Two empty password boxes count as equal, so a new title alone can be saved. A title of blanks
// keeps the button disabled.
void frmOpenSQLDB::updateSaveButton()
{
    cmdSave->setEnabled(!txtBez->text().trimmed().isEmpty() && txtPWD->text() == txtPWDWdh->text());
}

void frmOpenSQLDB::cmdOpen_Click()
{
    const CatalogueEntry *entry = focusedEntry();
    if (!entry)
        return;
    // The hooks below may run other windows, so the number is copied and the pointer into
    // m_entries is not used after this.
    const int id = entry->id;
    Global::Trap(u"SQL-Server menu, D: %1"_s.arg(id), [&] {
        // If the hook reports that it found the database already open, the dialog closes and no
        // second opening is tried.
        if (m_hooks.ActivateOpenMemoWindow && m_hooks.ActivateOpenMemoWindow(id)) {
            accept();
            return;
        }
        // 2 closes the dialog and 0 shows the error; any other result keeps the dialog open
        // without a message. A missing hook counts as 0.
        const int result = m_hooks.OpenSQLMemoDB ? m_hooks.OpenSQLMemoDB(id) : 0;
        if (result == 2)
            accept();
        else if (result == 0)
            Global::ShowMsg(u"Access error when opening the Memo database."_s, 48, u"Error!"_s);
    });
}

void frmOpenSQLDB::cmdSave_Click()
{
    // Trimmed in the box itself, so the user sees the title that is compared and stored.
    txtBez->setText(txtBez->text().trimmed());
    if (txtPWD->text() != txtPWDWdh->text()) {
        Global::ShowMsg(u"The two passwords are not identical."_s, 48, CheckEntryTitle);
        return;
    }
    Global::Trap(u"Save Properties"_s, [&] {
        // The password is optional: nullopt means it was not touched. Boxes that were typed in and
        // then emptied send an empty text, which is a different request.
        CatalogueProperties properties{txtBez->text(),
                                       txtMInf->text(),
                                       optDBTyp[1]->isChecked(),
                                       std::nullopt};
        if (m_passwordEdited)
            properties.password = txtPWD->text();
        const auto outcome = ServerCatalogue(*ADOZeugs::Connection, m_user)
                                     .SaveProperties(m_detailsId,
                                                     properties,
                                                     txtBez->property("Tag").toString());
        // A taken title or a missing right returns at once and keeps the details page with its
        // input for another try. When the entry no longer exists the list is reloaded after the
        // message, and its row disappears.
        switch (outcome) {
        case ServerCatalogue::Outcome::TitleTaken:
            Global::ShowMsg(u"The title already exists.\r\rPlease enter a different title."_s,
                            48,
                            CheckEntryTitle);
            return;
        case ServerCatalogue::Outcome::NotAllowed:
            Global::ShowMsg(u"You have no permission to make this change."_s, 48, CheckEntryTitle);
            return;
        case ServerCatalogue::Outcome::NotFound:
            Global::ShowMsg(u"The Memo database no longer exists."_s, 48, CheckEntryTitle);
            break;
        default:
            break;
        }
        FillList();
        ShowTab(0);
    });
}

void frmOpenSQLDB::cmdDelDB_Click()
{
    const CatalogueEntry *entry = focusedEntry();
    if (!entry)
        return;
    // Number and title are copied because the hook and the question run before the deletion, and
    // FillList at the end replaces the entries.
    const int id = entry->id;
    const QString title = entry->title;
    Global::Trap(u"Deleting a Memo Database"_s, [&] {
        // A database that is open in a window is not deleted; the check comes before the question
        // so the user does not confirm in vain.
        if (m_hooks.ActivateOpenMemoWindow && m_hooks.ActivateOpenMemoWindow(id)) {
            Global::ShowMsg(u"This database is currently open.\r\rPlease closing the Database "
                            u"first; then repeat "
                            "the process."_s,
                            48,
                            u"Database access."_s);
            return;
        }
        const int answer = Global::ShowMsg(u"Do you really want to delete this Memo database \r"
                                           "irrevocably with all containing elements?\r\rTitle: '"_s
                                                   + title + u"'"_s,
                                           260,
                                           u"Please confirm your deletion."_s);
        // Any answer but 6 ends here with nothing deleted.
        if (answer != 6)
            return;
        const auto outcome = ServerCatalogue(*ADOZeugs::Connection, m_user)
                                     .Delete(id, Global::ArchNetPath);
        // In these two cases the entry was not deleted. ArchiveRemains is different: the message
        // speaks only of archive files left over, so it is shown as information. The list is
        // reloaded whatever the outcome.
        if (outcome == ServerCatalogue::Outcome::NotFound
            || outcome == ServerCatalogue::Outcome::NotAllowed) {
            Global::ShowMsg(u"The database could not be deleted."_s, 48, u"Error while deleting."_s);
        } else if (outcome == ServerCatalogue::Outcome::ArchiveRemains) {
            const QString text
                    = u"The accompanying document archive could not be removed completely."_s;
            Global::ShowMsg(text,
                            64,
                            u"For your information!"_s,
                            {},
                            0,
                            0,
                            Global::DetailsMarkup(
                                    text
                                    + u"\rMaybe you are missing the necessary rights or this can "
                                      "be found in the data access.\rPlease delete the appropriate "
                                      "directory via administration."_s));
        }
        FillList();
        ShowTab(0);
    });
}

void frmOpenSQLDB::cmdNewDB_Click()
{
    if (!ADOZeugs::Connection)
        return;
    wizNewDB::Init(*ADOZeugs::Connection, m_user, this);
    // Reloaded whether or not the wizard made a database. The selection stays where it was, since
    // FillList remembers the focused ID.
    FillList();
}

// Handles three things the widgets do not do themselves: clicks and hovering on the tab labels,
// clicks on the type pictures, and Return in the tree. Tab events are passed on to the base class;
// the other two are consumed.
bool frmOpenSQLDB::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched == lblTab[i]) {
            if (event->type() == QEvent::MouseButtonRelease && lblTab[i]->isEnabled())
                ShowTab(i);
            else if (event->type() == QEvent::Enter) {
                QFont font = lblTab[i]->font();
                font.setUnderline(true);
                lblTab[i]->setFont(font);
                // Remembered so that FlashEvent knows which label to restore when the pointer
                // leaves.
                m_underlinedTab = i;
            }
        }
        // The picture covers part of its radio button, so the click is carried over by hand.
        // setChecked raises no clicked signal, which is why Save is enabled here as well.
        if (watched == picChk[i] && event->type() == QEvent::MouseButtonRelease
            && picChk[i]->isEnabled() && optDBTyp[i]->isEnabled()) {
            optDBTyp[i]->setChecked(true);
            cmdSave->setEnabled(true);
            return true;
        }
    }
    if (watched == rctDB && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With Open disabled the key goes on to the base class. Otherwise it is consumed here, so
        // the dialog's default button does not open the database a second time.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdAction[0]->isEnabled()) {
            cmdAction[0]->setFocus();
            cmdAction[0]->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmOpenSQLDB::keyPressEvent(QKeyEvent *event)
{
    // The help key is tried first; what it does not take goes to QDialog, which handles Escape and
    // Return.
    if (!HelpSystem::HelpKey(event, CatalogueHelpTopic))
        QDialog::keyPressEvent(event);
}

} // namespace qx
