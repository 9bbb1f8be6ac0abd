/*
 * Runs the installed provider anew at each request, storing no facts itself, and answers nothing
 * while the provider is empty.
 */
#include "MemoWindowFacts.h"

namespace qx {

namespace {
MemoWindowFacts::Provider &providerSlot()
{
    static MemoWindowFacts::Provider provider;
    return provider;
}
} // namespace

std::optional<MemoWindowFacts> MemoWindowFacts::current()
{
    if (const auto &p = providerSlot())
        return p();
    return std::nullopt;
}

void MemoWindowFacts::setProvider(Provider provider)
{
    providerSlot() = std::move(provider);
}

} // namespace qx
