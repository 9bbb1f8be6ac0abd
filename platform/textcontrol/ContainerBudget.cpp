/*
 * Charges runs, paragraphs, tables and frames to a running LayoutBudget and returns the reason
 * once a limit is passed, which the section reader and writer turn into an exception.
 */
#include "ContainerBudget.h"

#include "DocumentLimits.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::Container {

using DocumentLimits::MaxNesting;
using DocumentLimits::MaxTableNesting;

QString spendRun(LayoutBudget &budget)
{
    if (++budget.runs > DocumentLimits::MaxRuns)
        return u"it changes its format more than %1 times"_s.arg(DocumentLimits::MaxRuns);
    return {};
}

QString spendParagraph(LayoutBudget &budget, qint64 length, Paragraph kind)
{
    if (kind == Paragraph::Own && ++budget.paragraphs > DocumentLimits::MaxParagraphs)
        return u"it holds more than %1 paragraphs"_s.arg(DocumentLimits::MaxParagraphs);
    // Brought paragraphs pay here too; the one added is the paragraph's end, so an empty paragraph
    // costs 1.
    budget.characters += length + 1;
    if (budget.characters > DocumentLimits::MaxCharacters)
        return u"it holds more than %1 characters"_s.arg(DocumentLimits::MaxCharacters);
    return {};
}

QString Nesting::enter(qint64 cells, bool isTable)
{
    // The levels stay raised on refusal, so call leave() only after success.
    ++m_level;
    if (isTable)
        ++m_tableLevel;
    if (m_level > MaxNesting || m_tableLevel > MaxTableNesting)
        return u"tables or frames are nested too deeply"_s;
    // A frame is priced one table level deeper: inside one table, as a cell at level 2.
    const qint64 cost = DocumentLimits::TableCost(cells, m_tableLevel + (isTable ? 0 : 1));
    if (cost > DocumentLimits::MaxCost - m_budget.spent)
        return u"its tables hold too many cells"_s;
    m_budget.spent += cost;
    return {};
}

} // namespace qx::platform::Container
