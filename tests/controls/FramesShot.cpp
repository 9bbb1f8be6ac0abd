// Pictures the caption frame and the frame box: the four caption looks, the caption borders
// and frame borders with the round corners, a disabled and a collapsed frame, and a frame
// box scrolled down to its expanded lower frame.
//   frames_shot <picture file>
// scripts/screenshot runs it on a virtual X server.
#include <controls/ControlTwips.h>
#include <controls/TWXFrame.h>
#include <controls/TWXFrameBox.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The parent owns the frame, so callers keep the pointer without deleting it. The rectangle is in
// pixels relative to the parent.
TWXFrame *frameAt(QWidget *parent, QRect at, const QString &caption)
{
    auto *frame = new TWXFrame(parent);
    frame->setGeometry(at);
    frame->setCaption(caption);
    return frame;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Tested after QApplication has taken its own options out of argc, so only the picture path is
    // left to count.
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QWidget window;
    window.resize(760, 470);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xE8, 0xEC, 0xF0));
    window.setPalette(palette);
    const StdPicture icon = StdPicture::icon(
            window.style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));

    // Each look is drawn 60 pixels high at a step of 70, so the four fill the left column down to
    // 290, where the disabled frame begins.
    const struct
    {
        QString caption;
        int style;
    } looks[] = {{u"Lines: Müller & Söhne"_s, TWXFrame::pbHozLines},
                 {u"Vertical gradient"_s, TWXFrame::pbHozSolid},
                 {u"Horizontal gradient"_s, TWXFrame::pbVerSolid},
                 {u"Solid"_s, TWXFrame::pbSolid}};
    int top = 10;
    for (const auto &l : looks) {
        TWXFrame *frame = frameAt(&window, {10, top, 230, 60}, l.caption);
        frame->setCaptionStyle(l.style);
        frame->setBorderStyle(TWXFrame::pbLine);
        frame->setCaptionIcon(icon);
        frame->setShowBullet(true);
        top += 70;
    }
    TWXFrame *disabled = frameAt(&window, {10, top, 230, 40}, u"Disabled & engraved"_s);
    disabled->setEnabled(false);
    top += 50;
    TWXFrame *collapsed = frameAt(&window, {10, top, 230, 90}, u"Collapsed (click to expand)"_s);
    // Made expandable before it is collapsed below; the frame keeps its given height of 90 pixels
    // until then.
    collapsed->setExpandierbar(true);
    collapsed->setCaptionIcon(icon);
    collapsed->setShowBullet(true);
    collapsed->setExpandiert(false);

    // The first value is the caption's border and the second the frame's own, in the order the
    // caption text names them.
    const struct
    {
        QString caption;
        int captionBorder;
        int border;
    } borders[] = {{u"Round caption, line"_s, TWXFrame::pbRound, TWXFrame::pbLine},
                   {u"Round caption, round"_s, TWXFrame::pbRound, TWXFrame::pbRound},
                   {u"Line caption, sunken"_s, TWXFrame::pbLine, TWXFrame::pbSunken},
                   {u"Sunken caption, thin raised"_s, TWXFrame::pbSunken, TWXFrame::pbThinRaised},
                   {u"Raised caption, raised"_s, TWXFrame::pbRaised, TWXFrame::pbRaised}};
    top = 10;
    for (const auto &b : borders) {
        TWXFrame *frame = frameAt(&window, {260, top, 230, 70}, b.caption);
        frame->setCaptionStyle(TWXFrame::pbVerSolid);
        frame->setCaptionBorder(b.captionBorder);
        frame->setBorderStyle(b.border);
        frame->setCaptionHeight(5);
        // Five frames of 70 pixels at a step of 85 end at 10 + 4 * 85 + 70 = 420, inside the
        // window's 470.
        top += 85;
    }

    auto *box = new TWXFrameBox(&window);
    box->setGeometry(510, 10, 240, 440);
    QStringList captions{u"Erste Notiz"_s,
                         u"Zweite Notiz"_s,
                         u"Dritte Notiz"_s,
                         u"Vierte Notiz"_s,
                         u"Fünfte Notiz (expanded)"_s};
    QList<TWXFrame *> inBox;
    for (int i = 0; i < captions.size(); ++i) {
        TWXFrame *frame = frameAt(box, {0, 0, 210, 120}, captions[i]);
        // Position is set in twips, over the pixel position 0, 0 given above. At 96 dpi a pixel is
        // 15 twips, so the step of 2000 is about 133 pixels and leaves a gap below each frame of
        // 120. The last top, 8100 twips or 540 pixels, lies below the box's 440 pixels, which is
        // what makes scrolling necessary.
        ControlTwips::setLeft(*frame, 120);
        ControlTwips::setTop(*frame, 100 + i * 2000);
        frame->setExpandierbar(true);
        frame->setBorderStyle(TWXFrame::pbLine);
        auto *text = new QLabel(u"Contents of the frame"_s, frame);
        text->move(8, 30);
        inBox << frame;
    }
    window.show();
    // Waits until the window is shown, since scrolling depends on a laid-out box.
    QTimer::singleShot(200, &window, [&] {
        // Collapsing and expanding the last frame scrolls it into view.
        inBox.last()->setExpandiert(false);
        // The collapse has to come first, so that this call is a real change of state.
        inBox.last()->setExpandiert(true);
    });
    // Leaves 300 ms after the scrolling for the box to repaint before the picture is taken.
    QTimer::singleShot(500, &window, [&] {
        window.grab().save(file);
        app.quit();
    });
    return app.exec();
}
