/*
 * Turns typed cell addresses into grid numbers and back, and keeps an ordered list of address and
 * name pairs that is stored as one text. CellAddress::read sends each side of the colon through
 * readPart, which reports an unusable part as column 0 and row 0, so isGood has to pass before the
 * numbers are used. The list holds addresses as plain text and checks neither their form nor
 * duplicates.
 */
#include "GoToList.h"

#include <core/GlobalText.h>
#include <platform/grid/formula/Formula.h>

#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

struct Part
{
    int col = 0;
    int row = 0;
};

Part readPart(const QString &text)
{
    QString letters;
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
        else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            letters.append(c);
        else
            return {}; // no column's letters: the part names no cell
    }
    Part p;
    p.col = letters.isEmpty() ? 0 : platform::grid::columnNumber(letters.toUpper());
    bool ok = false;
    const double row = digits.toDouble(&ok);
    // Without digits ok stays false, and a number from 2147483647 up fails the range test; both
    // give row 0, which isGood rejects. The test stands before the cast so that the conversion to
    // int cannot overflow.
    p.row = ok && row < 2147483647.0 ? int(std::lround(row)) : 0;
    return p;
}

} // namespace

CellAddress CellAddress::read(const QString &text)
{
    CellAddress a;
    a.isRange = text.contains(u':');
    const Part start = readPart(text.section(u':', 0, 0));
    a.col = start.col;
    a.row = start.row;
    if (a.isRange) {
        const Part end = readPart(text.section(u':', 1, 1));
        a.col2 = end.col;
        a.row2 = end.row;
        if (a.col2 < a.col) {
            // D5:A1 ends left of and above its start, so both end numbers become 0. In A5:D1 only
            // the row runs backwards and the end stays at column 4, row 1: a good range may have
            // row2 below row.
            a.col2 = 0;
            if (a.row2 < a.row)
                a.row2 = 0;
        }
    }
    return a;
}

bool CellAddress::isGood(int columnCount, int rowCount) const
{
    if (col < 1 || row < 1 || col > columnCount || row > rowCount)
        return false;
    if (!isRange)
        return true;
    return col2 >= 1 && row2 >= 1 && col2 <= columnCount && row2 <= rowCount;
}

// Writes both corners even for a single cell, as in B3:B3, which of() shortens to B3.
QString CellAddress::blockOf(int col, int row, int col2, int row2)
{
    return platform::grid::columnLetters(col) + QString::number(row) + u':'
           + platform::grid::columnLetters(col2) + QString::number(row2);
}

QString CellAddress::of(int col, int row, int col2, int row2)
{
    if (col != col2 || row != row2)
        return blockOf(col, row, col2, row2);
    return platform::grid::columnLetters(col) + QString::number(row);
}

GoToList GoToList::fromListText(const QString &text)
{
    GoToList list;
    const QStringList fields = text.section(u'~', 0, 0).split(u'|');
    // "B3|Total|~" gives the fields B3, Total and an empty one after the last bar; asking for a
    // complete pair leaves that one out.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        if (fields.at(i).isEmpty())
            break;
        list.m_entries.append({fields.at(i), fields.at(i + 1)});
    }
    return list;
}

QString GoToList::listText() const
{
    QString text;
    for (const Entry &e : m_entries)
        text += e.address + u'|' + e.name + u'|';
    return text + u'~';
}

QStringList GoToList::names() const
{
    QStringList names;
    for (const Entry &e : m_entries)
        names.append(e.name);
    return names;
}

int GoToList::indexOfAddress(const QString &address) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).address.compare(address, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int GoToList::indexOfName(const QString &name) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void GoToList::append(const QString &address, const QString &name)
{
    m_entries.append({address, name});
}

void GoToList::removeAt(int index)
{
    // An index of -1 from a failed search is ignored, here and in rename.
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

void GoToList::rename(int index, const QString &address, const QString &name)
{
    if (index >= 0 && index < m_entries.size())
        m_entries[index] = {address, name};
}

} // namespace qx
