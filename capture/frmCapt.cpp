/*
 * Freezes the screen into an image, lets the user drag a rectangle over it and cuts that piece
 * out. ShowPicture prepares a run and shows the window; press, move and release then work on four
 * edge lines, from which the release derives the clip and the status in Capt(). Release, Escape
 * and a hide from elsewhere lead to unload(), which brings the caller's window back and emits
 * finished(). m_running is set only while a run is open, so a run is ended once.
 */
#include "frmCapt.h"
#include "CaptState.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::capture {

namespace {

using namespace platform::com;

// One entry per label in m_lblInf, the heading first; setInstructions reads four entries from
// either language.
const char16_t *const GermanTexts[] = {
        u"Anleitung    ",
        u"- Umranden Sie mit gedrückter\r\n   linker Maustaste den von Ihnen\r\n   gewünschten "
        u"Bereich.",
        u"- Lassen Sie die Maustaste los,\r\n   um den Bildausschnitt zu\r\n   übernehmen.",
        u"- Mit einem rechten Mausklick\r\n   oder der <Esc>-Taste können\r\n   Sie den Vorgang "
        u"abbrechen.",
};
const char16_t *const EnglishTexts[] = {
        u"Instruction    ",
        u"- Surround the desired area by\r\n   pushing the left mouse button.",
        u"- Release the mouse button to\r\n   transfer the clipping.",
        u"- The process may be canceled\r\n   by pushing the right mouse\r\n   button or by using "
        u"the <Esc> key.",
};

QFont PictureFont()
{
    QFont font(u"Tahoma"_s);
    font.setPointSizeF(6.75);
    return font;
}

// The four dark copies outline the light one printed last.
struct WatermarkPrint
{
    int x;
    int fromBottom;
    QColor colour;
};
// Around the light print at 3, 13 the dark ones sit one pixel below, above, right and left, in
// this order.
const WatermarkPrint WatermarkPrints[] = {
        {3, 12, QColor(113, 3, 0)},
        {3, 14, QColor(113, 3, 0)},
        {4, 13, QColor(113, 3, 0)},
        {2, 13, QColor(113, 3, 0)},
        {3, 13, QColor(255, 255, 225)},
};

} // namespace

frmCapt::frmCapt(ScreenSource source)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    , m_source(std::move(source))
{
    setObjectName(u"frmCapt"_s);
    // Moves must arrive without a pressed button too, so that the instructions can give way before
    // the drag starts.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setFont(PictureFont());

    m_shp = new QFrame(this);
    m_shp->setObjectName(u"shp"_s);
    m_shp->setAutoFillBackground(true);
    m_shp->setStyleSheet(u"QFrame#shp { background: #ffffe1; border: 1px solid #404040; }"_s);
    auto *panel = new QVBoxLayout(m_shp);
    for (int i = 0; i < 4; ++i) {
        m_lblInf[i] = new QLabel(m_shp);
        m_lblInf[i]->setTextFormat(Qt::PlainText);
        m_lblInf[i]->setMouseTracking(true);
        m_lblInf[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        panel->addWidget(m_lblInf[i]);
    }
    m_lblInf[0]->setStyleSheet(u"font-weight: bold"_s);
    m_Tipp = new QLabel(u"0 x 0"_s, this);
    m_Tipp->setObjectName(u"Tipp"_s);
    m_Tipp->setTextFormat(Qt::PlainText);
    m_Tipp->setAutoFillBackground(true);
    m_Tipp->setStyleSheet(u"background: #ffffe1; color: black; border: 1px solid black;"_s);
    // The readout sits close to the pointer and must let mouse events through to the window.
    m_Tipp->setAttribute(Qt::WA_TransparentForMouseEvents);
}

frmCapt::~frmCapt() = default;

void frmCapt::setScreenSource(ScreenSource source)
{
    m_source = std::move(source);
}

QImage frmCapt::GrabPrimaryScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

void frmCapt::setInstructions()
{
    const auto &texts = Capt().CaptEnglish ? EnglishTexts : GermanTexts;
    for (int i = 0; i < 4; ++i)
        m_lblInf[i]->setText(QString::fromUtf16(texts[i]).replace(u"\r\n"_s, u"\n"_s));
    m_shp->adjustSize();
    m_shp->move(0, 0);
    m_shp->show();
    m_Tipp->setText(u"0 x 0"_s);
    m_Tipp->adjustSize();
    m_Tipp->hide();
    // The window is reused, so the last run's rectangle has to stay unpainted until the next
    // press.
    m_linesShown = false;
}

void frmCapt::ShowPicture(QWidget *refForm, int iAktionsTyp, bool AuchInsClipboard)
{
    CaptState &state = Capt();
    state.CaptStatus = CaptRunning;
    ToClipboard = AuchInsClipboard;
    ActionType = iAktionsTyp;
    CallerForm = refForm;
    // The caller leaves the screen before it is copied.
    if (CallerForm) {
        // Taken before the hide, so that unload() can bring a maximised window back maximised.
        SavedWindowState = CallerForm->windowState();
        CallerForm->hide();
    }
    // Lets the hide take effect; otherwise the caller could still be in the frozen image.
    QCoreApplication::processEvents();
    m_frozen = m_source ? m_source() : GrabPrimaryScreen();
    setInstructions();
    QScreen *screen = QGuiApplication::primaryScreen();
    setGeometry(screen ? screen->geometry() : QRect(QPoint(0, 0), m_frozen.size()));
    bDrawing = false;
    // Set before the window shows, because the events processed below may already end the run.
    m_running = true;
    show();
    activateWindow();
    setFocus();
    QCoreApplication::processEvents();
}

bool frmCapt::instructionsVisible() const
{
    return !m_shp->isHidden();
}

QStringList frmCapt::instructionTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_lblInf)
        texts << label->text();
    return texts;
}

void frmCapt::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_frozen);
    if (!m_linesShown)
        return;
    painter.setPen(QPen(Qt::red, 1));
    for (const QLine &line : m_lines)
        painter.drawLine(line);
}

void frmCapt::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // True only for the left button alone, so a right press, even during a drag, stops the lines
    // from following the mouse.
    bDrawing = event->buttons() == Qt::LeftButton;
    // Shrinks the rectangle to one point, which the release reads as a cancel if no drag follows.
    m_lines.fill(QLine(at, at));
    m_linesShown = true;
    StartX = at.x();
    StartY = at.y();
    update();
}

void frmCapt::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!m_shp->isHidden() && m_shp->geometry().contains(at))
        m_shp->hide(); // for the rest of the capture
    if (bDrawing)
        followMouse(at.x(), at.y());
}

void frmCapt::followMouse(int X, int Y)
{
    m_lines[0] = QLine(StartX, StartY, X, StartY);
    m_lines[1] = QLine(StartX, StartY, StartX, Y);
    m_lines[2] = QLine(X, StartY, X, Y);
    m_lines[3] = QLine(StartX, Y, X, Y);
    // Both end pixels count: a drag from (10, 20) to (110, 70) reads 101 x 51.
    const int width = m_lines[2].x1() - m_lines[1].x1() + 1;
    const int height = m_lines[3].y2() - m_lines[0].y2() + 1;
    m_Tipp->setText(QString::number(width) + u" x "_s + QString::number(height));
    m_Tipp->adjustSize();
    // The readout stays on the screen near its right and bottom edges.
    int x = X + 3;
    int y = Y + 3;
    // In a window 1920 wide, a readout 60 wide at X = 1880 would need 1883 + 60 + 3 = 1946, so it
    // moves left to 1857.
    if (this->width() < m_Tipp->width() + x + 3)
        x = this->width() - m_Tipp->width() - 3;
    if (this->height() < m_Tipp->height() + y)
        y = Y - 18;
    m_Tipp->move(x, y);
    m_Tipp->show();
    update();
}

void frmCapt::mouseReleaseEvent(QMouseEvent *)
{
    // A late release must not overwrite the status of a finished run or emit finished() again.
    if (!m_running)
        return;
    // Moves the right and bottom ends one past the pointer, as the clip includes that pixel: the
    // drag from (10, 20) to (110, 70) gives L 10, R 111, T 20, B 71, thus 101 x 51 like the
    // readout.
    m_lines[0].setP2(m_lines[0].p2() + QPoint(1, 0));
    m_lines[1].setP2(m_lines[1].p2() + QPoint(0, 1));
    const int L = std::min(m_lines[0].x1(), m_lines[0].x2());
    const int R = std::max(m_lines[0].x1(), m_lines[0].x2());
    const int T = std::min(m_lines[1].y1(), m_lines[1].y2());
    const int B = std::max(m_lines[1].y1(), m_lines[1].y2());
    const bool oneWide = R - L <= 1;
    const bool oneHigh = B - T <= 1;
    CaptState &state = Capt();
    // A press without a drag has become 1 x 1 by now; right clicks end here too. Tested first,
    // because the next condition would call it too small.
    if (R == L + 1 && B == T + 1)
        state.CaptStatus = CaptCancelled;
    else if (oneWide || oneHigh) // a width or height of 0 too: nothing to capture
        state.CaptStatus = CaptTooSmall;
    else {
        state.CaptWidth = R - L;
        state.CaptHeight = B - T;
        QImage clip = m_frozen.copy(L, T, R - L, B - T);
        // Needs at least 260 x 50 pixels, and is printed before the clip is handed on so that
        // clipboard and picture both carry it.
        if (!state.CaptWatermark.isEmpty() && clip.width() > 259 && clip.height() > 49)
            PrintWatermark(clip, state.CaptWatermark);
        if (ToClipboard)
            QGuiApplication::clipboard()->setImage(clip);
        if (ActionType != ClipboardOnly)
            state.CaptPicture = clip;
        state.CaptStatus = CaptDone;
    }
    bDrawing = false;
    // Comes after the status is set, because finished() wakes the waiting caller, who reads it.
    unload();
}

void frmCapt::PrintWatermark(QImage &picture, const QString &text)
{
    QPainter painter(&picture);
    // Plain pixels: the outline stays one pixel of the dark colour around the light text.
    QFont font = PictureFont();
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    // The table counts to the top of the text but drawText wants the baseline: with H = 100 and an
    // ascent of 9, fromBottom 13 gives 87 + 9 = 96.
    const int ascent = painter.fontMetrics().ascent();
    const int H = picture.height();
    for (const WatermarkPrint &print : WatermarkPrints) {
        painter.setPen(print.colour);
        painter.drawText(print.x, H - print.fromBottom + ascent, text);
    }
}

void frmCapt::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || !m_running)
        return;
    Capt().CaptStatus = CaptCancelled;
    unload();
}

void frmCapt::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Closed by something else than the user's choice: the caller comes back all the same.
    if (m_running)
        unload();
}

void frmCapt::unload()
{
    // Cleared before hide(), whose hideEvent would otherwise call unload() a second time.
    m_running = false;
    hide();
    // The window lives on for the next run, so the full-screen image is released now.
    m_frozen = QImage();
    // Null when no caller was given or its window was destroyed during the capture.
    if (CallerForm) {
        CallerForm->setWindowState(SavedWindowState);
        CallerForm->show();
    }
    CallerForm = nullptr;
    QCoreApplication::processEvents();
    // Last, so that the caller's window is already back when the waiting code resumes.
    Q_EMIT finished();
}

} // namespace qx::capture
