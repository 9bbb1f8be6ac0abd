// The text work of the search assistant on a query of the search language: reading the special
// tokens of a query into the dialog's fields, writing a field's token back when the field
// changes, switching a keyword's token on and off, adding a word or date criterion with its
// operator, checking the date field and tidying the text that the dialog hands back.
#pragma once

#include "QueryDate.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace qx::SearchAssistQuery {

// The special fields, in the dialog's order, and the letter of each one's token.
enum Field : int { Description = 0, Comment = 1, Attachment = 2, ArchiveText = 3 };
inline constexpr std::array<char16_t, 4> FieldLetters{u'D', u'C', u'T', u'O'};
inline constexpr int FieldCount = 4;

// What a query's tokens put into the dialog: the text of each special field and the token it
// came from (empty when none), and the keyword of every closed keyword token.
struct Tokens
{
    std::array<QString, FieldCount> fields;
    std::array<QString, FieldCount> tags;
    QStringList keywords;
};
// A token opens with "{D:", "{C:", "{T:", "{O:" or "{K:" (as written) and closes at the next
// "}", which closes the first open kind in that order. An unclosed token fills nothing; a
// later token of a kind overwrites an earlier one's field.
Tokens ReadTokens(const QString &query);

// The query after the special field (letter D, C, T or O) changed to text; tag is the token
// the field wrote last, and becomes the one it wrote now (empty when it wrote none). A text
// replaces the old token wherever it stands, in any letter case; an empty field removes it.
QString ChangeField(const QString &query, QChar letter, const QString &text, QString &tag);

// Adds the token once (it is looked for as written), or removes it with the blank next to it.
QString ToggleToken(const QString &query, const QString &token, bool add);

// The search options of the dialog's list, in order.
struct SearchOption
{
    const char16_t *text;
    const char16_t *op;
    bool isDate;
    bool createdDate; // a date in brackets: the creation date
};
inline constexpr SearchOption SearchOptions[] = {
        {u"AND ... Contents of this>>>", u"+", false, false},
        {u"OR ... Contents of this>>>", u"~", false, false},
        {u"NOT ... Contents of this>>>", u"-", false, false},
        {u"Created on this date>>>", u"=", true, true},
        {u"Created after this date>>>", u">", true, true},
        {u"Created prior to this date>>>", u"<", true, true},
        {u"Modified on this date>>>", u"=", true, false},
        {u"Modified after this date>>>", u">", true, false},
        {u"Modified prior to this date>>>", u"<", true, false},
};

// The query with a word criterion of option added: the word trimmed and without double
// quotes, in quotes when it holds a blank. Null when nothing is left of the word.
QString AddWord(const QString &query, int option, const QString &word);
// The query with a date criterion of option added; date is the date field's checked text
// ("dd.mm.yy"), written in the order the query's dates are read in. Null without a date.
QString AddDate(const QString &query, int option, const QString &date, QueryDate::DateOrder order);

// The date field's text when it loses the focus: day.month.year with "_" where nothing was
// typed. A missing year is today's; a text that is no date comes back empty, as does an
// empty one.
QString CheckDate(const QString &maskText, const QDate &today);
// The field's complete text is a date (moving on to "Add Criteria").
bool IsCompleteDate(const QString &maskText);

// What Apply and Cancel hand back: the text trimmed, a lone criterion without its "+" or "~".
QString Tidy(const QString &query);

} // namespace qx::SearchAssistQuery
