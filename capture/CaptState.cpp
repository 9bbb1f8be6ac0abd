/*
 * Builds a thread's capture state the first time that thread asks.
 */
#include "CaptState.h"
#include "frmCapt.h"

namespace qx::capture {

CaptState::CaptState() = default;
CaptState::~CaptState() = default;

CaptState &Capt()
{
    thread_local CaptState state;
    return state;
}

} // namespace qx::capture
