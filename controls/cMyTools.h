// The control library's operating-system tools: GUIDs, the running-program test, system
// folders and the user's name.
#pragma once

#include <QString>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

// Holds no state that its calls change; one object may serve the whole run.
class cMyTools final
{
public:
    enum glSound { SndAN = 1, SndAUS = 2 };

    // 32 upper-case hexadecimal digits.
    QString MakeGUIDPur() const;
    // "{8-4-4-4-12}" upper-case hexadecimal digits, 38 characters.
    QString MakeGUID() const;
    // True when a running process's program file is named sFileName (letter case ignored).
    // The whole name must match: "Kick" does not find "Kickoff".
    bool IsEXERunning(const QString &sFileName) const;
    // Gives a framed control the thin one-pixel edge instead of its border; the result is
    // always empty.
    QVariant ControlBorderThin(QWidget *lhWnd) const;
    glSound GlobalSound() const;
    QString OSVersion() const;
    // The system's temp folder, ending in "/".
    QString GetTempDir() const;
    // This system has no Windows or system folder: both are "".
    QString GetWinDir() const;
    QString GetSysDir() const;
    // The login name of the effective user from the user database (not the environment, which
    // anybody can set); "" when it cannot be found.
    QString WinUserName() const;

private:
    glSound m_sound = glSound(0);
};

} // namespace qx
