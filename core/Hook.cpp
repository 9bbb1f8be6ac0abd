#include "Hook.h"

#include <algorithm>
#include <vector>

namespace qx {

namespace {

// Made on first use: hooks are inline variables of many libraries, made before main in no
// set order.
std::vector<HookBase *> &registry()
{
    static std::vector<HookBase *> hooks;
    return hooks;
}

} // namespace

HookBase::HookBase(const char *name)
    : m_name(name)
{
    registry().push_back(this);
}

HookBase::~HookBase()
{
    auto &hooks = registry();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

namespace Hooks {

QList<const HookBase *> All()
{
    QList<const HookBase *> hooks(registry().begin(), registry().end());
    std::stable_sort(hooks.begin(), hooks.end(), [](const HookBase *a, const HookBase *b) {
        return a->name() < b->name();
    });
    return hooks;
}

QList<HookState> States()
{
    QList<HookState> states;
    for (const HookBase *hook : All())
        states.append({hook->name(), hook->isSet()});
    return states;
}

} // namespace Hooks
} // namespace qx
