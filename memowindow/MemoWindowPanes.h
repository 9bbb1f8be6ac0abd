// The memo window's docking panes by id and its navigation tabs by index.
#pragma once

namespace qx::MemoWindowPanes {

enum PaneId : int {
    AttachmentPaneId = 1, // bottom
    DetailsPaneId = 2,    // right
    TreePaneId = 9,       // left
    SidePaneId = 10,      // left, in the tree pane's place
};

enum NavTab : int {
    TreeTab = 0,
    SearchTab = 1,
    TagsTab = 2,
    FavouritesTab = 3,
    TemplatesTab = 4,
};

} // namespace qx::MemoWindowPanes
