// The report list helpers of the program: the focus after a refill and after removing the
// focused row, over grouped and plain lists.
#include <core/GlobalReports.h>
#include <platform/reportlist/ReportList.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ReportList;

namespace {

// Records a, b, c, d with groups x (a, b) and y (c, d) when grouped.
void fill(ReportList &list, bool grouped)
{
    list.addColumn(0, u"Name"_s, 80, true);
    list.addColumn(1, u"Group"_s, 80, true);
    for (const auto &[name, group] : {std::pair{u"a"_s, u"x"_s}, std::pair{u"b"_s, u"x"_s},
                                      std::pair{u"c"_s, u"y"_s}, std::pair{u"d"_s, u"y"_s}}) {
        qx::platform::ReportRecord &record = list.addRecord();
        record.addItem(name);
        record.addItem(group);
    }
    if (grouped)
        list.setGroupOrder({{1, true}});
}

QString focused(const ReportList &list)
{
    const qx::platform::ReportRow row = list.focusedRow();
    if (!row)
        return u"-"_s;
    return row.isGroupRow() ? u'[' + row.groupCaption() + u']'
                            : row.record()->item(0).value().toString();
}

} // namespace

TEST(GlobalReports, RefocusTakesTheRecordsRowElseTheFirstElementRow)
{
    const struct
    {
        const char16_t *name;
        bool grouped;
        int record; // -1: none
        QString expected;
    } cases[] = {{u"plain, no record", false, -1, u"a"_s},
                 {u"grouped, no record", true, -1, u"a"_s},
                 {u"grouped, record c", true, 2, u"c"_s},
                 {u"plain, record d", false, 3, u"d"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        ReportList list;
        fill(list, c.grouped);
        qx::Global::ReportRefocus(list, c.record < 0 ? nullptr : &list.record(c.record));
        EXPECT_EQ(focused(list), c.expected);
    }
    ReportList empty;
    empty.addColumn(0, u"Name"_s, 80, true);
    qx::Global::ReportRefocus(empty);
    EXPECT_EQ(focused(empty), u"-"_s);
}

TEST(GlobalReports, RemovingTheFocusedRowFocusesTheNextElementRowOrTheLast)
{
    const struct
    {
        const char16_t *name;
        bool grouped;
        int focus; // record
        QString expected;
        int remaining;
    } cases[] = {{u"plain, middle", false, 1, u"c"_s, 3},
                 {u"plain, last", false, 3, u"c"_s, 3},
                 // b is followed by the group row of y: its first element takes the focus.
                 {u"grouped, end of a group", true, 1, u"c"_s, 3},
                 {u"grouped, last", true, 3, u"c"_s, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        ReportList list;
        fill(list, c.grouped);
        list.populate();
        list.setFocusedRow(list.rowOfRecord(list.record(c.focus)));
        qx::Global::ReportRemoveFocusedRow(list);
        EXPECT_EQ(focused(list), c.expected);
        EXPECT_EQ(list.recordCount(), c.remaining);
    }
}
