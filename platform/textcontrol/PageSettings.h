// Page size, margins and orientation of a text document, and where its headers and footers
// stand, in twips as the program keeps them.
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

// How far each header stands from the sheet's top edge and each footer from its bottom edge,
// in twips.
struct HeaderFooterDistances
{
    static constexpr int Standard = 720; // half an inch

    int Header = Standard;
    int FirstHeader = Standard;
    int Footer = Standard;
    int FirstFooter = Standard;

    friend bool operator==(const HeaderFooterDistances &, const HeaderFooterDistances &) = default;
};

} // namespace qx::platform
