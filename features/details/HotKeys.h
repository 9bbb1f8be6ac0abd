// The key combinations of the hot-key tool Tapper as the details panel shows and stores them:
// modifier bits (KeyA: 1 Shift, 2 Ctrl, 4 Alt, 8 Win), Windows virtual-key codes (KeyB), the
// names of keys in the key list, and the paste formats.
#pragma once

#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace qx::HotKeys {

// KeyA 222 asks for the key name alone.
inline constexpr int KeyNameOnly = 222;
inline const QString NoKey = QStringLiteral("<Keine>");
inline const QString EscapeKey = QStringLiteral("Escape");

// The key name of keyB, after the modifier names of keyA ("Shift + Strg + Alt + Win + F1")
// unless keyA is KeyNameOnly.
QString KeysToText(int keyA, int keyB);

// The entries of the key choice, in order ("<Keine>", "<", "+", ..., "CursorRunter").
const QStringList &KeyList();
// The four paste formats, in order; the format number is the position plus 1.
const QStringList &FormatList();
inline constexpr int ColourFormat = 4;

// The virtual-key code an entry of the key choice stands for; 0 for "<Keine>" and for text
// that is no entry.
int KeyCodeOf(const QString &entry);

// The entry of the key choice that a key press selects: its name when the list has it, else
// "<Keine>"; modifier keys alone select "<Keine>". Escape is handled by the caller.
QString EntryOfKeyPress(const QKeyEvent &event);

} // namespace qx::HotKeys
