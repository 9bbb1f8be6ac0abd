// The end tags a document may leave out, and the records linked into parents and children.
#include "HtmlEngine.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::html {

// Makes room at index by putting a copy of the record there in front of it, so the caller can
// overwrite the copy with a new tag. Returns false, with nothing changed, when the list is full or
// index is not valid, so it cannot append at the end. Parent and child links are positions as well
// and are not shifted here, so they have to be built after the insertion.
bool HtmlEngine::mInsertElement(qint16 index)
{
    if (m_elements.size() >= MaxElements || !isValidIndex(index))
        return false;
    m_elements.insert(index, m_elements[index]);
    // Keeps intIndex equal to the list position; mintBuildChildren copies it into intParent.
    for (qsizetype i = index + 1; i < m_elements.size(); ++i)
        m_elements[i].intIndex = qint16(i);
    m_elements[index].intIndex = index;
    return true;
}

// Merges all closers into the list in one pass. Each before is a position in the list as it was
// scanned and must be below its size, since a closer is placed just ahead of an existing record.
void HtmlEngine::insertClosers(QList<ClosingRecord> closers)
{
    if (closers.isEmpty())
        return;
    // Each record put in is a copy of the one it stands before, with the closer's code and text.
    std::stable_sort(closers.begin(), closers.end(), [](const auto &a, const auto &b) {
        // closeMissing meets an outer row before a nested one, though the outer closer belongs
        // further on, so places can arrive as 9, 4. The merge only moves forward and needs 4, 9.
        return a.before < b.before;
    });
    // When the limit is near, closers are cut from the end of the sorted list, so those latest in
    // the document are dropped. A negative room counts as zero because resize needs a size of at
    // least 0.
    const qsizetype room = MaxElements - m_elements.size();
    if (closers.size() > room)
        closers.resize(qMax<qsizetype>(room, 0));
    QList<tHtmlElement> records;
    records.reserve(m_elements.size() + closers.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        for (; next < closers.size() && closers[next].before == i; ++next) {
            // This copy has to be taken before the record itself is moved into the new list below.
            tHtmlElement closer = m_elements[i];
            closer.lngTagCode = closers[next].code;
            closer.strText = closers[next].text;
            records.append(std::move(closer));
        }
        records.append(std::move(m_elements[i]));
    }
    for (qsizetype i = 0; i < records.size(); ++i)
        records[i].intIndex = qint16(i);
    m_elements = std::move(records);
}

// A scan never reaches a closer put in by an earlier one, so each pass finds its places first
// and puts all its closers in at once.
void HtmlEngine::closeParagraphs()
{
    QList<ClosingRecord> closers;
    qsizetype i = 0;
    while (i < m_elements.size()) {
        if (m_elements[i].lngTagCode != Paragraph) {
            ++i;
            continue;
        }
        // With paragraphs at 0 and 2, the scan from 0 stops at 2 and notes a closer before 2; j
        // drops to 1, so i becomes 2 and the second paragraph gets its own scan. A paragraph that
        // meets none of these codes before the end of the list gets no closer.
        qsizetype j = i + 1;
        for (; j < m_elements.size(); ++j) {
            const qint32 code = m_elements[j].lngTagCode;
            if (code == ParagraphEnd)
                break;
            if (code == Paragraph || code == Table || code == CellEnd) {
                closers.append({j, ParagraphEnd, u"</P>"_s});
                // The record that ended the paragraph is looked at next.
                --j;
                break;
            }
        }
        i = j + 1;
    }
    insertClosers(std::move(closers));
}

// For each opener, looks forward for the first code that settles it: one in closesIt means the end
// tag is there, one in endsIt means it was left out and belongs just before that record. Reaching
// the end of the list adds nothing.
void HtmlEngine::closeMissing(qint32 opener,
                              const QList<qint32> &closesIt,
                              const QList<qint32> &endsIt,
                              qint32 closer,
                              const QString &closerText)
{
    QList<ClosingRecord> closers;
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].lngTagCode != opener)
            continue;
        int depth = 0;
        for (qsizetype j = i + 1; j < m_elements.size(); ++j) {
            const qint32 code = m_elements[j].lngTagCode;
            // Everything inside a nested table is passed over, so its rows and cells cannot settle
            // the outer opener. For a cell at 3, a table from 5 to 9 and a cell at 10, depth is 1
            // from 5 and 0 again after 9, and the closer goes before 10.
            if (depth > 0) {
                if (code == Table)
                    ++depth;
                else if (code == TableEnd)
                    --depth;
                continue;
            }
            if (closesIt.contains(code))
                break;
            if (code == Table) {
                depth = 1;
                continue;
            }
            if (endsIt.contains(code)) {
                closers.append({j, closer, closerText});
                break;
            }
        }
    }
    insertClosers(std::move(closers));
}

// Rows must come before cells, because a cell's scan stops at a row end but not at a row start.
// For row 0, cell 1, row 2, cell 3, table end 4, the row pass puts an end before 2, and cell 1 is
// then closed inside its own row. In the other order its closer would land before 3, in the second
// row.
void HtmlEngine::mAddMissingEndTags()
{
    closeParagraphs();
    closeMissing(Row, {RowEnd}, {Row, TableEnd}, RowEnd, u"</TR>"_s);
    closeMissing(Cell, {CellEnd}, {Cell, RowEnd, TableEnd}, CellEnd, u"</TD>"_s);
}

// Record 0 is the root of the tree. Its count comes back as the return value, while the counts of
// nested containers are written during the walk.
void HtmlEngine::mBuildHierarchy()
{
    if (m_elements.isEmpty())
        return;
    qint16 cursor = 0;
    m_elements[0].intChildCount = mintBuildChildren(cursor, 0);
}

// Links the records after cursor in one forward pass. A closer ends the innermost open container
// without its code being compared with the opener's, so missing end tags have to be filled in
// beforehand.
qint16 HtmlEngine::mintBuildChildren(qint16 &cursor, qint16 parent)
{
    // One frame per open container, on the heap: a deep document cannot exhaust the stack.
    struct Frame
    {
        qint16 parent;
        qint16 children;
    };
    QList<Frame> open{{parent, 0}};
    m_elements[parent].aintChildren.clear();
    const auto count = qint16(m_elements.size());
    // Input that ends with containers still open gets their counts written here, innermost first;
    // the first frame's count is returned instead.
    const auto closeAll = [&] {
        while (open.size() > 1) {
            m_elements[open.last().parent].intChildCount = open.last().children;
            open.removeLast();
        }
        return open.first().children;
    };
    for (;;) {
        if (cursor >= count)
            return closeAll();
        ++cursor;
        if (cursor >= count)
            return closeAll();
        // This reference points into open, so the count has to be raised before the append below,
        // which may move the frames.
        Frame &frame = open.last();
        tHtmlElement &container = m_elements[frame.parent];
        container.aintChildren.resize(frame.children + 1);
        container.aintChildren[frame.children] = cursor;
        tHtmlElement &record = m_elements[cursor];
        record.intParent = container.intIndex;
        record.intChildPos = frame.children;
        if (record.blnIsTag && IsOpener(record.lngTagCode)) {
            ++frame.children;
            record.aintChildren.clear();
            open.append({cursor, 0});
            continue;
        }
        if (record.blnIsTag && IsCloser(record.lngTagCode)) {
            // The closer stays one past the children; the container is done.
            if (open.size() == 1)
                return frame.children;
            m_elements[frame.parent].intChildCount = frame.children;
            open.removeLast();
            continue;
        }
        ++frame.children;
    }
}

// Parent 0 counts as no parent, so records directly under the root get false, and parent is left
// as it was.
bool HtmlEngine::mblnGetParent(const tHtmlElement &element, tHtmlElement &parent) const
{
    if (element.intParent < 1 || !isValidIndex(element.intParent))
        return false;
    parent = m_elements[element.intParent];
    return true;
}

// Finds the nearest ancestor with the tag code, not counting the element itself or record 0. The
// ancestor argument is written only on success.
bool HtmlEngine::mblnFindAncestor(const tHtmlElement &element,
                                  tHtmlElement &ancestor,
                                  qint32 tagCode) const
{
    tHtmlElement current = element;
    // Each step goes to a lower index, so the walk ends even in a damaged tree.
    for (int steps = 0; steps < MaxElements; ++steps) {
        tHtmlElement parent;
        if (!mblnGetParent(current, parent) || parent.intIndex >= current.intIndex)
            return false;
        if (parent.lngTagCode == tagCode) {
            ancestor = std::move(parent);
            return true;
        }
        current = std::move(parent);
    }
    return false;
}

bool HtmlEngine::mblnGetFirstChild(const tHtmlElement &element, tHtmlElement &child) const
{
    // The count is tested as well as the list, because an empty container still holds its closer
    // as entry 0 of aintChildren; without the test the closer would pass for a child.
    if (element.intChildCount < 1 || element.aintChildren.isEmpty()
        || !isValidIndex(element.aintChildren.first()))
        return false;
    child = m_elements[element.aintChildren.first()];
    return true;
}

// Goes through the parent, so a record directly under the root has no next sibling here.
bool HtmlEngine::mblnGetNextSibling(const tHtmlElement &element, tHtmlElement &sibling) const
{
    tHtmlElement parent;
    if (!mblnGetParent(element, parent))
        return false;
    const qsizetype next = element.intChildPos + 1;
    // With three children, aintChildren has a fourth entry for the closer; from position 2, next
    // is 3 and the count stops the step onto it.
    if (next >= parent.intChildCount || next >= parent.aintChildren.size()
        || !isValidIndex(parent.aintChildren[next]))
        return false;
    sibling = m_elements[parent.aintChildren[next]];
    return true;
}

} // namespace qx::html
