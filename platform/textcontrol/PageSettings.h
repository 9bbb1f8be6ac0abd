// Page size, margins and orientation of a text document, in twips as the program keeps them.
#pragma once

namespace qx::platform {

struct PageSettings
{
    // A Letter page with the margins that new text memos get.
    int MarginTop = 1418;
    int MarginBottom = 1134;
    int MarginLeft = 1418;
    int MarginRight = 1418;
    int PageWidth = 12240;
    int PageHeight = 15840;
    int Orientation = 0; // 0 portrait, 1 landscape

    friend bool operator==(const PageSettings &, const PageSettings &) = default;
};

} // namespace qx::platform
