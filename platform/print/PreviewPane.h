// The pages of a print preview with their tool bar: print, zoom out and in, the zoom list,
// previous and next page, close; and the page number below them ("Page 2 of 7"). The owner
// paints the pages and answers the print and close commands.
#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;
QT_END_NAMESPACE

namespace qx::platform::print {

class PreviewPane final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PreviewPane)

public:
    // The zoom commands and the fitted zooms stay within these percentages.
    static constexpr int MinZoom = 25;
    static constexpr int MaxZoom = 200;

    explicit PreviewPane(QPrinter &printer, QWidget *parent = nullptr);

    QPrintPreviewWidget &view() const { return *m_view; }
    QToolBar &toolBar() const { return *m_bar; }
    // The entries of the zoom list: "200%" ... "25%", "Page Width", "Page Height", "Original
    // Size" (100 percent).
    void applyZoom(const QString &entry);
    int zoomPercent() const;
    QString pageText() const;
    // Paints the pages anew (after the document changed).
    void updatePreview();

Q_SIGNALS:
    void PaintRequested(QPrinter *printer);
    // "Printing" and "Close"; the pane does the others itself.
    void CommandClick(const QString &key);

private:
    QAction *addCommand(const QString &key, const QString &caption, const QString &icon);
    void zoomStep(bool in);
    void showPageNumber();

    QToolBar *m_bar = nullptr;
    QComboBox *m_zoom = nullptr;
    QLabel *m_page = nullptr;
    QPrintPreviewWidget *m_view = nullptr;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
};

} // namespace qx::platform::print
