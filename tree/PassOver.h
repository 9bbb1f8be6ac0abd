// Runs a step whose errors the tree passes over without a message.
#pragma once

#include <platform/runtime/ComError.h>

#include <exception>
#include <utility>

namespace qx {

// Returns false when the step raised an error (which is dropped).
template<typename Body>
bool PassOver(Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const platform::ComError &) {
    } catch (const std::exception &) {
    }
    return false;
}

} // namespace qx
