/*
 * Goes through the five registry roots in turn, asking the user about each store that reports
 * damage; the first No or failed set-aside stops the walk with false, and nothing here puts back
 * stores already set aside.
 */
#include "DamagedSettings.h"

#include "GlobalMessages.h"

#include <platform/registry/Registry.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

// Message-box flags add up: 4 for the Yes and No buttons plus 48 for the exclamation icon gives
// 52.
constexpr int YesNoExclamation = 4 + 48;
constexpr int CriticalOk = 16;
constexpr int Yes = 6;
const QString Title = u"Damaged Settings File"_s;

namespace registry = platform::registry;

bool offerToSetAside(quint32 root, const QString &why)
{
    const QString file = registry::storeFile(root);
    const QString question
            = u"The settings file cannot be read:\r"_s + file + u"\r\r"_s + why
              + u".\r\rStart with the settings set aside? The damaged file is kept beside it "
                u"under a new name.\r\rYes starts with the settings set aside, No ends the "
                u"program."_s;
    // Any answer but 6 counts as No, so no file is moved without a clear Yes.
    if (ShowMsg(question, YesNoExclamation, Title) != Yes)
        return false;
    const QString aside = registry::setStoreAside(root);
    if (aside.isEmpty()) {
        ShowMsg(u"The settings file could not be set aside:\r"_s + file, CriticalOk, Title);
        return false;
    }
    return true;
}

} // namespace

bool SettingsFilesUsable()
{
    for (const quint32 root : {registry::CurrentUser,
                               registry::LocalMachine,
                               registry::ClassesRoot,
                               registry::Users,
                               registry::CurrentConfig}) {
        // An empty text means the store is readable, so that root passes without a question.
        if (const QString why = registry::storeDamage(root); !why.isEmpty())
            if (!offerToSetAside(root, why))
                return false;
    }
    return true;
}

} // namespace qx::Global
