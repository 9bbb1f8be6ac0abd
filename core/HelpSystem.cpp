#include "HelpSystem.h"
#include "GlobalCompanions.h"
#include "ProgramFolder.h"

#include <QKeyEvent>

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

bool HelpKey(QKeyEvent *event, int topicId)
{
    if (event->key() != Qt::Key_F1)
        return false;
    event->accept();
    ShowHelp(topicId, u"Main"_s);
    return true;
}

} // namespace qx::HelpSystem
