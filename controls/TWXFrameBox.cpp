/*
 * Stacks child controls in a column and scrolls them with its own bar when they outgrow the box,
 * counting in twips. A paint runs layoutPass(), which, once the number of controls has changed,
 * sorts them by top edge into FrameOrder and can have CtrlRefresh() place them one below the
 * other. XPBarScrollCheck() compares the content with the box and sets the bar's use and range. A
 * change of the bar's value reaches MoveFrames(), which shifts the controls by the difference.
 * FrameOrder holds indexes into the containedControls() list, so it fits only the list it was
 * built from.
 */
#include "TWXFrameBox.h"

#include "ControlTwips.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/WindowHandle.h>

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace CT = ControlTwips;

namespace {

constexpr int BottomMargin = 80;
constexpr int IndentWidth = 100;
constexpr int ScrollBarWidth = 240;

int bottomOf(const QWidget &w)
{
    return CT::Top(w) + CT::Height(w);
}

} // namespace

TWXFrameBox::TWXFrameBox(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXFrameBox"_s);
    XPScroll = new QScrollBar(Qt::Vertical, this);
    XPScroll->setObjectName(u"XPScroll"_s);
    CT::setWidth(*XPScroll, ScrollBarWidth);
    CT::setLeft(*XPScroll, 3360);
    CT::setTop(*XPScroll, 0);
    CT::setHeight(*XPScroll, 5535);
    XPScroll->setMinimum(0);
    XPScroll->setMaximum(0);
    XPScroll->setSingleStep(2000);
    XPScroll->setPageStep(4000);
    XPScroll->hide();
    XPScroll->installEventFilter(this);
    // Dragging the thumb and every other change move the controls alike.
    connect(XPScroll, &QScrollBar::valueChanged, this, &TWXFrameBox::MoveFrames);
    // Takes the focus away from the bar in eventFilter(). It spans -250 to -175 twips, out of
    // sight to the left of the box, but is not hidden, since a hidden widget cannot receive the
    // focus.
    FocusWeg = new QPushButton(this);
    FocusWeg->setObjectName(u"FocusWeg"_s);
    CT::setLeft(*FocusWeg, -250);
    CT::setTop(*FocusWeg, 0);
    CT::setWidth(*FocusWeg, 75);
    CT::setHeight(*FocusWeg, 255);
    InitProperties();
}

TWXFrameBox::~TWXFrameBox() = default;

void TWXFrameBox::InitProperties()
{
    setSurfaceBackColor(0x8000000F);
    m_AutoFrameAlign = true;
    m_ScrollVisible = false;
    m_barInUse = false;
    m_BackgroundImage = StdPicture::empty();
    m_BackgroundImageStyle = twTiled;
    m_FrameDistance = 255;
    m_AutoIndent = true;
    m_ScrollBarAlways = false;
    m_ScrollBarTop = 0;
}

void TWXFrameBox::ReadProperties(const platform::PropertyBag &PropBag)
{
    const auto integer = [&](const QString &name, int defaultValue) {
        return PropBag.ReadProperty(name, defaultValue).toInt();
    };
    setSurfaceBackColor(readColor(PropBag, u"BackColor"_s, 0x8000000F));
    QWidget::setEnabled(readBool(PropBag, u"Enabled"_s, true));
    m_AutoFrameAlign = readBool(PropBag, u"AutoFrameAlign"_s, true);
    XPScroll->setValue(integer(u"ScrollValue"_s, 0));
    m_ScrollVisible = readBool(PropBag, u"ScrollVisible"_s, false);
    m_barInUse = m_ScrollVisible;
    m_BackgroundImage = StdPicture::fromBytes(
            PropBag.ReadProperty(u"BackgroundImage"_s).toByteArray());
    const int style = integer(u"BackgroundImageStyle"_s, twTiled);
    // Stored data outside 0..255 falls back to twTiled, so 300 loads as tiled, while
    // setBackgroundImageStyle() raises error 6 for the same number.
    m_BackgroundImageStyle = quint8(style >= 0 && style <= 255 ? style : twTiled);
    m_FrameDistance = qint16(integer(u"FrameDistance"_s, 255));
    m_AutoIndent = readBool(PropBag, u"AutoIndent"_s, true);
    m_ScrollBarAlways = readBool(PropBag, u"ScrollBarAlways"_s, false);
    m_ScrollBarTop = integer(u"ScrollBarTop"_s, 0);
    CT::setTop(*XPScroll, m_ScrollBarTop);
}

void TWXFrameBox::WriteProperties(platform::PropertyBag &PropBag) const
{
    writeColor(PropBag, u"BackColor"_s, surfaceBackColor(), 0x8000000F);
    writeBool(PropBag, u"Enabled"_s, isEnabled(), true);
    writeBool(PropBag, u"AutoFrameAlign"_s, m_AutoFrameAlign, true);
    writeValue(PropBag, u"ScrollValue"_s, XPScroll->value(), 0);
    writeBool(PropBag, u"ScrollVisible"_s, m_ScrollVisible, false);
    if (m_BackgroundImage.isSet() && m_BackgroundImage.type() != StdPicture::Type::Empty)
        PropBag.WriteProperty(u"BackgroundImage"_s, m_BackgroundImage.toBytes());
    writeValue(PropBag, u"BackgroundImageStyle"_s, int(m_BackgroundImageStyle), int(twTiled));
    writeValue(PropBag, u"FrameDistance"_s, int(m_FrameDistance), 255);
    writeBool(PropBag, u"AutoIndent"_s, m_AutoIndent, true);
    writeBool(PropBag, u"ScrollBarAlways"_s, m_ScrollBarAlways, false);
    writeValue(PropBag, u"ScrollBarTop"_s, m_ScrollBarTop, 0);
}

QWidgetList TWXFrameBox::containedControls() const
{
    QWidgetList controls;
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // The bar and FocusWeg are the box's own parts and must not be stacked or scrolled; child
        // windows such as dialogs have their own place on the screen.
        if (w && w != XPScroll && w != FocusWeg && !w->isWindow())
            controls.append(w);
    }
    return controls;
}

int TWXFrameBox::innerHeight() const
{
    return CT::Height(*this);
}

void TWXFrameBox::setBackColor(quint32 value)
{
    setSurfaceBackColor(value);
    changed(u"BackColor"_s);
    Cls();
    update();
}

void TWXFrameBox::setAutoFrameAlign(bool value)
{
    m_AutoFrameAlign = value;
    if (value) {
        // layoutPass() goes on only with a count above 0 that differs from this one, so 0 forces a
        // new sort.
        LastControlCount = 0;
        layoutPass();
    }
    changed(u"AutoFrameAlign"_s);
}

int TWXFrameBox::ScrollValue() const
{
    return XPScroll->value();
}

void TWXFrameBox::setScrollValue(int value)
{
    platform::IgnoreErrors([&] {
        int v = qMax(value, XPScroll->minimum());
        const QWidgetList controls = containedControls();
        // A request is first limited to the last control's bottom edge and then dropped, not
        // clamped, if it exceeds the maximum. With a maximum of 1080 and a bottom edge at 5920, a
        // request for 3000 leaves the bar where it was.
        if (QWidget *last = orderedControl(controls, int(FrameOrder.size()) - 1))
            v = qMin(v, bottomOf(*last));
        // A value beyond the bar's range is not taken.
        if (v <= XPScroll->maximum())
            XPScroll->setValue(v);
    });
    changed(u"ScrollValue"_s);
}

void TWXFrameBox::setEnabled(bool value)
{
    QWidget::setEnabled(value);
    changed(u"Enabled"_s);
}

void TWXFrameBox::setScrollVisible(bool value)
{
    changed(u"ScrollVisible"_s);
    XPScroll->setEnabled(value);
    m_barInUse = value;
    // m_barInUse tells whether scrolling is needed, m_ScrollVisible whether the bar shows. With
    // m_ScrollBarAlways on, passing false leaves the bar in view but disabled.
    m_ScrollVisible = m_ScrollBarAlways || value;
    XPScroll->setVisible(m_ScrollVisible);
    bool shown = m_ScrollVisible;
    Q_EMIT ScrollVisible(shown);
}

void TWXFrameBox::setBackgroundImage(const StdPicture &value)
{
    m_BackgroundImage = value;
    changed(u"BackgroundImage"_s);
    PaintBackground();
}

void TWXFrameBox::setBackgroundImageStyle(int value)
{
    if (value < 0 || value > 255)
        throw platform::ComError(6, u"Overflow"_s, u"TWXFrameBox.BackgroundImageStyle"_s);
    m_BackgroundImageStyle = quint8(value);
    changed(u"BackgroundImageStyle"_s);
    PaintBackground();
}

void TWXFrameBox::setFrameDistance(qint16 value)
{
    m_FrameDistance = value;
    changed(u"FrameDistance"_s);
    // CtrlRefresh() takes a reference and so needs a variable; -1 stands for no control to scroll
    // to.
    int none = -1;
    CtrlRefresh(none);
}

void TWXFrameBox::setAutoIndent(bool value)
{
    m_AutoIndent = value;
    changed(u"AutoIndent"_s);
}

void TWXFrameBox::setScrollBarAlways(bool value)
{
    m_ScrollBarAlways = value;
    changed(u"ScrollBarAlways"_s);
    LastControlCount = -1;
    layoutPass();
}

void TWXFrameBox::setScrollBarTop(int value)
{
    m_ScrollBarTop = value;
    changed(u"ScrollBarTop"_s);
    CT::setTop(*XPScroll, value);
    resizeHandling();
}

QWidget *TWXFrameBox::orderedControl(const QWidgetList &controls, int row) const
{
    if (row < 0 || row >= int(FrameOrder.size()))
        return nullptr;
    // The row is the place in the sorted order, the index the place in the containedControls()
    // list. Qt reorders a widget's children when one is raised or lowered, which changes what an
    // index means until the next sort.
    const int index = FrameOrder[size_t(row)][0];
    return index >= 0 && index < controls.size() ? controls.at(index) : nullptr;
}

void TWXFrameBox::layoutPass()
{
    QWidgetList controls = containedControls();
    const int n = int(controls.size());
    if (n == LastControlCount || n <= 0)
        return;
    // Stored before anything moves, so a pass entered again with the same count ends at once.
    LastControlCount = n;
    // A control dropped at the box's origin goes to the bottom.
    QWidget *first = controls.first();
    // In a box 6000 high, a control of height 1000 gets top 6000 - 1000 - 80 = 4920. This has to
    // happen before the tops are copied into FrameOrder, or it would be sorted as the topmost.
    if (m_AutoFrameAlign && n > 1 && CT::Left(*first) == 0 && CT::Top(*first) == 0)
        CT::setTop(*first, innerHeight() - CT::Height(*first) - BottomMargin);
    FrameOrder.assign(size_t(n), {});
    for (int k = 0; k < n; ++k)
        FrameOrder[size_t(k)] = {k, CT::Top(*controls.at(k))};
    SortFrameOrder(0, n - 1);
    QWidget *last = orderedControl(controls, n - 1);
    if (bottomOf(*last) + BottomMargin > innerHeight()) {
        setScrollVisible(true);
        XPBarScrollCheck();
    } else {
        setScrollVisible(false);
    }
    if (m_AutoFrameAlign || UserMode()) {
        int none = -1;
        CtrlRefresh(none);
        PaintBackground();
    }
}

// Quicksort by top edge over the rows lo..hi, both included; the range must not be empty. Rows
// 0..3 take row 2 as pivot (1.5 goes to 2), rows 0..1 take row 0. Equal tops are swapped too, so
// two controls at the same height change places.
void TWXFrameBox::SortFrameOrder(int lo, int hi)
{
    // The middle index, a half rounded to the even neighbour.
    int middle = (lo + hi) / 2;
    if ((lo + hi) % 2 != 0 && middle % 2 != 0)
        middle += 1;
    const int pivot = FrameOrder[size_t(middle)][1];
    int i = lo;
    int j = hi;
    do {
        while (FrameOrder[size_t(i)][1] < pivot)
            ++i;
        while (FrameOrder[size_t(j)][1] > pivot)
            --j;
        if (i <= j) {
            std::swap(FrameOrder[size_t(i)], FrameOrder[size_t(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j)
        SortFrameOrder(lo, j);
    if (i < hi)
        SortFrameOrder(i, hi);
}

// Walks down the order, so each control is placed under a neighbour that already has its final
// position. The first control stays put as the anchor: with its bottom at 1100 and a distance of
// 255, the next one starts at 1355. It is also never the scroll target, as only the lower control
// of each pair is compared with lhWnd.
void TWXFrameBox::CtrlRefresh(int &lhWnd)
{
    const QWidgetList controls = containedControls();
    const int c = int(controls.size());
    QWidget *first = orderedControl(controls, 0);
    QWidget *target = nullptr;
    for (int k = 0; k <= c - 2; ++k) {
        QWidget *a = orderedControl(controls, k);
        QWidget *b = orderedControl(controls, k + 1);
        // A control that is not in the order yet keeps its place.
        if (!a || !b)
            continue;
        CT::setTop(*b, bottomOf(*a) + m_FrameDistance);
        CT::setLeft(*b, CT::Left(*first));
        if (platform::WindowHandle(b) == lhWnd)
            target = b;
    }
    XPBarScrollCheck();
    if (!m_ScrollVisible || !target)
        return;
    // Brings the target's bottom edge to 80 twips above the box's edge. At value 0, with a bottom
    // at 7000 in a box 6000 high, this gives 1080, and the bottom moves to 5920. The test below
    // skips the scroll if the first control is already that far up.
    const int wanted = XPScroll->value() + (bottomOf(*target) - innerHeight()) + BottomMargin;
    if (CT::Top(*first) > -wanted)
        XPScroll->setValue(wanted);
}

void TWXFrameBox::widenAll(const QWidgetList &controls, int twips)
{
    for (QWidget *w : controls)
        CT::setWidth(*w, CT::Width(*w) + twips);
}

void TWXFrameBox::XPBarScrollCheck()
{
    const QWidgetList controls = containedControls();
    QWidget *last = orderedControl(controls, int(FrameOrder.size()) - 1);
    if (!last)
        return;
    // Adding the scroll value undoes the shift made by MoveFrames(), so the content height does
    // not depend on the scroll position. A last bottom of 5920 at value 1080 gives 7080, as does
    // 7000 at value 0; in a box 6000 high the maximum becomes 1080.
    const int content = bottomOf(*last) + XPScroll->value() + BottomMargin;
    if (innerHeight() > content) {
        // Tests m_narrowed and not m_AutoIndent, so the width comes back even if the option was
        // switched off meanwhile.
        if (m_narrowed) {
            widenAll(controls, IndentWidth);
            m_narrowed = false;
        }
        if (!m_barInUse)
            return;
        setScrollVisible(false);
        XPScroll->setValue(0);
        return;
    }
    if (!m_barInUse) {
        XPScroll->setValue(0);
        setScrollVisible(true);
    }
    // Narrowed once while the bar is in use, widened once when it goes.
    if (m_AutoIndent && !m_narrowed) {
        widenAll(controls, -IndentWidth);
        m_narrowed = true;
    }
    // If the new maximum is below the current value, Qt lowers the value too, and valueChanged
    // then moves the controls.
    XPScroll->setMaximum(content - innerHeight());
}

void TWXFrameBox::MoveFrames(int v)
{
    // Moves by the difference, so LastScrollValue must match the positions the controls have now.
    // Going from 0 to 2000 takes a top of 255 to -1745. All controls move alike, so their sorted
    // order stays valid.
    const int d = v - LastScrollValue;
    for (QWidget *w : containedControls())
        CT::setTop(*w, CT::Top(*w) - d);
    LastScrollValue = v;
}

void TWXFrameBox::resizeHandling()
{
    CT::setHeight(*XPScroll, CT::Height(*this) - m_ScrollBarTop);
    CT::setTop(*XPScroll, m_ScrollBarTop);
    CT::setLeft(*XPScroll, CT::Width(*this) - ScrollBarWidth);
    if (m_BackgroundImage.isSet())
        PaintBackground();
    XPBarScrollCheck();
    Q_EMIT Resize();
}

QList<QPoint> TWXFrameBox::TilePositions(QSize tile, QSize box)
{
    QList<QPoint> at;
    // A step of zero or less would keep the loops below from ending.
    if (tile.width() <= 0 || tile.height() <= 0)
        return at;
    // Positions start at 1 and run column by column: a width of 100 with tiles 40 wide gives 1, 41
    // and 81, the last one reaching past the edge.
    for (int x = 1; x <= box.width(); x += tile.width())
        for (int y = 1; y <= box.height(); y += tile.height())
            at.append(QPoint(x, y));
    return at;
}

void TWXFrameBox::PaintBackground()
{
    platform::IgnoreErrors([&] {
        if (!m_BackgroundImage.isSet()) {
            setSurfaceBackPicture({});
            return;
        }
        // With twTiled the base surface receives the picture as its back picture; any other style
        // draws copies here at the computed corners, which depend on the box's size and so are
        // redone by resizeHandling().
        if (m_BackgroundImageStyle == twTiled) {
            setSurfaceBackPicture(m_BackgroundImage.image());
            Cls();
            update();
            return;
        }
        const QSize tile = m_BackgroundImage.size() * platform::TwipsPerPixel;
        const QList<QPoint> at = TilePositions(tile, QSize(CT::Width(*this), CT::Height(*this)));
        if (at.isEmpty())
            return;
        QPainter *p = beginSurface();
        for (const QPoint &corner : at)
            p->drawPixmap(platform::twipsToPixels(corner.x()),
                          platform::twipsToPixels(corner.y()),
                          m_BackgroundImage.image());
        endSurface();
    });
}

void TWXFrameBox::paintEvent(QPaintEvent *event)
{
    // The layout pass runs on paint; nothing may leave the paint handler.
    platform::IgnoreErrors([&] { layoutPass(); });
    TwxControl::paintEvent(event);
}

void TWXFrameBox::resizeEvent(QResizeEvent *event)
{
    TwxControl::resizeEvent(event);
    Cls();
    platform::IgnoreErrors([&] { resizeHandling(); });
}

void TWXFrameBox::showEvent(QShowEvent *event)
{
    TwxControl::showEvent(event);
    // A shown box starts scrolled to the top.
    if (XPScroll->value() > 0)
        setScrollValue(0);
}

// The event is still passed on, so the bar does get its FocusIn; the focus merely moves on to
// FocusWeg straight away.
bool TWXFrameBox::eventFilter(QObject *watched, QEvent *event)
{
    // The bar never shows a focus mark.
    if (watched == XPScroll && event->type() == QEvent::FocusIn)
        platform::IgnoreErrors([&] { FocusWeg->setFocus(); });
    return TwxControl::eventFilter(watched, event);
}

} // namespace qx
