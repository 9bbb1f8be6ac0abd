/*
 * Translates between virtual-key codes, the names in the key list and Qt key presses. keyName and
 * KeyCodeOf undo each other for the entries of KeyList, because both search NamedKeys first and
 * then use the same offsets for number pad, function keys and punctuation. EntryOfKeyPress goes
 * from Qt key to code to name and accepts only names that the list has. A new named key must
 * therefore be spelled alike in NamedKeys and KeyList.
 */
#include "HotKeys.h"

#include <platform/runtime/VirtualKeys.h>

#include <QKeyEvent>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace qx::HotKeys {

namespace {

// keep-in-sync: hot-key-names (KeyList below names the same keys)
const struct
{
    // The table is searched by code and by name, and the first match wins, so both must stay
    // unique.
    int code;
    const char16_t *name;
} NamedKeys[] = {
        {0, u"<Keine>"},       {8, u"Rücktaste"},    {9, u"Tab"},
        {13, u"Enter"},        {27, u"Escape"},      {32, u"Leertaste"},
        {33, u"BildHoch"},     {34, u"BildRunter"},  {35, u"Ende"},
        {36, u"Pos1"},         {37, u"CursorLinks"}, {38, u"CursorHoch"},
        {39, u"CursorRechts"}, {40, u"CursorRunter"}, {45, u"Einfg"},
        {46, u"Entf"},         {106, u"NumPad *"},   {107, u"NumPad +"},
        {109, u"NumPad -"},    {110, u"NumPad ,"},   {111, u"NumPad /"},
        {186, u"Ü"},           {191, u"#"},          {192, u"Ö"},
        {219, u"ß"},           {220, u"^ (Zirkumflex)"}, {221, u"´ (Akut)"},
        {222, u"Ä"},           {226, u"<"},
};

// Digits and function keys have consecutive codes: 96 to 105 for the number pad, 112 to 135 for F1
// to F24.
constexpr int NumPadZero = 96;
constexpr int FunctionOne = 112;
// "+", ",", "-" and "." are the keys 187 to 190: their characters' codes plus 144.
constexpr int PunctuationOffset = 144;

QString keyName(int keyB)
{
    for (const auto &k : NamedKeys)
        if (k.code == keyB)
            return QString::fromUtf16(k.name);
    if (keyB >= NumPadZero && keyB <= NumPadZero + 9)
        return u"NumPad "_s + QString::number(keyB - NumPadZero);
    if (keyB >= FunctionOne && keyB <= FunctionOne + 23)
        return u"F"_s + QString::number(keyB - FunctionOne + 1);
    // 188 - 144 = 44, for example, which is the comma.
    if (keyB >= 187 && keyB <= 190)
        return QString(QChar(keyB - PunctuationOffset));
    // Letters and the digits of the main row have their character codes as key codes: 65 is "A".
    // Other codes give whatever character bears that number, which is why EntryOfKeyPress checks
    // the result against the list.
    return QString(QChar(keyB));
}

} // namespace

QString KeysToText(int keyA, int keyB)
{
    QString text = keyName(keyB);
    // Must come before the bit tests: 222 contains the bits 8, 4 and 2 and would otherwise put
    // three modifiers in front.
    if (keyA == KeyNameOnly)
        return text;
    // Each name goes in front of what is there, so the lowest bit ends up first.
    const std::array<std::pair<int, const char16_t *>, 4> modifiers = {
            {{8, u"Win + "}, {4, u"Alt + "}, {2, u"Strg + "}, {1, u"Shift + "}}};
    // KeyA 5 with F1 grows from "F1" to "Alt + F1" to "Shift + Alt + F1".
    for (const auto &[bit, name] : modifiers)
        if (keyA & bit)
            text.prepend(QString::fromUtf16(name));
    return text;
}

const QStringList &KeyList()
{
    // Built at the first call and shared from then on. "<Keine>" has to stay at position 0, which
    // HotKeyPane takes for no key and falls back to.
    static const QStringList keys = [] {
        QStringList list{u"<Keine>"_s, u"<"_s, u"+"_s, u"-"_s, u","_s, u"."_s,
                         u"#"_s,       u"Ä"_s, u"Ö"_s, u"Ü"_s, u"ß"_s};
        for (char c = 'A'; c <= 'Z'; ++c)
            list << QString(QChar(c));
        for (char c = '0'; c <= '9'; ++c)
            list << QString(QChar(c));
        list << u"NumPad /"_s << u"NumPad *"_s << u"NumPad -"_s << u"NumPad +"_s << u"NumPad ,"_s;
        for (int digit = 0; digit <= 9; ++digit)
            list << u"NumPad "_s + QString::number(digit);
        for (int f = 1; f <= 24; ++f)
            list << u"F"_s + QString::number(f);
        list << u"´ (Akut)"_s << u"^ (Zirkumflex)"_s << u"Tab"_s << u"Leertaste"_s << u"Enter"_s
             << u"Rücktaste"_s << u"Escape"_s << u"Einfg"_s << u"Entf"_s << u"Pos1"_s << u"Ende"_s
             << u"BildHoch"_s << u"BildRunter"_s << u"CursorLinks"_s << u"CursorRechts"_s
             << u"CursorHoch"_s << u"CursorRunter"_s;
        return list;
    }();
    return keys;
}

const QStringList &FormatList()
{
    // The order carries the format numbers: the colour entry at position 3 is ColourFormat, 4.
    static const QStringList formats{u"Standardeinstellung"_s,
                                     u"Unformatierter Text"_s,
                                     u"Wie im original Memo"_s,
                                     u"Mit anderer Schriftfarbe"_s};
    return formats;
}

int KeyCodeOf(const QString &entry)
{
    // Searched first because some single characters have key codes unlike their character codes:
    // "Ä" is key 222 but character 196.
    for (const auto &k : NamedKeys)
        if (entry == QString::fromUtf16(k.name))
            return k.code;
    if (entry.size() == 1) {
        const QChar c = entry.at(0);
        if (c == u'+' || c == u',' || c == u'-' || c == u'.')
            return c.unicode() + PunctuationOffset;
        return c.unicode();
    }
    // Takes exactly one digit after the prefix: "NumPad 7" is 96 + 7 = 103. The pad's operators,
    // such as "NumPad *", were already found in the table.
    if (entry.size() == 8 && entry.startsWith(u"NumPad "_s) && entry.at(7).isDigit())
        return NumPadZero + entry.at(7).digitValue();
    // "F12" is 112 + 12 - 1 = 123, "F25" gives 0. The letter F alone has one character and was
    // handled above.
    if (entry.startsWith(u'F') && entry.size() <= 3) {
        bool ok = false;
        const int number = entry.mid(1).toInt(&ok);
        return ok && number >= 1 && number <= 24 ? FunctionOne + number - 1 : 0;
    }
    return 0;
}

QString EntryOfKeyPress(const QKeyEvent &event)
{
    const int key = event.key();
    int code = 0;
    // Qt reports the same key for the pad and the main keyboard and tells them apart by this
    // modifier, so "+" is 107 here but 187 below. Comma and period both mean the pad's decimal
    // key, whose character depends on the layout. A pad key that matches nothing here, such as
    // Home without Num Lock, goes on to the steps below.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            code = NumPadZero + (key - Qt::Key_0);
        else if (key == Qt::Key_Asterisk)
            code = 106;
        else if (key == Qt::Key_Plus)
            code = 107;
        else if (key == Qt::Key_Minus)
            code = 109;
        else if (key == Qt::Key_Comma || key == Qt::Key_Period)
            code = 110;
        else if (key == Qt::Key_Slash)
            code = 111;
    }
    if (code == 0) {
        // Circumflex and acute appear twice, because on many layouts they are dead keys, which Qt
        // reports under separate names.
        const struct
        {
            int qtKey;
            int code;
        } oemKeys[] = {{Qt::Key_Udiaeresis, 186},      {Qt::Key_Plus, 187},
                       {Qt::Key_Comma, 188},           {Qt::Key_Minus, 189},
                       {Qt::Key_Period, 190},          {Qt::Key_NumberSign, 191},
                       {Qt::Key_Odiaeresis, 192},      {Qt::Key_ssharp, 219},
                       {Qt::Key_AsciiCircum, 220},     {Qt::Key_Dead_Circumflex, 220},
                       {Qt::Key_acute, 221},           {Qt::Key_Dead_Acute, 221},
                       {Qt::Key_Adiaeresis, 222},      {Qt::Key_Less, 226}};
        for (const auto &k : oemKeys)
            if (k.qtKey == key)
                code = k.code;
    }
    // The general mapping is asked last, so the codes chosen above take precedence.
    if (code == 0)
        code = platform::VirtualKeys::fromQtKey(key);
    // Shift, Ctrl, Alt and the like are set with the toggles, never as the key.
    using namespace platform::VirtualKeys;
    if (code == 0 || code == KeyShift || code == KeyControl || code == KeyAlt
        || key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R)
        return NoKey;
    // A key may have a code and still be missing from the list; it then counts as no key, so the
    // caller receives nothing but list entries.
    const QString name = KeysToText(KeyNameOnly, code);
    return KeyList().contains(name) ? name : NoKey;
}

} // namespace qx::HotKeys
