// The print settings of the code editor: page margins, orientation and the two print options.
#pragma once

namespace qx::platform {

// Lengths are twips. The members carry the component's numbers of its print-settings object.
struct CodePrintSettings
{
    int MarginLeft = 1000;     // 201
    int MarginRight = 1000;    // 202
    int MarginTop = 1000;      // 203
    int MarginBottom = 1000;   // 204
    bool NoColorPrint = false; // 205: printed without syntax colours
    int Contrast = 0;          // 206: 0 to 255
    bool Landscape = false;    // 207

    friend bool operator==(const CodePrintSettings &, const CodePrintSettings &) = default;

    // The largest margin a page takes (just under 40 cm, as the page dialogs allow).
    static constexpr int MaxMargin = 22679;
    static constexpr int MaxContrast = 255;
    // The same settings with every value inside the ranges above: what the editor keeps.
    CodePrintSettings bounded() const;
};

} // namespace qx::platform
