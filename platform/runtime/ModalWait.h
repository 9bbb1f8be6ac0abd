// Every modal wait of the program (message box, task dialog, file, colour, font and print
// dialogs, input boxes) runs through here, so that tests can answer it without a user.
#pragma once

#include <QList>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QDialog;
QT_END_NAMESPACE

namespace qx::platform::ModalWait {

// An answerer gets the dialog, fully built but not yet shown modally, and the kind of wait
// ("msgbox", "taskdialog", "filedialog", ...). It answers by working the dialog as a user
// would (set fields, click a button) or by calling done(); whatever result the dialog holds
// afterwards is the result of Exec.
using Answerer = std::function<void(QDialog &dialog, const QString &kind)>;

// With an answerer set, no dialog ever blocks. An empty one restores real modal waits.
void SetAnswerer(Answerer answerer);
bool HasAnswerer();

// Shows dialog modally (or hands it to the answerer) and returns its result code.
int Exec(QDialog &dialog, const QString &kind);

// A wait that is open now: its dialog and its kind.
struct OpenWait
{
    QDialog *dialog = nullptr;
    QString kind;
};
// The waits open now, the one that came first first: only the last one takes input.
QList<OpenWait> OpenWaits();

} // namespace qx::platform::ModalWait
