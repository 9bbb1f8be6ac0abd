// The go-to box of a calculation memo: its named cells and blocks, the one text the memo stores
// them in, and the reading of a typed address.
#pragma once

#include <QList>
#include <QString>

namespace qx {

// An address as the go-to box reads it: "B3" or "A1:D5"; letters and digits are collected
// wherever they stand (12B is B12). End column 0 when the end lies left of the start.
struct CellAddress
{
    int col = 0;
    int row = 0;
    int col2 = 0;
    int row2 = 0;
    bool isRange = false;

    static CellAddress read(const QString &text);
    // A good address lies on the grid: start (and with a range end) above 0 and within the
    // column and row counts.
    bool isGood(int columnCount, int rowCount) const;
    // "B3" or, for more than one cell, "A1:D5".
    static QString of(int col, int row, int col2, int row2);
    static QString blockOf(int col, int row, int col2, int row2);
};

class GoToList final
{
public:
    struct Entry
    {
        QString address;
        QString name;
        bool operator==(const Entry &) const = default;
    };

    // "B3|Total|A1:D5|Sales|~": address, name, ... and "~"; an empty list is "~". The reader
    // takes the part before the first "~" and stops at the first empty address.
    static GoToList fromListText(const QString &text);
    QString listText() const;

    const QList<Entry> &entries() const { return m_entries; }
    QStringList names() const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }
    // Compared without regard to letter case; -1 when none.
    int indexOfAddress(const QString &address) const;
    int indexOfName(const QString &name) const;
    void append(const QString &address, const QString &name);
    void removeAt(int index);
    void rename(int index, const QString &address, const QString &name);

private:
    QList<Entry> m_entries;
};

} // namespace qx
