/*
 * Keeps a result in memory as one flat array of values and reads it through a row position. The
 * position runs from -1 (before the first row) to the row count (after the last), and reading a
 * value needs it strictly between the two. Access by name is resolved to an index through the
 * shared column set, then goes the same way as access by index. Misuse is raised as an error with
 * ADO's wording.
 */
#include "Recordset.h"
#include "AdoError.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ado {

// Inserting replaces an equal key, so filling from the back leaves the lowest index: ID, Name, id
// gives 0 for "id".
ColumnSet::ColumnSet(QStringList names)
    : m_names(std::move(names))
{
    m_byFoldedName.reserve(m_names.size());
    // The first of two equal names wins, as in ADO's Fields collection.
    for (int i = int(m_names.size()) - 1; i >= 0; --i)
        m_byFoldedName.insert(m_names.at(i).toCaseFolded(), i);
}

int ColumnSet::indexOf(const QString &name) const
{
    return m_byFoldedName.value(name.toCaseFolded(), -1);
}

// NULL also comes out as an empty string; IsNull tells the two apart.
QString Field::Text() const
{
    if (Value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(Value.toByteArray());
    return Value.toString();
}

QByteArray Field::Bytes() const
{
    if (Value.typeId() == QMetaType::QByteArray)
        return Value.toByteArray();
    return Value.toString().toUtf8();
}

// The values must hold rowCount times the column count entries, which is not checked here. The
// cursor starts at 0: on the first row, or at EOF when there are no rows.
Recordset::Recordset(std::shared_ptr<const ColumnSet> columns,
                     std::vector<QVariant> values,
                     int rowCount)
    : m_columns(std::move(columns))
    , m_values(std::move(values))
    , m_rowCount(rowCount)
    , m_open(true)
{}

// Ends the life of references returned by Value. The column set is only let go, so other
// recordsets sharing it keep theirs.
void Recordset::Close()
{
    m_values.clear();
    m_columns.reset();
    m_rowCount = 0;
    m_position = 0;
    m_open = false;
}

namespace {
[[noreturn]] void raiseNoCurrentRecord()
{
    throw DatabaseError(
            AdoError{adErrNoCurrentRecord,
                     u"Either BOF or EOF is True, or the current record has been deleted."_s,
                     {},
                     u"ADODB.Recordset"_s,
                     ErrorKind::Other});
}
} // namespace

void Recordset::MoveNext()
{
    if (!m_open)
        raiseClosed(u"ADODB.Recordset"_s);
    // With 3 rows the step from 2 to 3 is allowed and reaches EOF; the next one raises.
    if (m_position >= m_rowCount)
        raiseNoCurrentRecord();
    ++m_position;
}

void Recordset::MovePrevious()
{
    if (!m_open)
        raiseClosed(u"ADODB.Recordset"_s);
    if (m_position < 0)
        raiseNoCurrentRecord();
    --m_position;
}

void Recordset::MoveFirst()
{
    if (!m_open)
        raiseClosed(u"ADODB.Recordset"_s);
    m_position = 0;
}

void Recordset::MoveLast()
{
    if (!m_open)
        raiseClosed(u"ADODB.Recordset"_s);
    // An empty recordset stays at 0, which already counts as EOF.
    m_position = m_rowCount > 0 ? m_rowCount - 1 : 0;
}

int Recordset::FieldCount() const
{
    return m_columns ? m_columns->count() : 0;
}

int Recordset::columnIndex(const QString &name) const
{
    const int index = m_columns ? m_columns->indexOf(name) : -1;
    if (index < 0)
        throw DatabaseError(AdoError{adErrItemNotFound,
                                     u"Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal: '%1'."_s.arg(name),
                                     {},
                                     u"ADODB.Fields"_s,
                                     ErrorKind::Other});
    return index;
}

void Recordset::requireCurrentRow() const
{
    if (!m_open)
        raiseClosed(u"ADODB.Recordset"_s);
    if (m_position < 0 || m_position >= m_rowCount)
        raiseNoCurrentRecord();
}

// The reference points into m_values, so copy the value if it must outlive the recordset or a
// Close.
const QVariant &Recordset::Value(int index) const
{
    requireCurrentRow();
    if (index < 0 || index >= m_columns->count())
        throw DatabaseError(AdoError{adErrItemNotFound,
                                     u"Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal: %1."_s.arg(index),
                                     {},
                                     u"ADODB.Fields"_s,
                                     ErrorKind::Other});
    // Row 2, column 1 of 3 columns is entry 2 * 3 + 1 = 7. The checks above rule out negative
    // numbers before the casts.
    return m_values[size_t(m_position) * size_t(m_columns->count()) + size_t(index)];
}

const QVariant &Recordset::Value(const QString &name) const
{
    // Checked before the name lookup, so a closed recordset or one at EOF reports that rather than
    // an unknown column.
    requireCurrentRow();
    return Value(columnIndex(name));
}

Field Recordset::Fields(int index) const
{
    // Value goes first because it checks the row and the index, which the name lookup below relies
    // on.
    const QVariant &value = Value(index);
    return Field{m_columns->name(index), value};
}

Field Recordset::Fields(const QString &name) const
{
    requireCurrentRow();
    const int index = columnIndex(name);
    return Field{m_columns->name(index), Value(index)};
}

} // namespace qx::platform::ado
