// The rows a report list builds at populate: typed sorting over several columns, group rows
// from captions and order keys, the text filter, and rows that follow removed records.
#include "ReportListFixture.h"

#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ReportOrder;
using qx::platform::ReportRow;

using ReportListRows = qx::test::ReportListFixture;
using qx::test::at;

TEST_F(ReportListRows, WithoutOrdersTheRowsKeepTheRecordsOrder)
{
    // Neither names nor numbers are in sorted order here, so an unwanted sort by either column
    // would show.
    fill({{u"c"_s, 3, {}}, {u"a"_s, 1, {}}, {u"b"_s, 2, {}}});
    EXPECT_EQ(shown(), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
}

TEST_F(ReportListRows, ValuesSortByTheirType)
{
    const struct
    {
        const char16_t *name;
        int column;
        bool ascending;
        QStringList expected;
    } cases[] = {
            // 9 before 10 as numbers; the null number first.
            {u"numbers ascending", 1, true, {u"n"_s, u"nine"_s, u"ten"_s, u"eleven"_s}},
            {u"numbers descending", 1, false, {u"eleven"_s, u"ten"_s, u"nine"_s, u"n"_s}},
            // By time, not by the date's text.
            {u"times", 2, true, {u"n"_s, u"ten"_s, u"eleven"_s, u"nine"_s}},
            // Texts without regard to case, umlauts by the collation.
            {u"texts", 0, true, {u"eleven"_s, u"n"_s, u"nine"_s, u"ten"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        // fill() appends, so the records of the case before must go first. The sort order is set
        // before fill(), whose populate applies it.
        list.clearRecords();
        list.setSortOrder({{c.column, c.ascending}});
        // The values sort differently as text: "10" and "11.5" would come before "9". The int and
        // the double in one column must compare as numbers, giving 9, 10, 11.5. In the dates, ten
        // and eleven share a day and differ only by the hour.
        fill({{u"ten"_s, 10, at(2, 9)},
              {u"nine"_s, 9, at(12, 8)},
              {u"eleven"_s, 11.5, at(2, 10)},
              {u"n"_s, {}, {}}});
        EXPECT_EQ(shown(), c.expected);
    }
}

TEST_F(ReportListRows, SeveralSortColumnsEachWithItsDirection)
{
    // The first column leads. Three records tie on the number 1 and are ordered by name,
    // descending: Zwetschge, Äpfel, apfel. birne follows with 2, whatever its name. Äpfel lands
    // next to apfel, not behind z as by its code point.
    list.setSortOrder({{1, true}, {0, false}});
    fill({{u"Äpfel"_s, 1, {}}, {u"birne"_s, 2, {}}, {u"Zwetschge"_s, 1, {}}, {u"apfel"_s, 1, {}}});
    EXPECT_EQ(shown(), (QStringList{u"Zwetschge"_s, u"Äpfel"_s, u"apfel"_s, u"birne"_s}));
}

TEST_F(ReportListRows, GroupRowsComeFromTheGroupColumnsCaptionsAndHoldTheirRecords)
{
    // Grouping goes by the name item's caption, not its value: x and z both fall under "Folder".
    // The sort order then works inside each group, so z with 1 comes before x with 2.
    list.setGroupOrder({{0, true}});
    list.setSortOrder({{1, true}});
    fill({{u"x"_s, 2, {}, u"Folder"_s},
          {u"y"_s, 1, {}, u"Text Memo"_s},
          {u"z"_s, 1, {}, u"Folder"_s},
          {u"w"_s, 3, {}, u"Calculation Memo"_s}});
    EXPECT_EQ(shown(),
              (QStringList{u"[Calculation Memo]"_s, u"w"_s, u"[Folder]"_s, u"z"_s, u"x"_s,
                           u"[Text Memo]"_s, u"y"_s}));
    // Counted over the shown rows: [Calculation Memo] is 0, w is 1 and [Folder] is 2.
    const ReportRow folder = list.row(2);
    ASSERT_TRUE(folder.isGroupRow());
    EXPECT_EQ(folder.childCount(), 2);
    EXPECT_EQ(folder.child(1).record()->item(0).value(), QVariant(u"x"_s));
    EXPECT_EQ(folder.child(0).parentRow(), folder);
    EXPECT_EQ(folder.child(0).depth(), 1);
    EXPECT_EQ(list.row(3).index(), 3);

    // Collapsing does not rebuild the rows, so the folder row obtained above stays usable.
    folder.setExpanded(false);
    EXPECT_EQ(shown(),
              (QStringList{u"[Calculation Memo]"_s, u"w"_s, u"[Folder]"_s, u"[Text Memo]"_s,
                           u"y"_s}));
    // A child of a collapsed group is still reached through its parent, but it has no place among
    // the shown rows, hence -1.
    EXPECT_EQ(folder.child(0).index(), -1);
    list.collapseAll();
    // Three group rows remain; expanded, the four records join them to make 7.
    EXPECT_EQ(list.rowCount(), 3);
    list.expandAll();
    EXPECT_EQ(list.rowCount(), 7);
}

TEST_F(ReportListRows, OrderKeysOrderTheGroupsAndEqualNeighbouringCaptionsShareOne)
{
    // Day captions ordered by the full time: "12.03." after "02.03." though it sorts first
    // as text, and two times of one day make one group.
    list.setGroupOrder({{2, false}});
    // Descending by key gives late (the 12th), later (the 2nd, 18:00) and early (the 2nd, 08:00).
    // The last two are neighbours with equal captions and share a group, inside which later stays
    // ahead of early.
    for (const auto &[name, when] : {std::pair{u"early"_s, at(2, 8)},
                                     std::pair{u"late"_s, at(12, 9)},
                                     std::pair{u"later"_s, at(2, 18)}}) {
        qx::platform::ReportRecord &record = list.addRecord();
        record.addItem(name);
        // Only fills the number column, so that the date becomes item 2, the column grouped by.
        record.addItem(1);
        qx::platform::ReportItem &date = record.addItem(when);
        // The caption drops the time of day, while the order key keeps it.
        date.setGroupCaption(when.date().toString(u"dd.MM."_s));
        date.setGroupOrderKey(when);
    }
    list.populate();
    EXPECT_EQ(shown(),
              (QStringList{u"[12.03.]"_s, u"late"_s, u"[02.03.]"_s, u"later"_s, u"early"_s}));
}

TEST_F(ReportListRows, NestedGroupsOneLevelPerGroupColumn)
{
    // The first group column forms the outer level and the second the inner. [a] appears twice
    // because equal captions share a group only under the same parent: once under [1], once under
    // [2].
    list.setGroupOrder({{1, true}, {0, true}});
    fill({{u"b"_s, 1, {}}, {u"a"_s, 2, {}}, {u"a"_s, 1, {}}});
    EXPECT_EQ(shown(),
              (QStringList{u"[1]"_s, u"[a]"_s, u"a"_s, u"[b]"_s, u"b"_s, u"[2]"_s, u"[a]"_s,
                           u"a"_s}));
    // Depth counts the groups above a row: [a] lies under [1], and its record one level deeper.
    EXPECT_EQ(list.row(1).depth(), 1);
    EXPECT_EQ(list.row(2).depth(), 2);
}

TEST_F(ReportListRows, TheFilterKeepsRowsWhoseShownColumnsContainTheText)
{
    // "MÜ" has to find "Müller", so the match ignores case for umlauts too.
    list.setFilterText(u"MÜ"_s);
    fill({{u"Müller"_s, 1, {}}, {u"Meier"_s, 2, {}}, {u"Schmid"_s, 3, {}}});
    EXPECT_EQ(shown(), (QStringList{u"Müller"_s}));
    list.column(0)->setVisible(false);
    // Hiding a column or changing the filter takes effect on the rows at the next populate.
    list.populate();
    EXPECT_TRUE(shown().isEmpty()); // a hidden column is not searched
    list.column(0)->setVisible(true);
    // An empty filter text keeps every row.
    list.setFilterText({});
    list.populate();
    EXPECT_EQ(list.rowCount(), 3);
}

TEST_F(ReportListRows, RowsLastUntilTheNextPopulateAndFollowRemovedRecords)
{
    QSignalSpy selection(&list, &qx::platform::ReportList::SelectionChanged);
    fill({{u"a"_s, 1, {}}, {u"b"_s, 2, {}}, {u"c"_s, 3, {}}});
    const ReportRow b = list.row(1);
    EXPECT_TRUE(b.isValid());
    // Removing the record of a also ends the row of b, although b's own record stays. Row objects
    // held across a removal must be fetched again.
    list.removeRecord(0);
    EXPECT_FALSE(b.isValid());
    EXPECT_EQ(shown(), (QStringList{u"b"_s, u"c"_s}));
    // The records have moved up: record 1 is c now.
    EXPECT_EQ(list.rowOfRecord(list.record(1)).record()->item(0).value(), QVariant(u"c"_s));

    // A record added after the populate waits for the next one.
    list.addRecord().addItem(u"d"_s);
    EXPECT_EQ(list.rowCount(), 2);
    list.populate();
    EXPECT_EQ(shown(), (QStringList{u"b"_s, u"c"_s, u"d"_s}));
    list.clearRecords();
    EXPECT_EQ(list.rowCount(), 0);
    // Removing, populating and clearing raise no selection event, since no row was ever chosen.
    EXPECT_EQ(selection.count(), 0);
}

TEST_F(ReportListRows, CellsShowCaptionsElseTheValueAsText)
{
    qx::platform::ReportRecord &record = list.addRecord();
    record.addItem(u"<Bold>Offer</Bold>"_s);
    // A caption set to a null string still counts as a caption, so the cell stays empty instead of
    // falling back to "10".
    record.addItem(10).setCaption(QString());
    record.addItem(2.5);
    list.populate();
    // Reads the text the view's model hands out. Markup in a plain value comes through as written.
    const QAbstractItemModel *model = list.view()->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), u"<Bold>Offer</Bold>"_s);
    EXPECT_EQ(model->index(0, 1).data().toString(), QString());
    EXPECT_EQ(model->index(0, 2).data().toString(), u"2.5"_s);
}
