// The answer of every changing tree command on a memo database that cannot be written.
#pragma once

namespace qx {

struct MemoSession;

namespace ReadOnlyRefusal {

// On a read-only memo database, shows why nothing in it can be changed and answers true;
// answers false, silently, on one that can be written.
bool Refused(const MemoSession &session);

} // namespace ReadOnlyRefusal
} // namespace qx
