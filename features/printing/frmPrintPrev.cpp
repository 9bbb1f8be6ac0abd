#include "frmPrintPrev.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/MainWindowHook.h>
#include <memosession/MemoContent.h>
#include <platform/print/PreviewPane.h>
#include <platform/print/PrinterChoice.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

#include <QCoreApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using platform::TextControl;

// Error number of a printer that took no pages.
constexpr int PrintFailed = 482;

int storageFormat()
{
    return MemoContent::TextStorageFormat(Global::StorageFormat);
}

// The spooler names the job by the application's name while the pages go out.
class JobName final
{
public:
    JobName()
        : m_saved(QCoreApplication::applicationName())
    {
        QCoreApplication::setApplicationName(u"Report"_s);
    }
    ~JobName() { QCoreApplication::setApplicationName(m_saved); }
    JobName(const JobName &) = delete;
    JobName &operator=(const JobName &) = delete;

private:
    QString m_saved;
};

} // namespace

void frmPrintPrev::TXPrintOrPreview(const QByteArray &ba,
                                    bool DoPrint,
                                    int lBackColor,
                                    int selstart,
                                    int SelLenght)
{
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

frmPrintPrev::frmPrintPrev(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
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
    m_txDruckSelTxt = new TextControl(this);
    m_txDruckSelTxt->setObjectName(u"txDruckSelTxt"_s);
    m_txDruckSelTxt->hide();

    m_pane = new platform::print::PreviewPane(*m_printer, this);
    m_pane->setObjectName(u"Dock"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    connect(m_pane, &platform::print::PreviewPane::PaintRequested, this, [this](QPrinter *printer) {
        paintPages(*printer);
    });
    connect(m_pane, &platform::print::PreviewPane::CommandClick, this, &frmPrintPrev::commandClick);
}

frmPrintPrev::~frmPrintPrev() = default;

void frmPrintPrev::load(const QByteArray &ba, int lBackColor, int selstart, int SelLenght)
{
    m_txDruck->loadFromMemory(ba, storageFormat());
    m_backColor = lBackColor;
    m_callerSelStart = selstart;
    m_callerSelLength = SelLenght;
    m_txDruck->setSelStart(selstart);
    m_txDruck->setSelLength(SelLenght);
    m_printer->setPageLayout(m_txDruck->printPageLayout());
    m_pane->updatePreview();
}

void frmPrintPrev::paintPages(QPrinter &printer)
{
    TextControl::PrintOptions options;
    options.PaperColor = m_backColor;
    m_txDruck->print(printer, options);
}

void frmPrintPrev::commandClick(const QString &key)
{
    if (key == u"Printing")
        PrintDocument(m_callerSelStart, m_callerSelLength);
    else if (key == u"Close")
        accept();
}

void frmPrintPrev::PrintDocument(int selStart, int selLength)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_txDruck->printPageLayout());
    printer.setColorMode(QPrinter::Color);
    platform::print::PrintChoice choice;
    choice.Last = m_txDruck->printedPageCount();
    if (!platform::print::ChoosePrinter(printer, choice.Last, selLength > 0, choice, this))
        return;

    TextControl::PrintOptions options;
    options.FirstPage = choice.First;
    options.LastPage = choice.Last;
    options.PaperColor = m_backColor;
    const bool printed = platform::Attempt([&] {
        TextControl *source = m_txDruck;
        if (choice.Selection) {
            const int start = m_txDruck->selStart();
            const int length = m_txDruck->selLength();
            if (length < 1) {
                m_txDruck->setSelStart(selStart);
                m_txDruck->setSelLength(selLength);
            }
            const QByteArray selected = m_txDruck->saveToMemory(storageFormat(), true);
            m_txDruck->setSelStart(start);
            m_txDruck->setSelLength(length);
            m_txDruckSelTxt->loadFromMemory(selected, storageFormat());
            source = m_txDruckSelTxt;
            options.FirstPage = 1;
            options.LastPage = 0;
        }
        const JobName job;
        if (!source->print(printer, options))
            throw platform::ComError(PrintFailed, u"The printer took no pages."_s, u"Printer"_s);
    });
    if (printed)
        return;
    const auto page = [](int number) { return QString::number(number == 0 ? 1 : number); };
    Global::ErrorReport(u"Print Output 0"_s,
                        u"Printer: "_s + printer.printerName() + u" (Dev: 0) \r\n"_s
                                + u"Color: "_s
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
