/*
 * Keeps a single field selection window in a static QPointer. Open creates it or moves it to the
 * owner that asks, then shows it, while Current only reads the pointer. Closing deletes the
 * window, which empties the pointer, so the next Open builds a new one.
 */
#include "frmRepFieldChooser.h"

#include <core/GlobalStyling.h>
#include <platform/reportlist/ReportFieldChooser.h>
#include <platform/runtime/Twips.h>

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

QPointer<frmRepFieldChooser> &shown()
{
    static QPointer<frmRepFieldChooser> window;
    return window;
}

constexpr Qt::WindowFlags ToolWindow = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                       | Qt::WindowCloseButtonHint;

} // namespace

frmRepFieldChooser::frmRepFieldChooser(QWidget &owner)
    : QWidget(&owner, ToolWindow)
{
    setObjectName(u"frmRepFieldChooser"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u" Field selection"_s);
    Chooser = new platform::ReportFieldChooser(this);
    Chooser->setEmptyText(GlobalStyling::FieldChooserEmptyText());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Chooser);
    Form_Load();
}

void frmRepFieldChooser::Form_Load()
{
    // At 96 dpi, 2055 by 2775 twips are 137 by 185 pixels.
    resize(platform::twipsToPixels(2055), platform::twipsToPixels(2775));
    move(platform::twipsToPixels(3500), platform::twipsToPixels(1800));
}

frmRepFieldChooser *frmRepFieldChooser::Open(QWidget &owner)
{
    QPointer<frmRepFieldChooser> &window = shown();
    if (!window) {
        window = new frmRepFieldChooser(owner);
    } else if (window->parentWidget() != &owner) {
        // setParent hides the window and resets its position, so the position is saved before and
        // restored after, and show() below makes it visible again.
        const QPoint at = window->pos();
        window->setParent(&owner, ToolWindow);
        window->move(at);
    }
    window->show();
    window->raise();
    return window;
}

frmRepFieldChooser *frmRepFieldChooser::Current()
{
    return shown();
}

} // namespace qx
