// DocumentContainer::refusal(): whether an edit leaves a document that save() still stores,
// by the rules of the container's budget, walking the document only when the edit brings
// tables, frames or input fields.
#include "DocumentContainer.h"

#include "ContainerBudget.h"
#include "ContainerStream.h"
#include "DocumentCompression.h"
#include "DocumentLimits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

using namespace Container;

namespace {

// Pays the tables and frames inside frame but those that lie wholly in [from, to), the
// selection that an addition replaces; false when they break the limits.
bool spendFrames(const QTextFrame *frame, Nesting &nesting, int from, int to)
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (const QTextFrame *child : children) {
        // Both ends must lie in the range: with a selection from 10 to 20, a table from 12 to 18
        // goes unpaid with all it holds, while one from 5 to 15 is paid. An empty range skips
        // nothing, since a frame cannot end before it starts.
        if (child->firstPosition() >= from && child->lastPosition() < to)
            continue;
        const auto *table = qobject_cast<const QTextTable *>(child);
        // Widened before the product, so that many rows and columns cannot overflow an int; a
        // plain frame costs one cell.
        const qint64 cells = table ? qint64(table->rows()) * table->columns() : 1;
        // enter() comes before the child's own frames and leave() after them, so each is weighed
        // at its real depth. After a failure nesting stays entered, and the caller has to give it
        // up.
        if (!nesting.enter(cells, table != nullptr).isEmpty()
            || !spendFrames(child, nesting, from, to))
            return false;
        nesting.leave(table != nullptr);
    }
    return true;
}

// Characters of the texts: stored as UTF-8 they take at most three bytes each.
qint64 storedBytesAtMost(const QList<const QTextDocument *> &parts, const DocumentAddition &addition)
{
    // A surrogate pair counts as two characters and takes four bytes, so three for each still
    // covers it. The selection's characters are not taken off, which keeps the sum on the high
    // side.
    constexpr qint64 BytesPerCharacter = 3;
    qint64 characters = addition.content ? addition.content->characterCount() : 0;
    for (const QTextDocument *part : parts)
        characters += part ? part->characterCount() : 0;
    return characters * BytesPerCharacter + addition.bytes;
}

// Counts the input fields in part, leaving out those inside the selection from..to; with the
// default to of -1 it counts them all.
qint64 embeddedObjectsIn(const QTextDocument &part, int from = 0, int to = -1)
{
    qint64 count = 0;
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!isEmbeddedObject(fragment.charFormat()))
                continue;
            if (to >= 0 && fragment.position() >= from
                && fragment.position() + fragment.length() <= to)
                continue; // replaced by the addition
            // Neighbouring objects of equal format share one fragment, so its length is their
            // number.
            count += fragment.length();
        }
    }
    return count;
}

bool bringsFrames(const QTextDocument &content)
{
    return !content.rootFrame()->childFrames().isEmpty();
}

QString widestTableOf(const QTextFrame *frame)
{
    for (const QTextFrame *child : frame->childFrames()) {
        const auto *table = qobject_cast<const QTextTable *>(child);
        if (table && table->columns() > DocumentLimits::MaxColumns)
            return u"a table would have more than %L1 columns"_s.arg(DocumentLimits::MaxColumns);
        if (QString wide = widestTableOf(child); !wide.isEmpty())
            return wide;
    }
    return {};
}

} // namespace

// Returns the reason to show, or an empty string when the edit may go ahead; nothing is changed.
// Null entries in parts stand for texts the document does not have. The simple limits come first,
// and the cell and nesting budget last, because it visits the frames of all parts.
QString DocumentContainer::refusal(const QList<const QTextDocument *> &parts,
                                   int textFrames,
                                   const QTextCursor &at,
                                   const DocumentAddition &addition)
{
    const QTextDocument *content = addition.content;
    if (storedBytesAtMost(parts, addition) > DocumentCompression::MaxBodyBytes)
        return u"the text would then be larger than %L1 MB"_s.arg(DocumentCompression::MaxBodyBytes
                                                                  >> 20);
    if (qint64(textFrames) + addition.textFrames > DocumentLimits::MaxTextFrames)
        return u"the text would then hold more than %L1 text frames"_s.arg(
                DocumentLimits::MaxTextFrames);
    // A null cursor has no selection and matches no part, so nothing then counts as replaced.
    const int from = at.selectionStart();
    const int to = at.hasSelection() ? at.selectionEnd() : from;
    const QTextDocument *edited = at.isNull() ? nullptr : at.document();
    const qint64 addedObjects = addition.embeddedObjects
                                + (content ? embeddedObjectsIn(*content) : 0);
    // An edit without input fields cannot raise their number and skips the walk. With 1000 fields
    // in the text, replacing one by another gives 999 + 1 = 1000 and passes; counting the selected
    // one too would refuse it.
    if (addedObjects > 0) {
        qint64 objects = addedObjects;
        for (const QTextDocument *part : parts) {
            if (part)
                objects += part == edited ? embeddedObjectsIn(*part, from, to)
                                          : embeddedObjectsIn(*part);
        }
        if (objects > DocumentLimits::MaxEmbeddedObjects)
            return u"the text would then embed more than %L1 input fields"_s.arg(
                    DocumentLimits::MaxEmbeddedObjects);
    }
    const bool addsTable = addition.tableRows > 0 && addition.tableColumns > 0;
    // tableWidth covers growth: a table of 998 columns that gains 3 comes with tableColumns 3 but
    // tableWidth 1001, and is refused.
    if (std::max(addition.tableColumns, addition.tableWidth) > DocumentLimits::MaxColumns)
        return u"a table would have more than %L1 columns"_s.arg(DocumentLimits::MaxColumns);
    if (content) {
        if (QString wide = widestTableOf(content->rootFrame()); !wide.isEmpty())
            return wide;
    }
    if (!addsTable && addition.textFrames == 0 && !(content && bringsFrames(*content)))
        return {};

    const QString tooDeep = u"tables would then be nested more than %L1 deep"_s.arg(
            DocumentLimits::MaxTableNesting);
    const QString tooMany = u"tables in the text would then hold more than %L1 cells"_s.arg(
            DocumentLimits::MaxCost / DocumentLimits::TableCost(1, 1));
    // One budget serves all parts, so that their cells add up, while each part gets its own
    // Nesting and starts at the outermost level.
    LayoutBudget budget;
    for (const QTextDocument *part : parts) {
        Nesting nesting(budget);
        if (part && !spendFrames(part->rootFrame(), nesting, from, part == edited ? to : from))
            return tooMany;
    }
    // Text frames stand beside each other, so each gets a fresh Nesting and pays one cell. The sum
    // was held to MaxTextFrames above and cannot overflow here.
    for (int frame = 0; frame < textFrames + addition.textFrames; ++frame) {
        if (!Nesting(budget).enter(1, /*isTable*/ false).isEmpty())
            return tooMany;
    }
    // Climbs from the innermost frame at the cursor and stops before the root frame, which is no
    // level of its own.
    QList<bool> around; // outermost first: table or frame
    for (const QTextFrame *frame = at.isNull() ? nullptr : at.currentFrame();
         frame && frame->parentFrame();
         frame = frame->parentFrame())
        around.prepend(qobject_cast<const QTextTable *>(frame) != nullptr);
    // A table that grows pays its new cells at its own level.
    const bool grows = addsTable && addition.growsTable && !around.isEmpty() && around.last();
    if (grows)
        around.removeLast();
    Nesting nesting(budget);
    // These levels were paid for with their parts, so they enter with 0 cells and only their depth
    // can fail.
    for (const bool isTable : std::as_const(around)) {
        if (!nesting.enter(0, isTable).isEmpty())
            return tooDeep;
    }
    const auto refusalOf = [&](const QString &outside) {
        return outside.contains(u"nested"_s) ? tooDeep : tooMany;
    };
    if (addsTable) {
        if (QString outside = nesting.enter(qint64(addition.tableRows) * addition.tableColumns,
                                            /*isTable*/ true);
            !outside.isEmpty())
            return refusalOf(outside);
        // Left at once, so that content is weighed beside the new table and not inside it.
        nesting.leave(/*isTable*/ true);
    }
    if (content) {
        // The content's own tables and frames, nested in what surrounds the cursor.
        QList<std::pair<const QTextFrame *, int>> pending; // frame, index of its next child
        pending.append({content->rootFrame(), 0});
        while (!pending.isEmpty()) {
            // Both names refer into pending, so they must not be used after the append() or
            // removeLast() below.
            auto &[frame, next] = pending.last();
            const QList<QTextFrame *> children = frame->childFrames();
            if (next >= children.size()) {
                // The root frame at the bottom of the stack was not entered, so it must not be
                // left either.
                if (pending.size() > 1)
                    nesting.leave(qobject_cast<const QTextTable *>(frame) != nullptr);
                pending.removeLast();
                continue;
            }
            const QTextFrame *child = children.at(next++);
            const auto *table = qobject_cast<const QTextTable *>(child);
            const qint64 cells = table ? qint64(table->rows()) * table->columns() : 1;
            if (QString outside = nesting.enter(cells, table != nullptr); !outside.isEmpty())
                return refusalOf(outside);
            pending.append({child, 0});
        }
    }
    return {};
}

} // namespace qx::platform
