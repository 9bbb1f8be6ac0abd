// Error numbers that the grid raises.
#pragma once

namespace qx::platform::grid::GridError {

enum : int {
    InvalidBlock = 30601, // stored bytes that are no readable workbook or block
    NewerBlock = 30602,   // written by a newer version of the format
};

} // namespace qx::platform::grid::GridError
