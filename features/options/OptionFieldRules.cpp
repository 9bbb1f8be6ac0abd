/*
 * Turns what is typed into an options field into the value to store or show, and stored values
 * back into field text. The functions keep no state between calls; their tables and patterns are
 * constants. A length passes from text to number, to the field's format, to units and back to
 * text, so the field shows what its stored units stand for. Unusable lengths, percentages and font
 * sizes come back as a Failure or an empty optional.
 */
#include "OptionFieldRules.h"

#include <core/GlobalText.h>
#include <platform/runtime/VBConvert.h>
#include <platform/runtime/VBFormat.h>

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
namespace vb = qx::platform::vb;

namespace qx::OptionFieldRules {

namespace {

// A number typed by the regional rules; a point also counts as the decimal sign.
double regionalNumber(const QString &text)
{
    if (const auto number = vb::ParseNumber(text))
        return *number;
    QString point = text;
    point.replace(QLocale().decimalPoint(), u"."_s);
    bool ok = false;
    const double value = point.toDouble(&ok);
    return ok ? value : 0.0;
}

// Runs parallel to syntaxCodes(): position 7 is "Pascal" here and "pas" there. An entry added,
// removed or moved in one list needs the same change in the other.
const QStringList &syntaxEntries()
{
    static const QStringList entries{u"<None>"_s,
                                     u"Basic"_s,
                                     u"C++"_s,
                                     u"HTML"_s,
                                     u"INI"_s,
                                     u"JScript"_s,
                                     u"Lua"_s,
                                     u"Pascal"_s,
                                     u"Python"_s,
                                     u"SQL"_s,
                                     u"VBScript"_s,
                                     u"XML"_s};
    return entries;
}

const QStringList &syntaxCodes()
{
    static const QStringList codes{QString(),
                                   u"bas"_s,
                                   u"cpp"_s,
                                   u"htm"_s,
                                   u"ini"_s,
                                   u"js"_s,
                                   u"lua"_s,
                                   u"pas"_s,
                                   u"py"_s,
                                   u"sql"_s,
                                   u"vbs"_s,
                                   u"xml"_s};
    return codes;
}

} // namespace

QString LengthFormat(bool inches)
{
    return inches ? u"###0.000"_s : u"###0.0"_s;
}

int LengthMaxChars(bool inches)
{
    return inches ? 6 : 4;
}

Result<NormalisedLength> NormaliseLength(const QString &typed, bool inches)
{
    static const QRegularExpression pattern(u"^[0-9,.]*$"_s);
    const auto refused = [](const QString &why) { return Failure{u"Options"_s, why}; };
    // This checks the characters alone; counting the decimal signs is left to TypedDecimal. An
    // empty field passes and goes on as 0.
    if (!pattern.match(typed).hasMatch())
        return refused(u"A bullet position may only hold digits, commas and points."_s);
    const std::optional<double> length = TypedDecimal(typed);
    if (!length)
        return refused(u"\"%1\" cannot be read as a length: type at most one decimal sign."_s
                               .arg(typed));
    // The width is checked on the rounded text, so rounding counts: 99.94 millimetres gives "99.9"
    // with four characters and passes, while 99.96 gives "100.0" with five and is refused.
    const QString shown = vb::Format(*length, LengthFormat(inches));
    // Cutting the text to the field's width would drop the leading digits of a large length.
    if (shown.size() > LengthMaxChars(inches))
        return refused(inches ? u"A bullet position must be less than 100 inches."_s
                              : u"A bullet position must be less than 100 millimetres."_s);
    NormalisedLength result;
    // The units come from the rounded text, not from the typed number, and the text is rebuilt
    // from them, so loading the same units later shows the same text.
    result.units = Global::LengthTextToUnits(shown);
    result.text = LengthTextOfUnits(result.units, inches);
    return result;
}

// Users type the decimal sign of their keyboard, not the one of their regional rules.
std::optional<double> TypedDecimal(const QString &text)
{
    // Either side of the sign may be missing: ",5" is read as 0.5 and "5," as 5. A lone sign
    // matches the pattern too, so the check on both captured lengths below turns it away.
    static const QRegularExpression pattern(u"^(\\d*)(?:[.,](\\d*))?$"_s);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch() || (match.capturedLength(1) == 0 && match.capturedLength(2) == 0))
        return std::nullopt;
    const QString whole = match.capturedLength(1) ? match.captured(1) : u"0"_s;
    const QString fraction = match.capturedLength(2) ? match.captured(2) : u"0"_s;
    return (whole + u'.' + fraction).toDouble();
}

QString LengthTextOfUnits(int units, bool inches)
{
    return vb::Format(regionalNumber(Global::UnitsToLengthText(units)), LengthFormat(inches));
}

QStringList BulletSeparatorEntries()
{
    return {u"None"_s, u"Tab"_s, u"Space"_s};
}

int BulletSeparatorIndex(const QString &stored)
{
    if (stored == u"0")
        return 0;
    if (stored == u"9")
        return 1;
    return 2;
}

// The inverse of BulletSeparatorIndex for 0 to 2; an index outside the list, such as the -1 of a
// box without a selection, gives the code of Space.
QString BulletSeparatorCode(int index)
{
    switch (index) {
    case 0:
        return u"0"_s;
    case 1:
        return u"9"_s;
    default:
        return u"32"_s;
    }
}

std::optional<QString> TaxPercentText(const QString &typed, const QString &stored)
{
    static const QRegularExpression pattern(u"^\\d+.*$"_s);
    static const QRegularExpression leadingNumber(u"^\\d+(?:[.,]\\d+)?"_s);
    if (!pattern.match(typed).hasMatch())
        return std::nullopt;
    // The text begins with a digit by now, so leadingNumber finds a match; whatever follows the
    // number is dropped, and "19,5 %" is read as 19.5.
    const double value = TypedDecimal(leadingNumber.match(typed).captured(0)).value_or(0.0);
    // The format writes the decimal sign even when no decimals follow, so 19 comes out as "19." or
    // "19," and loses its last character below.
    QString shown = vb::Format(value, u"#0.##"_s);
    if (shown.endsWith(u',') || shown.endsWith(u'.'))
        shown.chop(1);
    if (value == 0.0)
        return stored;
    return shown;
}

// Separators become blanks before the split, so ".TXT,.Log" turns into "txt;log" and "tar.gz" into
// two types, "tar" and "gz". Runs of blanks leave no empty types, and duplicates are kept.
QString CleanImportTypes(const QString &typed)
{
    QString text = typed;
    for (const QChar separator : {u';', u'.', u','})
        text.replace(separator, u' ');
    text = text.toLower();
    static const QString removed = u"&()=/\\´~+*#'^°?<>|:-_{}%§$!\""_s;
    text = Global::FilterChars(text, removed, false, 1);
    const QStringList extensions = text.split(u' ', Qt::SkipEmptyParts);
    return extensions.isEmpty() ? u"txt;log"_s : extensions.join(u';');
}

QStringList CodeSyntaxEntries()
{
    return syntaxEntries();
}

QString CodeOfSyntax(const QString &entry)
{
    const qsizetype index = syntaxEntries().indexOf(entry);
    return index < 0 ? QString() : syntaxCodes().at(index);
}

int SyntaxIndexOfCode(const QString &code)
{
    if (code.isEmpty())
        return 0;
    const qsizetype index = syntaxCodes().indexOf(code);
    return index < 0 ? 0 : int(index);
}

QStringList DefaultTitleEntries(int box)
{
    static const QStringList firstEntries[] = {
            {u"From Clipboard"_s, QString::fromUtf16(AutoTitle)},
            {u"New Folder"_s},
            {u"New Text Memo"_s},
            {u"New Calculation"_s},
            {u"New Code Memo"_s},
    };
    // An out-of-range box uses the nearest one: -1 the entries of box 0, 7 those of box 4. The
    // static list is copied, so the placeholders appended below do not pile up between calls.
    QStringList entries = firstEntries[qBound(0, box, 4)];
    entries << u"%Username%"_s << u"%yyyy-mm-dd hh.nn%"_s << u"%yyyy-mm-dd%"_s << u"%d. mmm.yyyy%"_s
            << u"%dd.mm.yyyy%"_s << u"%dd-mm-yyyy%"_s << u"%mm-dd-yyyy%"_s << u"%hh.nn.ss%"_s
            << u"%hh.nn%"_s << u"%hh.nn.ss% AM/PM"_s << u"%hh.nn% AM/PM"_s;
    return entries;
}

// Relies on the box's own title standing first in DefaultTitleEntries: "%Auto-title%" in box 2 is
// stored as "New Text Memo". Box 0 offers the placeholder as an entry of its own and keeps it.
QString StoredDefaultTitle(int box, const QString &text)
{
    if (box >= 1 && box <= 4 && text == QString::fromUtf16(AutoTitle))
        return DefaultTitleEntries(box).constFirst();
    return text;
}

QStringList DateFormats()
{
    return {u"d. mmm. yyyy"_s,
            u"d/mmm/yyyy"_s,
            u"dd. mmmm yyyy"_s,
            u"dd.mm.yy"_s,
            u"dd.mm.yy hh:nn"_s,
            u"dd.mm.yyyy"_s,
            u"dd.mm.yyyy hh:nn"_s,
            u"dd.mm.yyyy hh:nn:ss"_s,
            u"dd/mm/yy"_s,
            u"dd/mm/yy hh:nn AM/PM"_s,
            u"dd/mm/yyyy"_s,
            u"dd/mm/yyyy hh:nn AM/PM"_s,
            u"dd/mm/yyyy hh:nn:ss AM/PM"_s,
            u"dd/mmmm/yyyy"_s,
            u"ddd dd.mm.yy"_s,
            u"ddd dd.mm.yy hh:nn"_s,
            u"ddd dd.mm.yyyy"_s,
            u"ddd dd.mm.yyyy hh:nn"_s,
            u"ddd, dd mmm, yy"_s,
            u"ddd, dd mmm, yy hh:nn AM/PM"_s,
            u"ddd, dd mmm, yyyy"_s,
            u"ddd, dd mmm, yyyy hh:nn AM/PM"_s,
            u"ddd, mmm dd, yy"_s,
            u"ddd, mmm dd, yy hh:nn AM/PM"_s,
            u"ddd, mmm dd, yyyy"_s,
            u"ddd, mmm dd, yyyy hh:nn AM/PM"_s,
            u"dddd, dd mmmm, yyyy"_s,
            u"dddd, dd mmmm, yyyy hh:nn AM/PM"_s,
            u"dddd, dd. mmmm yyyy"_s,
            u"dddd, mmmm dd, yyyy"_s,
            u"dddd, mmmm dd, yyyy hh:nn AM/PM"_s,
            u"mm/dd/yy"_s,
            u"mm/dd/yy hh:nn AM/PM"_s,
            u"mm/dd/yyyy"_s,
            u"mm/dd/yyyy hh:nn AM/PM"_s,
            u"mm/dd/yyyy hh:nn:ss AM/PM"_s,
            u"mmm/d/yyyy"_s,
            u"mmmm dd, yyyy"_s,
            u"mmmm dd, yyyy hh:nn AM/PM"_s,
            u"mmmm dd, yyyy hh:nn AM/PM"_s,
            u"mmmm/dd/yyyy"_s,
            u"yy.mm.dd"_s,
            u"yy.mm.dd hh:nn"_s,
            u"yy/mm/dd"_s,
            u"yy/mm/dd hh:nn AM/PM"_s,
            u"yyyy.mm.dd"_s,
            u"yyyy.mm.dd hh:nn"_s,
            u"yyyy/mm/dd"_s,
            u"yyyy/mm/dd hh:nn AM/PM"_s};
}

QStringList TimeFormats()
{
    return {u"h:n"_s,
            u"h:n:s"_s,
            u"hh:nn"_s,
            u"hh:nn:ss"_s,
            u"h:n AM/PM"_s,
            u"h:n:s AM/PM"_s,
            u"hh:nn AM/PM"_s,
            u"hh:nn:ss AM/PM"_s};
}

QString DatePreview(const QString &format, const QDateTime &now)
{
    return vb::Format(now, format);
}

QString TimePreview(const QString &format, const QDateTime &now)
{
    QString minutes = format;
    // The replacement is case-sensitive, so the capital "M" of "AM/PM" survives: "hh:mm AM/PM"
    // becomes "hh:nn AM/PM". DatePreview leaves "m" alone, as dates need it for the month.
    minutes.replace(u'm', u'n');
    return vb::Format(now, minutes);
}

// Blanks around the number are ignored; an empty text, "10.5" and "256" all give nothing.
std::optional<int> FontSize(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < 0 || size > 255)
        return std::nullopt;
    return size;
}

} // namespace qx::OptionFieldRules
