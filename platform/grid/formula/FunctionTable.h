// The functions that formulas may call, by name.
#pragma once

#include "FormulaValue.h"

#include <QStringView>

namespace qx::platform::grid {

class FunctionArgs;

struct FunctionDef
{
    const char16_t *name; // upper case, as the function-name table of the program writes it
    int minArgs;
    int maxArgs;
    bool isVolatile; // recalculated on every change: TODAY, NOW, RAND
    Value (*call)(FunctionArgs &args);
};

namespace FunctionTable {

// Index of a function by name in any letter case; -1 when there is none.
int find(QStringView name);
const FunctionDef &at(int index);
int count();
// IF is evaluated lazily: only the branch that its condition picks.
int ifIndex();

} // namespace FunctionTable

} // namespace qx::platform::grid
