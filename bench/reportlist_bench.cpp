// Filling a shown report list with the rows of a large folder: records of seven items as the
// folder list builds them, then the populate that sorts and groups them and the first paint.
#include "QtBenchmarkMain.h"

#include <platform/reportlist/ReportList.h>

#include <QDateTime>
#include <QPixmap>
#include <QTreeView>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

constexpr int Rows = 10000;
// The row index modulo five picks from these, so each type gets 2,000 of the 10,000 rows.
const int Types[] = {2, 10, 15, 18, 21};

// The number sets the hue in steps of ten degrees, so 2 gives hue 20 and 21 gives hue 210.
QIcon solidPicture(int number)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor::fromHsv(number * 10 % 360, 200, 200));
    return QIcon(pixmap);
}

struct Element
{
    QString id;
    int type;
    QString title;
    QDateTime created;
    QString creator;
    QDateTime modified;
    QString editor;
};

// Rows come in order of creation but not of title: 7919 shares no factor with 10,000, so each
// title number occurs exactly once, scrambled (0, 7919, 5838, ...). Creation times lie 3541
// seconds apart, about 24 rows a day, which spreads the rows over some 410 days.
std::vector<Element> elements()
{
    std::vector<Element> all;
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0));
    for (int i = 0; i < Rows; ++i) {
        all.push_back({u"{%1-0000-4000-8000-000000000000}"_s.arg(i, 8, 16, QChar(u'0')).toUpper(),
                       Types[i % 5],
                       u"Element Nr. %1 über Straße"_s.arg((i * 7919) % Rows),
                       start.addSecs(qint64(i) * 3541),
                       i % 3 ? u"Jörg Müller"_s : u"Anna O'Neil"_s,
                       start.addSecs(qint64(i) * 7013),
                       i % 4 ? u"Jörg Müller"_s : u"Bea"_s});
    }
    return all;
}

// The column numbers must match the order in which fill() adds a record's items, with the hidden
// ID first.
void makeColumns(ReportList &list)
{
    list.addColumn(0, u"ID"_s, 0, false)->setVisible(false);
    list.addColumn(1, QString(), 20, false);
    list.addColumn(2, u"Title"_s, 100, true)->setAutoSize(true);
    list.addColumn(3, u"Date Created"_s, 150, false);
    list.addColumn(4, u"Created by"_s, 110, false);
    list.addColumn(5, u"Date Modified"_s, 150, false);
    list.addColumn(6, u"Modified by"_s, 110, false);
    for (int type : {2, 10, 15, 21})
        list.setIcon(type, solidPicture(type));
}

enum Grouping { None = 1, ByType = 2, ByDateCreated = 3 };

// Clears the list first, so every pass of the benchmark builds the same number of records from
// nothing.
void fill(ReportList &list, const std::vector<Element> &all, Grouping grouping)
{
    list.clearRecords();
    list.reserveRecords(int(all.size()));
    for (const Element &e : all) {
        ReportRecord &record = list.addRecord();
        record.addItem(e.id);
        ReportItem &type = record.addItem(QString::number(e.type));
        type.setCaption(QString());
        type.setIcon(e.type);
        if (grouping == ByType)
            type.setGroupCaption(e.type == 2 ? u"Folder"_s : u"Text Memo"_s);
        else if (grouping == ByDateCreated) {
            // The caption starts with the day, so as text 02.01.2020 would come after 01.02.2020;
            // the order key carries the real time.
            type.setGroupCaption(e.created.date().toString(u"dd.MM.yyyy"_s));
            type.setGroupOrderKey(e.created);
        }
        record.addItem(e.title);
        record.addItem(e.created);
        record.addItem(e.creator);
        record.addItem(e.modified);
        record.addItem(e.editor);
    }
    // Groups are formed on column 1 because the type item holds the group captions, even when
    // grouping by date.
    list.setGroupOrder(grouping == None ? ReportOrder{} : ReportOrder{{1, true}});
    list.populate();
}

// The elements, the columns and the sort order are set up once before the loop, so only filling,
// populating and painting are timed.
void BM_FillAndPopulate(benchmark::State &state)
{
    const auto grouping = Grouping(state.range(0));
    const bool sorted = state.range(1) != 0;
    const std::vector<Element> all = elements();
    ReportList list;
    makeColumns(list);
    list.resize(900, 600);
    list.show();
    if (sorted)
        list.setSortOrder({{2, true}});
    for (auto _ : state) {
        fill(list, all, grouping);
        // The first paint of the shown rows belongs to the fill the user waits for.
        list.view()->viewport()->repaint();
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetLabel(grouping == None ? "ungrouped" : grouping == ByType ? "by type" : "by date");
}
// Runs six cases: each of the three groupings, unsorted and sorted by title.
BENCHMARK(BM_FillAndPopulate)
        ->ArgsProduct({{None, ByType, ByDateCreated}, {0, 1}})
        ->ArgNames({"grouping", "sorted"})
        ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
