/*
 * Gives the rest of the program small window services: positions in twips, stacking and dragging,
 * focus and pane titles, colour choice and font lists. The main window is reached through the
 * callbacks of MainWindowServices, which are tested before use, so these functions also work when
 * a callback is not set. State that outlasts a call is the current memo window, the guard of
 * SyncPaneFocus, the list of screen fonts, and the custom colours that Qt shares between colour
 * dialogs.
 */
#include "GlobalWindows.h"
#include "FileHandling.h"
#include "Global.h"
#include "GlobalSettings.h"
#include "GlobalText.h"
#include "MainWindowServices.h"

#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>
#include <platform/runtime/Win1252.h>

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFile>
#include <QFontDatabase>
#include <QPointer>
#include <QWidget>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

constexpr int CustomColourCount = 16;

bool &syncPaneFocusRunning()
{
    static bool running = false;
    return running;
}

QStringList &screenFontList()
{
    static QStringList fonts;
    return fonts;
}

// Red sits in the lowest byte: 255 is pure red and 0xFF0000 pure blue. Bits above the third byte
// are ignored.
QColor fromColourValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of fromColourValue: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
int toColourValue(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

int colourField(const QString &stored, int n)
{
    const QString field = GetField(stored, n, u"|"_s);
    // A field that is missing or holds no number becomes 0, which is black, so a short or damaged
    // setting still fills the dialog.
    return platform::vb::CLng(field).value_or(0);
}

} // namespace

// Measures the outer frame with title bar and borders. For a null window left and top keep their
// values, so callers should set them beforehand.
void GetWindowPosTwips(const QWidget *hWnd, float &left, float &top)
{
    if (!hWnd)
        return;
    const QRect frame = hWnd->frameGeometry();
    left = float(platform::pixelsToTwips(frame.left()));
    top = float(platform::pixelsToTwips(frame.top()));
}

int GetCursorXTwips()
{
    return platform::pixelsToTwips(QCursor::pos().x());
}

void GetCursorPosInWindow(const QWidget *hWnd, float &x, float &y)
{
    if (!hWnd)
        return;
    const QPoint inside = hWnd->mapFromGlobal(QCursor::pos());
    x = float(platform::pixelsToTwips(inside.x()));
    y = float(platform::pixelsToTwips(inside.y()));
}

void SetRedraw(QWidget *hWnd, int on)
{
    if (hWnd)
        hWnd->setUpdatesEnabled(on != 0);
}

bool SetTopmost(QWidget *hWnd, int mode, bool activate)
{
    if (!hWnd)
        return false;
    if (mode == -1 || mode == 0) {
        const bool topmost = mode == -1;
        if (hWnd->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost) {
            // Qt hides a window when its flags change, so visibility and geometry are read first
            // and restored afterwards. The enclosing test avoids this hiding and showing when the
            // flag is already right.
            const bool visible = hWnd->isVisible();
            const QRect geometry = hWnd->geometry();
            hWnd->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
            hWnd->setGeometry(geometry); // changing the flags must not move the window
            if (visible)
                hWnd->show();
        }
    }
    hWnd->raise();
    if (activate)
        hWnd->activateWindow();
    return true;
}

void BeginWindowDrag(QWidget *hWnd, quint8 hitCode)
{
    // The drag works on the top-level window that holds hWnd. Its handle is null until the native
    // window has been created, and then nothing happens.
    QWindow *window = hWnd ? hWnd->window()->windowHandle() : nullptr;
    if (!window)
        return;
    // A widget that still grabs the mouse would compete with the system's move or resize for the
    // mouse events.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The sizing borders in the order of their hit-test codes 10 to 17.
    static const Qt::Edges edges[] = {
            Qt::LeftEdge,
            Qt::RightEdge,
            Qt::TopEdge,
            Qt::TopEdge | Qt::LeftEdge,
            Qt::TopEdge | Qt::RightEdge,
            Qt::BottomEdge,
            Qt::BottomEdge | Qt::LeftEdge,
            Qt::BottomEdge | Qt::RightEdge,
    };
    // Code 13 picks edges[3], the top-left corner; the range test keeps the index within 0 to 7.
    if (hitCode == 2)
        window->startSystemMove();
    else if (hitCode >= 10 && hitCode <= 17)
        window->startSystemResize(edges[hitCode - 10]);
}

void SetCurrentMemoWindow(frmMemo *memoWindow)
{
    // Set before the callback, so code run by the activation already sees the new current window.
    CurrentMemoWindow = memoWindow;
    const MainWindowServices &mdi = MainWindowServicesInUse();
    if (mdi.ActivateMemoDocument)
        mdi.ActivateMemoDocument(memoWindow);
}

void SyncPaneFocus()
{
    // Focus changes and processEvents can run handlers that call this function again; the flag
    // makes such a nested call return at once. It is cleared after processEvents so that events
    // handled there are still covered.
    bool &running = syncPaneFocusRunning();
    if (running)
        return;
    const MainWindowServices &mdi = MainWindowServicesInUse();
    // The focused widget may be deleted by a handler while the bar takes the focus; QPointer then
    // turns null and the way back is skipped.
    QPointer<QWidget> focused = QApplication::focusWidget();
    running = true;
    if (QWidget *bar = mdi.MemoCommandBar ? mdi.MemoCommandBar() : nullptr)
        bar->setFocus(Qt::OtherFocusReason);
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    running = false;
}

void ShowToolHintInPaneTitle(const platform::CommandTool *tool, const QWidget *panelForm, int state)
{
    const MainWindowServices &mdi = MainWindowServicesInUse();
    if (!mdi.SetSidePaneTitle)
        return;
    const QString text = tool ? tool->Description() : QString();
    // A tool without a description falls through to the panel's caption. With no panel either, the
    // title stays as it is.
    if (state == 1 && !text.isEmpty())
        mdi.SetSidePaneTitle(u"> "_s + text);
    else if (panelForm)
        mdi.SetSidePaneTitle(panelForm->windowTitle());
}

int ShowColorDialog(QWidget *owner, const QString &suffix, int initialColor)
{
    const QString key = suffix + u"CustFarb"_s;
    // The setting holds 17 fields: the last chosen colour first, then the 16 custom colours. The
    // default is therefore 17 zeros.
    const QString stored = ReadSetting(key, QStringList(CustomColourCount + 1, u"0"_s).join(u'|'))
                                   .toString();
    if (initialColor == -1)
        initialColor = colourField(stored, 1);
    // Loaded before each dialog because Qt's custom colours are shared by the whole program and
    // may still be those of another suffix. Custom colour 0 is field 2, colour 15 is field 17.
    for (int i = 0; i < CustomColourCount; ++i)
        QColorDialog::setCustomColor(i, fromColourValue(colourField(stored, i + 2)));

    QColorDialog dialog(fromColourValue(initialColor), owner);
    dialog.setObjectName(u"ColorDialog"_s);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (platform::ModalWait::Exec(dialog, u"colordialog"_s) != QDialog::Accepted)
        return -1;
    const int chosen = toColourValue(dialog.selectedColor());
    // Reads the custom colours back after the dialog, in the same field order as they were loaded,
    // so changes made in it are kept.
    QStringList fields{QString::number(chosen)};
    for (int i = 0; i < CustomColourCount; ++i)
        fields << QString::number(toColourValue(QColorDialog::customColor(i)));
    WriteSetting(key, fields.join(u'|'));
    return chosen;
}

bool FontEnumProc(const QString &face, bool isRasterFont, QString &previousFace)
{
    const QString name = face.section(QChar(0), 0, 0);
    if (name == previousFace)
        return false;
    // Stored before the tests below, so a repeat of a refused face is skipped as well. Repeats are
    // caught only when they follow each other directly.
    previousFace = name;
    if (isRasterFont && name != u"Courier"_s)
        return false;
    if (name.startsWith(u'M') || name.startsWith(u'R') || name.startsWith(u'S'))
        return name != u"Modern"_s && name != u"Roman"_s && name != u"Script"_s;
    return !name.startsWith(u'@');
}

// Appends to the list without clearing it; FontListEntries calls it only while the list is empty.
void EnumScreenFonts()
{
    QStringList &fonts = screenFontList();
    QString previous;
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        const bool raster = !QFontDatabase::isScalable(family);
        if (FontEnumProc(family, raster, previous))
            fonts.append(family);
    }
}

const QStringList &ScreenFonts()
{
    return screenFontList();
}

std::optional<FontListFill> FontListEntries()
{
    FontListFill fill;
    // A missing setting counts as 1, so the screen fonts are offered by default.
    if (platform::vb::Val(ReadSetting(u"UseAllFonts"_s, 1).toString()) == 1) {
        if (screenFontList().isEmpty())
            EnumScreenFonts();
        fill.entries = screenFontList();
        return fill;
    }
    std::optional<QStringList> lines = FileHandling::ReadTextLines(SettingPath
                                                                   + u"System/UserFont.fcf"_s);
    if (!lines)
        return std::nullopt;
    fill.replace = true;
    fill.entries = std::move(*lines);
    return fill;
}

void BytesToString(const QByteArray &bytes, QString &text)
{
    // Whatever follows the terminator in a fixed-size buffer is dropped: "Arial", a zero byte and
    // "xy" give "Arial".
    const qsizetype end = bytes.indexOf('\0');
    text = platform::FromWin1252(end < 0 ? bytes : bytes.left(end));
}

} // namespace qx::Global
