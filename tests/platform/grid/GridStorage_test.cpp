// Storing a workbook or a block as bytes and reading it back, also when the bytes are damaged.
#include "SampleWorkbook.h"

#include <platform/grid/GridError.h>
#include <platform/grid/Workbook.h>
#include <platform/runtime/ComError.h>

#include <support/CpuClock.h>
#include <support/QtGtest.h>

#include <QtEndian>

#include <cstring>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using namespace qx::platform::grid;

namespace {

// Every shown text of every sheet, which evaluates every formula.
QString allTexts(const Workbook &book)
{
    QString out;
    for (int n = 1; n <= book.sheetCount(); ++n) {
        const Sheet &s = book.sheet(n);
        // Starts at 0 to take in the header row and column. The caps of 40 rows and 12 columns
        // keep this short even when a sheet declares a huge size, which the mutation test relies
        // on for its time limits.
        for (int r = 0; r <= std::min(s.maxRows(), 40); ++r) {
            // The bar after each text keeps cell borders visible in the result: "ab" beside an
            // empty cell gives "ab||", while "a" beside "b" gives "a|b|".
            for (int c = 0; c <= std::min(s.maxColumns(), 12); ++c)
                out += s.text(c, r) + u'|';
        }
    }
    return out;
}

// Gives the bytes a value has in the stored form, lowest byte first on any machine. The type sets
// the width, so callers name it: le<quint16>(7) is 07 00, while le<qint32>(7) is 07 00 00 00.
template<typename T>
QByteArray le(T v)
{
    const T x = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char *>(&x), sizeof x);
}

// Goes through an integer of the same size so that only the bit pattern is handled; NaN and
// infinity come out as exactly the bytes they have in memory.
QByteArray leDouble(double d)
{
    quint64 bits = 0;
    std::memcpy(&bits, &d, sizeof d);
    return le(bits);
}

// Replaces the first occurrence of a byte pattern; the test fails when there is none.
QByteArray patched(QByteArray bytes,
                   const QByteArray &from,
                   const QByteArray &to,
                   qsizetype after = 0)
{
    // The search begins at the given offset, which lets a caller step over an earlier match.
    // EXPECT is used since a fatal assertion cannot stand in a function that returns a value;
    // without a match the bytes go back unchanged and the test is already marked as failed.
    const qsizetype at = bytes.indexOf(from, after);
    EXPECT_GE(at, 0) << "pattern not found";
    if (at >= 0)
        bytes.replace(at, from.size(), to);
    return bytes;
}

TEST(GridStorage, RichWorkbookSurvivesSaveAndLoad)
{
    Workbook book;
    qx::test::fillRichWorkbook(book);
    const QByteArray bytes = book.save();
    const QString texts = allTexts(book);

    Workbook loaded;
    loaded.setLocale(GridLocale()); // regional settings are the reader's, not stored
    loaded.load(bytes);
    // Equal bytes after a second save show that loading dropped nothing that saving writes.
    // Something that saving itself leaves out would slip through, which is why single values are
    // checked further down as well.
    EXPECT_EQ(loaded.save(), bytes);
    EXPECT_EQ(allTexts(loaded), texts);

    // Fatal, because the lines below reach into both sheets.
    ASSERT_EQ(loaded.sheetCount(), 2);
    EXPECT_EQ(loaded.activeSheet(), 2);
    const Sheet &s = loaded.sheet(1);
    EXPECT_EQ(s.text(1, 1), u"Straße 😀"_s);
    EXPECT_EQ(s.formula(2, 3), u"SUM(B1:B2)*2"_s);
    // B1 and B2 hold 1234.5 and -7.25, so the formula gives 1227.25 * 2 = 2454.5, shown with the
    // separator and two decimals of the cell's format.
    EXPECT_EQ(s.text(2, 3), u"2,454.50"_s);
    EXPECT_EQ(s.formula(3, 3), u"1+"_s);
    // The reference had already left the sheet when the workbook was filled, so the error must be
    // stored as part of the formula text.
    EXPECT_EQ(s.formula(2, 10), u"#REF!"_s);
    EXPECT_EQ(s.text(3, 2), u"Beispiel"_s);
    EXPECT_EQ(s.format(3, 2).foreColor, 0xFF0123);
    EXPECT_TRUE(s.format(2, 6).bold);
    EXPECT_EQ(s.format(2, 6).fontName, u"DejaVu Serif"_s);
    EXPECT_EQ(s.border(3, 6, SideRight), (Border{0xFF0000, 1}));
    EXPECT_EQ(s.border(2, 8, SideBottom), (Border{0x008000, 2}));
    EXPECT_TRUE(s.format(7, 100).strikeout);
    // Column 50 has no cell of its own in row 9; the colour comes from the format of the whole
    // row, so this checks that row formats are stored. The strikeout check above does the same for
    // column 7.
    EXPECT_EQ(s.format(50, 9).backColor, 0xEEEEEE);
    EXPECT_EQ(s.spanAt(3, 6), (CellRange{1, 5, 3, 6}));
    EXPECT_EQ(s.note(2, 2), u"Anna Müller:\r\nBitte prüfen"_s);
    // The user text and the shown text of the corner cell are two separate values, and neither may
    // overwrite the other.
    EXPECT_EQ(s.userText(0, 0), u"B3|Summe|A1:D5|Block|~"_s);
    EXPECT_EQ(s.text(0, 0), u"1|1|2|2|4|4"_s);
    EXPECT_EQ(s.userText(3, 0), u"12.5"_s);
    EXPECT_EQ(s.picture(6, 1), qx::test::samplePng(8, 6));
    EXPECT_EQ(s.format(5, 1).checkCaption, u"erledigt"_s);
    EXPECT_EQ(s.columnWidth(1), 22.5);
    EXPECT_EQ(s.columnWidth(0), 6);
    EXPECT_EQ(s.rowHeight(5), 30);
    EXPECT_TRUE(s.rowHidden(12));
    EXPECT_EQ(s.nextColumnPageBreak(0), 4);
    EXPECT_EQ(s.nextRowPageBreak(0), 20);
    EXPECT_EQ(s.frozenColumns(), 1);
    EXPECT_EQ(s.frozenRows(), 2);
    EXPECT_FALSE(s.verticalGridLines());
    EXPECT_EQ(s.printSettings(), book.sheet(1).printSettings());
    EXPECT_FALSE(loaded.sheet(2).calc().autoCalc());
}

TEST(GridStorage, ABlockLoadsAtAnOffsetWithShiftedFormulas)
{
    Workbook source;
    qx::test::fillRichWorkbook(source);
    const QByteArray block = source.saveBlock(1, {2, 1, 4, 3}); // B1:D3
    Workbook target;
    target.setLocale(GridLocale());
    Sheet &t = target.sheet(1);
    t.setMaxColumns(20);
    t.setMaxRows(20);
    t.setText(6, 6, u"replaced"_s);
    t.setText(9, 9, u"stays"_s);
    // The block moves by 3 columns and 4 rows: B3 becomes E7, its range B1:B2 becomes E5:E6, and
    // C2 lands on F6, where it takes the place of "replaced". I9 lies outside the target and keeps
    // its text.
    target.loadBlock(1, {5, 5, 7, 7}, block);
    EXPECT_EQ(t.formula(5, 7), u"SUM(E5:E6)*2"_s);
    EXPECT_EQ(t.text(5, 7), u"2,454.50"_s);
    EXPECT_EQ(t.note(5, 6), u"Anna Müller:\r\nBitte prüfen"_s);
    EXPECT_EQ(t.text(6, 6), u"Beispiel"_s);
    EXPECT_EQ(t.text(9, 9), u"stays"_s);
    // The same block cut to a smaller target.
    target.loadBlock(1, {1, 1, 1, 2}, block);
    // The target has one column and two rows, so only B1:B2 of the block arrives, as A1:A2. A3 and
    // B1 must stay without a cell.
    EXPECT_EQ(t.text(1, 2), u"-7.25"_s);
    EXPECT_EQ(t.cellAt(1, 3), nullptr);
    EXPECT_EQ(t.cellAt(2, 1), nullptr);
}

TEST(GridStorage, SpansInsideABlockTravelWithIt)
{
    Workbook book;
    Sheet &s = book.sheet(1);
    s.addSpan(2, 2, 2, 2);
    s.addSpan(10, 10, 3, 1); // outside the block
    s.addSpan(20, 20, 2, 2); // where the block goes
    const QByteArray block = book.saveBlock(1, {1, 1, 4, 4});
    // The shift is 19 columns and 18 rows, which takes B2:C3 to U20:V21. The old span T20:U21
    // would overlap it in U20, so it has to go; T21 is checked because only the old span covered
    // it. The span at J10 lies outside both areas and stays.
    book.loadBlock(1, {20, 19, 23, 22}, block);
    EXPECT_EQ(s.spanAt(21, 20), (CellRange{21, 20, 22, 21}));
    EXPECT_FALSE(s.spanAt(20, 21));
    EXPECT_EQ(s.spanAt(11, 10), (CellRange{10, 10, 12, 10}));
}

// Whatever the grid takes in, it reads back: the reader's limits are the grid's own.
TEST(GridStorage, EverythingTheGridTakesIsReadBack)
{
    Workbook book;
    Sheet &s = book.sheet(1);
    s.setMaxRows(MaxRowCount);
    s.setMaxColumns(MaxColumnCount);
    s.setValue(1, 1, Value::number(1.7e308));
    // More characters than a 16-bit length could count, so a reader or writer with a narrower
    // length field would be noticed here.
    s.setValue(1, 2, Value::text(QString(70000, u'x')));
    s.setFormula(1, 3, QString(20000, u'(')); // kept as typed, far longer than a formula
    QStringList refs;
    for (int i = 0; i < 700; ++i)
        refs.append(u"XFD1048576"_s);
    // 700 references of 10 characters and 699 plus signs make 7699 characters. All of them point
    // to empty cells, so the parsed formula must give 0.
    s.setFormula(1, 4, refs.join(u'+')); // references as far away as they come
    s.applyFormat(CellRange::cell(2, 1),
                  FormatLayer()
                          .setFontName(QString(400, u'f'))
                          .setFontSize(qInf())
                          .setDecimals(99)
                          .setMinValue(qQNaN())
                          .setDateMin(-99999999)
                          .setCheckCaption(QString(40000, u'c')));
    s.setNote(2, 2, QString(50000, u'n'));
    s.setName(QString(300, u's'));
    s.printSettings().marginLeft = -50;
    s.printSettings().jobName = QString(1000, u'j');
    const QByteArray bytes = book.save();
    Workbook loaded;
    ASSERT_NO_THROW(loaded.load(bytes));
    // Comparing bytes also covers the NaN set as minimum value, which a comparison of numbers
    // would report as different from itself.
    EXPECT_EQ(loaded.save(), bytes);
    EXPECT_EQ(loaded.sheet(1).value(1, 1), Value::number(1.7e308));
    EXPECT_EQ(loaded.sheet(1).formula(1, 4), s.formula(1, 4));
    EXPECT_EQ(loaded.sheet(1).value(1, 4), Value::number(0)); // parsed, not kept as typed
    // The 99 decimals asked for were cut down to the limit, so the stored number is one that the
    // reader accepts.
    EXPECT_EQ(loaded.sheet(1).format(2, 1).decimals, MaxDecimals);
}

TEST(GridStorage, DamagedBytesAreRefusedAndChangeNothing)
{
    Workbook plain;
    Sheet &p = plain.sheet(1);
    // An unusual count, so that its four bytes can be found and patched in the stored workbook.
    p.setMaxRows(4321);
    p.setText(1, 1, u"a"_s);
    p.setText(1, 2, u"b"_s);
    p.addSpan(3, 3, 2, 2);
    p.addSpan(6, 3, 2, 2);
    const QByteArray good = plain.save();
    // A span is stored as left, top, right, bottom; the second one, F3:G4, is therefore 6, 3, 7,
    // 4. The overlap case turns it into D4:G4, which meets the first span C3:D4 in D4.
    const QByteArray spanTwo = le<qint32>(6) + le<qint32>(3) + le<qint32>(7) + le<qint32>(4);
    // The position of the second cell, A2, as column and row. The case that replaces it with 1, 1
    // repeats the position of the first cell, so a repeated cell counts as out of order too.
    const QByteArray cellTwo = le<qint32>(1) + le<qint32>(2);

    // Each case damages one field and keeps the length of the rest, apart from the first three and
    // the one with an extra byte. The two length cases claim far more data than the bytes contain,
    // so the reader has to refuse a count instead of reserving room for it.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int error;
    } cases[] = {
            {"empty", QByteArray(), GridError::InvalidBlock},
            {"foreign bytes", QByteArray("PK\x03\x04 something else"), GridError::InvalidBlock},
            {"a block where a workbook belongs",
             plain.saveBlock(1, {1, 1, 2, 2}),
             GridError::InvalidBlock},
            {"newer version",
             patched(good, le<quint16>(1), le<quint16>(7), 4),
             GridError::NewerBlock},
            {"bytes after the end", good + QByteArray(1, '\0'), GridError::InvalidBlock},
            {"row count beyond the grid",
             patched(good, le<qint32>(4321), le<qint32>(0x7FFFFFFF)),
             GridError::InvalidBlock},
            {"negative row count",
             patched(good, le<qint32>(4321), le<qint32>(-5)),
             GridError::InvalidBlock},
            {"width not a number",
             patched(good, leDouble(10), leDouble(qQNaN())),
             GridError::InvalidBlock},
            {"width infinite",
             patched(good, leDouble(10), leDouble(qInf())),
             GridError::InvalidBlock},
            {"height out of range",
             patched(good, leDouble(12.54), leDouble(-1e300)),
             GridError::InvalidBlock},
            {"overlapping spans",
             patched(good, spanTwo, le<qint32>(4) + le<qint32>(4) + le<qint32>(7) + le<qint32>(4)),
             GridError::InvalidBlock},
            {"span beyond the sheet",
             patched(good,
                     spanTwo,
                     le<qint32>(6) + le<qint32>(3) + le<qint32>(90000) + le<qint32>(4)),
             GridError::InvalidBlock},
            {"cells out of order",
             patched(good, cellTwo, le<qint32>(1) + le<qint32>(1)),
             GridError::InvalidBlock},
            {"cell count near 2^32",
             patched(good,
                     le<quint32>(2) + le<qint32>(1) + le<qint32>(1),
                     le<quint32>(0xFFFFFFF0) + le<qint32>(1) + le<qint32>(1)),
             GridError::InvalidBlock},
            {"text length near 2^31",
             patched(good,
                     le<quint32>(1) + le<quint16>(u'a'),
                     le<quint32>(0x7FFFFFFF) + le<quint16>(u'a')),
             GridError::InvalidBlock},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Workbook target;
        // The target is full of content before the load, so a load that clears or changes
        // something before it notices the damage shows up in the comparison below.
        qx::test::fillRichWorkbook(target);
        const QByteArray before = target.save();
        try {
            target.load(c.bytes);
            ADD_FAILURE() << "the damaged bytes were read";
        } catch (const ComError &e) {
            EXPECT_EQ(e.Number, c.error);
            EXPECT_FALSE(e.Description.isEmpty());
        }
        EXPECT_EQ(target.save(), before);
    }
    // Every shorter prefix of a good workbook is refused.
    for (qsizetype n = 0; n < good.size(); ++n) {
        Workbook target;
        EXPECT_THROW(target.load(good.first(n)), ComError) << "prefix of " << n << " bytes";
    }
}

// Single-byte damage anywhere in a rich workbook or block: each load either succeeds (and the
// result can be shown and stored again) or refuses cleanly and leaves the target as it was,
// and none takes long.
TEST(GridStorage, SingleByteMutationsLoadOrRefuseCleanlyAndFast)
{
    Workbook rich;
    qx::test::fillRichWorkbook(rich);
    const QByteArray book = rich.save();
    const QByteArray block = rich.saveBlock(1, {1, 1, 8, 10});

    // One target serves all rounds. A successful load is undone by loading the saved state again,
    // and a refused one must have left that state alone, so each round starts from the same
    // workbook.
    Workbook target;
    target.sheet(1).setText(1, 1, u"untouched"_s);
    const QByteArray before = target.save();
    int loaded = 0, refused = 0;
    double slowest = 0;
    qx::test::CpuClock total;
    for (int i = 0; i < 4000; ++i) {
        // Every fourth round damages the block, which makes 1000 rounds for the block and 3000 for
        // the workbook.
        const bool isBlock = i % 4 == 3;
        QByteArray bytes = isBlock ? block : book;
        // The position is calculated, not random, so a failure reported with its round number can
        // be repeated exactly.
        const qsizetype at = qsizetype((quint64(i) * 7919u) % quint64(bytes.size()));
        // The mask lies between 1 and 255 and is never 0, so the byte really changes. In round 7
        // it is 1 + 259 % 255 = 5.
        bytes[at] = char(quint8(bytes[at]) ^ quint8(1 + (i * 37) % 255));
        qx::test::CpuClock one;
        try {
            if (isBlock)
                target.loadBlock(1, {2, 2, 20, 20}, bytes);
            else
                target.load(bytes);
            ++loaded;
            (void) allTexts(target);
            (void) target.save();
            target.load(before);
        } catch (const ComError &e) {
            ++refused;
            ASSERT_TRUE(e.Number == GridError::InvalidBlock || e.Number == GridError::NewerBlock)
                    << e.Number;
            ASSERT_EQ(target.save(), before) << "mutation " << i << " at " << at;
        }
        // The time covers the whole round: the load, and after it either the showing, saving and
        // resetting or the check of the unchanged target.
        slowest = std::max(slowest, one.elapsed());
    }
    // Both outcomes have to occur, otherwise one of the two branches above would have gone
    // untested.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    EXPECT_LT(slowest, 100) << "milliseconds for the slowest load";
    EXPECT_LT(total.elapsed(), 10000);
}

} // namespace
