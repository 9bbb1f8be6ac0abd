/*
 * Draws the rubber band for a new text frame and turns it into a frame in the document. The calls
 * run start, follow for each mouse move, then finish, which restores the editor's edit mode, maps
 * the band through FromBand and has the host insert the frame. The band is kept in twips of the
 * editor's window, and place alone converts it to pixels for the widget that shows it.
 */
#include "TextFrameDrawing.h"
#include "TextMemoHost.h"

#include <memosession/MemoSession.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>
#include <platform/textcontrol/OleColor.h>
#include <platform/textcontrol/TextControl.h>

#include <QFrame>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::TextControl;
using TextFrameGeometry::MinimumBand;

namespace TextFrameGeometry {

// The position goes through the editor's own mapping, while width and height need just the zoom.
// At zoom 50 the scale is 2, so a band 1500 by 750 gives a frame 3000 by 1500.
Frame FromBand(const QRect &band, const TextControl &editor)
{
    const auto round = [](double value) {
        // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        return int(platform::vb::RoundHalfEven(value));
    };
    constexpr double TwipsPerPixelF = platform::TwipsPerPixel;
    // The inverse of the way the editor places its frames on the view.
    const qreal origin = editor.document()->documentMargin();
    const QPointF at = QPointF(band.topLeft()) / TwipsPerPixelF;
    QPointF topLeft = editor.viewportToDocument(at) - QPointF(origin, origin);
    const double scale = 100.0 / (editor.zoom() > 0 ? editor.zoom() : 100);
    if (editor.viewMode() == TextControl::PageView && editor.pageCount() > 0) {
        // Below the text of the last page the editor still shows a frame where it lies, while
        // its own mapping stops at the last line.
        const QRectF last = editor.textArea(editor.pageCount() - 1);
        // The top of the last page is mapped instead, and the distance below it is added by the
        // zoom. With that top at pixel 200, the band at 500 and zoom 50, the frame starts 600
        // document pixels below the page's top.
        if (!last.isEmpty() && at.y() > last.top()) {
            const qreal top = editor.viewportToDocument(last.topLeft()).y() - origin;
            topLeft.setY(top + (at.y() - last.top()) * scale);
        }
    }
    return {round(topLeft.x() * TwipsPerPixelF),
            round(topLeft.y() * TwipsPerPixelF),
            round(band.width() * scale),
            round(band.height() * scale)};
}

} // namespace TextFrameGeometry

TextFrameDrawing::TextFrameDrawing(TextMemoHost &host)
    : m_host(host)
{}

TextFrameDrawing::~TextFrameDrawing() = default;

// The widget is made on first use and belongs to the editor's viewport, which deletes it. m_shape
// then turns null by itself, and the next call makes a new one.
QFrame *TextFrameDrawing::shape()
{
    if (!m_shape) {
        m_shape = new QFrame(m_host.rtfText().viewport());
        m_shape->setObjectName(u"shapeTextFrame"_s);
        m_shape->setAutoFillBackground(true);
        QPalette palette = m_shape->palette();
        palette.setColor(QPalette::Window, platform::colorFromOle(BandColor));
        m_shape->setPalette(palette);
        // The mouse must pass through the band to the editor, whose events drive follow and
        // finish.
        m_shape->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_shape->hide();
    }
    return m_shape;
}

void TextFrameDrawing::start(int x, int y)
{
    m_band = QRect(x, y, MinimumBand, MinimumBand);
    m_shown = true;
    place();
}

void TextFrameDrawing::follow(int x, int y)
{
    if (!m_shown)
        return;
    // The start corner stays fixed. With left at 300, a mouse at 310 gives the minimum of 15, and
    // one at 400 gives a width of 100.
    m_band.setWidth(x <= m_band.left() + MinimumBand ? MinimumBand : x - m_band.left());
    m_band.setHeight(y <= m_band.top() + MinimumBand ? MinimumBand : y - m_band.top());
    place();
}

void TextFrameDrawing::finish()
{
    MemoSession &s = m_host.session();
    TextControl &editor = m_host.rtfText();
    // The user's edit right comes back first: read-only only kept the mouse from editing the
    // text while drawing, and the editor takes no frame while it is read-only.
    editor.setEditMode(s.rEdit  ? TextControl::Editable
                       : s.rExp ? TextControl::ReadAndSelect
                                : TextControl::ReadOnly);
    // Both sides must exceed the minimum, so a plain click or a band 400 by 15 inserts nothing.
    // The rest of the clean-up runs in either case.
    if (m_shown && m_band.width() > MinimumBand && m_band.height() > MinimumBand) {
        const TextFrameGeometry::Frame frame = TextFrameGeometry::FromBand(m_band, editor);
        m_host.insertTextFrame(frame.left, frame.top, frame.width, frame.height);
    }
    m_band = QRect();
    m_shown = false;
    // With m_shown already false, this call hides the widget.
    place();
    editor.setMousePointer(TextControl::PointerDefault);
    s.DrawingFrame = false;
}

QRect TextFrameDrawing::band() const
{
    return m_shown ? m_band : QRect();
}

bool TextFrameDrawing::isBandShown() const
{
    return m_shown;
}

void TextFrameDrawing::place()
{
    QFrame *band = shape();
    if (!m_shown) {
        band->hide();
        return;
    }
    using platform::twipsToPixels;
    // At least one pixel is kept each way, so rounding cannot make a shown band vanish.
    band->setGeometry(twipsToPixels(m_band.left()),
                      twipsToPixels(m_band.top()),
                      std::max(1, twipsToPixels(m_band.width())),
                      std::max(1, twipsToPixels(m_band.height())));
    band->show();
    band->raise();
}

} // namespace qx
