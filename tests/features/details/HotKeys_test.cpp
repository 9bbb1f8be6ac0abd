// The names of key combinations and the key codes behind the entries of the key choice.
#include <features/details/HotKeys.h>

#include <support/QtGtest.h>

#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

// Checks the translation between key codes, their display names and real key presses. KeysToText
// turns a modifier mask and a key code into text, KeyCodeOf leads from a list entry back to its
// code, and EntryOfKeyPress picks the entry for a Qt key event. The names are German and have to
// match the entries of KeyList exactly, because the entries are looked up by name.
TEST(HotKeys, KeysToTextPutsTheModifiersInFrontOfTheKeyName)
{
    // keyA adds up 1 for Shift, 2 for Strg, 4 for Alt and 8 for Win, so 5 gives "Shift + Alt". A
    // keyA of 222 yields the bare key name, while 222 as keyB is the key Ä.
    const struct
    {
        int keyA;
        int keyB;
        QString text;
    } cases[] = {
            {5, 65, u"Shift + Alt + A"_s},
            {15, 112, u"Shift + Strg + Alt + Win + F1"_s},
            {222, 96, u"NumPad 0"_s},
            {0, 0, u"<Keine>"_s},
            {2, 222, u"Strg + Ä"_s},
            {8, 188, u"Win + ,"_s},
            {1, 135, u"Shift + F24"_s},
            {4, 220, u"Alt + ^ (Zirkumflex)"_s},
            {222, 40, u"CursorRunter"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(HotKeys::KeysToText(c.keyA, c.keyB), c.text);
    }
}

TEST(HotKeys, EveryEntryOfTheKeyChoiceStandsForTheKeyOfItsName)
{
    const QStringList &keys = HotKeys::KeyList();
    ASSERT_EQ(keys.size(), 103);
    EXPECT_EQ(keys.first(), u"<Keine>"_s);
    EXPECT_EQ(keys.last(), u"CursorRunter"_s);
    for (const QString &entry : keys) {
        SCOPED_TRACE(entry.toStdString());
        const int code = HotKeys::KeyCodeOf(entry);
        // Code 0 is reserved for the entry without a key; unknown names such as F25 give 0 as
        // well.
        EXPECT_EQ(code == 0, entry == HotKeys::NoKey);
        EXPECT_EQ(HotKeys::KeysToText(HotKeys::KeyNameOnly, code), entry);
    }
    QStringList unique = keys;
    // removeDuplicates returns how many entries it removed, so 0 means every name occurs once.
    EXPECT_EQ(unique.removeDuplicates(), 0);
    EXPECT_EQ(HotKeys::KeyCodeOf(u"F25"_s), 0);
    EXPECT_EQ(HotKeys::KeyCodeOf(u"Something"_s), 0);
}

TEST(HotKeys, AKeyPressSelectsTheEntryOfItsName)
{
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString entry;
    } cases[] = {
            {"Letter", Qt::Key_Q, Qt::NoModifier, u"Q"_s},
            {"Digit", Qt::Key_7, Qt::NoModifier, u"7"_s},
            {"NumPadDigit", Qt::Key_3, Qt::KeypadModifier, u"NumPad 3"_s},
            {"NumPadSlash", Qt::Key_Slash, Qt::KeypadModifier, u"NumPad /"_s},
            {"Umlaut", Qt::Key_Odiaeresis, Qt::NoModifier, u"Ö"_s},
            {"Minus", Qt::Key_Minus, Qt::NoModifier, u"-"_s},
            {"Function", Qt::Key_F12, Qt::NoModifier, u"F12"_s},
            {"Named", Qt::Key_PageDown, Qt::NoModifier, u"BildRunter"_s},
            {"ModifierAlone", Qt::Key_Control, Qt::ControlModifier, u"<Keine>"_s},
            {"NotInTheList", Qt::Key_Pause, Qt::NoModifier, u"<Keine>"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The event carries no text, so the entry has to come from key and modifiers alone;
        // KeypadModifier is what separates "NumPad 3" from "3".
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(HotKeys::EntryOfKeyPress(press), c.entry);
    }
}
