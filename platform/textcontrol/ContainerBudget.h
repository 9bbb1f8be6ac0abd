// What a stored document may cost to hold and lay out: the budget of its whole text (body,
// header, footer and the rest) and the tables and frames nested in it. The writer, the reader
// and the check of an edit apply the same rules, so that nothing stored is refused.
#pragma once

#include <QString>
#include <QtGlobal>

namespace qx::platform::Container {

// What the tables and frames of a whole document (body, header and footer) cost to lay out.
struct LayoutBudget
{
    qint64 spent = 0;
    // Characters that show an embedded window, in all parts together.
    qint64 embeddedObjects = 0;
    // Characters of all parts together, a paragraph's end among them.
    qint64 characters = 0;
    qint64 paragraphs = 0;
    qint64 runs = 0;
};

// Why one more run of format does not fit the document; empty when it does. Every run is shaped
// on its own, in a cell too: the runs bound how much text a document's tables hold.
QString spendRun(LayoutBudget &budget);

// How a paragraph came to be. A table cell or frame brings its first paragraph, and the one
// behind it, with it: those are paid for by the cell's cost, not from the paragraphs.
enum class Paragraph { Own, BroughtByFrame };

// Why a paragraph of length characters does not fit the document; empty when it does. The
// whole text is held in memory and laid out paragraph by paragraph.
QString spendParagraph(LayoutBudget &budget, qint64 length, Paragraph kind);

// The tables and frames around the part being written or read, paid from the budget. The
// writer and the reader apply the same rules, so that nothing stored is refused.
class Nesting final
{
public:
    explicit Nesting(LayoutBudget &budget)
        : m_budget(budget)
    {}

    // Why the table (rows x columns cells) or frame (one cell) breaks the limits; empty when
    // it fits.
    QString enter(qint64 cells, bool isTable);

    void leave(bool isTable)
    {
        --m_level;
        if (isTable)
            --m_tableLevel;
    }

private:
    LayoutBudget &m_budget;
    int m_level = 0;
    int m_tableLevel = 0;
};

} // namespace qx::platform::Container
