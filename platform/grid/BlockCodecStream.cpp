// The errors and the header of the grid's stored form.
#include "BlockCodecStream.h"

#include "BlockCodec.h"
#include "GridError.h"

#include <platform/runtime/ComError.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid::blockcodec {

// Raises the error for unreadable data and handles the 8-byte header that starts a workbook or a
// block: four letters, the version and a zero field. checkMagic must be the first read and
// writeMagic the first write.
void invalid(const QString &detail)
{
    throw ComError(GridError::InvalidBlock,
                   u"The grid data cannot be read: %1."_s.arg(detail),
                   u"Grid"_s);
}

void checkMagic(Reader &r, const char (&magic)[4])
{
    if (std::memcmp(r.take(4), magic, 4) != 0)
        invalid(u"no grid data"_s);
    const quint16 version = r.u16();
    // Tested before the zero field, so that newer data gets its own error whatever follows the
    // version.
    if (version > BlockCodec::Version)
        throw ComError(GridError::NewerBlock,
                       u"The grid data was written by a newer version (%1)."_s.arg(version),
                       u"Grid"_s);
    if (version == 0 || r.u16() != 0)
        invalid(u"unknown format version"_s);
}

void writeMagic(Writer &w, const char (&magic)[4])
{
    w.raw(magic, 4);
    w.u16(BlockCodec::Version);
    w.u16(0);
}

} // namespace qx::platform::grid::blockcodec
