// The pages of a print preview with their tool bar: print, zoom out and in, the zoom list,
// previous and next page, close; and the page number below them ("Page 2 of 7"). The owner
// paints the pages, may add tools of its own and answers the print, close and its own commands.
// A pointer tool lets a click on the pages zoom, or a drag move them; the selection tool shows
// the owner's text page instead of the painted pages. Every command is a tool of the pane's
// command host, whose texts the buttons show and whose appearance the bar takes, as the
// program's other bars do.
#pragma once

#include <QPoint>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;
class QStackedWidget;
class QToolBar;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
} // namespace qx::platform

namespace qx::platform::print {

class PreviewPane final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PreviewPane)

public:
    // The zoom commands and the fitted zooms stay within these percentages.
    static constexpr int MinZoom = 25;
    static constexpr int MaxZoom = 200;

    // Where an owner's tool goes: after "Print", or after the zoom list.
    enum class ToolPlace { AfterPrint, AfterZoom };
    // What a press on the pages does: nothing, zoom in (left button) or out (other buttons),
    // or grab the pages to move them; Select shows the text page.
    enum class PointerTool { Arrow, Zoom, Hand, Select };

    explicit PreviewPane(QPrinter &printer, QWidget *parent = nullptr);

    QPrintPreviewWidget &view() const { return *m_view; }
    QToolBar &toolBar() const { return *m_bar; }
    // The command host ("Dock"): a tool by each key of the bar, the zoom list "Zoom" and the
    // page number "Page", and the items of the owner's menus.
    CommandBars &commands() const { return *m_commands; }
    // A tool by its key ("ZoomIn", "Forw", an owner's tool ...), or null.
    QAction *command(const QString &key) const;
    // A button of the owner's; its clicks come as CommandClick.
    QAction *addTool(ToolPlace place,
                     const QString &key,
                     const QString &caption,
                     const QString &icon,
                     bool checkable = false);
    // An item of an owner's menu, which then takes the bar's appearance; its clicks come as
    // CommandClick.
    QAction *addMenuItem(QMenu &menu, const QString &key, const QString &caption);

    // The entries of the zoom list: "200%" ... "25%", "Page Width", "Page Height", "Original
    // Size" (100 percent). A fitted entry disables both zoom commands.
    void applyZoom(const QString &entry);
    // The entry a zoom command steps to from the entry shown; unknown entries stay.
    static QString NextZoomEntry(const QString &entry, bool zoomIn);
    // "ZoomIn" below the largest zoom, "ZoomOut" above the smallest, whatever their buttons say.
    void zoomStep(bool in);
    int zoomPercent() const;
    QString zoomEntry() const;

    void setPointerTool(PointerTool tool);
    PointerTool pointerTool() const { return m_tool; }
    // The owner's view of the text, where it can be selected; shown while the selection tool is.
    void setTextPage(QWidget *page);
    // The owner's rulers, above and beside the pages whichever tool shows them.
    void setRulers(QWidget *above, QWidget *beside);
    // The colour around the pages.
    void setSurroundColor(const QColor &color);

    QString pageText() const;
    // Paints the pages anew (after the document changed).
    void updatePreview();

Q_SIGNALS:
    void PaintRequested(QPrinter *printer);
    // "Printing", "Close" and the owner's tools; the pane does the others itself.
    void CommandClick(const QString &key);
    // The zoom shown changed, in percent.
    void ZoomApplied(int percent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addCommand(const QString &key, const QString &caption, const QString &icon);
    QAction *makeCommand(const QString &key,
                         const QString &caption,
                         const QString &icon,
                         QObject *owner);
    bool pointerEvent(QEvent *event);
    void dragPages(const QPoint &at);
    void showPointer(bool grabbing);
    void showPageNumber();

    CommandBars *m_commands = nullptr;
    QToolBar *m_bar = nullptr;
    QComboBox *m_zoom = nullptr;
    QLabel *m_page = nullptr;
    QPrintPreviewWidget *m_view = nullptr;
    QStackedWidget *m_stack = nullptr; // the painted pages or the text page
    QGridLayout *m_stackArea = nullptr; // the stack with the rulers around it
    QWidget *m_textPage = nullptr;
    QWidget *m_pages = nullptr; // the viewport the pages are drawn on
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_zoomGroup = nullptr;   // the separator before "Zoom Out"
    QAction *m_pagingGroup = nullptr; // the separator before "Previous Page"
    PointerTool m_tool = PointerTool::Arrow;
    QPoint m_dragAnchor;
};

} // namespace qx::platform::print
