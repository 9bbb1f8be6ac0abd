/*
 * Holds the numbers in a document's formats, fonts, page settings and text frames to fixed ranges.
 * The same rules work in two ways: Check() gives a reason to refuse a value, while Clamp() and
 * Clamped() bring it back inside. A format is taken property by property: its kind is tested
 * first, then its value against the Ranges table, and a clamping run rewrites just the values that
 * failed. Fonts, pages and frames have no such property map and are handled field by field. Their
 * bounds stand in both the checking and the clamping function, so the two must be changed
 * together.
 */
#include "DocumentLimits.h"

#include "TextProperties.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QTextFormat>
#include <QTextLength>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::DocumentLimits {

namespace {

// Doubles of properties this table does not name (Qt's own, added in later versions).
constexpr double MaxOtherNumber = 100'000;
// A brush's transform scales a pattern; the editor only ever writes the identity.
constexpr double MaxTransformValue = 10'000;

// The bounds of one format property, both inclusive. Whole numbers and bools are compared as
// doubles too, so one table serves them all.
struct Range
{
    int property;
    double min;
    double max;
};

using F = QTextFormat;
constexpr double L = MaxLength;

// keep-in-sync: document-limits. Every numeric property Qt's text layout or our control reads.
constexpr Range Ranges[] = {
        {F::CssFloat, 0, 2},
        {F::LayoutDirection, 0, 2},
        {F::BlockTopMargin, -L, L},
        {F::BlockBottomMargin, -L, L},
        {F::BlockLeftMargin, -L, L},
        {F::BlockRightMargin, -L, L},
        {F::TextIndent, -L, L},
        {F::BlockIndent, 0, 100},
        {F::LineHeight, 0, L},
        {F::LineHeightType, 0, 4},
        {F::HeadingLevel, 0, 6},
        {F::BlockQuoteLevel, 0, 20},
        {F::BlockMarker, 0, 2},
        {F::FontCapitalization, 0, 4},
        {F::FontLetterSpacing, -L, L},
        {F::FontWordSpacing, -L, L},
        {F::FontLetterSpacingType, 0, 1},
        {F::FontStretch, 0, 4000},
        {F::OldFontLetterSpacingType, 0, 1},
        {F::OldFontStretch, 0, 4000},
        {F::FontPointSize, MinPointSize, MaxPointSize},
        {F::FontSizeAdjustment, -10, 10},
        {F::FontWeight, 1, 1000},
        {F::FontPixelSize, 1, MaxPixelSize},
        {F::TextVerticalAlignment, 0, 6},
        {F::TextUnderlineStyle, 0, 7},
        {F::TextSuperScriptBaseline, -MaxPercent, MaxPercent},
        {F::TextSubScriptBaseline, -MaxPercent, MaxPercent},
        {F::TextBaselineOffset, -MaxPercent, MaxPercent},
        {F::ObjectType, F::NoObject, TextProperty::EmbeddedObjectType},
        {F::ListStyle, -8, 0},
        {F::ListIndent, 0, 100},
        {F::FrameBorder, 0, L},
        {F::FrameMargin, 0, L},
        {F::FramePadding, 0, L},
        {F::FrameTopMargin, 0, L},
        {F::FrameBottomMargin, 0, L},
        {F::FrameLeftMargin, 0, L},
        {F::FrameRightMargin, 0, L},
        {F::FrameBorderStyle, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::TableColumns, 0, MaxColumns},
        {F::TableCellSpacing, 0, L},
        {F::TableCellPadding, 0, L},
        {F::TableHeaderRowCount, 0, double(MaxCost)},
        {F::TableCellRowSpan, 1, double(MaxCost)},
        {F::TableCellColumnSpan, 1, double(MaxCost)},
        {F::TableCellTopPadding, 0, L},
        {F::TableCellBottomPadding, 0, L},
        {F::TableCellLeftPadding, 0, L},
        {F::TableCellRightPadding, 0, L},
        {F::TableCellTopBorder, 0, L},
        {F::TableCellBottomBorder, 0, L},
        {F::TableCellLeftBorder, 0, L},
        {F::TableCellRightBorder, 0, L},
        {F::TableCellTopBorderStyle, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::TableCellBottomBorderStyle, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::TableCellLeftBorderStyle, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::TableCellRightBorderStyle, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::ImageWidth, 0, MaxImageLength},
        {F::ImageHeight, 0, MaxImageLength},
        {F::ImageQuality, 0, 100},
        {F::PageBreakPolicy, 0, F::PageBreak_AlwaysBefore | F::PageBreak_AlwaysAfter},
        {TextProperty::FieldId, 0, MaxFieldId},
        {TextProperty::ObjectId, 0, MaxFieldId},
        {TextProperty::ObjectWidth, 0, MaxPageTwips},
        {TextProperty::ObjectHeight, 0, MaxPageTwips},
        {TextProperty::ObjectScaleX, 1, MaxPercent},
        {TextProperty::ObjectScaleY, 1, MaxPercent},
        {TextProperty::TableId, 0, MaxFieldId},
        {TextProperty::CellWidth, 0, MaxPageTwips},
        {TextProperty::TableLineWidth, 0, L},
        {TextProperty::CellLineWidth, 0, L},
};

// Nothing for a property the table does not name; the callers then fall back on the looser rule
// for other numbers.
std::optional<Range> rangeOf(int property)
{
    for (const Range &range : Ranges) {
        if (range.property == property)
            return range;
    }
    return std::nullopt;
}

// The number types a format may store. A float or a short is not among them, so IsStoredKind()
// turns it down and Clamp() removes it from the format.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool inside(double value, double min, double max)
{
    return value >= min && value <= max; // false for NaN
}

// Relies on the order of Qt's enum: the solid and hatched styles lie between these two, gradients
// and textures behind them.
bool plainBrushStyle(Qt::BrushStyle style)
{
    return style >= Qt::NoBrush && style <= Qt::DiagCrossPattern;
}

bool lengthInside(const QTextLength &length)
{
    switch (length.type()) {
    case QTextLength::VariableLength:
        // A variable length leaves the size to the layout, so its number needs no range, only to
        // be finite.
        return std::isfinite(length.rawValue());
    case QTextLength::FixedLength:
        return inside(length.rawValue(), 0, MaxLength);
    case QTextLength::PercentageLength:
        return inside(length.rawValue(), 0, MaxPercent);
    }
    // Reached when the type is none of the enum's values, as a damaged document may hold.
    return false;
}

QTextLength clampedLength(const QTextLength &length)
{
    // Must come before the clamp, which would hand a NaN back unchanged. Infinity also becomes 0
    // and not the upper limit. A fixed length of 6000 becomes 5000, one of -3 becomes 0, and a
    // percentage of 1200 becomes 1000.
    const double raw = std::isfinite(length.rawValue()) ? length.rawValue() : 0;
    switch (length.type()) {
    case QTextLength::FixedLength:
        return QTextLength(length.type(), std::clamp(raw, 0.0, MaxLength));
    case QTextLength::PercentageLength:
        return QTextLength(length.type(), std::clamp(raw, 0.0, MaxPercent));
    default:
        return QTextLength(QTextLength::VariableLength, 0);
    }
}

bool transformInside(const QTransform &t)
{
    for (const double v :
         {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()}) {
        if (!inside(v, -MaxTransformValue, MaxTransformValue))
            return false;
    }
    return true;
}

// A pen carries a brush with a transform of its own, so both are tested along with the widths. The
// number of dashes is bounded as well as the length of each.
bool penInside(const QPen &pen)
{
    if (!plainBrushStyle(pen.brush().style()) || !transformInside(pen.brush().transform()))
        return false;
    if (!inside(pen.widthF(), 0, MaxLength) || !inside(pen.miterLimit(), 0, MaxLength)
        || !inside(pen.dashOffset(), -MaxLength, MaxLength))
        return false;
    const QList<qreal> dashes = pen.dashPattern();
    return dashes.size() <= MaxListedValues
           && std::all_of(dashes.cbegin(), dashes.cend(), [](qreal d) {
                  return inside(d, 0, MaxLength);
              });
}

// A table's column widths come as such a list, one entry for each column, hence the limit of
// MaxColumns. The size is tested first, so an overlong list is refused without being walked.
bool lengthListInside(const QVariantList &list)
{
    return list.size() <= MaxColumns
           && std::all_of(list.cbegin(), list.cend(), [](const QVariant &v) {
                  return v.typeId() == QMetaType::QTextLength
                         && lengthInside(v.value<QTextLength>());
              });
}

// Whether a value of a stored kind is inside its range; numbers of unnamed properties only
// need to be finite and not absurd.
bool valueInside(int property, const QVariant &value)
{
    // A property named in the table must fit its range whatever its number type. Of the others
    // only doubles are bounded: 250,000 fails as a double and passes as an int.
    if (isNumber(value)) {
        const double number = value.toDouble();
        if (const std::optional<Range> range = rangeOf(property))
            return inside(number, range->min, range->max);
        return value.typeId() != QMetaType::Double
               || inside(number, -MaxOtherNumber, MaxOtherNumber);
    }
    switch (value.typeId()) {
    case QMetaType::QTextLength:
        return lengthInside(value.value<QTextLength>());
    case QMetaType::QVariantList:
        return lengthListInside(value.toList());
    case QMetaType::QPen:
        return penInside(value.value<QPen>());
    case QMetaType::QBrush: {
        const QBrush brush = value.value<QBrush>();
        return plainBrushStyle(brush.style()) && transformInside(brush.transform());
    }
    case QMetaType::QStringList:
        return value.toStringList().size() <= MaxListedValues;
    // Texts and colours have no range. Unknown kinds land here too and pass, which is why callers
    // must ask IsStoredKind() first.
    default:
        return true;
    }
}

// A clamped copy of value; nothing when no value of its kind can stand in for it.
std::optional<QVariant> clampedValue(int property, const QVariant &value)
{
    if (isNumber(value)) {
        const double number = value.toDouble();
        // NaN has no nearest value, and clamping would return it as it is.
        if (std::isnan(number))
            return std::nullopt;
        const std::optional<Range> range = rangeOf(property);
        if (!range) {
            if (value.typeId() != QMetaType::Double)
                return value;
            return QVariant(std::clamp(number, -MaxOtherNumber, MaxOtherNumber));
        }
        QVariant clamped(std::clamp(number, range->min, range->max));
        // Clamping yields a double, and QTextFormat's typed getters return their default when the
        // stored type differs. An int font weight of 1200 becomes 1000.0 and then the int 1000;
        // left as a double, it would read as 0.
        clamped.convert(value.metaType()); // the ranges of whole-number properties are whole
        return clamped;
    }
    switch (value.typeId()) {
    case QMetaType::QTextLength:
        return QVariant::fromValue(clampedLength(value.value<QTextLength>()));
    case QMetaType::QVariantList: {
        QVariantList lengths;
        for (const QVariant &v : value.toList()) {
            // Widths past the limit are cut off at the end, so the columns that remain keep their
            // own widths.
            if (v.typeId() == QMetaType::QTextLength && lengths.size() < MaxColumns)
                lengths.append(QVariant::fromValue(clampedLength(v.value<QTextLength>())));
        }
        return lengths;
    }
    case QMetaType::QPen: {
        QPen pen = value.value<QPen>();
        // Goes from the mildest repair to the strongest: a gradient or texture gives way to the
        // pen's colour, then the width is clamped, with 1 in place of NaN or infinity.
        if (!plainBrushStyle(pen.brush().style()))
            pen.setBrush(pen.color());
        pen.setWidthF(std::isfinite(pen.widthF()) ? std::clamp(pen.widthF(), 0.0, MaxLength) : 1);
        // Dashes, miter limit or transform may still be outside. Then a new solid pen is made that
        // keeps just the colour and the width.
        if (!penInside(pen))
            pen = QPen(pen.color(), pen.widthF());
        return pen;
    }
    case QMetaType::QBrush: {
        const QBrush brush = value.value<QBrush>();
        if (plainBrushStyle(brush.style()) && transformInside(brush.transform()))
            return value;
        return QBrush(brush.color()); // a gradient or picture becomes its plain colour
    }
    case QMetaType::QStringList:
        // Keeps the first entries; in a list of font families these are the preferred ones.
        return QVariant(value.toStringList().mid(0, MaxListedValues));
    default:
        return value;
    }
}

} // namespace

// The cost equals the number of cells at each accepted level: 30 rows of 4 columns cost 120 at
// level 1 and at level 3. The largest qint64 stands for more than any budget, so compare it before
// adding it to a sum, which would overflow.
qint64 TableCost(qint64 cells, int level)
{
    // Saturates instead of overflowing for the absurd sizes of damaged documents.
    if (cells < 0 || cells > (qint64(1) << 40) || level < 0 || level > 20)
        return std::numeric_limits<qint64>::max();
    return cells;
}

// Up to 1024 cells pass even with 0 bytes. Above that each cell needs at least one byte: 5000
// cells pass with 5000 bytes and fail with 4999.
bool CellsFitBytes(qint64 cells, qint64 bytes)
{
    constexpr qint64 SmallTable = 1024;
    return cells <= SmallTable || cells <= bytes;
}

bool IsStoredKind(const QVariant &value)
{
    if (isNumber(value))
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QColor:
    case QMetaType::QBrush:
    case QMetaType::QPen:
    case QMetaType::QTextLength:
        return true;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        // An empty list passes, while one entry of another kind rejects the whole list.
        return std::all_of(list.cbegin(), list.cend(), [](const QVariant &v) {
            return v.typeId() == QMetaType::QTextLength;
        });
    }
    default:
        return false;
    }
}

QString Check(const QTextFormat &format)
{
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // The kind has to be tested first, since valueInside() lets kinds it does not know pass.
        if (!IsStoredKind(it.value()))
            return u"a format holds a value of an unknown kind"_s;
        // The property is given in base 16, the way Qt's header writes the numbers of
        // QTextFormat::Property.
        if (!valueInside(it.key(), it.value()))
            return u"a format value is out of range (property %1)"_s.arg(it.key(), 0, 16);
    }
    return {};
}

QString Check(const QFont &font)
{
    const double points = font.pointSizeF();
    const int pixels = font.pixelSize();
    // QFont reports -1 for the unit its size was not set in, so exactly -1 is accepted and other
    // negative sizes are not. A 12 point font gives 12 and -1 and passes. NaN is not below 0, goes
    // on to inside() and fails there.
    const bool pointsInside = points < 0 ? points == -1
                                         : inside(points, MinPointSize, MaxPointSize);
    const bool pixelsInside = pixels < 0 ? pixels == -1 : pixels >= 1 && pixels <= MaxPixelSize;
    // One message serves all these failures, including spacing, stretch and the number of
    // families.
    if (!pointsInside || !pixelsInside || !inside(font.letterSpacing(), -MaxLength, MaxLength)
        || !inside(font.wordSpacing(), -MaxLength, MaxLength) || font.stretch() > 4000
        || font.families().size() > MaxListedValues)
        return u"the font size is out of range"_s;
    return {};
}

QString Check(const PageSettings &page)
{
    // Each value is tested alone: 0 is accepted, and margins are not compared with the page they
    // belong to. The limit of 131,072 twips is about 91 inches, at 1440 twips an inch.
    for (const int value : {page.MarginTop,
                            page.MarginBottom,
                            page.MarginLeft,
                            page.MarginRight,
                            page.PageWidth,
                            page.PageHeight}) {
        if (value < 0 || value > MaxPageTwips)
            return u"the page size is out of range"_s;
    }
    if (page.Orientation != 0 && page.Orientation != 1)
        return u"the page orientation is unknown"_s;
    return {};
}

QString Check(const TextFrameGeometry &frame)
{
    // Hides the function inside() within this method. Width and height must be at least 1 twip.
    // Top has a far higher limit than Left because it counts down through all the pages as one
    // long sheet.
    const bool inside = frame.Left >= 0 && frame.Left <= MaxPageTwips && frame.Top >= 0
                        && frame.Top <= MaxFrameTop && frame.Width > 0
                        && frame.Width <= MaxPageTwips && frame.Height > 0
                        && frame.Height <= MaxPageTwips;
    // Borders and distances get an eighth of the page limit, 16,384 twips.
    const auto small = [](int twips) {
        return twips >= 0 && twips <= MaxPageTwips / 8;
    };
    if (!inside || !small(frame.BorderWidth) || !small(frame.DistanceLeft)
        || !small(frame.DistanceTop) || !small(frame.DistanceRight) || !small(frame.DistanceBottom))
        return u"a text frame is out of range"_s;
    return {};
}

void Clamp(QTextFormat &format)
{
    // A copy of the map, so the iterator stays valid while the loop sets and clears properties of
    // the format itself.
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (!IsStoredKind(it.value())) {
            format.clearProperty(it.key());
            continue;
        }
        // Values already inside are not written again and keep their exact form. A top margin of
        // 9000 goes on and comes back as 5000.
        if (valueInside(it.key(), it.value()))
            continue;
        if (const std::optional<QVariant> clamped = clampedValue(it.key(), it.value()))
            format.setProperty(it.key(), *clamped);
        else
            format.clearProperty(it.key());
    }
}

void Clamp(QFont &font)
{
    const double points = font.pointSizeF();
    // A font sized in pixels reports -1 points and takes the other branch. NaN is named apart
    // because it fails the comparison with 0, and it becomes 12 points; 0.5 becomes 1 and 2000
    // becomes 1638.
    if (points > 0 || std::isnan(points)) {
        font.setPointSizeF(std::isnan(points) ? 12 : std::clamp(points, MinPointSize, MaxPointSize));
    } else if (font.pixelSize() > MaxPixelSize) {
        font.setPixelSize(MaxPixelSize);
    }
    if (!inside(font.letterSpacing(), -MaxLength, MaxLength))
        font.setLetterSpacing(font.letterSpacingType(), 0);
    if (!inside(font.wordSpacing(), -MaxLength, MaxLength))
        font.setWordSpacing(0);
    if (font.families().size() > MaxListedValues)
        font.setFamilies(font.families().mid(0, MaxListedValues));
}

PageSettings Clamped(const PageSettings &page)
{
    const auto twips = [](int value) {
        return std::clamp(value, 0, MaxPageTwips);
    };
    // Filled by position: the fields are plain numbers, so a changed order in PageSettings could
    // still compile and swap values here. An orientation other than 0 becomes 1, the only other
    // one that Check() accepts.
    return PageSettings{twips(page.MarginTop),
                        twips(page.MarginBottom),
                        twips(page.MarginLeft),
                        twips(page.MarginRight),
                        twips(page.PageWidth),
                        twips(page.PageHeight),
                        page.Orientation == 0 ? 0 : 1};
}

TextFrameGeometry Clamped(const TextFrameGeometry &frame)
{
    const auto small = [](int twips) {
        return std::clamp(twips, 0, MaxPageTwips / 8);
    };
    // Also by position, in the order TextFrameGeometry declares its fields. Width and height start
    // at 1 to match Check(), which refuses 0: a frame 0 wide and 200,000 high becomes 1 by
    // 131,072.
    return TextFrameGeometry{std::clamp(frame.Left, 0, MaxPageTwips),
                             std::clamp(frame.Top, 0, MaxFrameTop),
                             std::clamp(frame.Width, 1, MaxPageTwips),
                             std::clamp(frame.Height, 1, MaxPageTwips),
                             small(frame.BorderWidth),
                             small(frame.DistanceLeft),
                             small(frame.DistanceTop),
                             small(frame.DistanceRight),
                             small(frame.DistanceBottom)};
}

// For lengths that cannot be negative: -3 becomes 0 and 5200 becomes 5000. NaN and both infinities
// give 0, so an infinite length does not end up at the maximum.
double ClampedLength(double pixels)
{
    return std::isfinite(pixels) ? std::clamp(pixels, 0.0, MaxLength) : 0;
}

} // namespace qx::platform::DocumentLimits
