// The text print preview: a text memo's document, loaded from its stored bytes, shown as pages
// read-only, or printed at once through the print dialog. The zoom and hand tools work on the
// painted pages; the selection tool shows the document itself in its page view, read-and-select,
// with its rulers, where text is selected, copied and looked up.
#pragma once

#include <QByteArray>
#include <QDialog>

#include <memory>

QT_BEGIN_NAMESPACE
class QMenu;
class QPrinter;
QT_END_NAMESPACE

namespace qx::platform {
class TextControl;
class TextRuler;
namespace print {
class PreviewPane;
}
} // namespace qx::platform

namespace qx {

class frmPrintPrev final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmPrintPrev)

public:
    // Loads ba (in the storage format), paints the pages on lBackColor and keeps the caller's
    // selection; DoPrint prints at once through the print dialog, else the preview is shown
    // modally.
    static void TXPrintOrPreview(
            const QByteArray &ba, bool DoPrint, int lBackColor, int selstart, int SelLenght);

    explicit frmPrintPrev(QWidget *parent = nullptr);
    ~frmPrintPrev() override;

    void load(const QByteArray &ba, int lBackColor, int selstart, int SelLenght);
    // The print dialog, then the chosen pages (or the selection) on the chosen printer.
    void PrintDocument(int selStart, int selLength);

    platform::TextControl &txDruck() const { return *m_txDruck; }
    platform::print::PreviewPane &pane() const { return *m_pane; }
    int paperColor() const { return m_backColor; }
    // The tools of "PrintVMode".
    enum ToolModeValue { ModeLupe = 0, ModeHand = 1, ModeText = 2 };
    int toolMode() const { return m_toolMode; }
    QMenu &ktxMenu() const { return *m_ktxMenu; }
    bool rulersShown() const;
    // The bar's and the popup's commands by key.
    void commandClick(const QString &key);

protected:
    void done(int result) override;

private:
    void addTools();
    void buildContextMenu();
    QWidget *buildTextPage();
    void paintPages(QPrinter &printer);
    void setToolMode(int mode);
    void showRulers(bool on);
    void copyDocument();
    void toWord();
    void openContextMenu(const QPoint &at);

    std::unique_ptr<QPrinter> m_printer;
    platform::TextControl *m_txDruck = nullptr;
    platform::TextControl *m_txDruckSelTxt = nullptr;
    platform::TextRuler *m_ruler = nullptr;
    platform::TextRuler *m_rulerV = nullptr;
    platform::print::PreviewPane *m_pane = nullptr;
    QMenu *m_ktxMenu = nullptr;
    int m_toolMode = ModeHand;
    int m_backColor = 0xFFFFFF;
    int m_callerSelStart = 0;
    int m_callerSelLength = 0;
};

} // namespace qx
