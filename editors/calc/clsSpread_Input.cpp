// clsSpread: formula recognition, the function-name table and the small tests of typed input.
#include "clsSpread.h"

#include "DateTexts.h"

#include <core/GlobalText.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The functions whose result is a text: their formulas keep a cell's type.
const QString TextFunctions = u"|CHAR|CLEAN|CODE|CONCATENATE|IF|LEFT|LOWER|MID|PROPER|RANK|"
                              u"REPLACE|REPT|RIGHT|SUBSTITUTE|TRIM|UPPER|URL|"_s;

} // namespace

// A function name counts only right behind one of these signs. So TAN( is not found inside =ATAN(,
// where an A stands before it.
const std::array<QString, 8> clsSpread::OperatorPrefixes
        = {u"="_s, u"+"_s, u"-"_s, u"/"_s, u"*"_s, u"^"_s, u":"_s, u"("_s};

// The English names are those the formula engine of platform/grid computes.
const std::array<QString, 99> clsSpread::FunctionNamePairs = {
        u"ABS(|ABS("_s,
        u"ACOSH(|ARCCOSHYP("_s,
        u"ACOS(|ARCCOS("_s,
        u"AND(|UND("_s,
        u"ASIN(|ARCSIN("_s,
        u"ASINH(|ARCSINHYP("_s,
        u"ATAN(|ARCTAN("_s,
        u"ATAN2(|ARCTAN2("_s,
        u"ATANH(|ARCTANHYP("_s,
        u"AVERAGE(|MITTELWERT("_s,
        u"CEILING(|OBERGRENZE("_s,
        u"CHAR(|ZEICHEN("_s,
        u"CLEAN(|SÄUBERN("_s,
        u"CODE(|CODE("_s,
        u"COMBIN(|KOMBINATIONEN("_s,
        u"CONCATENATE(|VERKETTEN("_s,
        u"COS(|COS("_s,
        u"COSH(|COSHYP("_s,
        u"DATE(|DATUM("_s,
        u"DAY(|TAG("_s,
        u"DB(|GDA2("_s,
        u"DDB(|GDA("_s,
        u"DEGREES(|GRAD("_s,
        u"EVEN(|GERADE("_s,
        u"EXACT(|IDENTISCH("_s,
        u"EXP(|EXP("_s,
        u"FACT(|FAKULTÄT("_s,
        u"FALSE(|FALSCH("_s,
        u"FIND(|FINDEN("_s,
        u"FLOOR(|UNTERGRENZE("_s,
        u"FV(|ZW("_s,
        u"HOUR(|STUNDE("_s,
        u"IF(|WENN("_s,
        u"INT(|GANZZAHL("_s,
        u"ISBLANK(|ISTLEER("_s,
        u"ISNONTEXT(|ISTKTEXT("_s,
        u"ISNUMBER(|ISTZAHL("_s,
        u"ISREF(|ISTBEZUG("_s,
        u"ISTEXT(|ISTTEXT("_s,
        u"LEFT(|LINKS("_s,
        u"LEN(|LÄNGE("_s,
        u"LN(|LN("_s,
        u"LOG(|LOG("_s,
        u"LOG10(|LOG10("_s,
        u"LOWER(|KLEIN("_s,
        u"MAX(|MAX("_s,
        u"MEDIAN(|MEDIAN("_s,
        u"MID(|TEIL("_s,
        u"MIN(|MIN("_s,
        u"MINUTE(|MINUTE("_s,
        u"MOD(|REST("_s,
        u"MODE(|MODALWERT("_s,
        u"MONTH(|MONAT("_s,
        u"NOT(|NICHT("_s,
        u"NOW(|JETZT("_s,
        u"NPER(|ZZR("_s,
        u"ODD(|UNGERADE("_s,
        u"OR(|ODER("_s,
        u"PERMUT(|VARIATIONEN("_s,
        u"PI(|PI("_s,
        u"PMT(|RMZ("_s,
        u"POWER(|POTENZ("_s,
        u"PRODUCT(|PRODUKT("_s,
        u"PROPER(|GROSS2("_s,
        u"PV(|BW("_s,
        u"RADIANS(|BOGENMASS("_s,
        u"RAND(|ZUFALLSZAHL("_s,
        u"RANK(|RANG("_s,
        u"REPLACE(|ERSETZEN("_s,
        u"REPT(|WIEDERHOLEN("_s,
        u"RIGHT(|RECHTS("_s,
        u"ROUND(|RUNDEN("_s,
        u"ROUNDDOWN(|ABRUNDEN("_s,
        u"ROUNDUP(|AUFRUNDEN("_s,
        u"SECOND(|SEKUNDE("_s,
        u"SIGN(|VORZEICHEN("_s,
        u"SIN(|SIN("_s,
        u"SINH(|SINHYP("_s,
        u"SLN(|LIA("_s,
        u"SQRT(|WURZEL("_s,
        u"STDEV(|STABW("_s,
        u"STDEVP(|STABWN("_s,
        u"SUBSTITUTE(|WECHSELN("_s,
        u"SUM(|SUMME("_s,
        u"SUMSQ(|QUADRATESUMME("_s,
        u"SYD(|DIA("_s,
        u"TAN(|TAN("_s,
        u"TANH(|TANHYP("_s,
        u"TIME(|ZEIT("_s,
        u"TODAY(|HEUTE("_s,
        u"TRIM(|GLÄTTEN("_s,
        u"TRUE(|WAHR("_s,
        u"TRUNC(|KÜRZEN("_s,
        u"UPPER(|GROSS("_s,
        u"URL(|URL("_s,
        u"VAR(|VARIANZ("_s,
        u"VARP(|VARIANZEN("_s,
        u"WEEKDAY(|WOCHENTAG("_s,
        u"YEAR(|JAHR("_s,
};

bool clsSpread::IsThisFormula(const QString &FormulaFieldValue, const QString &US_Formelname)
{
    // The bracket is part of the search, and the name may stand anywhere in the formula. Case
    // matters, which is why the formula must have gone through CellFormelDeuEngl first: it writes
    // the names in capitals.
    return FormulaFieldValue.contains(US_Formelname + u'(');
}

bool clsSpread::IsTextFormula(const QString &US_Formelname)
{
    // The name up to the first bracket decides: IF(A1>0,1,2) gives IF, while 1+IF(A1>0,1,2) gives
    // 1+IF and is no text formula. The bars round the name keep a part such as LE from matching
    // LEFT. An empty formula gives two bars side by side, which the list does not hold.
    const QString leading = US_Formelname.section(u'(', 0, 0);
    return TextFunctions.contains(u'|' + leading + u'|');
}

// Each English name of the table is replaced by itself without regard to case, which puts it in
// capitals: = sum(A1) loses its blank and comes back as SUM(A1). The first character is dropped,
// so callers must pass the formula with its equals sign. The other half of each pair is not read
// here.
QString clsSpread::CellFormelDeuEngl(const QString &CellFormel, bool Convert2English)
{
    Q_UNUSED(Convert2English) // both directions give the same text
    QString text = CellFormel.startsWith(u"= "_s) ? u"="_s + CellFormel.mid(1).trimmed()
                                                  : CellFormel.trimmed();
    for (const QString &pair : FunctionNamePairs) {
        const QString english = pair.section(u'|', 0, 0);
        for (const QString &prefix : OperatorPrefixes) {
            const QString name = prefix + english;
            if (text.contains(name, Qt::CaseInsensitive))
                text.replace(name, name, Qt::CaseInsensitive);
        }
    }
    const QString result = text.mid(1);
    return result.isEmpty() ? CellFormel.mid(1) : result;
}

bool clsSpread::IsTimeText(const QString &text)
{
    // The size is tested first, so that the third character exists. 09:30 passes, 9:30 and
    // 09:30:00 do not.
    return text.size() == 5 && text.at(2) == u':' && DateTexts::parse(text).has_value();
}

bool clsSpread::IsDateText(QString &text)
{
    const std::optional<QDateTime> date = DateTexts::parse(text);
    if (!date)
        return false;
    QString points = text;
    points.replace(u',', u'.');
    // Two points or two commas make a date: 1.2.2024 passes, while 12.5 has one sign and 1,2.2024
    // mixes them. The caller's text is changed on success alone.
    if (points.count(u'.') != 2 || (text.count(u'.') != 2 && text.count(u',') != 2))
        return false;
    text = DateTexts::shortDate(date->date());
    return true;
}

void clsSpread::DecimalPlaces(const QString &text, quint8 &places)
{
    const qsizetype comma = text.indexOf(u',');
    // For 12,50 the comma is at index 2 of 5 characters, so 5 - 2 - 1 gives 2. A comma at the end
    // gives 0. The limit of 255 comes before the cast, as a longer tail would wrap round in a
    // quint8.
    places = comma < 0 ? 0 : quint8(std::min<qsizetype>(text.size() - comma - 1, 255));
}

} // namespace qx
