/*
 * Wraps the system tray icon, which is made on the first show, hidden by remove and reused after
 * that, and turns clicks on it into the Released signal while it counts as shown.
 */
#include "TrayIcon.h"

#include <platform/runtime/DataText.h>

#include <QIcon>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {
constexpr int MaxTipLength = 63;
}

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
{}

TrayIcon::~TrayIcon()
{
    remove();
}

QString TrayIcon::TipText(const QString &activeCaption)
{
    QString tip = u"Quillbox"_s;
    if (!activeCaption.isEmpty())
        tip += u": "_s + activeCaption;
    // "Quillbox: " takes 10 characters, which leaves 53 for the caption; a longer one is cut at
    // its end.
    return tip.left(MaxTipLength);
}

bool TrayIcon::isAvailable() const
{
    // An empty probe brings back the desktop's own answer.
    return m_probe ? m_probe() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setAvailabilityProbe(std::function<bool()> probe)
{
    m_probe = std::move(probe);
}

void TrayIcon::show(const QIcon &icon, const QString &tip)
{
    // Made and connected once; connecting on each show would emit Released several times for one
    // click.
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon,
                &QSystemTrayIcon::activated,
                this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // A double click arrives as a click first; that click already restores.
                    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
                        release();
                });
    }
    m_icon->setIcon(icon);
    // The tip names the open memo database: data, shown as typed.
    m_icon->setToolTip(platform::plainToolTip(tip));
    m_icon->show();
    m_shown = true;
    // Keeps the tip as given, not the converted text the icon received.
    m_tip = tip;
}

void TrayIcon::remove()
{
    if (m_icon)
        m_icon->hide();
    m_shown = false;
    m_tip.clear();
}

void TrayIcon::release()
{
    // After remove() a late click emits nothing.
    if (m_shown)
        Q_EMIT Released();
}

} // namespace qx
