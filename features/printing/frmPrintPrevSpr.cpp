/*
 * Prints a grid's sheet through the print dialog or shows it as pages in a modal window. Both ways
 * work on the live sheet and its own print settings, not on a copy: PrintOrPreview sets the fixed
 * ones, the switches on the bar turn others over in place, and each paint request reads them
 * afresh. Commands arrive by key in commandClick, which ends most of them with a refresh of the
 * pages, so a changed switch shows at once.
 */
#include "frmPrintPrevSpr.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/MainWindowHook.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/GridPrinter.h>
#include <platform/grid/GridUnits.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/print/PreviewPane.h>
#include <platform/print/PrinterChoice.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

namespace G = platform::grid;
using platform::print::PreviewPane;

// Error number of a printer that took no pages.
constexpr int PrintFailed = 482;

// Separate from the text preview's setting, so each preview remembers its own tool.
const QString ToolModeSetting = u"PrintVModeXL"_s;

// The print dialog, then the chosen pages of the sheet on the chosen printer; the page set-up
// is the sheet's own.
void printSheet(const G::Sheet &sheet, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const G::GridPrinter pages(sheet);
    // Has to come before the page count below, which depends on the paper and margins set here.
    pages.applyPageSetup(printer);
    platform::print::PrintChoice choice;
    if (!platform::print::ChoosePrinter(printer, pages.pageCount(printer), false, choice, parent))
        return;
    // The exception goes to the caller: the preview's trap takes it for the "Printing" button,
    // while a direct print passes it on out of PrintOrPreview.
    if (!pages.print(printer))
        throw platform::ComError(PrintFailed, u"The printer took no pages."_s, u"Printer"_s);
}

// The switches of the printout and the print setting each one turns over.
bool &printSwitch(G::PrintSettings &settings, const QString &key)
{
    // The result is a reference into the settings, so the caller can flip the value in place. A
    // key that is neither "PrintCols" nor "PrintRows" means the grid lines.
    if (key == u"PrintCols")
        return settings.columnHeaders;
    if (key == u"PrintRows")
        return settings.rowHeaders;
    return settings.gridLines;
}

} // namespace

void frmPrintPrevSpr::PrintOrPreview(G::SpreadGrid &oGrid,
                                     bool DoPrint,
                                     const std::function<void()> &toSpreadsheet)
{
    // Set before the two ways part, so the printout and the preview agree. The values are written
    // to the grid's own sheet and stay there after the window has closed.
    G::PrintSettings &settings = oGrid.sheet().printSettings();
    settings.jobName = u"Print Spreadsheet"_s;
    settings.border = false;
    settings.color = true;
    settings.pagesToPrint = 0;
    settings.shadows = false;
    if (DoPrint) {
        printSheet(oGrid.sheet(), Global::MainWindow());
        return;
    }
    frmPrintPrevSpr form(oGrid, toSpreadsheet, Global::MainWindow());
    // Lets pending events run before the window is placed and its modal loop starts.
    QCoreApplication::processEvents();
    Global::PlaceOnMonitor(form, /*center*/ true, /*restoreSize*/ true);
    platform::ModalWait::Exec(form, u"printpreview"_s);
}

frmPrintPrevSpr::frmPrintPrevSpr(G::SpreadGrid &grid,
                                 const std::function<void()> &toSpreadsheet,
                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              | Qt::WindowMaximizeButtonHint)
    , BoundGrid(&grid)
    , m_toSpreadsheet(toSpreadsheet)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(u"frmPrintPrevSpr"_s);
    setWindowTitle(u"Print Preview"_s);
    // At 96 dpi, with 1440 twips to the inch, this gives 840 by 708 pixels.
    resize(platform::twipsToPixels(12600), platform::twipsToPixels(10620));

    const G::GridPrinter pages(grid.sheet());
    pages.applyPageSetup(*m_printer);
    // Counted with the sheet's page set-up already on the printer.
    m_pageCount = pages.pageCount(*m_printer);

    m_pane = new PreviewPane(*m_printer, this);
    m_pane->setObjectName(u"Dock"_s);
    using Place = PreviewPane::ToolPlace;
    m_pane->addTool(Place::AfterPrint, u"Copy"_s, u"Copy to Clipboard"_s, u"edit-copy"_s);
    // Without a spreadsheet program the transfer has no button; its tool still takes its text.
    if (m_toSpreadsheet)
        m_pane->addTool(Place::AfterPrint, u"ToExcel"_s, u"Direct Transfer to Microsoft Excel"_s,
                        u"x-office-spreadsheet"_s);
    else
        m_pane->commands().addTool(u"ToExcel"_s, platform::ToolKind::Button)->setVisible(false);
    m_pane->addTool(Place::AfterPrint, u"ModeLupe"_s, u"Zoom Tool"_s, u"edit-find"_s, true);
    m_pane->addTool(Place::AfterPrint, u"ModeHand"_s, u"Hand Tool"_s, u"list-drag-handle"_s, true);
    // The switches start as the grid prints now.
    const G::PrintSettings &settings = grid.sheet().printSettings();
    // The command signal is connected further down, so setting these first states cannot reach
    // toggleSwitch and flip a setting.
    for (const auto &[key, caption, on] :
         {std::tuple{u"PrintGrid"_s, u"Print Grid Lines"_s, settings.gridLines},
          std::tuple{u"PrintCols"_s, u"Print Column Headers"_s, settings.columnHeaders},
          std::tuple{u"PrintRows"_s, u"Print Row Headers"_s, settings.rowHeaders}})
        m_pane->addTool(Place::AfterZoom, key, caption, {}, true)->setChecked(on);

    // Fourteen tools do not fit beside their captions: the captions become tips, and the
    // window opens wide enough for all of them.
    m_pane->toolBar().setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Widens the window but never narrows it: from 840 pixels, a bar that wants 900 gives 908, and
    // one that wants 700 leaves 840.
    resize(std::max(width(), m_pane->toolBar().sizeHint().width() + 8), height());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);

    // The surround colour is decoration, so an error in it must not keep the preview from opening.
    // A scheme colour of 0 leaves the pane's own.
    platform::IgnoreErrors([&] {
        if (Global::SchemeGridColor != 0)
            m_pane->setSurroundColor(G::colorOf(G::OleColor(Global::SchemeGridColor)));
    });
    // A stored value other than ModeHand opens with the zoom tool.
    setToolMode(Global::ReadSetting(ToolModeSetting, 0).toInt() == ModeHand ? ModeHand : ModeLupe);

    // A new GridPrinter is made for every request, so the pages follow the print settings as they
    // are at that moment.
    connect(m_pane, &PreviewPane::PaintRequested, this, [this](QPrinter *printer) {
        if (BoundGrid)
            G::GridPrinter(BoundGrid->sheet()).print(*printer);
    });
    connect(m_pane, &PreviewPane::CommandClick, this, &frmPrintPrevSpr::commandClick);
    GlobalStyling::StyleDockBar(m_pane->commands(), GlobalStyling::DesignStyle);
    // Comes last, when the paint signal has its receiver; an earlier request would find nobody to
    // draw the pages.
    m_pane->updatePreview();
}

frmPrintPrevSpr::~frmPrintPrevSpr() = default;

// Close and the spreadsheet transfer return early. Every other key goes on to the last two lines,
// which give the focus back to the pages and draw them again.
void frmPrintPrevSpr::commandClick(const QString &key)
{
    if (key == u"Close") {
        accept();
        return;
    }
    if (key == u"ToExcel") {
        // Errors of the transfer are swallowed. The test matters because calling an empty
        // std::function throws.
        platform::IgnoreErrors([&] {
            if (m_toSpreadsheet)
                m_toSpreadsheet();
        });
        return;
    }
    Global::Trap(u"Dock_CommandClick"_s, [&] {
        if (!BoundGrid)
            return;
        if (key == u"Printing")
            printSheet(BoundGrid->sheet(), this);
        else if (key == u"Copy")
            copySheet();
        else if (key == u"ModeLupe" || key == u"ModeHand") {
            setToolMode(key == u"ModeHand" ? ModeHand : ModeLupe);
            Global::WriteSetting(ToolModeSetting, QString::number(m_toolMode), /*isNumber*/ true);
        } else if (key == u"PrintGrid" || key == u"PrintCols" || key == u"PrintRows")
            toggleSwitch(key);
    });
    m_pane->view().setFocus(Qt::OtherFocusReason);
    m_pane->updatePreview();
}

void frmPrintPrevSpr::setToolMode(int mode)
{
    // Applies the tool without storing it, so the constructor can use it for the saved value.
    m_toolMode = mode;
    m_pane->command(u"ModeLupe"_s)->setChecked(mode == ModeLupe);
    m_pane->command(u"ModeHand"_s)->setChecked(mode == ModeHand);
    m_pane->setPointerTool(mode == ModeHand ? PreviewPane::PointerTool::Hand
                                            : PreviewPane::PointerTool::Zoom);
}

// The memo's own print settings change with the switch; the pages are drawn anew.
void frmPrintPrevSpr::toggleSwitch(const QString &key)
{
    // on refers to the sheet's own setting. The button is then set from that value instead of its
    // own state, so the two cannot drift apart.
    bool &on = printSwitch(BoundGrid->sheet().printSettings(), key);
    on = !on;
    m_pane->command(key)->setChecked(on);
}

// The whole sheet is selected; its used area goes to the clipboard as text.
void frmPrintPrevSpr::copySheet()
{
    G::SpreadGrid &grid = *BoundGrid;
    // This selection stays on the grid after the copy.
    grid.setSelection({G::All, G::All, G::All, G::All});
    const G::Sheet &sheet = grid.sheet();
    // The range runs from cell 1,1 to the last used column and row, columns first: 3 columns and
    // 12 rows give {1, 1, 3, 12}. For an empty sheet the lower limit of 1 keeps it a valid range
    // of one cell.
    QApplication::clipboard()->setText(sheet.clipText(
            {1, 1, std::max(1, sheet.dataColumnCount()), std::max(1, sheet.dataRowCount())}));
}

void frmPrintPrevSpr::done(int result)
{
    // The only place where this window's placement is stored, so each way of closing has to come
    // through done. It is read before the base class hides the window.
    Global::SaveFormPlacement(*this);
    QDialog::done(result);
}

} // namespace qx
