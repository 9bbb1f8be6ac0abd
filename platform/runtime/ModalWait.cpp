#include "ModalWait.h"

#include <QDialog>

namespace qx::platform::ModalWait {

namespace {
Answerer &answererSlot()
{
    static Answerer answerer;
    return answerer;
}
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
    if (const Answerer answerer = answererSlot()) {
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        answerer(dialog, kind);
        dialog.hide();
        return dialog.result();
    }
    return dialog.exec();
}

} // namespace qx::platform::ModalWait
