/*
 * Joins the function groups into one list with an index by name. The list is built on first use
 * and not changed afterwards, so an index from find() stays good for at(). Callers must sort out
 * -1 before calling at(), which does not check its index.
 */
#include "FunctionTable.h"

#include "FunctionGroups.h"

#include <QHash>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid::FunctionTable {

namespace {

struct Table
{
    std::vector<FunctionDef> functions;
    QHash<QString, int> byName;
    int ifIndex = -1;

    Table()
    {
        for (auto group : {mathFunctions(),
                           statisticFunctions(),
                           textFunctions(),
                           dateFunctions(),
                           financeFunctions(),
                           logicFunctions()}) {
            for (const FunctionDef &def : group) {
                // The size before push_back is the position this entry is about to take.
                byName.insert(QString::fromUtf16(def.name), int(functions.size()));
                functions.push_back(def);
            }
        }
        ifIndex = byName.value(u"IF"_s, -1);
    }
};

const Table &table()
{
    static const Table t;
    return t;
}

} // namespace

int find(QStringView name)
{
    // Keys are upper case, so "pmt" is raised to "PMT" before the lookup.
    return table().byName.value(name.toString().toUpper(), -1);
}

const FunctionDef &at(int index)
{
    return table().functions[size_t(index)];
}

int count()
{
    return int(table().functions.size());
}

int ifIndex()
{
    return table().ifIndex;
}

} // namespace qx::platform::grid::FunctionTable
