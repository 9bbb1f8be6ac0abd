// A memo file found damaged while the window works on it: from then on nothing is written to
// it, and the user is told why.
#include "frmMemo.h"

#include <core/GlobalMessages.h>
#include <database/BackgroundFileCheck.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/Trap.h>

#include <QLabel>
#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int ExclamationOk = 48;
const QString DamagedFile = u"the file is damaged"_s;

} // namespace

void frmMemo::showReadOnlyNotice()
{
    lblReadOnly->setText(u"Read-only: %1. The memo database can be read, printed and "
                         u"exported; nothing in it can be changed or saved."_s
                                 .arg(ReadOnlyReason));
    lblReadOnly->show();
}

// The opening reads only some pages of the file; a damaged one may show up in any later
// statement. The statement fails as it would anyway; the window turns read-only afterwards,
// outside it.
void frmMemo::watchForDamage()
{
    if (IsSQLDB || isReadOnly() || !DB || DB->State() != platform::ado::adStateOpen)
        return;
    const QPointer<frmMemo> window(this);
    DB->SetDamageHandler([window](const QString &description) {
        if (window)
            QTimer::singleShot(0, window.data(), [window, description] {
                if (window)
                    window->fileFoundDamaged(description);
            });
    });
}

// The opening reads only what the tree needs; every other page is read by SQLite's quick check
// on a connection of its own, which gives way to this window's saves.
void frmMemo::checkFileInBackground()
{
    if (IsSQLDB || isReadOnly() || !DB || DB->State() != platform::ado::adStateOpen)
        return;
    m_fileCheck = std::make_unique<BackgroundFileCheck>(DB->dataSource(), *DB);
    connect(m_fileCheck.get(), &BackgroundFileCheck::Finished, this, [this](const QString &finding) {
        if (!finding.isEmpty())
            fileFoundDamaged(finding);
    });
    m_fileCheck->start();
}

void frmMemo::fileFoundDamaged(const QString &description)
{
    if (isReadOnly())
        return;
    ReadOnlyReason = DamagedFile;
    // SQLite itself refuses every write from now on, whatever code path would try one.
    platform::IgnoreErrors([this] { DB->Execute(u"PRAGMA query_only=ON"_s); });
    showReadOnlyNotice();
    Global::ShowMsg(u"The Memo-Database is damaged: "_s + description + u"\r\r'"_s
                            + DB->dataSource()
                            + u"'.\r\rFrom now on it is read-only, so that nothing in it is "
                              u"changed: copy what you need into another memo database."_s,
                    ExclamationOk,
                    u"Invalid database format."_s);
}

} // namespace qx
