// The input rules of the options dialog's fields: lengths shown in the ruler unit but stored in
// units of 1/14400 inch, the tax percentage, the import file types, the code syntax codes, the
// default titles and the date and time formats.
#pragma once

#include <core/Result.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace qx::OptionFieldRules {

// "###0.0" for millimetres, "###0.000" for inches.
QString LengthFormat(bool inches);
// Characters a length field takes: 4 for millimetres ("99,9"), 6 for inches ("99.999").
int LengthMaxChars(bool inches);

struct NormalisedLength
{
    int units = 0;
    QString text;
};
// inches is the current memo window's unit, which the unit conversions of GlobalText follow.
// A typed length as stored units and the text shown for them, "," and "." both read as the
// decimal sign. A failure says why the text is refused: anything but digits, commas and points
// (so a minus is refused), more than one decimal sign, or a length wider than the field.
Result<NormalisedLength> NormaliseLength(const QString &typed, bool inches);
// A typed number with "," or "." as its decimal sign; nothing when the text holds more than
// one sign or no digit (an empty text is 0).
std::optional<double> TypedDecimal(const QString &typed);
// The text shown for stored units.
QString LengthTextOfUnits(int units, bool inches);

inline constexpr int DefaultBulletPos = 6000;
inline constexpr int DefaultBulletTextPos = 10800;

// "None", "Tab", "Space" and their stored character codes "0", "9", "32".
QStringList BulletSeparatorEntries();
int BulletSeparatorIndex(const QString &stored);
QString BulletSeparatorCode(int index);

// The tax percentage as shown after leaving its field; nothing when the text does not begin
// with a digit (the field cannot be left). A value of 0 shows the stored percentage.
std::optional<QString> TaxPercentText(const QString &typed, const QString &stored);

// The import file types as lower-case extensions separated by ";"; "txt;log" when none is left.
QString CleanImportTypes(const QString &typed);

// The entries of the syntax box and the code of each ("" for "<None>").
QStringList CodeSyntaxEntries();
QString CodeOfSyntax(const QString &entry);
// The entry of a stored code; "<None>" for an unknown one.
int SyntaxIndexOfCode(const QString &code);

// Entries of the default-title box of an element type 0..4.
QStringList DefaultTitleEntries(int box);
inline constexpr auto AutoTitle = u"%Auto-title%";
// The text stored for a box: "%Auto-title%" in boxes 1 to 4 becomes the box's first entry.
QString StoredDefaultTitle(int box, const QString &text);

QStringList DateFormats();
QStringList TimeFormats();
// The previews below the two format boxes; nothing when the format cannot be applied.
QString DatePreview(const QString &format, const QDateTime &now);
// "m" is read as "n", so minutes typed as "mm" show minutes.
QString TimePreview(const QString &format, const QDateTime &now);

// A font size as written: a whole number from 0 to 255; nothing otherwise.
std::optional<int> FontSize(const QString &text);

} // namespace qx::OptionFieldRules
