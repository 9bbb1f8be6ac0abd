// A shown report list with three columns (name, number, date) and helpers that fill it and
// drive it like a user.
#pragma once

#include <platform/reportlist/ReportList.h>

#include <QDateTime>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <support/QtGtest.h>

namespace qx::test {

// The constructor shows the list at a fixed size because clicks, hit tests and hot row checks go
// by real positions on screen. A test sets group order, sort order or filter first, then calls
// fill(), since those take effect when the rows are built.
class ReportListFixture : public ::testing::Test
{
protected:
    ReportListFixture()
    {
        using namespace Qt::Literals::StringLiterals;
        list.addColumn(0, u"Name"_s, 120, true);
        list.addColumn(1, u"Number"_s, 60, true);
        list.addColumn(2, u"Date"_s, 140, true);
        list.resize(480, 360);
        list.show();
    }

    struct Row
    {
        QString name;
        QVariant number = {};
        QVariant date = {};
        QString group = {}; // the name item's group caption; empty for none
    };
    // Appends to the records already there, so a second call needs list.clearRecords() before it.
    // Items are added in column order: name 0, number 1, date 2.
    void fill(const QList<Row> &rows)
    {
        for (const Row &r : rows) {
            platform::ReportRecord &record = list.addRecord();
            platform::ReportItem &name = record.addItem(r.name);
            // Without a caption the group row shows the item's value, as "[a]" for the name "a".
            if (!r.group.isEmpty())
                name.setGroupCaption(r.group);
            record.addItem(r.number);
            record.addItem(r.date);
        }
        // Rows are built only here; added records alone do not show.
        list.populate();
    }
    // The rows as shown: "[caption]" for a group row, else the name.
    QStringList shown() const
    {
        QStringList texts;
        for (int i = 0; i < list.rowCount(); ++i) {
            const platform::ReportRow row = list.row(i);
            texts << (row.isGroupRow() ? u'[' + row.groupCaption() + u']'
                                       : row.record()->item(0).value().toString());
        }
        return texts;
    }
    QPoint centreOf(const platform::ReportRow &row) const
    {
        // rowRect() is in the list's coordinates, while the simulated mouse works in those of the
        // view's viewport.
        return list.view()->viewport()->mapFrom(&list, list.rowRect(row).center());
    }
    void click(const platform::ReportRow &row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, modifiers, centreOf(row));
    }
    void clickHeader(int column, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect section = list.headerRect(column);
        QTest::mouseClick(list.header()->viewport(),
                          Qt::LeftButton,
                          modifiers,
                          list.header()->viewport()->mapFrom(&list, section.center()));
    }

    platform::ReportList list;
};

inline QDateTime at(int day, int hour)
{
    // The month is fixed, so at(2, 9) is 2 March 2021, 09:00.
    return QDateTime(QDate(2021, 3, day), QTime(hour, 0));
}

} // namespace qx::test
