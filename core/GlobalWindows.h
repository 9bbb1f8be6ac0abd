// Window helpers of the module Global: positions in twips, redraw and topmost switches, moving
// a window with the mouse, the current memo window, the side panels' focus and title hints,
// the colour dialog with remembered custom colours, and the list of fonts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {
class frmMemo;
namespace platform {
class CommandTool;
}
} // namespace qx

namespace qx::Global {

void GetWindowPosTwips(const QWidget *hWnd, float &left, float &top);
int GetCursorXTwips();
// Relative to the window's client area.
void GetCursorPosInWindow(const QWidget *hWnd, float &x, float &y);
// Switches a control's drawing off (0) or on (any other value, True -1 included).
void SetRedraw(QWidget *hWnd, int on);
// mode -1 keeps the window above all others, 0 ends that, any other brings it to the top of
// the normal windows. The window is never moved or sized; without activate it does not get
// the focus. True when the window could be switched.
bool SetTopmost(QWidget *hWnd, int mode, bool activate);
// Lets the window follow the mouse as if its caption (hitCode 2) or a sizing border (10 to 17:
// left, right, top, top-left, top-right, bottom, bottom-left, bottom-right) had been grabbed.
void BeginWindowDrag(QWidget *hWnd, quint8 hitCode);

void SetCurrentMemoWindow(frmMemo *memoWindow);
// Moves the focus to the current memo window's command bar and back, once at a time.
void SyncPaneFocus();
// The side pane's title: "> " and the tool's description while state is 1 (and it has one),
// else the panel's caption.
void ShowToolHintInPaneTitle(const platform::CommandTool *tool, const QWidget *panelForm, int state);

// The colour dialog, starting at initialColor (-1: the last colour chosen with this suffix)
// with the 16 custom colours stored under suffix + "CustFarb". Colours are 0x00BBGGRR. The
// chosen colour, or -1 when cancelled (then nothing is stored).
int ShowColorDialog(QWidget *owner, const QString &suffix, int initialColor);

// The system's font families, enumerated once per run (the main window's hidden font list).
void EnumScreenFonts();
const QStringList &ScreenFonts();
// Whether the enumeration lists a face: skips repeats of the previous face, bitmap fonts but
// "Courier", vertical faces ("@…") and the generic families "Modern", "Roman" and "Script".
bool FontEnumProc(const QString &face, bool isRasterFont, QString &previousFace);
// What a font list gets: every screen font added with UseAllFonts 1, else the list replaced
// by the lines of the user's font file. nullopt when that file cannot be read: the list stays.
struct FontListFill
{
    bool replace = false;
    QStringList entries;
};
std::optional<FontListFill> FontListEntries();
template<typename List>
void FillFontList(List &list)
{
    const std::optional<FontListFill> fill = FontListEntries();
    if (!fill)
        return;
    if (fill->replace)
        list.clear();
    for (const QString &entry : fill->entries)
        list.addItem(entry);
}

// The bytes up to the first zero byte (or the end), each as a code-page character.
void BytesToString(const QByteArray &bytes, QString &text);

} // namespace qx::Global
