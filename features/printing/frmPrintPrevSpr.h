// The calculation print preview: a calculation memo's grid printed at once, or its printout
// shown page by page, with the pointer tools, the zoom, the print switches for grid lines and
// headers, the copy of the sheet and its hand-over to the spreadsheet program.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QPrinter;
QT_END_NAMESPACE

namespace qx::platform {
namespace grid {
class SpreadGrid;
}
namespace print {
class PreviewPane;
}
} // namespace qx::platform

namespace qx {

class frmPrintPrevSpr final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmPrintPrevSpr)

public:
    // Sets the grid's print job (name "Print Spreadsheet", no border, colour, all pages, no
    // shadows); DoPrint prints at once through the print dialog, else the preview is shown
    // modally. toSpreadsheet hands the grid to the spreadsheet program ("ToExcel"); without it
    // the preview offers no such command. A failed print goes back to the caller.
    static void PrintOrPreview(platform::grid::SpreadGrid &oGrid,
                               bool DoPrint,
                               const std::function<void()> &toSpreadsheet = {});

    // The tools of the preview's pointer, as the setting "PrintVModeXL" keeps them.
    enum ToolModes { ModeLupe = 0, ModeHand = 1 };

    frmPrintPrevSpr(platform::grid::SpreadGrid &grid,
                    const std::function<void()> &toSpreadsheet,
                    QWidget *parent = nullptr);
    ~frmPrintPrevSpr() override;

    platform::print::PreviewPane &pane() const { return *m_pane; }
    // The printed pages of the bound grid, read when the window opened.
    int PageCount() const { return m_pageCount; }
    int ToolMode() const { return m_toolMode; }

    // The commands of the tool bar by key, as their buttons run them.
    void commandClick(const QString &key);

protected:
    void done(int result) override;

private:
    void setToolMode(int mode);
    void toggleSwitch(const QString &key);
    void copySheet();

    QPointer<platform::grid::SpreadGrid> BoundGrid;
    std::function<void()> m_toSpreadsheet;
    std::unique_ptr<QPrinter> m_printer;
    platform::print::PreviewPane *m_pane = nullptr;
    int m_pageCount = 1;
    int m_toolMode = ModeLupe;
};

} // namespace qx
