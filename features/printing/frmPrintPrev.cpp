/*
 * Loads a text memo's stored bytes into a text control and either prints them through the print
 * dialog or shows them as pages in a modal window. Button and menu commands arrive by key in
 * commandClick, while the pane asks paintPages for its pages through a signal. One control,
 * m_txDruck, feeds the painted pages, the selectable page view, the clipboard and the printout, so
 * its selection and edit mode are shared state that the methods put back or clear on purpose. load
 * has to run before PrintDocument, which takes the page layout and the page count from the loaded
 * document.
 */
#include "frmPrintPrev.h"

#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/GlobalTempFolder.h>
#include <core/GlobalWebSearch.h>
#include <core/MainWindowHook.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>
#include <platform/print/PreviewPane.h>
#include <platform/print/PrinterChoice.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextControlError.h>
#include <platform/textcontrol/TextDialogs.h>
#include <platform/textcontrol/TextRuler.h>

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QGridLayout>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using platform::TextControl;

// Error number of a printer that took no pages.
constexpr int PrintFailed = 482;

// Holds a ToolModeValue as a number: choosing the selection tool stores "2".
const QString ToolModeSetting = u"PrintVMode"_s;
const QString RulerSetting = u"PrintLineal"_s;
// These keys are also the names of the menu's actions. commandClick cuts off the first three
// characters for the search, so "ktxWikiSuche" becomes "WikiSuche".
const QStringList LookUpKeys{u"ktxGoogleSuche"_s, u"ktxWikiSuche"_s, u"ktxWoertbSuche"_s};

int storageFormat()
{
    // Loading and the round trip of a printed selection share this format, so bytes saved by one
    // control can be read by the other.
    return MemoContent::TextStorageFormat(Global::StorageFormat);
}

// The spooler names the job by the application's name while the pages go out.
class JobName final
{
public:
    // The old name is taken in the initializer, before the body replaces it. Qt also derives
    // standard paths and default settings from the application's name, so an object of this class
    // should live no longer than the print call.
    JobName()
        : m_saved(QCoreApplication::applicationName())
    {
        QCoreApplication::setApplicationName(u"Report"_s);
    }
    // Runs during stack unwinding too, so a print that throws leaves the application with its own
    // name.
    ~JobName() { QCoreApplication::setApplicationName(m_saved); }
    JobName(const JobName &) = delete;
    JobName &operator=(const JobName &) = delete;

private:
    QString m_saved;
};

} // namespace

void frmPrintPrev::TXPrintOrPreview(
        const QByteArray &ba, bool DoPrint, int lBackColor, int selstart, int SelLenght)
{
    // Printing at once builds the whole dialog as well, because its controls hold the document. It
    // is then never shown and serves just as the parent of the print dialog.
    frmPrintPrev form(Global::MainWindow());
    form.load(ba, lBackColor, selstart, SelLenght);
    if (DoPrint) {
        form.PrintDocument(selstart, SelLenght);
        return;
    }
    Global::PlaceOnMonitor(form, /*center*/ true, /*restoreSize*/ true);
    platform::ModalWait::Exec(form, u"printpreview"_s);
    Global::SaveFormPlacement(form);
}

// Builds the window from the inside out: the printer first, since the pane is given a reference to
// it, then the tools and rulers, and last the saved tool and ruler state, which needs both of them
// to exist.
frmPrintPrev::frmPrintPrev(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                      | Qt::WindowMaximizeButtonHint)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(u"frmPrintPrev"_s);
    setWindowTitle(u"Print Preview"_s);
    resize(900, 700);
    // Both controls only hold the document: the pane shows the pages.
    m_txDruck = new TextControl(this);
    m_txDruck->setObjectName(u"txDruck"_s);
    m_txDruck->setEditMode(TextControl::ReadOnly);
    m_txDruck->hide();
    // The preview has no rulers of its own; it takes the colours of the last memo window.
    GlobalStyling::StyleTextRulers(m_txDruck, nullptr, nullptr);
    // Stays hidden and empty until PrintDocument puts a selection into it, so that a part of the
    // text can be printed as a document of its own.
    m_txDruckSelTxt = new TextControl(this);
    m_txDruckSelTxt->setObjectName(u"txDruckSelTxt"_s);
    m_txDruckSelTxt->hide();

    m_pane = new platform::print::PreviewPane(*m_printer, this);
    m_pane->setObjectName(u"Dock"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    addTools();
    buildContextMenu();
    // buildTextPage creates the two rulers, which are null before it, so setRulers has to come
    // after this call.
    m_pane->setTextPage(buildTextPage());
    m_pane->setRulers(m_ruler, m_rulerV);
    connect(m_pane, &platform::print::PreviewPane::PaintRequested, this, [this](QPrinter *printer) {
        paintPages(*printer);
    });
    connect(m_pane, &platform::print::PreviewPane::CommandClick, this, &frmPrintPrev::commandClick);
    // Keeps the document's own view at the zoom of the painted pages, so switching to the
    // selection tool does not change the size.
    connect(m_pane, &platform::print::PreviewPane::ZoomApplied, m_txDruck, &TextControl::setZoom);
    // The control reports the end of a search as an error. That one number is shown as a plain
    // message and its own display cancelled; other errors pass through untouched.
    connect(m_txDruck,
            &TextControl::Error,
            this,
            [](int number, const QString &, bool &cancelDisplay) {
                if (number != platform::TextControlError::SearchCompleted)
                    return;
                cancelDisplay = true;
                Global::ShowMsg(u"The search is completed."_s,
                                /*vbInformation*/ 64,
                                QCoreApplication::applicationName());
            });
    // The popup belongs to the selection tool alone. It is opened from here because buildTextPage
    // switches off the control's own context menu.
    connect(m_txDruck, &TextControl::MouseUp, this, [this](int button, int, int, int) {
        if (button == 2 && m_toolMode == ModeText)
            openContextMenu(QCursor::pos());
    });

    const int mode = Global::ReadSetting(ToolModeSetting, int(ModeHand)).toInt();
    // A stored number that is no known tool falls back to the hand: 0 and 2 are kept, 7 becomes
    // ModeHand.
    setToolMode(mode == ModeLupe || mode == ModeText ? mode : int(ModeHand));
    // Without a stored value the rulers are shown; a stored value other than 1 hides them.
    showRulers(Global::ReadSetting(RulerSetting, 1).toInt() == 1);
    GlobalStyling::StyleDockBar(m_pane->commands(), GlobalStyling::DesignStyle);
}

void frmPrintPrev::addTools()
{
    using Place = platform::print::PreviewPane::ToolPlace;
    m_pane->addTool(Place::AfterPrint, u"Copy"_s, u"Copy to Clipboard"_s, u"edit-copy"_s);
    m_pane->addTool(Place::AfterPrint,
                    u"ToWord"_s,
                    u"Direct Transfer to Microsoft Word"_s,
                    u"x-office-document"_s);
    m_pane->addTool(Place::AfterPrint, u"Search"_s, u"Search..."_s, u"edit-find-replace"_s);
    // An action group is exclusive by default, so checking one of the three pointer tools unchecks
    // the one before. The ruler button stays outside the group and toggles by itself.
    auto *tools = new QActionGroup(this);
    for (const auto &[key, caption, icon] :
         {std::tuple{u"ModeText"_s, u"Selection Tool"_s, u"edit-select-all"_s},
          std::tuple{u"ModeHand"_s, u"Hand Tool"_s, u"list-drag-handle"_s},
          std::tuple{u"ModeLupe"_s, u"Zoom Tool"_s, u"edit-find"_s}})
        tools->addAction(m_pane->addTool(Place::AfterPrint, key, caption, icon, true));
    m_pane->addTool(Place::AfterZoom, u"Ruler"_s, u"Ruler"_s, u"measure"_s, true);
    // Seventeen tools do not fit beside their captions: the captions become tips.
    m_pane->toolBar().setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void frmPrintPrev::buildContextMenu()
{
    // Each key does double duty: openContextMenu finds the action by it and commandClick receives
    // it. A renamed key has to change in all these places together.
    m_ktxMenu = new QMenu(this);
    m_ktxMenu->setObjectName(u"ktxMenu"_s);
    for (const auto &[key, caption] : {std::pair{u"ktxCopy"_s, u"Copy to Clipboard"_s},
                                       {u"ktxAllSel"_s, u"Select All"_s},
                                       {u"ktxDeSel"_s, u"Select None"_s},
                                       {u"ktxGoogleSuche"_s, u"Search in Google..."_s},
                                       {u"ktxWikiSuche"_s, u"Search in Wikipedia..."_s},
                                       {u"ktxWoertbSuche"_s, u"Search in Thesaurus.com..."_s}}) {
        m_pane->addMenuItem(*m_ktxMenu, key, caption);
    }
    // The thesaurus look-up shows the picture the bars give it.
    m_ktxMenu->findChild<QAction *>(u"ktxWoertbSuche"_s)
            ->setIcon(platform::Icons::picture(u"ThesCom"_s));
}

// The document in its page view; the rulers above and beside it stand around the pages in
// every tool.
QWidget *frmPrintPrev::buildTextPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"TextPage"_s);
    m_ruler = new platform::TextRuler(Qt::Horizontal, this);
    m_ruler->setObjectName(u"TXRuler"_s);
    m_rulerV = new platform::TextRuler(Qt::Vertical, this);
    m_rulerV->setObjectName(u"TXRulerV"_s);
    // Qt hides a widget when it gets a new parent, and the constructor had hidden this one
    // already, hence the explicit show() below.
    m_txDruck->setParent(page);
    m_txDruck->setViewMode(TextControl::PageView);
    m_txDruck->setContextMenuPolicy(Qt::NoContextMenu);
    // In a scrolling control the viewport receives the mouse events, so it needs the policy as
    // well as the control itself.
    m_txDruck->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    m_txDruck->show();
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_txDruck, 0, 0);
    return page;
}

bool frmPrintPrev::rulersShown() const
{
    // Asks whether the ruler would show if its parent did. isVisible() would answer false while
    // the window is not open yet, and the toggle would then go the wrong way.
    return m_ruler->isVisibleTo(m_ruler->parentWidget());
}

void frmPrintPrev::showRulers(bool on)
{
    m_pane->command(u"Ruler"_s)->setChecked(on);
    for (platform::TextRuler *ruler : {m_ruler, m_rulerV}) {
        // A hidden ruler is detached from the control and gets it back when it is shown again.
        ruler->setTextControl(on ? m_txDruck : nullptr);
        ruler->setVisible(on);
        ruler->setEnabled(on);
    }
}

// Applies a tool without storing it, so the constructor can restore the saved one without writing
// it back; commandClick does the storing.
void frmPrintPrev::setToolMode(int mode)
{
    using Tool = platform::print::PreviewPane::PointerTool;
    m_toolMode = mode;
    m_pane->command(u"ModeLupe"_s)->setChecked(mode == ModeLupe);
    m_pane->command(u"ModeHand"_s)->setChecked(mode == ModeHand);
    m_pane->command(u"ModeText"_s)->setChecked(mode == ModeText);
    // Text can be selected by the user in ModeText only; the other two tools leave the control
    // read-only.
    m_txDruck->setEditMode(mode == ModeText ? TextControl::ReadAndSelect : TextControl::ReadOnly);
    m_pane->setPointerTool(mode == ModeText   ? Tool::Select
                           : mode == ModeHand ? Tool::Hand
                                              : Tool::Zoom);
}

// The state of the entries is worked out at each opening. With 10 of 40 characters selected
// everything is enabled; with all 40 selected "Select All" is off, and in an empty document every
// entry is off, since 0 < 0 is false.
void frmPrintPrev::openContextMenu(const QPoint &at)
{
    const bool selected = m_txDruck->selLength() > 0;
    for (const QString &key : QStringList{u"ktxCopy"_s, u"ktxDeSel"_s} + LookUpKeys)
        m_ktxMenu->findChild<QAction *>(key)->setEnabled(selected);
    m_ktxMenu->findChild<QAction *>(u"ktxAllSel"_s)
            ->setEnabled(m_txDruck->selLength() < m_txDruck->textLength());
    m_ktxMenu->popup(at);
}

// The whole document goes to the clipboard; no selection is left.
void frmPrintPrev::copyDocument()
{
    // Hand and zoom tool keep the control read-only, so selecting is allowed for the length of the
    // copy and the former mode set again at the end. A selection made by the user is lost here.
    const int mode = m_txDruck->editMode();
    m_txDruck->setEditMode(TextControl::ReadAndSelect);
    m_txDruck->setSelStart(0);
    m_txDruck->setSelLength(m_txDruck->textLength());
    m_txDruck->clip(TextControl::ClipCopy);
    m_txDruck->setSelLength(0);
    m_txDruck->setEditMode(mode);
}

// A name nobody can guess in the user's private temp folder, which goes at shutdown: the word
// processor opens it as a template, for a new document.
void frmPrintPrev::toWord()
{
    // A failed transfer ends without a message: errors are swallowed, and a missing temp folder or
    // an empty file name simply stops it.
    platform::IgnoreErrors([&] {
        if (!Global::EnsureTempFolder())
            return;
        const QString file = Global::UniqueTempFileName(u".dot"_s);
        if (!file.isEmpty())
            Global::ExportTextDocument(*m_txDruck, file, TextControl::FormatDoc, true);
    });
}

void frmPrintPrev::done(int result)
{
    // The placement is taken while the window is still open, before the base class hides it.
    // Accepting, rejecting and the close button all come through here.
    Global::SaveFormPlacement(*this);
    QDialog::done(result);
}

// Defined here because the header only declares QPrinter, and the unique_ptr needs the complete
// type to delete it.
frmPrintPrev::~frmPrintPrev() = default;

// Keeps the caller's selection twice: in the control, where the user may change or clear it, and
// in the members, from which commandClick takes it when the control has none left.
void frmPrintPrev::load(const QByteArray &ba, int lBackColor, int selstart, int SelLenght)
{
    m_txDruck->loadFromMemory(ba, storageFormat());
    m_backColor = lBackColor;
    m_callerSelStart = selstart;
    m_callerSelLength = SelLenght;
    m_txDruck->setSelStart(selstart);
    m_txDruck->setSelLength(SelLenght);
    // The document's paper and margins must be on the printer before the refresh, or the pages
    // would be laid out for the printer's defaults.
    m_printer->setPageLayout(m_txDruck->printPageLayout());
    m_pane->updatePreview();
}

void frmPrintPrev::paintPages(QPrinter &printer)
{
    // A long memo takes a while to be laid out into pages: the hourglass says so.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each one set needs one restore. The guard does it even when
    // print throws.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    TextControl::PrintOptions options;
    options.PaperColor = m_backColor;
    m_txDruck->print(printer, options);
}

// Close and the Word transfer are dealt with first, outside the trap; the latter handles its own
// errors. The other keys run inside the trap, and an unknown key does nothing.
void frmPrintPrev::commandClick(const QString &key)
{
    if (key == u"Close") {
        accept();
        return;
    }
    if (key == u"ToWord") {
        toWord();
        return;
    }
    Global::Trap(u"Dock_CommandClick"_s, [&] {
        if (key == u"Printing") {
            // The preview's own selection goes before the caller's.
            if (m_txDruck->selLength() < 1)
                PrintDocument(m_callerSelStart, m_callerSelLength);
            else
                PrintDocument(m_txDruck->selStart(), m_txDruck->selLength());
        } else if (key == u"Copy") {
            copyDocument();
        } else if (key == u"ktxCopy") {
            m_txDruck->clip(TextControl::ClipCopy);
        } else if (key == u"ktxAllSel") {
            m_txDruck->setSelStart(0);
            m_txDruck->setSelLength(m_txDruck->textLength());
        } else if (key == u"ktxDeSel") {
            m_txDruck->setSelLength(0);
        } else if (LookUpKeys.contains(key)) {
            Global::WebSearch(m_txDruck->selText(), key.mid(3));
        } else if (key == u"Search") {
            // Matches show as selections, which only the document's own view shows.
            if (m_toolMode != ModeText)
                commandClick(u"ModeText"_s);
            platform::TextDialogs::FindReplace(*m_txDruck, platform::TextDialogs::SearchEnd::Report);
        } else if (key == u"ModeLupe" || key == u"ModeHand" || key == u"ModeText") {
            // The tool is set first, because the line that stores it reads m_toolMode. Changing
            // tools also clears the selection, so a later "Printing" falls back to the caller's
            // range.
            setToolMode(key == u"ModeLupe" ? ModeLupe : key == u"ModeHand" ? ModeHand : ModeText);
            Global::WriteSetting(ToolModeSetting, QString::number(m_toolMode), /*isNumber*/ true);
            if (m_txDruck->selLength() > 0)
                m_txDruck->setSelLength(0);
        } else if (key == u"Ruler") {
            const bool on = !rulersShown();
            showRulers(on);
            Global::WriteSetting(RulerSetting, on ? u"1"_s : u"0"_s, /*isNumber*/ true);
        }
    });
}

void frmPrintPrev::PrintDocument(int selStart, int selLength)
{
    // A printer of its own, so that what is chosen in the dialog does not touch the one the
    // preview is laid out for.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_txDruck->printPageLayout());
    printer.setColorMode(QPrinter::Color);
    platform::print::PrintChoice choice;
    choice.Last = m_txDruck->printedPageCount();
    // A selection is offered only if the given range is not empty. Cancelling leaves here with
    // nothing printed or changed.
    if (!platform::print::ChoosePrinter(printer, choice.Last, selLength > 0, choice, this))
        return;

    TextControl::PrintOptions options;
    options.FirstPage = choice.First;
    options.LastPage = choice.Last;
    options.PaperColor = m_backColor;
    const bool printed = platform::Attempt([&] {
        TextControl *source = m_txDruck;
        if (choice.Selection) {
            // The control's selection is remembered, because saving the chosen text may have to
            // borrow it; both values are put back straight after the save.
            const int start = m_txDruck->selStart();
            const int length = m_txDruck->selLength();
            // A live selection goes before the passed range. If the caller gave start 10 and
            // length 5 and the user has since cleared the selection, length is 0 here, so
            // characters 10 to 15 are selected just for the save.
            if (length < 1) {
                m_txDruck->setSelStart(selStart);
                m_txDruck->setSelLength(selLength);
            }
            const QByteArray selected = m_txDruck->saveToMemory(storageFormat(), true);
            m_txDruck->setSelStart(start);
            m_txDruck->setSelLength(length);
            m_txDruckSelTxt->loadFromMemory(selected, storageFormat());
            source = m_txDruckSelTxt;
            // The selection is now a separate document, to which the page numbers chosen for the
            // whole memo do not apply.
            options.FirstPage = 1;
            options.LastPage = 0;
        }
        // Lives until the end of the lambda, so the name is back before an error is reported.
        const JobName job;
        // A refusal is turned into an exception, so that it ends in the same report as an error
        // thrown while printing.
        if (!source->print(printer, options))
            throw platform::ComError(PrintFailed, u"The printer took no pages."_s, u"Printer"_s);
    });
    if (printed)
        return;
    // A page number left at 0 is reported as 1; other numbers stay as they are.
    const auto page = [](int number) {
        return QString::number(number == 0 ? 1 : number);
    };
    // Describes the printer as the dialog left it. The pages are those of the dialog, even when a
    // selection was printed; orientation is 1 for portrait and 2 for the rest.
    Global::ErrorReport(u"Print Output 0"_s,
                        u"Printer: "_s + printer.printerName() + u" (Dev: 0) \r\n"_s + u"Color: "_s
                                + (printer.colorMode() == QPrinter::Color ? u"True"_s : u"False"_s)
                                + u"\r\nPage from/to: "_s + page(choice.First) + u'-'
                                + page(choice.Last) + u"\r\nCopies: "_s
                                + QString::number(printer.copyCount()) + u"\r\nOrientation: "_s
                                + QString::number(printer.pageLayout().orientation()
                                                                  == QPageLayout::Portrait
                                                          ? 1
                                                          : 2));
}

} // namespace qx
