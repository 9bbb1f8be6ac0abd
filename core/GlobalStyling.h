// The styling module's part for report lists: their standard look and their saved layouts.
#pragma once

#include <QString>

class QWidget;

namespace qx::platform {
class ReportList;
}

namespace qx::GlobalStyling {

// The field chooser's text while it offers no column.
QString FieldChooserEmptyText();

// Save mode (load false): writes the list's layout to the file of that name in the "System"
// folder of the settings folder. Load mode: reads that file into the list when a name is given
// and then applies the standard look with the empty-list text. Failures are ignored: a missing
// or unreadable file leaves the list's own layout.
void LoadSaveReportLayout(platform::ReportList &list,
                          const QString &fileName,
                          bool load,
                          const QString &emptyText = {});

// The background of the memo window's side panels (search, tags), as their forms are drawn.
void PaintSidePanelBackground(QWidget &panel);

} // namespace qx::GlobalStyling
