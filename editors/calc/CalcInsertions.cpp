/*
 * Writes a text stamp, the current date or the current time into the active cell of a calculation
 * memo. Insert checks the cell, records the undo step, then applies a format, sets the value and
 * recalculates. The date and time formats are derived from the user's settings by DateLayer and
 * TimeLayer, while the value is handed over in one fixed digit form whatever the display order is.
 */
#include "CalcInsertions.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "clsSpread.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/TimeStampLine.h>
#include <memosession/MemoSession.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::CalcInsertions {

namespace G = platform::grid;

G::FormatLayer DateLayer(const QString &dateFormat)
{
    // Only the first letter and the runs "mmm" and "yyyy" decide: "dd.mm.yyyy" gives
    // DateDayMonthYear with a four-digit year, while "yyyy-mm-dd" starts with neither d nor m and
    // keeps DateYearMonthDay.
    const QString fmt = dateFormat.toLower();
    int order = G::DateYearMonthDay;
    if (fmt.startsWith(u'd'))
        order = fmt.contains(u"mmm"_s) ? 0 : int(G::DateDayMonthYear);
    else if (fmt.startsWith(u'm'))
        order = G::DateMonthDayYear;
    const G::CellFormat defaults;
    G::FormatLayer layer;
    layer.setDateOrder(order)
            .setDateYear4(fmt.contains(u"yyyy"_s))
            .setType(G::CellType::Date)
            .setDateMin(defaults.dateMin)
            .setDateMax(defaults.dateMax);
    return layer;
}

G::FormatLayer TimeLayer(const QString &timeFormat)
{
    const QString fmt = timeFormat.toLower();
    G::FormatLayer layer;
    // An AM/PM format ends in "m".
    layer.setTime24Hour(!fmt.endsWith(u'm'))
            .setTimeSeconds(fmt.contains(u":s"_s))
            .setType(G::CellType::Time);
    return layer;
}

bool Insert(CalcMemoEditor &editor, const QString &key, const QDateTime &now)
{
    clsSpread &spread = editor.spread();
    if (!spread.OnlyOneValidCell())
        return false;
    G::SpreadGrid &grid = *editor.sprGrid;
    int r = grid.activeRow(), c = grid.activeCol(), r2 = r, c2 = c;
    // A refused undo step leaves the cell unchanged but still returns true, because false is kept
    // for an active cell that is not valid.
    if (!spread.AddUndoData(r, c, r2, c2, 1))
        return true;
    G::Sheet &sheet = grid.sheet();
    const G::CellRange cell = G::CellRange::cell(c, r);
    if (key.compare(u"TimeStamp"_s, Qt::CaseInsensitive) == 0) {
        sheet.applyFormat(cell, G::FormatLayer().setType(G::CellType::Edit));
        sheet.setText(c,
                      r,
                      TimeStampLine::Stamp(now,
                                           Global::ShortDateTimeFormat,
                                           editor.host().session().UserFullName));
    } else if (key.compare(u"InsertDate"_s, Qt::CaseInsensitive) == 0) {
        sheet.applyFormat(cell,
                          DateLayer(Global::ReadSetting(u"FormatDate"_s, Global::DateFormat)
                                            .toString()));
        // Month, day, year without separators, independent of the layer's order: 5 March 2024 is
        // passed as "03052024".
        sheet.setValueText(c, r, now.date().toString(u"MMddyyyy"_s));
    } else {
        // Any key other than the two tested above ends up here and inserts the time.
        sheet.applyFormat(cell,
                          TimeLayer(Global::ReadSetting(u"FormatTime"_s, Global::TimeFormat)
                                            .toString()));
        sheet.setValueText(c, r, now.time().toString(u"HHmmss"_s));
    }
    sheet.recalculate();
    return true;
}

} // namespace qx::CalcInsertions
