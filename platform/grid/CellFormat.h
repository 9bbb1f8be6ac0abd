// How a cell looks and what its type accepts: the cell format and its layers.
#pragma once

#include "GridTypes.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace qx::platform::grid {

struct Border
{
    OleColor color = 0;
    quint8 style = 0; // 0 no line
    bool operator==(const Border &) const = default;
};

// Stored numbers; append only. keep-in-sync: format-properties
enum class FormatProperty : quint8 {
    CellType,
    FontName,
    FontSize,
    Bold,
    Italic,
    Underline,
    Strikeout,
    ForeColor,
    BackColor,
    HAlign,
    VAlign,
    WordWrap,
    BorderLeft,
    BorderRight,
    BorderTop,
    BorderBottom,
    Decimals,
    ThousandsSeparator,
    ShowSeparator,
    MinValue,
    MaxValue,
    CurrencyShowSeparator,
    CurrencyMin,
    CurrencyMax,
    DateMin,
    DateMax,
    DateOrder,
    DateYear4,
    Time24Hour,
    TimeSeconds,
    CheckCaption,
    Locked,
    Count
};

// The ranges the grid keeps format values in; stored formats are read back within them.
inline constexpr double MaxFontSize = 409;
inline constexpr int MaxDecimals = 15;
inline constexpr int EarliestDay = -657434; // 1 January 100
inline constexpr int LatestDay = 2958465;   // 31 December 9999

// Date order codes: 0 day, month name, year; 1 day, month, year; 2 month, day, year; 3 year,
// month, day.
enum DateOrder : quint8 {
    DateDayMonthName = 0,
    DateDayMonthYear = 1,
    DateMonthDayYear = 2,
    DateYearMonthDay = 3
};

struct CellFormat
{
    CellType type = CellType::Edit;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    OleColor foreColor = 0x000000;
    OleColor backColor = 0xFFFFFF;
    quint8 hAlign = AlignLeft;
    quint8 vAlign = AlignBottom;
    bool wordWrap = false;
    std::array<Border, 4> borders; // left, right, top, bottom
    // Number and float cells.
    quint8 decimals = 2;
    QChar thousandsSeparator = u',';
    bool showSeparator = false;
    double minValue = -99999999999999.0;
    double maxValue = 99999999999999.0;
    // Currency cells.
    bool currencyShowSeparator = false;
    double currencyMin = -99999999999999.0;
    double currencyMax = 99999999999999.0;
    // Date cells: day numbers of the earliest and latest date accepted (1 January 1000 and
    // 1 January 9000 by default), and how dates are written.
    int dateMin = -328716;
    int dateMax = 2593224;
    quint8 dateOrder = DateDayMonthYear;
    bool dateYear4 = true;
    // Time cells.
    bool time24Hour = true;
    bool timeSeconds = false;
    QString checkCaption;
    bool locked = false;

    bool operator==(const CellFormat &) const = default;
};

// Index of a side in CellFormat::borders; -1 for anything but a single side.
int borderIndex(int side);

// The properties set at one level (a cell, a row, a column, the sheet); the properties not in
// the mask come from the level below.
class FormatLayer final
{
public:
    bool isEmpty() const { return m_mask == 0; }
    bool has(FormatProperty p) const { return m_mask & bit(p); }
    quint64 mask() const { return m_mask; }
    const CellFormat &values() const { return m_values; }

    // Copies the properties of other's mask into this layer.
    void merge(const FormatLayer &other);
    void clear(quint64 mask);
    // Writes this layer's properties into a format.
    void applyTo(CellFormat &format) const;
    // Takes property p from values.
    void take(FormatProperty p, const CellFormat &values);

    FormatLayer &setType(CellType v)
    {
        m_values.type = v;
        return set(FormatProperty::CellType);
    }
    FormatLayer &setFontName(const QString &v)
    {
        m_values.fontName = v;
        return set(FormatProperty::FontName);
    }
    FormatLayer &setFontSize(double v)
    {
        m_values.fontSize = std::isfinite(v) ? std::clamp(v, 0.0, MaxFontSize) : 10.0;
        return set(FormatProperty::FontSize);
    }
    FormatLayer &setBold(bool v)
    {
        m_values.bold = v;
        return set(FormatProperty::Bold);
    }
    FormatLayer &setItalic(bool v)
    {
        m_values.italic = v;
        return set(FormatProperty::Italic);
    }
    FormatLayer &setUnderline(bool v)
    {
        m_values.underline = v;
        return set(FormatProperty::Underline);
    }
    FormatLayer &setStrikeout(bool v)
    {
        m_values.strikeout = v;
        return set(FormatProperty::Strikeout);
    }
    FormatLayer &setForeColor(OleColor v)
    {
        m_values.foreColor = v;
        return set(FormatProperty::ForeColor);
    }
    FormatLayer &setBackColor(OleColor v)
    {
        m_values.backColor = v;
        return set(FormatProperty::BackColor);
    }
    FormatLayer &setHAlign(int v)
    {
        m_values.hAlign = quint8(std::clamp(v, 0, int(AlignCenter)));
        return set(FormatProperty::HAlign);
    }
    FormatLayer &setVAlign(int v)
    {
        m_values.vAlign = quint8(std::clamp(v, 0, int(AlignVCenter)));
        return set(FormatProperty::VAlign);
    }
    FormatLayer &setWordWrap(bool v)
    {
        m_values.wordWrap = v;
        return set(FormatProperty::WordWrap);
    }
    // side: SideLeft, SideRight, SideTop or SideBottom.
    FormatLayer &setBorder(int side, OleColor color, int style);
    FormatLayer &setDecimals(int v)
    {
        m_values.decimals = quint8(std::clamp(v, 0, MaxDecimals));
        return set(FormatProperty::Decimals);
    }
    FormatLayer &setThousandsSeparator(QChar v)
    {
        m_values.thousandsSeparator = v;
        return set(FormatProperty::ThousandsSeparator);
    }
    FormatLayer &setShowSeparator(bool v)
    {
        m_values.showSeparator = v;
        return set(FormatProperty::ShowSeparator);
    }
    FormatLayer &setMinValue(double v)
    {
        m_values.minValue = std::isfinite(v) ? v : CellFormat().minValue;
        return set(FormatProperty::MinValue);
    }
    FormatLayer &setMaxValue(double v)
    {
        m_values.maxValue = std::isfinite(v) ? v : CellFormat().maxValue;
        return set(FormatProperty::MaxValue);
    }
    FormatLayer &setCurrencyShowSeparator(bool v)
    {
        m_values.currencyShowSeparator = v;
        return set(FormatProperty::CurrencyShowSeparator);
    }
    FormatLayer &setCurrencyMin(double v)
    {
        m_values.currencyMin = std::isfinite(v) ? v : CellFormat().currencyMin;
        return set(FormatProperty::CurrencyMin);
    }
    FormatLayer &setCurrencyMax(double v)
    {
        m_values.currencyMax = std::isfinite(v) ? v : CellFormat().currencyMax;
        return set(FormatProperty::CurrencyMax);
    }
    FormatLayer &setDateMin(int v)
    {
        m_values.dateMin = std::clamp(v, EarliestDay, LatestDay);
        return set(FormatProperty::DateMin);
    }
    FormatLayer &setDateMax(int v)
    {
        m_values.dateMax = std::clamp(v, EarliestDay, LatestDay);
        return set(FormatProperty::DateMax);
    }
    FormatLayer &setDateOrder(int v)
    {
        m_values.dateOrder = quint8(std::clamp(v, 0, int(DateYearMonthDay)));
        return set(FormatProperty::DateOrder);
    }
    FormatLayer &setDateYear4(bool v)
    {
        m_values.dateYear4 = v;
        return set(FormatProperty::DateYear4);
    }
    FormatLayer &setTime24Hour(bool v)
    {
        m_values.time24Hour = v;
        return set(FormatProperty::Time24Hour);
    }
    FormatLayer &setTimeSeconds(bool v)
    {
        m_values.timeSeconds = v;
        return set(FormatProperty::TimeSeconds);
    }
    FormatLayer &setCheckCaption(const QString &v)
    {
        m_values.checkCaption = v;
        return set(FormatProperty::CheckCaption);
    }
    FormatLayer &setLocked(bool v)
    {
        m_values.locked = v;
        return set(FormatProperty::Locked);
    }

    // Equal masks with equal values in them.
    bool operator==(const FormatLayer &other) const;

    static constexpr quint64 bit(FormatProperty p) { return quint64(1) << int(p); }
    static constexpr quint64 AllProperties = (quint64(1) << int(FormatProperty::Count)) - 1;

private:
    FormatLayer &set(FormatProperty p)
    {
        m_mask |= bit(p);
        return *this;
    }

    quint64 m_mask = 0;
    CellFormat m_values;
};

size_t qHash(const FormatLayer &layer, size_t seed = 0);

} // namespace qx::platform::grid
