// Error numbers that the text control raises.
#pragma once

namespace qx::platform::TextControlError {

enum : int {
    SearchCompleted = 30104,   // the find dialog reached the end of the text
    InvalidDocument = 30501,   // bytes are no readable document of the format asked for
    NewerDocument = 30502,     // saved by a newer container version
    UnsupportedFormat = 30503, // a format number this control cannot read or write
    FileNotFound = 30504,      // a picture file that cannot be read
    DocumentTooLarge = 30505,  // more tables or cells than a stored document may hold
};

} // namespace qx::platform::TextControlError
