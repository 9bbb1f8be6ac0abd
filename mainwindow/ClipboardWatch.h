// The clipboard watch of the main window: while it is on, every text copied to the clipboard, in
// this program or in any other, is offered as a new text memo; and the "ClipboardWatch" command
// that switches it on (after offering to save and asking) and off.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QClipboard;
class QMimeData;
QT_END_NAMESPACE

namespace qx::platform {
class CommandTool;
}

namespace qx {

class frmMDI;
class frmMemo;

class ClipboardWatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(ClipboardWatch)

public:
    // What the offer needs of the program.
    struct Host
    {
        // No dialog of the program is in front: only the main window, a memo window or the
        // attachment panel may be interrupted by the offer.
        std::function<bool()> mayOffer;
        // Before the question: the mouse pointer and capture released, the command bars shown.
        std::function<void()> prepareOffer;
        // After it: the main window back into the notification area when it sat there.
        std::function<void()> afterOffer;
        // Yes: the text becomes a new text memo of the current memo window; rich text (HTML)
        // when the clipboard had it, else the plain text.
        std::function<void(const QString &richText, const QString &plainText)> storeAsNewMemo;
        // Cancel ended the watch: the command's button shows it unchecked.
        std::function<void()> stopped;
    };

    // The clipboard formats the offer takes, rich text first.
    enum class Format { None, RichText, PlainText };

    ClipboardWatch(Host host, QClipboard &clipboard, QObject *parent = nullptr);
    ~ClipboardWatch() override;

    // ClipboardWatch.WatchClipboard: on starts watching, off stops it; switching to the state it
    // already has does nothing.
    void WatchClipboard(bool on);
    bool isWatching() const { return m_watching; }
    // Watching off, and the command's button showing it unchecked.
    void Stop();
    // ClipboardWatch.OnClipboardText: asks whether to store the clipboard's text, as it was
    // when the change was seen, as a new memo; a text of blanks only is not offered. Errors
    // inside are reported and never leave it; a second offer while one shows is ignored.
    void OnClipboardText(Format format);

    // The format to offer for what the clipboard holds; None for no text, or for data that a
    // password manager marked as secret.
    static Format offeredFormat(const QMimeData *data);

    // The "ClipboardWatch" command on the current memo window M (null without one).
    void Command(platform::CommandTool &tool, frmMemo *M);

    // The main window's watch, made on first use with the program's clipboard; it stops when
    // the window goes.
    static ClipboardWatch &ForMainWindow(frmMDI &mdi);
    // The offer's Yes: a new text memo in memo, titled as the user's title template says, holding
    // the text, and saved.
    static void StoreAsNewMemo(frmMemo &memo, const QString &richText, const QString &plainText);

private:
    void clipboardChanged();

    // What the clipboard held when the change was seen, while it is offered.
    struct Offered
    {
        QString richText;
        QString plainText;
    };

    Host m_host;
    QClipboard &m_clipboard;
    Offered m_offered;
    bool m_watching = false;
    bool m_asking = false;
};

} // namespace qx
