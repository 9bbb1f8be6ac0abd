/*
 * Defines constructor and destructor where Connection is a complete type, which the unique_ptr
 * member needs to delete it.
 */
#include "MemoSession.h"

#include <platform/ado/Connection.h>

namespace qx {

MemoSession::MemoSession() = default;
MemoSession::~MemoSession() = default;

} // namespace qx
