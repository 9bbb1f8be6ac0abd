// Node titles over several lines: how a title is broken, and the rows of a tree that wraps.
#include "TreeViewFixture.h"

#include <platform/treeview/TreeTitleLines.h>

#include <QFontMetrics>
#include <QImage>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using qx::test::TreeViewFixture;

namespace {

// Adjacent literals join into one string, and the suffix after the last piece covers all of it.
// The tests below use this title wherever one must run past the width or the line limit.
const QString LongTitle = u"Minutes of the planning meeting about the spring catalogue, the new "
                          u"price list, the printer's offer and the delivery dates of the "
                          u"autumn issue, with the notes of every department that took part"_s;

// The wrapped title comes back as one string with U+2028 between its lines. Splitting an empty
// string gives one empty entry, so the empty title expects {QString()} and lines.last() below has
// an entry to read.
QStringList linesOf(const QString &wrapped)
{
    return wrapped.split(QChar::LineSeparator);
}

} // namespace

TEST(TreeTitleLines, BreaksTitlesIntoLinesWithinTheWidth)
{
    const QFont font(u"DejaVu Sans"_s, 9);
    const QFontMetrics metrics(font);
    // Two pixels of slack let "Alpha Beta" fit exactly, while " Gamma" no longer does, so the
    // break has to fall before the third word.
    const int twoWords = metrics.horizontalAdvance(u"Alpha Beta"_s) + 2;
    const struct
    {
        const char *name;
        QString title;
        int width;
        int maxLines;
        QStringList lines; // empty: only the general checks
        bool ellipsis;
    } cases[] = {
            {"a title that fits stays as it is", u"Alpha Beta"_s, 400, 8, {u"Alpha Beta"_s}, false},
            {"a line breaks before the word that does not fit",
             u"Alpha Beta Gamma"_s,
             twoWords,
             8,
             {u"Alpha Beta"_s, u"Gamma"_s},
             false},
            {"a word wider than the line is broken inside", u"x"_s.repeated(30), 60, 8, {}, false},
            {"the line limit ends the last line in an ellipsis", LongTitle, 80, 3, {}, true},
            {"one line is cut with an ellipsis", LongTitle, 120, 1, {}, true},
            {"an empty title is an empty line", QString(), 100, 8, {QString()}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = linesOf(
                TreeTitleLines::wrapped(c.title, font, c.width, c.maxLines));
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines);
        }
        EXPECT_LE(lines.size(), c.maxLines);
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), c.width) << line.toStdString();
        // U+2026 is the ellipsis. Comparing with the flag works both ways: a cut title must end in
        // one, and a complete title must not.
        EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.ellipsis);
        if (c.ellipsis) {
            // Without this a title cut after its first line would still pass the width and limit
            // checks.
            EXPECT_EQ(lines.size(), c.maxLines) << "every line that can show is used";
        } else {
            // Spaces are left out on both sides because a break swallows the space it falls on:
            // the lines "Alpha Beta" and "Gamma" join to "Alpha BetaGamma". For the word broken
            // inside, this shows that no letter went missing.
            EXPECT_EQ(lines.join(QString()).remove(u' '), QString(c.title).remove(u' '))
                    << "nothing of the title is lost";
        }
    }
}

class TreeTitleRows : public TreeViewFixture
{
protected:
    // Only b gets the long title. c keeps its short one and serves as the reference for the height
    // of a single-line row.
    TreeTitleRows()
    {
        tree.resize(220, 400);
        b.setText(LongTitle);
    }
    int rowHeight(const TreeNode &node) { return tree.visualItemRect(itemOf(node)).height(); }
    int lineHeight() { return QFontMetrics(tree.font()).lineSpacing(); }
};

TEST_F(TreeTitleRows, SingleLineTitlesKeepRowsOfOneHeight)
{
    EXPECT_EQ(tree.MaxLines(), 1);
    EXPECT_EQ(rowHeight(b), rowHeight(c));
    EXPECT_LT(rowHeight(b), 2 * lineHeight());
}

TEST_F(TreeTitleRows, WrappedTitlesGrowTheirRowUpToTheLineLimit)
{
    const int single = rowHeight(c);
    tree.setMaxLines(8);
    EXPECT_EQ(rowHeight(c), single) << "a short title keeps its row";
    const int wrapped = rowHeight(b);
    // The single row already holds one line, so two more line heights mean at least three lines.
    // The upper bound works the same way: eight lines are one row plus seven, with two pixels of
    // tolerance.
    EXPECT_GE(wrapped, single + 2 * lineHeight()) << "the long title takes several lines";
    EXPECT_LE(wrapped, single + 7 * lineHeight() + 2) << "never more than eight";

    // If four copies already reach the limit, doubling them again must leave the height unchanged.
    b.setText(LongTitle.repeated(4));
    const int capped = rowHeight(b);
    EXPECT_GE(capped, 8 * lineHeight());
    b.setText(LongTitle.repeated(8));
    EXPECT_EQ(rowHeight(b), capped) << "a longer title stops at eight lines";

    // The rows below move down with the taller row, and the hit tests follow.
    const QPoint inGamma = tree.visualItemRect(itemOf(c)).center();
    // nodeAt takes twips, 15 to a pixel, hence the factor.
    EXPECT_EQ(tree.nodeAt(inGamma.x() * 15.0, inGamma.y() * 15.0), c);
    // visibleNode counts rows from 1 and by node, not by line: root, a, b, c. The tall b is still
    // one row, the third.
    EXPECT_EQ(tree.visibleNode(3), b);
    EXPECT_EQ(tree.visibleNode(4), c);
    EXPECT_FALSE(tree.visibleNode(tree.visibleCount())) << "empty rows below the last node";

    tree.setMaxLines(1);
    EXPECT_EQ(rowHeight(b), single);
}

TEST_F(TreeTitleRows, ANarrowerTreeWrapsTheTitleOverMoreLines)
{
    // A shorter title than LongTitle, because a row already at the eight-line limit could not grow
    // when the tree narrows.
    b.setText(u"Minutes of the planning meeting about the spring catalogue"_s);
    tree.setMaxLines(8);
    const int wide = rowHeight(b);
    ASSERT_GT(wide, rowHeight(c));
    tree.resize(140, 400);
    // Runs what the resize left in the event queue, so that the height is measured afterwards.
    QCoreApplication::processEvents();
    EXPECT_GT(rowHeight(b), wide);
    tree.resize(2000, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(rowHeight(b), rowHeight(c)) << "wide enough for the whole title on one line";
}

// What shows: text on the row's first and last line, none beyond the tree's right edge.
TEST_F(TreeTitleRows, EveryLineOfAWrappedTitleIsDrawnInsideTheRow)
{
    tree.setMaxLines(8);
    const QImage shot = tree.viewport()->grab().toImage();
    const QRect row = tree.visualItemRect(itemOf(b));
    // The pixel in the row's top right corner stands for the background. Text drawn there would
    // turn the ink checks upside down.
    const QColor background = shot.pixelColor(row.right() - 1, row.top() + 1);
    const auto inkBetween = [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (shot.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    // Leaves out the first 20 pixels, where a node's picture has its place, so that a picture does
    // not count as text.
    const int textLeft = row.left() + 20;
    // With more than four lines, the bands checked for the first and the last line cannot overlap.
    ASSERT_GT(row.height(), 4 * lineHeight());
    EXPECT_TRUE(inkBetween(row.top(), row.top() + lineHeight(), textLeft, row.right()));
    EXPECT_TRUE(inkBetween(row.bottom() - lineHeight(), row.bottom(), textLeft, row.right()));
    // QRect::right() is the last column inside the row and the scan excludes its end, so this
    // looks at the row's last three columns.
    EXPECT_FALSE(inkBetween(row.top(), row.bottom(), row.right() - 2, row.right() + 1))
            << "the lines end before the edge";
}
