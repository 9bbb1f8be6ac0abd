// The search panel of a memo window (the side panel of its search tab), made on the memo window
// it serves: the window's session, format bar, tree, list view and editors are what the panel
// reaches through its host.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class frmMemo;

namespace MemoSearchPanel {

// The panel; the memo window takes it into its side-panel pane.
QWidget *Create(frmMemo &window);

} // namespace MemoSearchPanel
} // namespace qx
