#include "HelpSystem.h"
#include "FileHandlingDialogs.h"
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
    // A missing help file or one no program opens is said as for any file that cannot be opened.
    FileHandling::ShellRunFile(HelpFile());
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
