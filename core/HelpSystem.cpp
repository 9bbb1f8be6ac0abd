#include "HelpSystem.h"
#include "GlobalCompanions.h"
#include "ProgramFolder.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::HelpSystem {

QString HelpFile()
{
    return Global::ProgramFolder() + u"/QX_Help.chm"_s;
}

void ShowHelp(int topicId, const QString &window)
{
    Q_UNUSED(topicId)
    Q_UNUSED(window)
    Global::ShellOpen(HelpFile(), {}, u"Open"_s);
}

} // namespace qx::HelpSystem
