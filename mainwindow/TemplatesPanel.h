// The templates panel of a memo window (the side panel of its templates tab), made on the memo
// window it serves and the main window whose document lock it reads.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class frmMDI;
class frmMemo;

namespace TemplatesPanel {

// The panel; the memo window takes it into its side-panel pane.
QWidget *Create(frmMDI *main, frmMemo &window);

} // namespace TemplatesPanel
} // namespace qx
