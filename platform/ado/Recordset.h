// A recordset: the rows a statement returned, read with a current-row cursor.
#pragma once

#include "AdoTypes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace qx::platform::ado {

// Column names of a result, shared by every recordset that one prepared statement returns.
class ColumnSet
{
public:
    explicit ColumnSet(QStringList names);

    int count() const { return int(m_names.size()); }
    const QString &name(int index) const { return m_names.at(index); }
    // Case-insensitive, as field names are in ADO; -1 when there is no such column.
    int indexOf(const QString &name) const;

private:
    QStringList m_names;
    QHash<QString, int> m_byFoldedName;
};

// One field of the current row. Value is NULL (an invalid QVariant) for SQL NULL; binary
// columns hold a QByteArray, dates a QDateTime in local time, booleans a bool.
struct Field
{
    QString Name;
    QVariant Value;

    bool IsNull() const { return Value.isNull(); }
    // Binary content as text unchanged (UTF-8), text content as it is.
    QString Text() const;
    // Text content as UTF-8 bytes, binary content as it is.
    QByteArray Bytes() const;
};

// A static snapshot of the rows, so RecordCount is always known and the statement that made it
// may run again while the recordset is read. EOF and BOF are C macros, hence IsEOF and IsBOF.
class Recordset
{
public:
    Recordset() = default; // closed
    Recordset(std::shared_ptr<const ColumnSet> columns, std::vector<QVariant> values, int rowCount);

    ObjectState State() const { return m_open ? adStateOpen : adStateClosed; }
    void Close();

    bool IsEOF() const { return !m_open || m_position >= m_rowCount; }
    bool IsBOF() const { return !m_open || m_position < 0 || m_rowCount == 0; }
    int RecordCount() const { return m_open ? m_rowCount : -1; }
    void MoveNext();
    void MovePrevious();
    void MoveFirst();
    void MoveLast();

    int FieldCount() const;
    // Raise adErrNoCurrentRecord at BOF/EOF and adErrItemNotFound for an unknown column.
    Field Fields(int index) const;
    Field Fields(const QString &name) const;
    const QVariant &Value(int index) const;
    const QVariant &Value(const QString &name) const;

private:
    int columnIndex(const QString &name) const;
    void requireCurrentRow() const;

    std::shared_ptr<const ColumnSet> m_columns;
    std::vector<QVariant> m_values; // row-major
    int m_rowCount = 0;
    int m_position = 0;
    bool m_open = false;
};

} // namespace qx::platform::ado
