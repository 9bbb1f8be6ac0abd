// The match list's entries: the places of the words in a text, in the lines of code and in the
// cells of a grid, their snippets with the part before and after the found text, their order
// and the count as the label shows it.
#include <features/search/MatchEditors.h>
#include <features/search/MatchList.h>

#include <support/QtGtest.h>

#include <QMap>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Snippets of text memos join the words after the match with this blank, and a blank inside the
// match becomes one too. An expectation written with plain spaces there would fail though it looks
// the same in the output.
const QChar Nbsp(0x00A0);

// A code memo held in memory. Lines count from 1 as in the editor, and selecting does nothing
// because building the entries only reads.
class Lines final : public CodeMatchEditor
{
public:
    explicit Lines(QStringList lines)
        : m_lines(std::move(lines))
    {}
    int lineCount() const override { return int(m_lines.size()); }
    QString lineText(int line) const override { return m_lines.at(line - 1); }
    void select(int, int, int) override {}

private:
    QStringList m_lines;
};

// A sparse grid: a cell missing from the map reads as empty text, and the extent follows from the
// cells that were set.
class Cells final : public GridMatchEditor
{
public:
    // Cells by (column, row).
    QMap<std::pair<int, int>, QString> cells;
    // Each switch of the painting in the order it came, so that a test can check both the order
    // and the number of calls.
    QList<bool> repaints;

    int lastRow() const override
    {
        // The map sorts by column before row, so its last key need not hold the greatest row. With
        // (1,3), (2,7) and (3,3) the last key has row 3 while the result is 7. A grid without
        // cells gives 0.
        int last = 0;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            last = std::max(last, it.key().second);
        return last;
    }
    int lastColumn() const override
    {
        int last = 0;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            last = std::max(last, it.key().first);
        return last;
    }
    QString cellText(int column, int row) const override { return cells.value({column, row}); }
    // Column 1 is A and column 3 is C; the sum yields letters only up to column 26.
    QString columnName(int column) const override { return QString(QChar(u'A' + column - 1)); }
    void setRepaint(bool on) override { repaints << on; }
    void activateCell(int, int) override {}
};

// The snippet with its bold runs in brackets.
QString shown(const MatchEntry &e)
{
    QString text;
    for (const platform::ReportText::Run &run : e.snippet.runs())
        text += run.bold ? u'[' + run.text + u']' : run.text;
    return text;
}

QList<int> starts(const std::vector<MatchEntry> &entries)
{
    QList<int> s;
    for (const MatchEntry &e : entries)
        s << e.start;
    return s;
}

} // namespace

TEST(MatchList, ATextMemoCountsOccurrencesWithoutOverlapACodeLineEachColumn)
{
    // In a text the search goes on behind the last match, so "aaaa" holds "aa" at 0 and 2. A code
    // line is tried at every column, which adds the overlapping match at 1.
    const std::vector<MatchEntry> text = MatchList::InText(u"aaaa"_s, {u"aa"_s});
    EXPECT_EQ(starts(text), (QList<int>{0, 2}));
    EXPECT_EQ(text.at(1).textTag().toInt(), 2);

    const std::vector<MatchEntry> code = MatchList::InCode(Lines({u"aaaa"_s}), {u"aa"_s});
    EXPECT_EQ(starts(code), (QList<int>{0, 1, 2}));
    EXPECT_EQ(code.at(2).codeTag(), u"1|2|2"_s);
}

TEST(MatchList, TheSnippetShowsThePartBeforeTheBoldMatchAndTheWordsAfter)
{
    const QString longWord = u"Donaudampfschifffahrtsgesellschaft"_s; // 34 letters
    const struct
    {
        const char *name;
        QString text;
        QString word;
        QString snippet;
    } cases[] = {
            {"at the very start", u"Angebot folgt"_s, u"angebot"_s,
             u" [Angebot]"_s + Nbsp + u"folgt"_s + Nbsp + Nbsp},
            {"after a word of 25 letters or more", longWord + u" Angebot"_s, u"Angebot"_s,
             u"[Angebot]"_s + Nbsp + Nbsp + Nbsp},
            {"after a shorter word", u"das Angebot gilt"_s, u"Angebot"_s,
             u"das [Angebot]"_s + Nbsp + u"gilt"_s + Nbsp + Nbsp},
            {"inside a word, three letters before", u"Der Apfelbaum"_s, u"baum"_s,
             u"Apfel[baum]"_s + Nbsp + Nbsp + Nbsp},
            {"inside a word, fewer letters before", u"Der Apfelbaum"_s, u"fel"_s,
             u"Der Ap[fel]baum"_s + Nbsp + Nbsp + Nbsp},
            {"across a line end, in the memo's letters", u"Zwei\nWorte bleiben"_s, u"zwei worte"_s,
             u" [Zwei"_s + Nbsp + u"Worte]"_s + Nbsp + u"bleiben"_s + Nbsp + Nbsp},
            {"markers of the user's stay text", u"a |Bold¿ <x> x"_s, u"x"_s,
             u"|Bold¿ <[x]>"_s + Nbsp + u"x"_s + Nbsp + Nbsp},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first entry is compared. In the last case the second x is a match of its own,
        // yet in the first one's snippet it stands as a plain word after the match.
        const std::vector<MatchEntry> entries = MatchList::InText(c.text, {c.word});
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(shown(entries.front()), c.snippet);
    }
    // A code line keeps its blanks as they are.
    const std::vector<MatchEntry> code = MatchList::InCode(Lines({u"x = lade(angebot, 2)"_s}),
                                                           {u"Angebot"_s});
    ASSERT_EQ(code.size(), 1u);
    EXPECT_EQ(shown(code.front()), u"lade([angebot], 2)  "_s);
}

TEST(MatchList, EntriesOrderByPlaceAcrossWordsAndBeyondFiveDigitLines)
{
    // Birne stands at 0 and 14, Apfel at 7. Sorting by the key alone has to interleave the two
    // words by place.
    std::vector<MatchEntry> entries = MatchList::InText(u"Birne, Apfel, Birne"_s,
                                                        {u"Birne"_s, u"Apfel"_s});
    std::sort(entries.begin(), entries.end(), [](const MatchEntry &a, const MatchEntry &b) {
        return a.sortKey < b.sortKey;
    });
    EXPECT_EQ(starts(entries), (QList<int>{0, 7, 14}));
    EXPECT_LT(MatchList::PlaceKey(99999, 9999), MatchList::PlaceKey(100000, 1));
    EXPECT_LT(MatchList::PlaceKey(7, 10000), MatchList::PlaceKey(8, 1));
}

TEST(MatchList, AGridGivesOneEntryPerCellAndWordWithEveryOccurrenceBold)
{
    Cells grid;
    grid.cells[{2, 7}] = u"Angebot und angebot"_s;
    grid.cells[{1, 3}] = u"Preis des Angebots"_s;
    grid.cells[{3, 3}] = u"nichts"_s;
    // The entries come word by word and within a word by row. A3 therefore appears twice, each
    // time with only that word bold, and the cell without a match gives nothing. The tag names the
    // row first: B7 is 7|2.
    const std::vector<MatchEntry> entries = MatchList::InGrid(grid, {u"ANGEBOT"_s, u"Preis"_s});
    QStringList snippets;
    for (const MatchEntry &e : entries)
        snippets << shown(e) + u" @"_s + e.gridTag();
    EXPECT_EQ(snippets,
              (QStringList{u"$A$3: Preis des [Angebot]s @3|1"_s,
                           u"$B$7: [Angebot] und [angebot] @7|2"_s,
                           u"$A$3: [Preis] des Angebots @3|1"_s}));
    // Painting goes off once before the whole run and on once after it, not for each cell or word.
    EXPECT_EQ(grid.repaints, (QList<bool>{false, true}));
}

TEST(MatchList, TheWordsAreTheQuerysBehindTheMarkerElseTheTypedPhrase)
{
    // The marker holds a non-breaking space. The same text typed with an ordinary blank is
    // therefore no marker and is searched as a phrase, as the third check expects.
    const QString marker = u"<Match\u00A0List>"_s;
    const QStringList query{u"Apfel"_s, u"Birne"_s};
    EXPECT_EQ(MatchList::SearchWords(marker, marker, query), query);
    EXPECT_EQ(MatchList::SearchWords(u"zwei Worte"_s, marker, query), QStringList{u"zwei Worte"_s});
    EXPECT_EQ(MatchList::SearchWords(u"<Match List>"_s, marker, query),
              QStringList{u"<Match List>"_s});
    // The sequence ¿|~ separates several words within one typed phrase.
    EXPECT_EQ(MatchList::SearchWords(u"a¿|~b"_s, marker, query), (QStringList{u"a"_s, u"b"_s}));
}

TEST(MatchList, TheCountGroupsItsThousands)
{
    EXPECT_EQ(MatchList::CountText(1234), u"  1,234"_s);
    EXPECT_EQ(MatchList::CountText(7), u"  7"_s);
}
