// The module Global's helpers for texts, lists, option groups and page lengths.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace qx::Global {

// What GetField returns for a field that does not exist; callers stop their loops on it.
inline constexpr QStringView PipeEnd = u"<PipeEnd>";

// Page lengths are whole numbers of 1/14400 inch.
inline constexpr int UnitsPerInch = 14400;
inline constexpr double UnitsPerMillimetre = UnitsPerInch / 25.4;

// The n-th field (from 1) of text split at separator; a text with k separators has k + 1
// fields. PipeEnd for n = 0, past the last field, or an empty separator.
QString GetField(const QString &text, int n, const QString &separator);

// The title of a new element of itemType (2 folder, 10 text, 15 calculation, 21 code memo,
// anything else general) from its template in DefTitles, cleaned as a file name.
QString DefaultTitle(int itemType);

// The number of non-overlapping occurrences of find in text from the 1-based position start on.
int CountOccurrences(const QString &text,
                     const QString &find,
                     int start = 1,
                     bool ignoreCase = false);

// The text of a list of ANSI character codes joined by "|" ("72|105" gives "Hi"). Raises
// error 13 for a part that is no number and error 5 for a code outside 0 to 255.
QString CodesToText(const QString &codes);

// Upper bound of a list, -1 when it has no elements yet.
template<class List>
qsizetype SafeUBound(const List &list)
{
    return qsizetype(list.size()) - 1;
}

// True for a list that has never been given elements.
template<class List>
bool IsArrayEmpty(const List &list)
{
    return list.size() == 0;
}

// Day number (0 = 1899-12-30) of the date part; 0 for an invalid date.
int DateToDayNumber(const QDateTime &value);

// text with the character at the 1-based position replaced by insert; a position past the end
// appends. Raises error 5 for a position below 1.
QString ReplaceCharAt(const QString &text, int position, const QString &insert);

// The text without a bracketed part in front and one at the end, trimmed. Raises error 5 for a
// text that ends in ")" but holds no "(".
QString StripParenPart(const QString &text);

// Texts over two characters lose characters with codes below 64 (blanks, digits, most
// punctuation) at both ends.
QString TrimLowChars(const QString &text);

// With keep only the characters of text that are in set, otherwise only those that are not.
// compareMode 0 compares exactly, 1 ignores case.
QString FilterChars(const QString &text, const QString &set, bool keep, int compareMode = 0);

// Adds every "|"-separated part of text, empty parts included, to a list or combo box.
template<class ListControl>
void FillListFromString(ListControl *list, const QString &text)
{
    if (!list || text.isEmpty())
        return;
    for (const QString &part : text.split(u'|'))
        list->addItem(part);
}

// Index of the first checked button of an option group kept by index (null entries are gaps),
// -1 when none is checked.
template<class ButtonList>
int CheckedOptionIndex(const ButtonList &buttons)
{
    int index = 0;
    for (const auto *button : buttons) {
        if (button && button->isChecked())
            return index;
        ++index;
    }
    return -1;
}

// A length typed in the current memo window's ruler unit (inches or millimetres, regional
// number format) as whole units; 0 for an empty text or no number.
int LengthTextToUnits(const QString &text);

// Units as text in the ruler unit: inches with three decimals, millimetres with two.
QString UnitsToLengthText(double units);

} // namespace qx::Global
