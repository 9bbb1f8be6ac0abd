// PrintViewDLG: the print dialog. Preset the properties, call Show, read the choice back from
// the same properties.
#pragma once

#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QPrinter;
QT_END_NAMESPACE

namespace qx {

class PrintViewDLG final
{
public:
    PrintViewDLG();
    ~PrintViewDLG();
    PrintViewDLG(const PrintViewDLG &) = delete;
    PrintViewDLG &operator=(const PrintViewDLG &) = delete;

    QString PrinterName() const { return m_printerName; }
    // The printer chosen in the last confirmed Show; it lives as long as this object.
    QPrinter *PrinthDC() const { return m_printer.get(); }
    // True from the start of Show until the user confirms.
    bool PrintCancel() const { return m_printCancel; }
    bool PrintColors() const { return m_printColors; }

    // Page numbers and copies must fit 16 bits: Show raises error 6 before the dialog else.
    int ToPage() const { return m_toPage; }
    void setToPage(int value) { m_toPage = value; }
    int FromPage() const { return m_fromPage; }
    void setFromPage(int value) { m_fromPage = value; }
    int MaxPage() const { return m_maxPage; }
    void setMaxPage(int value) { m_maxPage = value; }
    int Copies() const { return m_copies; }
    void setCopies(int value) { m_copies = value; }
    bool DisablePntToFile() const { return m_disablePntToFile; }
    void setDisablePntToFile(bool value) { m_disablePntToFile = value; }
    bool HidePntToFile() const { return m_hidePntToFile; }
    void setHidePntToFile(bool value) { m_hidePntToFile = value; }
    bool Sort() const { return m_sort; }
    void setSort(bool value) { m_sort = value; }
    // Set by a confirmed Show: False when a page range was chosen. Show does not read it.
    bool PrintALL() const { return m_printAll; }
    void setPrintALL(bool value) { m_printAll = value; }
    bool NoPageNums() const { return m_noPageNums; }
    void setNoPageNums(bool value) { m_noPageNums = value; }
    bool PageNums() const { return m_pageNums; }
    void setPageNums(bool value) { m_pageNums = value; }
    bool PrintToFile() const { return m_printToFile; }
    void setPrintToFile(bool value) { m_printToFile = value; }
    // A confirmed choice of the selection sets it, so the next Show offers no selection.
    bool DisableSelection() const { return m_disableSelection; }
    void setDisableSelection(bool value) { m_disableSelection = value; }
    int Owner() const { return m_owner; }
    void setOwner(int hWnd) { m_owner = hWnd; }

    // Modal; True when the user confirmed. A cancel raises nothing and changes only
    // PrintCancel; a range outside 0 to MaxPage makes the dialog fail like a cancel.
    bool Show();

private:
    std::unique_ptr<QPrinter> m_printer;
    QString m_printerName;
    int m_fromPage = 0;
    int m_toPage = 0;
    int m_maxPage = 0;
    int m_copies = 0;
    int m_owner = 0;
    bool m_printCancel = false;
    bool m_printColors = false;
    bool m_disablePntToFile = false;
    bool m_hidePntToFile = false;
    bool m_sort = false;
    bool m_printAll = false;
    bool m_noPageNums = false;
    bool m_pageNums = false;
    bool m_printToFile = false;
    bool m_disableSelection = false;
};

} // namespace qx
