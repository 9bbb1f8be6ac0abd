#include "ModalWait.h"

#include <QDialog>
#include <QPointer>

namespace qx::platform::ModalWait {

namespace {
Answerer &answererSlot()
{
    static Answerer answerer;
    return answerer;
}

struct TrackedWait
{
    quint64 id;
    QPointer<QDialog> dialog;
    QString kind;
};

// Waits nest: a question can come up over a dialog that waits itself.
QList<TrackedWait> &openWaits()
{
    static QList<TrackedWait> waits;
    return waits;
}

// Keeps the wait in the list for the length of its run, whatever ends it (the dialog may be
// gone by then).
class WaitEntry final
{
public:
    WaitEntry(QDialog &dialog, const QString &kind)
    {
        static quint64 lastId = 0;
        m_id = ++lastId;
        openWaits().append({m_id, &dialog, kind});
    }
    ~WaitEntry()
    {
        openWaits().removeIf([this](const TrackedWait &wait) { return wait.id == m_id; });
    }
    WaitEntry(const WaitEntry &) = delete;
    WaitEntry &operator=(const WaitEntry &) = delete;

private:
    quint64 m_id = 0;
};
} // namespace

void SetAnswerer(Answerer answerer)
{
    answererSlot() = std::move(answerer);
}

bool HasAnswerer()
{
    return bool(answererSlot());
}

int Exec(QDialog &dialog, const QString &kind)
{
    const WaitEntry entry(dialog, kind);
    if (const Answerer answerer = answererSlot()) {
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        answerer(dialog, kind);
        dialog.hide();
        return dialog.result();
    }
    return dialog.exec();
}

QList<OpenWait> OpenWaits()
{
    QList<OpenWait> waits;
    for (const TrackedWait &wait : std::as_const(openWaits()))
        if (wait.dialog)
            waits.append({wait.dialog.data(), wait.kind});
    return waits;
}

} // namespace qx::platform::ModalWait
