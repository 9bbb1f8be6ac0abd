#include "frmMDI.h"

#include "CodeEditorDropTarget.h"
#include "CommandRouter.h"
#include "DatabaseFileCommands.h"
#include "MainWindowLayout.h"
#include "MemoLinksPane.h"
#include "QuickSearch.h"
#include "ShortcutKeyFilter.h"
#include "StartGeometry.h"
#include "TrayIcon.h"
#include "WindowCommands.h"

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalStyling.h>
#include <editors/text/TableSizeChooser.h>
#include <editors/text/TextFormatPainter.h>
#include <core/HelpSystem.h>
#include <core/MainWindowHook.h>
#include <core/cTooltips.h>
#include <core/modMouseOut.h>
#include <core/ProgramFolder.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/grid/Workbook.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/ReaderNames.h>
#include <platform/runtime/Screens.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <tree/LabelEditTimer.h>

#include <QEvent>
#include <QLocale>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWindowStateChangeEvent>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;
using platform::pixelsToTwips;

namespace {

// The client width at or below which the quick search bar gives way (twips).
constexpr int QuickSearchMinClientWidth = 8040;
constexpr int QuickSearchOffsetPixels = 204;
constexpr int LinksPaneId = 1;

// The desktop's choice between balloon and plain hints; on unless the user switched it off.
// Read from the store itself: a window loaded without the program's settings has it too.
bool desktopBalloonTips()
{
    bool on = true;
    platform::IgnoreErrors([&] {
        on = cRegSettings()
                     .GetKeyValue(HKY_CURRENT_USER,
                                  u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced"_s,
                                  u"EnableBalloonTips"_s,
                                  1)
                     .toInt()
             != 0;
    });
    return on;
}

ScreenTwips screenTwips()
{
    const QList<platform::ScreenArea> screens = platform::Screens();
    const QSize primary = screens.isEmpty() ? QSize() : screens.first().geometry.size();
    return {pixelsToTwips(primary.width()),
            pixelsToTwips(primary.height()),
            int(screens.size()),
            pixelsToTwips(platform::CursorPos().x())};
}

} // namespace

frmMDI::frmMDI(MainWindowSettings settings, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(std::move(settings))
    , m_globalCopyGrid(std::make_unique<platform::grid::Workbook>())
{
    setObjectName(u"frmMDI"_s);
    // The copy buffer holds no block until the first Copy or Cut.
    m_globalCopyGrid->sheet(1).setMaxRows(0);
    m_globalCopyGrid->sheet(1).setMaxColumns(0);
    createControls();
    m_oDropTarget = new CodeEditorDropTarget(CreateOLEDropTarget(Global::ProgramFolder()), this);
    Global::SetMainWindow(this);

    m_commandRouter = std::make_unique<CommandRouter>(m_owners, m_memoWindows);
    m_router = [this](CommandTool &tool) {
        m_commandRouter->Dock_CommandClick(tool);
    };
    OpenSQLMemoDBHook = [this](const QString &MemoDB_ID, bool AufrufAusMRUList) {
        return OpenSQLMemoDB(MemoDB_ID, AufrufAusMRUList);
    };
    // The window's own command sets; the owners of the features are registered where the
    // program is put together (MainWindowStart).
    m_owners.setEntryPoint(CommandOwner::QuickSearch, [this](CommandTool &tool) {
        if (m_quickSearch)
            m_quickSearch->DockSuch_CommandClick(tool);
    });
    setDatabaseFileServices(withMemoFileServices(DatabaseFileServices::standard()));
    setWindowCommandServices(WindowCommandServices::standard());
    m_shortcutFilter = std::make_unique<ShortcutKeyFilter>(m_memoWindows);
    connect(Dock, &platform::CommandBars::ShortcutKey, this, [this](CommandTool *tool, bool &cancel) {
        m_shortcutFilter->Dock_ShortcutKey(tool, cancel);
        // A command without an owner leaves its key with the focused control rather than
        // reporting the program's error.
        if (!cancel && tool && !m_commandRouter->hasOwner(*tool))
            cancel = true;
    });
}

void frmMDI::setDatabaseFileServices(DatabaseFileServices services)
{
    // Opening a file ends in the main window's own opening step unless a caller replaces it.
    if (!services.OeffneMemo)
        services.OeffneMemo = [this](const QString &sPfad) { OeffneMemo(sPfad); };
    if (!services.OpenSQLMemoDB)
        services.OpenSQLMemoDB = [this](int MemoDB_ID, bool AufrufAusMRUList) {
            if (OpenSQLMemoDBHook)
                OpenSQLMemoDBHook(QString::number(MemoDB_ID), AufrufAusMRUList);
        };
    m_databaseFiles = std::make_unique<DatabaseFileCommands>(m_memoWindows, std::move(services));
    m_owners.setEntryPoint(CommandOwner::DatabaseFiles,
                           [this](CommandTool &tool) { m_databaseFiles->run(tool); });
}

void frmMDI::setWindowCommandServices(WindowCommandServices services)
{
    m_windowCommands = std::make_unique<WindowCommands>(*this,
                                                        m_memoWindows,
                                                        m_settings,
                                                        std::move(services));
    m_owners.setEntryPoint(CommandOwner::WindowCommands,
                           [this](CommandTool &tool) { m_windowCommands->run(tool); });
}

void frmMDI::setShortcutClock(std::function<qint64()> clock)
{
    m_shortcutFilter = std::make_unique<ShortcutKeyFilter>(m_memoWindows, std::move(clock));
}

void frmMDI::Dock_ToolDoubleClick(CommandTool *tool)
{
    // The format painter stays on after applying its format until it is clicked again.
    if (!tool || tool->key() != u"FormatUE")
        return;
    tool->setParameter(QString::fromUtf16(TextFormatPainter::Always));
    tool->setChecked(1);
}

void frmMDI::ShowHelp()
{
    if (m_help)
        m_help(HelpContextID);
    else
        HelpSystem::ShowHelp(HelpContextID, u"Main"_s);
}

frmMDI::~frmMDI()
{
    m_destroying = true;
    // Before the bars and the memo window access it reads go.
    delete m_quickSearch;
    m_quickSearch = nullptr;
    if (Global::MainWindow() == this)
        Global::SetMainWindow(nullptr);
    // The documents go with the window's children, after the commands they would reach.
    Documents->disconnect(this);
    releaseToolReferences();
}

void frmMDI::createControls()
{
    platform::Icons::ensureTheme();
    Dock = new platform::CommandBars(this);
    Dock->setObjectName(u"Dock"_s);
    DockSuch = new platform::CommandBars(this);
    DockSuch->setObjectName(u"DockSuch"_s);
    MainWindowLayout::BuildDock(*Dock);
    MainWindowLayout::BuildQuickSearch(*DockSuch);
    setWindowIcon(platform::Icons::picture(u"Quillbox"_s));

    m_menuBar = Dock->createMenuBar(u"MenuBar"_s, this);
    setMenuBar(m_menuBar);
    m_tbStandard = Dock->createToolBar(u"tbStandard"_s, this);
    m_tbTree = Dock->createToolBar(u"tbTree"_s, this);
    for (QToolBar *bar : {m_tbStandard, m_tbTree}) {
        bar->setIconSize(QSize(16, 16));
        if (bar == m_tbTree)
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, bar);
    }
    m_statusBar = Dock->createStatusBar(u"StatusBar"_s, this);
    setStatusBar(m_statusBar);
    // The quick search bar sits at the right end of the menu bar.
    m_quickSearchBar = DockSuch->createToolBar(u"MenBar"_s, m_menuBar);
    m_quickSearchBar->setIconSize(QSize(16, 16));
    m_menuBar->setCornerWidget(m_quickSearchBar, Qt::TopRightCorner);
    m_quickSearch = new QuickSearch(*DockSuch, m_memoWindows, this);

    Documents = new platform::DocumentHost(this);
    Documents->setObjectName(u"Documents"_s);
    setCentralWidget(Documents);
    Dock->setWindowList(
            [this] {
                QList<platform::WindowListItem> items;
                for (const QString &key : Documents->keys())
                    items.append({key, Documents->caption(key), key == Documents->activeKey()});
                return items;
            },
            [this](const QString &key) { Documents->activate(key); });

    tmrLabelEdit = new LabelEditTimer(this);

    Panes = new platform::PaneHost(*this);
    Panes->setObjectName(u"Panes"_s);
    connect(Panes, &platform::PaneHost::Action, this, &frmMDI::Panes_Action);

    m_tray = new TrayIcon(this);
    connect(m_tray, &TrayIcon::Released, this, [this] {
        if (isHidden())
            SystemTray(false);
    });

    wireDocuments();
    connect(Dock, &platform::CommandBars::CommandClick, this, &frmMDI::Dock_CommandClick);
    connect(DockSuch, &platform::CommandBars::CommandClick, this, &frmMDI::DockSuch_CommandClick);
    connect(Dock, &platform::CommandBars::PopupOpening, this, &frmMDI::Dock_PopupOpening);
    setPopupServices({});
    connect(Dock, &platform::CommandBars::ToolDoubleClick, this, &frmMDI::Dock_ToolDoubleClick);
    Dock->installShortcutFilter(this);

    // F1 opens the help and goes no further; while a dialog holds the program, the dialog's.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this, help] {
        if (!HelpSystem::PassHelpKeyOn(*help))
            ShowHelp();
    });

    connect(Dock, &platform::CommandBars::ToolHover, this, [this](CommandTool *tool) {
        Dock_ToolHover(tool, 1);
    });
    // The host reports entering a tool; leaving its bar puts the default text back.
    for (QWidget *bar : {static_cast<QWidget *>(m_menuBar),
                         static_cast<QWidget *>(m_tbStandard),
                         static_cast<QWidget *>(m_tbTree)})
        bar->installEventFilter(this);
    // Activation and adding are the memo windows' document events (frmMDI_Documents.cpp),
    // which call the command layout and font favourite steps below.
    connect(Documents,
            &platform::DocumentHost::DocumentRemoved,
            this,
            &frmMDI::Dock_DocumentRemoved);
}

void frmMDI::DockSuch_CommandClick(CommandTool *tool)
{
    // The quick search bar has its own commands, outside the router's vocabulary.
    if (tool)
        m_owners.run(CommandOwner::QuickSearch, *tool);
}

void frmMDI::Dock_CommandClick(CommandTool *tool)
{
    // The command router plugs in here; without one a click does nothing.
    if (tool && m_router)
        m_router(*tool);
}

bool frmMDI::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Leave
        && (watched == m_menuBar || watched == m_tbStandard || watched == m_tbTree))
        Dock_ToolHover(nullptr, 0);
    return QMainWindow::eventFilter(watched, event);
}

void frmMDI::Form_Load()
{
    if (m_loaded)
        return;
    LoadWindow();
    OpenStartDatabases();
}

void frmMDI::LoadWindow()
{
    if (m_loaded)
        return;
    m_loaded = true;
    GlobalStyling::StyleDockBar(*Dock, GlobalStyling::DesignStyle);
    GlobalStyling::StyleDockBar(*DockSuch, GlobalStyling::DesignStyle);
    GlobalStyling::StyleDockingPanes(*Panes, 0);
    Dock->setRedraw(false);

    Dock->tool(u"OpenPinMenu"_s)->setVisible(true);
    Global::GridDecimalChar = QLocale().decimalPoint();
    Global::GridThousandsSeparator = QLocale().groupSeparator();
    fillMarkupPictures();

    m_quickSearchOffset = pixelsToTwips(QuickSearchOffsetPixels);
    // A second start finds the running window by this caption prefix.
    setWindowTitle(u"Quillbox\u00A0"_s);

    cboSuche = DockSuch->tool(u"cboSuche"_s);
    TextSucheNext = DockSuch->tool(u"TextSucheNext"_s);
    TextSuchePrev = DockSuch->tool(u"TextSuchePrev"_s);
    Global::RightsToolRead = Dock->tool(u"rRead"_s);
    Global::RightsToolEdit = Dock->tool(u"rEdit"_s);
    Global::RightsToolDel = Dock->tool(u"rDel"_s);
    Global::RightsToolExp = Dock->tool(u"rExp"_s);
    Global::RightsToolChg = Dock->tool(u"rChg"_s);
    Global::FormatPainterTool = Dock->tool(u"FormatUE"_s);

    FontFavList = m_settings.read(u"FontFav"_s, QString()).toString();
    restoreGeometry();

    Dock->tool(u"WoertbSuche"_s)->setPicture(u"ThesCom"_s, platform::Icons::picture(u"ThesCom"_s));
    setMessageTexts();
    InitDNodColors();
    // The chosen size goes to the caret of the memo that is active when the mouse is released.
    m_tableChooser = std::make_unique<TableSizeChooser>(*this, [](int rows, int columns) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            memo->rtfText->tableInsert(rows, columns, -1);
    });
    m_tooltips = std::make_unique<cTooltips>();
    m_tooltips->Create(this, desktopBalloonTips() ? cTooltips::TTS_BALLOON : cTooltips::TTS_NOANIMATE);
    // Off until a hint is shown.
    m_tooltips->setEnabled(false);
    m_mouseOut = std::make_unique<modMouseOut>();
    m_mouseOut->EnableMouseOut(true);
    Dock->tool(u"Ruler"_s)->setChecked(m_settings.read(u"Ruler"_s, 0).toInt());
    Dock->tool(u"CtrlChars"_s)->setChecked(m_settings.read(u"CtrlChars"_s, 0).toInt());

    platform::Pane *links = Panes->CreatePane(LinksPaneId, 180, 450, platform::PaneDirection::Right);
    links->setTitle(u"Memo-Link-Assistant"_s);
    links->setTabCaption(u"Memo-Link-Assistant"_s);
    links->Close();

    Dock->tool(u"OpenSQLDB"_s)->setVisible(true);
    installMemoFileHandling();
    ShowDatabaseCommands(false);
    Dock->setRedraw(true);

    placeOnDesktop();
    applyStartWindowState();
    platform::NameControlsForReaders(*this);
}

void frmMDI::fillMarkupPictures()
{
    using platform::Icons::addMarkupPicture;
    using platform::Icons::picture;
    addMarkupPicture(1, picture(u"Pin1"_s));
    addMarkupPicture(2, picture(u"Pin2"_s));
    addMarkupPicture(3, picture(u"SQL"_s));
    addMarkupPicture(5, picture(u"Info"_s));
    addMarkupPicture(6, Dock->tool(u"QXPass"_s)->Picture());
    addMarkupPicture(9, picture(u"TableGrid"_s));
    addMarkupPicture(14, Dock->tool(u"NeuMemo"_s)->Picture());
    addMarkupPicture(15, Dock->tool(u"NeuMemoGrid"_s)->Picture());
    addMarkupPicture(16, Dock->tool(u"NeuMemoCode"_s)->Picture());
    addMarkupPicture(17, Dock->tool(u"NeuMemoAusDok"_s)->Picture());
}

void frmMDI::restoreGeometry()
{
    const StartGeometry g = RestoreStartGeometry(m_settings.read, screenTwips());
    move(platform::twipsToPixels(g.left), platform::twipsToPixels(g.top));
    resize(platform::twipsToPixels(g.width), platform::twipsToPixels(g.height));
}

void frmMDI::placeOnDesktop()
{
    const bool followMouse = m_settings.read(u"AppStartOnMousePos"_s, 0).toInt() != 0;
    const int left = PlaceLeftEdge(pixelsToTwips(x()), screenTwips(), followMouse);
    move(platform::twipsToPixels(left), y());
}

void frmMDI::applyStartWindowState()
{
    switch (Global::StartedMinimized) {
    case 1:
        // Hidden into the tray, so that the window can be found again; where the desktop
        // has no notification area it stays minimised on the taskbar.
        setWindowStateNumber(1);
        SystemTray(true);
        break;
    case 2:
        setWindowStateNumber(2);
        break;
    default:
        if (m_settings.read(u"WinState"_s, 2).toInt() == 2)
            setWindowStateNumber(2);
        Global::StartedMinimized = quint8(WindowState());
        break;
    }
}

int frmMDI::WindowState() const
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & Qt::WindowMaximized)
        return 2;
    return 0;
}

void frmMDI::setWindowStateNumber(int state)
{
    switch (state) {
    case 1:
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case 2:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}

void frmMDI::ShowDatabaseCommands(bool bShow)
{
    Dock->setRedraw(false);
    m_documentToolsShown = bShow;
    updateQuickSearchVisibility();
    // A missing bar is skipped; a bar with fewer entries than the range leaves it empty.
    const auto showRange = [this](const QString &barKey, int from, int lastFromEnd, bool show) {
        platform::CommandBar *bar = Dock->bar(barKey);
        if (!bar)
            return;
        for (int i = from; i <= bar->count() - lastFromEnd; ++i) {
            if (platform::CommandEntry *entry = bar->entryAt(i))
                entry->setVisible(show);
        }
    };
    showRange(u"MenuBar"_s, 2, 1, bShow);
    showRange(u"tbStandard"_s, 5, 1, bShow);
    showRange(u"tbTree"_s, 1, 0, bShow);
    for (const auto &key : {u"Printing"_s,
                            u"PrintPreview"_s,
                            u"CloseOne"_s,
                            u"CloseAll"_s,
                            u"SubExport"_s,
                            u"SubImport"_s}) {
        if (CommandTool *tool = Dock->tool(key))
            tool->setVisible(bShow);
    }
    // A toolbar whose every tool is hidden would stay on screen as an empty strip.
    for (QToolBar *toolBar : {m_tbStandard, m_tbTree}) {
        const platform::CommandBar *bar = Dock->bar(toolBar->objectName());
        const bool anyShown = bar
                              && std::any_of(bar->entries().cbegin(),
                                             bar->entries().cend(),
                                             [](const platform::CommandEntry *entry) {
                                                 return entry->isEffectivelyVisible();
                                             });
        toolBar->setVisible(anyShown);
    }
}

void frmMDI::Dock_DocumentAdded()
{
    ShowDatabaseCommands(true);
    Dock->setRedraw(true);
}

void frmMDI::Dock_DocumentRemoved()
{
    if (Documents->count() > 0)
        return;
    ShowDatabaseCommands(false);
    Dock->setRedraw(true);
}

bool frmMDI::isQuickSearchShown() const
{
    return !m_quickSearchBar->isHidden();
}

void frmMDI::updateQuickSearchVisibility()
{
    m_quickSearchBar->setVisible(m_documentToolsShown && m_wideEnoughForQuickSearch);
}

void frmMDI::Panes_ClientAreaChanged(int right, int /*bottom*/)
{
    // The bar sits at the menu bar's right end, so its left edge follows by itself; only
    // whether there is room for it is decided here.
    m_wideEnoughForQuickSearch = right > QuickSearchMinClientWidth;
    updateQuickSearchVisibility();
}

void frmMDI::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const QWidget *client = centralWidget();
    Panes_ClientAreaChanged(pixelsToTwips(client ? client->width() : width()),
                            pixelsToTwips(client ? client->height() : height()));
}

void frmMDI::ReserveMemoLink(const QString &sTitel, const QString &ZielArt, const QString &sLink)
{
    MemoLinksPane::ReserveMemoLink(*this, sTitel, ZielArt, sLink);
}

void frmMDI::Panes_Action(platform::PaneAction action,
                          platform::Pane *pane,
                          platform::PaneContainer container,
                          bool &cancel)
{
    switch (action) {
    case platform::PaneAction::Closing:
        // The only place a pane that the user closes has its placement written.
        if (pane && pane->Id() == LinksPaneId) {
            if (const QString placement = Panes->placement(*pane); !placement.isEmpty())
                m_settings.write(u"QXLinkProps"_s, placement, /*isNumber*/ false);
        }
        break;
    case platform::PaneAction::Docking:
        // The links pane docks at a side or floats; tab groups, top and bottom are refused.
        if (container == platform::PaneContainer::Tabbed
            || container == platform::PaneContainer::Top
            || container == platform::PaneContainer::Bottom)
            cancel = true;
        break;
    default:
        // Sliding and activation concern no pane of the main window.
        break;
    }
}

void frmMDI::cTrack_FormFocus(bool bGotFocus)
{
    Global::OleDragOverText = false;
    Global::MainWindowInactive = !bGotFocus;
}

void frmMDI::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        cTrack_FormFocus(isActiveWindow());
    } else if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        const bool nowMinimised = windowState() & Qt::WindowMinimized;
        const bool wasMinimised = change->oldState() & Qt::WindowMinimized;
        if (nowMinimised && !wasMinimised)
            cTrack_SysCommand(1, change->oldState() & Qt::WindowMaximized ? 2 : 0);
    }
}

void frmMDI::cTrack_SysCommand(int theCommand, int stateBefore)
{
    // Without a notification area the window stays minimised on the taskbar.
    if (theCommand != 1 || !Global::MinAsIcon || !m_tray->isAvailable())
        return;
    // The platform may report the same minimise once more, also after the window is hidden.
    if (TrayMinimizeMark != 0 || isHidden())
        return;
    TrayMinimizeMark = quint8(100 + stateBefore);
    // The resize that follows a minimise finishes the move to the tray.
    QMetaObject::invokeMethod(this, &frmMDI::Form_Resize, Qt::QueuedConnection);
}

void frmMDI::Form_Resize()
{
    if (TrayMinimizeMark == 0)
        return;
    const int stateBefore = TrayMinimizeMark - 100;
    TrayMinimizeMark = 0;
    SystemTray(true);
    setWindowStateNumber(stateBefore);
}

void frmMDI::SystemTray(bool bVerstecken)
{
    if (bVerstecken) {
        if (!m_tray->isAvailable()) {
            showMinimized();
            return;
        }
        const QString active = Documents->count() > 0 ? Documents->caption(Documents->activeKey())
                                                      : QString();
        m_tray->show(windowIcon(), TrayIcon::TipText(active));
        hide();
        return;
    }
    m_tray->remove();
    if (Global::StartedMinimized != 0) {
        setWindowStateNumber(m_settings.read(u"WinState"_s, 2).toInt() == 2 ? 2 : 0);
        Global::StartedMinimized = 0;
    }
    show();
    raise();
    activateWindow();
}

} // namespace qx
