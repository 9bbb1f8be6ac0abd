/*
 * Builds a memo window, binds it to one opened database and takes it down again. Create constructs
 * the window and calls Init, which loads the settings and styling, binds the session, makes the
 * panes and fills the tree; the first show then sizes the docks and moves the focus into the tree.
 * Form_QueryUnload is the counterpart: it saves what is left, closes the panels, gives back the
 * edit locks and only then lets go of the connection. Loading, first activation and unloading each
 * carry their own mark, so each of them runs once per window. Outside code reaches the current
 * window through Global::CurrentMemoWindow, which unloading clears, and through the hooks that
 * InstallProviders sets.
 */
#include "frmMemo.h"

#include "MemoWindowHooks.h"
#include "MemoWindowCalcHost.h"
#include "MemoWindowLayout.h"
#include "MemoWindowPanes.h"
#include "clsDragDrop.h"
#include "frmMemoTextHost.h"

#include <editors/calc/CalcMemoEditor.h>
#include <editors/code/CodeMemoCommands.h>
#include <editors/code/CodeMemoHost.h>
#include <memosession/CodeMemoFind.h>
#include <memosession/EditLockTimer.h>
#include <memosession/MemoSessionSetup.h>
#include <memosession/SessionCheck.h>
#include <memosession/TextMemoFind.h>
#include <memosession/UserSettingsRow.h>

#include <controls/OleColor.h>
#include <controls/cMyTools.h>
#include <core/Global.h>
#include <core/GlobalStyling.h>
#include <core/GlobalSettings.h>
#include <core/MainWindowHook.h>
#include <core/MainWindowServices.h>
#include <core/MemoWindowFacts.h>
#include <core/cTooltips.h>
#include <database/ADOZeugs.h>
#include <database/BackgroundFileCheck.h>
#include <database/GlobalDBPassword.h>
#include <database/MemoSchema.h>
#include <editors/text/TextMemoEditor.h>
#include <features/archive/clsCheckIO.h>
#include <features/search/SearchHistory.h>
#include <features/search/SearchScope.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/docking/TabBar.h>
#include <platform/icons/Icons.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/ReaderNames.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

using namespace MemoWindowPanes;
constexpr int RulerShownHeight = 360;

// Counts up before returning, so the first window gets 1 and 0 never stands for a window. Numbers
// of closed windows are not used again. The counter has no lock: it relies on windows being made
// on the GUI thread, as Qt demands for widgets.
int nextHandle()
{
    static int last = 0;
    return ++last;
}

// The main window's command host, whose tools show the view state of the current window.
platform::CommandBars *mainDock()
{
    // Looked up on each call instead of being kept, so the result is right before the main window
    // exists and after it is gone. The search stops at direct children, so a command host of the
    // same name deeper down, inside a docked window, is not taken for this one.
    QWidget *main = Global::MainWindow();
    return main ? main->findChild<platform::CommandBars *>(u"Dock"_s, Qt::FindDirectChildrenOnly)
                : nullptr;
}

CommandTool *mainTool(const QString &key)
{
    // Null when there is no main window or it has no command host yet; callers test the result
    // before they use it.
    platform::CommandBars *dock = mainDock();
    return dock ? dock->tool(key) : nullptr;
}

// The program's end after an expired session runs once at a time, however many windows find
// it and whatever the closing's saves meet.
bool &sessionShutdownRunning()
{
    // One flag for the whole program, handed out by reference so that SessionExpired can set it
    // and have it put back through QScopedValueRollback.
    static bool running = false;
    return running;
}

} // namespace

// The order matters: createControls makes the frames and the format bar that the later calls build
// on, and the text editor exists before its signals are connected. No database is known yet; that
// part waits for Init.
frmMemo::frmMemo(QWidget *parent)
    : QMainWindow(parent)
    , m_rulerTag(u"INIT"_s)
    , m_handle(nextHandle())
{
    setObjectName(u"frmMemo"_s);
    // QMainWindow makes itself a top-level window. Plain widget flags let it be embedded in the
    // main window as a document.
    setWindowFlags(Qt::Widget);
    createControls();
    createTextEditor();
    connectTextEditor();
    createCodeEditor();
    createEditLock();
    // A filter on the application sees the events of objects in other windows too, and each open
    // memo window installs its own. The filter therefore has to check which object an event
    // belongs to before it acts.
    qApp->installEventFilter(this); // the key preview
}

void frmMemo::createEditLock()
{
    MemoEditLock::Hooks hooks;
    // The hooks look up their tools and nodes when they are called, not now. Tools, tree and
    // current element may change or appear later without the hooks going stale.
    hooks.saveTool = [this] {
        return DockFormat->tool(u"Save"_s);
    };
    hooks.redrawBars = [this] {
        DockFormat->setRedraw(true);
        if (platform::CommandBars *main = MemoWindowHooks::mainCommandBars())
            main->setRedraw(true);
    };
    // aktNode is read at the moment of the call, so the element opened again is the one that is
    // current then.
    hooks.reopenMemo = [this] {
        MyNodeClick(aktNode, true);
    };
    hooks.reopenTreeRoot = [this] {
        m_treeColumn->reopenTreeRoot();
    };
    // The lock object is a QObject child of the window, so Qt deletes it with the window. tmrEdit
    // only points to its timer and must not be deleted here.
    m_editLock = new MemoEditLock(*this, std::move(hooks), this);
    tmrEdit = m_editLock->timer();
}

frmMemo::~frmMemo()
{
    // Does nothing when the window was already unloaded. It has to run in this destructor body,
    // while the members and child widgets it works with still exist.
    Form_QueryUnload();
    // The code editor goes with the window's children, after the commands its signals reach.
    synText->disconnect(this);
    // Qt deletes the child widgets after this class's members are gone. A signal sent by the
    // format bar during that time would reach a half-destroyed window.
    DockFormat->disconnect(this);
    if (m_textDrops)
        m_textDrops->Detach(platform::WindowHandle(rtfText->viewport()));
    // Form_QueryUnload returns early when it ran before, so this also covers a window that became
    // the current one again after its unloading.
    if (Global::CurrentMemoWindow == this)
        Global::CurrentMemoWindow = nullptr;
}

frmMemo *frmMemo::Create(OpenedMemoDatabase database)
{
    // Both values are read before Init, because the database is moved into that call and must not
    // be read here afterwards.
    const bool isFile = !database.IsSQL;
    const QString konfigDBID = database.konfigDBID;
    auto *window = new frmMemo;
    if (!window->Init(std::move(database))) {
        // The destructor also runs for a window whose Init stopped halfway, which is why
        // Form_QueryUnload tests DB, the panels and the connection before using them. The caller
        // gets null and has nothing to free.
        delete window;
        return nullptr;
    }
    // Only a memo file takes its id from the opened record here. On a server aktDBID stays as Init
    // left it, and InstallProviders reads it there as a number.
    if (isFile)
        window->aktDBID = konfigDBID;
    return window;
}

void frmMemo::createControls()
{
    DockFormat = new platform::CommandBars(this);
    DockFormat->setObjectName(u"DockFormat"_s);
    MemoWindowLayout::BuildDockFormat(*DockFormat);
    // The search bar comes first in the row, over the navigation column; the bars of the
    // element kinds follow over the editors.
    QList<const platform::CommandBar *> bars;
    // Puts tbSuche in front and keeps the others in their order. With bars A, tbSuche, B the list
    // grows as [A], then [tbSuche, A], then [tbSuche, A, B].
    for (const platform::CommandBar *bar : DockFormat->bars())
        bars.insert(bar->key() == u"tbSuche" ? 0 : bars.size(), bar);
    for (const platform::CommandBar *bar : std::as_const(bars)) {
        QToolBar *toolBar = DockFormat->createToolBar(bar->key(), this);
        toolBar->setObjectName(bar->key());
        toolBar->setIconSize(QSize(16, 16));
        toolBar->setMovable(false);
        addToolBar(Qt::TopToolBarArea, toolBar);
        // The bar of the current element's kind is shown when an element opens; a window
        // starts on the root, a folder.
        toolBar->setVisible(bar->key() == u"Auswahl" || bar->key() == u"tbSuche");
    }
    // The boxes of sizes and zoom factors hold a few characters only.
    const struct
    {
        const char16_t *key;
        int characters;
    } boxWidths[] = {{u"FontSize", 3}, {u"Zoom", 5}, {u"FontName", 12}, {u"cboStyles", 10}};
    // Runs after the tool bars are made, since the boxes are found by object name among the
    // window's children. findChildren takes in each box of that name, also when a tool sits on
    // more than one bar.
    for (const auto &b : boxWidths)
        for (QComboBox *box : findChildren<QComboBox *>(QString::fromUtf16(b.key)))
            box->setMinimumContentsLength(b.characters);
    DockFormat->installShortcutFilter(this);
    connect(DockFormat,
            &platform::CommandBars::CommandClick,
            this,
            &frmMemo::DockFormat_CommandClick);
    connect(DockFormat,
            &platform::CommandBars::ShortcutKey,
            this,
            &frmMemo::DockFormat_ToolShortcut);

    PaneF = new QWidget(this);
    PaneF->setObjectName(u"PaneF"_s);
    // The restore button of the collapsed navigation column at the left edge; the tab bar
    // over the editors.
    auto *page = new QHBoxLayout(PaneF);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Has to come before the next line: butSplitVR is null until this call has made it.
    createNavigationColumn();
    page->addWidget(butSplitVR);
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    page->addLayout(layout);
    // Makes pnlTabMemos and tabMemos, which the row below takes in.
    createTabBar();
    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    tabRow->addWidget(pnlTabMemos);
    tabRow->addWidget(tabMemos, 1);
    layout->addLayout(tabRow);
    lblReadOnly = new QLabel(PaneF);
    lblReadOnly->setTextFormat(Qt::PlainText);
    lblReadOnly->setObjectName(u"lblReadOnly"_s);
    lblReadOnly->setWordWrap(true);
    lblReadOnly->setContentsMargins(8, 4, 8, 4);
    lblReadOnly->setAutoFillBackground(true);
    QPalette notice = lblReadOnly->palette();
    notice.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE));
    notice.setColor(QPalette::WindowText, QColor(0x5C, 0x3C, 0x00));
    lblReadOnly->setPalette(notice);
    lblReadOnly->hide();
    layout->addWidget(lblReadOnly);
    // The folder list, the text frame and the notice share this stack, so showing one page hides
    // the other two.
    m_editorStack = new QStackedWidget(PaneF);
    layout->addWidget(m_editorStack);
    // Sets rctAuswahl, which the loop further down adds as the first page.
    createFolderList(m_editorStack);
    fraRTF = new QFrame(m_editorStack);
    fraRTF->setObjectName(u"fraRTF"_s);
    NoAccess = new platform::MarkupLabel(m_editorStack);
    NoAccess->setObjectName(u"NoAccess"_s);
    NoAccess->setEnabled(false); // enabled only while it stands in for the content
    NoAccess->setImageSource([](int number) {
        return platform::Icons::markupPicture(number).pixmap(QSize(16, 16));
    });
    // Its links belong to the main window's markup handler.
    connect(NoAccess, &QLabel::linkActivated, this, [](const QString &tag) {
        if (MemoWindowHooks::MarkupClick)
            MemoWindowHooks::MarkupClick(tag);
    });
    // The first page added to an empty stacked widget becomes its current page. That is the folder
    // list, which suits a window that starts on the root.
    for (QWidget *page : {static_cast<QWidget *>(rctAuswahl),
                          static_cast<QWidget *>(fraRTF),
                          static_cast<QWidget *>(NoAccess)})
        m_editorStack->addWidget(page);
    setCentralWidget(PaneF);
    // Stays hidden until Form_Activate shows it, so the unfinished editor area is not seen while
    // the tree and panes are still being set up.
    PaneF->setVisible(false);

    PanTree = new QWidget(this);
    PanTree->setObjectName(u"PanTree"_s);
    auto *treeLayout = new QVBoxLayout(PanTree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    // Sets treMemo, which the next line puts into the layout.
    createTree(PanTree);
    treeLayout->addWidget(treMemo);
    createNavigation();

    Panes = new platform::PaneHost(*this);
    Panes->setObjectName(u"Panes"_s);
    createDetailsPaneButtons();
    // Before the first pane: its docking rules are asked when it is made.
    connect(Panes, &platform::PaneHost::Action, this, &frmMemo::Panes_PaneAction);
    connect(Panes, &platform::PaneHost::ClientAreaChanged, this, [this](const QRect &area) {
        // QRect::right() and bottom() name the last pixel inside the rectangle, while the handler
        // wants the edge behind it. An area with left 0 and width 100 has right() 99, so 99 + 1 =
        // 100 pixels are converted.
        Panes_ClientAreaChanged(platform::pixelsToTwips(area.left()),
                                platform::pixelsToTwips(area.top()),
                                platform::pixelsToTwips(area.right() + 1),
                                platform::pixelsToTwips(area.bottom() + 1));
    });
    connectFormatBar();
}

void frmMemo::Form_Load()
{
    if (m_loaded)
        return;
    // Set before the steps run, so a call that comes in while they are working returns at once.
    m_loaded = true;
    // Each step gets its own Trap, so a setting or style that fails does not keep the later steps
    // from running. A new step should not count on an earlier one having succeeded.
    const auto step = [](auto body) {
        Global::Trap(u"frmMemo.Form_Load"_s, body);
    };

    step([&] { GlobalStyling::StyleDockBar(*DockFormat, GlobalStyling::DesignStyle); });
    step([&] { GlobalStyling::StyleDockingPanes(*Panes, 1060); });
    step([&] {
        QWidget *main = Global::MainWindow();
        GlobalStyling::MemoWindowParts parts;
        parts.tabNav = tabNav;
        parts.tabMemos = tabMemos;
        parts.dockFormat = DockFormat;
        parts.dock = mainDock();
        // Unlike the lookup in mainDock, this one searches the whole tree below the main window,
        // not just its direct children. Without a main window it stays null.
        parts.dockSuch = main ? main->findChild<platform::CommandBars *>(u"DockSuch"_s) : nullptr;
        parts.butSplitV = butSplitV;
        parts.butSplitVR = butSplitVR;
        parts.picture = [](const QString &key) { return platform::Icons::picture(key); };
        parts.splitPicture = [](int number) {
            return platform::Icons::picture(number == 0 ? u"Memo.SplitV"_s : u"Memo.SplitVR"_s);
        };
        parts.themeColor = [this](int number) {
            return OleColor::fromColor(OleColor::SystemColor(number, palette()));
        };
        GlobalStyling::StyleMemoWindow(parts);
    });
    step([&] { GlobalStyling::StyleTextRulers(rtfText, TXRuler, TXRulerV); });
    step([&] {
        // The designed shortcuts give way to these.
        const struct
        {
            const char16_t *key;
            QKeySequence keys;
        } shortcuts[] = {
                {u"CodeMemberList", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J)},
                {u"Bold", QKeySequence(Qt::CTRL | Qt::Key_B)},
                {u"Italic", QKeySequence(Qt::CTRL | Qt::Key_I)},
                {u"Underline", QKeySequence(Qt::CTRL | Qt::Key_U)},
                {u"Blocktxt", QKeySequence(Qt::CTRL | Qt::Key_J)},
        };
        // setShortcuts replaces the tool's whole list, so the designed key no longer triggers it.
        // Moving CodeMemberList to Ctrl+Shift+J leaves Ctrl+J to Blocktxt. The tool is used
        // without a null test: a key in the table must name a tool of DockFormat.
        for (const auto &s : shortcuts)
            DockFormat->tool(QString::fromUtf16(s.key))->setShortcuts({s.keys});
    });
    step([&] {
        QFont font = treMemo->font();
        font.setFamily(Global::ReadSetting(u"TreeFontName"_s, u"MS Sans Serif"_s).toString());
        const double size = platform::vb::Val(
                Global::ReadSetting(u"TreeFontSize"_s, u"8"_s).toString());
        // Val gives 0 for text that does not start with a number, and Qt accepts only point sizes
        // above 0. Such a setting leaves the tree at its present size.
        if (size > 0)
            font.setPointSizeF(size);
        treMemo->setFont(font);
    });
    step([&] {
        // Compared as text, so a stored number 1 and a stored "1" both count. Without a stored
        // value the style tools are shown.
        if (Global::ReadSetting(u"TxTextStyles"_s, 1).toString() == u"1") {
            DockFormat->bar(u"Format"_s)->entry(u"FontName"_s)->setBeginGroup(false);
            DockFormat->tool(u"StyleDlg"_s)->setVisible(true);
            DockFormat->tool(u"cboStyles"_s)->setVisible(true);
        }
    });
    step([&] {
        // Measured after the styling and after the style tools may have been shown, because both
        // change the size the bars ask for. Moved further up, the stored widths would be too small
        // or too large for the layout.
        FormatBarWidth = MeasureToolbarWidth(u"Format"_s);
        FormatXLBarWidth = MeasureToolbarWidth(u"FormatXL"_s);
    });
    step([&] {
        for (QWidget *white :
             {PanTree, static_cast<QWidget *>(NoAccess), static_cast<QWidget *>(fraRTF)}) {
            // Qt paints a widget's Window colour only when its background is filled automatically;
            // the palette alone would change nothing visible.
            white->setAutoFillBackground(true);
            QPalette palette = white->palette();
            palette.setColor(QPalette::Window, Qt::white);
            white->setPalette(palette);
        }
    });
    step([&] { platform::NameControlsForReaders(*this); });
}

// The width the bar asks for in one row plus 5 pixels to spare, in twips. A hint of 400 pixels
// gives 405, which is 6075 twips at 15 twips per pixel (96 dpi). A missing bar counts as 0.
int frmMemo::MeasureToolbarWidth(const QString &barKey)
{
    auto *bar = findChild<QToolBar *>(barKey);
    if (!bar)
        return 0;
    return platform::pixelsToTwips(bar->sizeHint().width() + 5);
}

bool frmMemo::Init(OpenedMemoDatabase database)
{
    // Outside the Trap below, as its steps are trapped one by one. Failed styling therefore does
    // not make Init return false.
    Form_Load();
    setWindowTitle(database.sCaption);
    // Docked in the main window it is no window of its own: its title does not name it.
    setAccessibleName(database.sCaption);
    // The report names the table family and the day the session started from.
    const QString context = (database.IsSQL ? database.sPfad_or_SQLMemoDB
                                            : MemoSchema::FamilyBaseName(0))
                            + u", Memo-Init: "_s + QString::number(database.ServerDatum + 16000);
    // The result of Trap is the result of Init: a step that throws ends the rest of the set-up and
    // gives false, and Create then deletes the window.
    return Global::Trap(context, [&] {
        if (CommandTool *search = DockFormat->tool(u"cboSuch"_s)) {
            const QString history = Global::ReadSetting(u"SuchHis"_s, QString()).toString();
            search->setComboItems(SearchHistory::FromSettingText(history));
        }
        // On a server the user row belongs to the login the server authenticated.
        const QString login = database.IsSQL && database.sharedConnection
                                      ? ADOZeugs::ServerLogin(*database.sharedConnection)
                              : Global::MyTools ? Global::MyTools->WinUserName()
                                                : cMyTools().WinUserName();
        // Has to precede the steps below, which read the session it fills. The login is the one
        // the server knows for a shared server connection, otherwise the Windows user; a temporary
        // cMyTools supplies that name when the global one is not there.
        MemoSessionSetup::BindDatabase(*this, database, login);
        tmrEdit->RemoveStaleOwnRowsLater();
        // A database open read-only gets the notice, and only a writable one is watched for
        // damage.
        if (isReadOnly())
            showReadOnlyNotice();
        else
            watchForDamage();
        // SuchOption counts from 0 and the scope shown from 1, so option 0 is passed as 1.
        ShowSearchScope(*DockFormat, SuchOption + 1);
        // The setting is 1 for single-line titles, which is also the default. A value that is not
        // a number reads as 0 and so gives wrapped titles.
        treMemo->setMaxLines(Global::ReadSetting(u"Tree1Line"_s, 1).toInt() == 0
                                     ? platform::TreeView::WrappedTitleLines
                                     : 1);
        // From here the order counts: the panes exist before the folder list and the tree are
        // filled, the tree is built before the panes are placed, and the file check starts last so
        // that it does not compete with the loading.
        createPanes();
        m_folderList->setUpFolderList();
        applyMainWindowTools();
        MemoSessionSetup::RunMaintenance(*this);
        buildTree();
        placePanes();
        checkFileInBackground();
        if (cTooltips *tips = Global::MainWindowTooltips())
            tips->AddTool(rtfText, this, 0, {});
        // Form_QueryUnload calls the same hook with false. A window whose Init stopped before this
        // line still gets that call.
        if (MemoWindowHooks::RegUnregDragDrop)
            MemoWindowHooks::RegUnregDragDrop(true, *this);
        Global::TapperAppDir = Global::ReadRegValue(Global::HKEY_LOCAL_MACHINE,
                                                    u"SOFTWARE\\Tarnwell\\QXTapper"_s,
                                                    u"AppDir"_s,
                                                    QString())
                                       .toString();
    });
}

// Gives the class's other source files access to mainTool, which is local to this one.
platform::CommandTool *frmMemo::mainWindowTool(const QString &key)
{
    return mainTool(key);
}

// Works in two directions: the ruler's state is taken from the main window's tool, while page
// layout, text wrap and table grid are pushed from this window's session to their tools.
void frmMemo::applyMainWindowTools()
{
    const CommandTool *ruler = mainTool(u"Ruler"_s);
    // Without the tool the ruler counts as hidden.
    RulerHeight = ruler && ruler->Checked() == 1 ? RulerShownHeight : 0;
    if (CommandTool *pageLayout = mainTool(u"PageLayout"_s))
        pageLayout->setChecked(ViewMode == 2 ? 1 : 0);
    if (CommandTool *textWrap = mainTool(u"TextWrap"_s))
        textWrap->setChecked(TextWrap != 0 ? 1 : 0);
    if (CommandTool *grid = mainTool(u"TableGridShow"_s))
        grid->setChecked(TableGrid ? 1 : 0);
    // Last, because it lays the editor out by the RulerHeight set above.
    ApplyEditorView();
}

void frmMemo::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window is shown again, for instance on a tab change;
    // Form_Activate itself makes sure that only the first one counts.
    Form_Activate();
}

void frmMemo::Form_Activate()
{
    // The constructor sets the tag to INIT and the line below clears it, so the rest runs once. A
    // window that is shown later keeps its focus and dock sizes.
    if (m_rulerTag.compare(u"INIT"_s, Qt::CaseInsensitive) != 0)
        return;
    m_rulerTag.clear();
    // Dock sizes hold only once the window has its size.
    sizeDocks();
    // The root is a folder and has no text to show.
    if (m_treeColumn->isRootSelected())
        fraRTF->setVisible(false);
    treMemo->setFocus();
    PaneF->setVisible(true);
    // The docks were sized while the editor area was hidden and took its room: they get their
    // own widths back now that the editor area shows.
    sizeDocks();
}

// The order is the point here: the user row, the panels and the locks still need the database, so
// they come before the connection is closed and DB is cleared. Each step that may fail has its own
// Trap, so a failed save does not leave locks behind or the connection open.
void frmMemo::Form_QueryUnload()
{
    if (m_unloaded)
        return;
    // Set first, because closing the panels can run code that leads back here.
    m_unloaded = true;
    // Before the last saves, which its read would otherwise hold up.
    m_fileCheck.reset();
    const auto step = [](auto body) {
        Global::Trap(u"frmMemo.Form_QueryUnload"_s, body);
    };
    // A window whose Init stopped before binding has no database or user, and so no row to store.
    if (DB && !UserID.isEmpty())
        step([&] { UserSettingsRow::UserSetting(*this, u"SAVE"_s); });
    AllowUpdateToolbar = false;
    step([&] { saveDetailsPlacement(); });
    step([&] {
        // The side panels run their closing steps while the connection is still there.
        for (QPointer<QWidget> &panel : SidePanels()) {
            if (panel)
                panel->close();
            // The list holds QPointers: if close() already deleted the panel, the pointer is null
            // by now and delete does nothing. The same holds for fDetails below.
            delete panel;
        }
        delete fAnhang;
        // The details panel keeps a description typed and not yet saved.
        if (fDetails)
            fDetails->close();
        delete fDetails;
    });
    // Needs the open connection, and comes after the panels have made their last saves.
    if (DB)
        step([&] { releaseOwnLocks(); });
    if (MemoWindowHooks::RegUnregDragDrop)
        step([&] { MemoWindowHooks::RegUnregDragDrop(false, *this); });
    // The watch must not keep pointing to a tree that is about to be deleted.
    if (modMouseOut *watch = Global::MainWindowMouseOut())
        watch->RemoveMouseOutWatch(treMemo);
    aktNode = {};
    Commands.release();
    // Only a memo file's connection is closed here. For a server database the window just drops
    // its own hold on the connection in the next line.
    if (!IsSQLDB && OwnConnection)
        step([&] { OwnConnection->Close(); });
    OwnConnection.reset();
    // From now on the hook set in InstallProviders reports no database for this window.
    DB = nullptr;
    if (Global::CurrentMemoWindow == this)
        Global::CurrentMemoWindow = nullptr;
}

void frmMemo::releaseOwnLocks()
{
    // Only the locks this window took: the same user's other windows keep theirs.
    tmrEdit->ReleaseOwnLocks();
}

void frmMemo::SessionExpired()
{
    if (sessionShutdownRunning())
        return;
    // Puts the old value back on leaving the function, also by an exception. If the user cancels
    // the closing, the flag is false again and a later save can start the shutdown anew.
    const QScopedValueRollback running(sessionShutdownRunning(), true);
    QMessageBox box(QMessageBox::Warning,
                    u"Your session has expired."_s,
                    u"Another user has just registered with your login.\r\n"
                    u"This working session will now shut down to avoid data loss."_s,
                    QMessageBox::Ok,
                    this);
    box.setProperty("modalPrompt", box.text());
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setProperty("modalResult", 1);
    // Timers and other windows go on working while the message waits, so one of them may find the
    // expired session too. The flag set above makes that second call return without another
    // message.
    platform::ModalWait::Exec(box, u"msgbox"_s);
    // The closing asks about unsaved changes; a Yes there stores them (saveBeforeClosing).
    // When the user cancels it, the next save or opening shuts down again.
    if (MemoWindowHooks::ExitApp)
        MemoWindowHooks::ExitApp();
}

void frmMemo::SetStatusMemoText(const QString &sTxt)
{
    // The qx:: is needed: without it the name would mean this method, not the free function that
    // returns the text to show.
    const QString shown = qx::SetStatusMemoText(*this, sTxt);
    if (CommandTool *pane = mainTool(u"StatMemo"_s))
        pane->setText(shown);
}

void frmMemo::InstallProviders()
{
    // The function captures no window and looks up the current one at each call. Setting it once
    // is therefore enough, however many windows open and close later.
    MemoWindowFacts::setProvider([]() -> std::optional<MemoWindowFacts> {
        const frmMemo *w = Global::CurrentMemoWindow;
        if (!w)
            return std::nullopt;
        MemoWindowFacts facts;
        facts.IsSQLDB = w->IsSQLDB;
        facts.DBPfad = w->DBPfad;
        // 2 stands for inches and 1 for the other unit; a window without a ruler reports 1.
        facts.UserFullName = w->UserFullName;
        // The ruler shows the unit that the user types lengths in everywhere else too.
        facts.RulerUnit = w->TXRuler && w->TXRuler->inches() ? 2 : 1;
        return facts;
    });
    Global::CurrentMemoDatabaseHook = []() -> std::optional<Global::CurrentMemoDatabase> {
        const frmMemo *w = Global::CurrentMemoWindow;
        // A window that is being closed can still be the current one while its DB is already null,
        // so both are tested.
        if (!w || !w->DB)
            return std::nullopt;
        // The number is the server database's id. A memo file has none and gives 0, as does an id
        // that is not a number.
        return Global::CurrentMemoDatabase{w->DB, w->IsSQLDB ? w->aktDBID.toInt() : 0};
    };
}

} // namespace qx
