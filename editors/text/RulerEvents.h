// The rulers beside the text: page adjustments refused in form mode, the guide line through
// the text while a tab mark is dragged on the horizontal ruler, Save offered after a ruler
// change, and the format bar's zoom box following the editor's zoom.
#pragma once

namespace qx {

class TextMemoHost;

class RulerEvents final
{
public:
    static constexpr int TabMarkCount = 14;

    explicit RulerEvents(TextMemoHost &host);

    // TXRuler, the horizontal ruler: button 1 left; x and y twips of the ruler.
    void TXRuler_MouseDown(int button, int shift, double x, double y);
    void TXRuler_MouseMove(int button, int shift, double x, double y);
    void TXRuler_MouseUp(int button, int shift, double x, double y);
    // TXRulerV, the vertical ruler.
    void TXRulerV_MouseDown(int button, int shift, double x, double y);
    void TXRulerV_MouseUp(int button, int shift, double x, double y);
    // The editor's zoom changed by any means.
    void rtfText_ZoomChanged();

    // The ruler's drag offset (its Tag), twips: the guide line runs this far left of the mouse.
    int dragOffset() const { return m_offset; }

private:
    // True when the press was refused (form mode).
    bool refuseInFormMode();
    void offerSave();

    TextMemoHost &m_host;
    int m_offset = 0;
};

} // namespace qx
