// Drawing a new text frame with the mouse: the rubber band over the editor while the button is
// held, and the frame's place in the document under the band.
#pragma once

#include <QPointer>
#include <QRect>

QT_BEGIN_NAMESPACE
class QFrame;
QT_END_NAMESPACE

namespace qx {

class TextMemoHost;

namespace platform {
class TextControl;
}

namespace TextFrameGeometry {
// Twips; the smallest band is one pixel at 96 dpi.
inline constexpr int MinimumBand = 15;

struct Frame
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Frame &) const = default;
};

// The frame (twips of the document's text area) that lies under a band (twips of the editor's
// window, as its mouse events give them), mapped as the editor maps its own view: through the
// zoom, the scroll position and, in page view, the page the band starts on.
Frame FromBand(const QRect &band, const platform::TextControl &editor);
} // namespace TextFrameGeometry

class TextFrameDrawing final
{
public:
    static constexpr int BandColor = 0xED7965;

    explicit TextFrameDrawing(TextMemoHost &host);
    ~TextFrameDrawing();
    TextFrameDrawing(const TextFrameDrawing &) = delete;
    TextFrameDrawing &operator=(const TextFrameDrawing &) = delete;

    // The band at the mouse (twips of the editor's window), 15 by 15.
    void start(int x, int y);
    // The band follows the mouse; it never turns over: left of or above its start it stays 15.
    void follow(int x, int y);
    // The end of the drawing: a band larger than 15 by 15 becomes a text frame. The band hides,
    // and the editor's pointer and edit mode go back to the user's rights.
    void finish();

    // Twips of the editor's window; empty while no band shows.
    QRect band() const;
    bool isBandShown() const;

private:
    QFrame *shape();
    void place();

    TextMemoHost &m_host;
    QPointer<QFrame> m_shape; // shapeTextFrame
    QRect m_band;
    bool m_shown = false;
};

} // namespace qx
