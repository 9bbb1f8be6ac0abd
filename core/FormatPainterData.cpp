#include "FormatPainterData.h"
#include "Global.h"

#include <platform/commandbars/CommandTool.h>

namespace qx::FormatPainter {

bool Toggle()
{
    platform::CommandTool *painter = Global::FormatPainterTool;
    if (!painter)
        return false;
    painter->setChecked(painter->Checked() == 0 ? 1 : 0);
    // Each switch-on starts as a painter for one use.
    painter->setParameter(QVariant());
    return painter->Checked() == 1;
}

} // namespace qx::FormatPainter
