// The main window's icon in the notification area, shown while the window is hidden there.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QIcon;
class QSystemTrayIcon;
QT_END_NAMESPACE

namespace qx {

class TrayIcon final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TrayIcon)

public:
    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    // "Quillbox", or "Quillbox: " and the active document's caption; at most 63 characters,
    // the length the notification record holds.
    static QString TipText(const QString &activeCaption);

    // Whether the desktop offers a notification area; tests may decide instead.
    bool isAvailable() const;
    void setAvailabilityProbe(std::function<bool()> probe);

    void show(const QIcon &icon, const QString &tip);
    void remove();
    bool isShown() const { return m_shown; }
    QString tip() const { return m_tip; }

    // What a left or right button release on the icon does; tests call it directly.
    void release();

Q_SIGNALS:
    // A left or right button was released on the icon.
    void Released();

private:
    QPointer<QSystemTrayIcon> m_icon;
    std::function<bool()> m_probe;
    bool m_shown = false;
    QString m_tip;
};

} // namespace qx
