/*
 * Listens to the clipboard's change signal and asks, for a copy that holds text, whether it should
 * become a memo. A change is first copied into m_offered, then OnClipboardText asks the question
 * and acts on the answer, and m_offered is emptied again. All that touches windows goes through
 * the Host callbacks, which ForMainWindow fills in for the real program. m_watching mirrors the
 * signal connection, and m_asking keeps a second offer from starting inside the first. Command
 * ties both to the checked state of a toolbar button.
 */
#include "ClipboardWatch.h"
#include "frmMDI.h"

#include <controls/msg.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/IMainWindow.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <tree/MemoTree.h>

#include <QApplication>

#include <QClipboard>
#include <QMimeData>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
// Added to a button set to form one style value: YesNo + Question is 36.
constexpr int Question = 32;
// Yes, No and Cancel, system-modal and brought to the foreground.
constexpr int OfferButtons = 69635;
constexpr int AnswerCancel = 2;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;

// Read with a default of 1, so the confirmation shows until the user turns it off; any value other
// than 1 skips it.
const QString AskSetting = u"ClpAskDisplayAgain"_s;

// Password managers mark what they copy; such data is never offered as a memo.
bool markedSecret(const QMimeData &data)
{
    // Without the hint format data() gives an empty array, which is unequal to the word, so
    // ordinary copies pass. The comparison is exact.
    return data.data(u"x-kde-passwordManagerHint"_s) == "secret";
}

} // namespace

ClipboardWatch::ClipboardWatch(Host host, QClipboard &clipboard, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_clipboard(clipboard)
{}

ClipboardWatch::~ClipboardWatch()
{
    // Only disconnects. Unlike Stop, it does not call the host's stopped callback.
    WatchClipboard(false);
}

void ClipboardWatch::WatchClipboard(bool on)
{
    // Without this test, switching on twice would connect twice, and each copy would then reach
    // clipboardChanged two times.
    if (on == m_watching)
        return;
    m_watching = on;
    if (on)
        connect(&m_clipboard, &QClipboard::dataChanged, this, &ClipboardWatch::clipboardChanged);
    else
        disconnect(&m_clipboard, &QClipboard::dataChanged, this, &ClipboardWatch::clipboardChanged);
}

void ClipboardWatch::Stop()
{
    // The callback below runs even when the watch was already off, so the button is brought into
    // step either way.
    WatchClipboard(false);
    if (m_host.stopped)
        m_host.stopped();
}

ClipboardWatch::Format ClipboardWatch::offeredFormat(const QMimeData *data)
{
    // The secret mark is tested before the formats, so marked data is refused whatever else it
    // carries.
    if (!data || markedSecret(*data))
        return Format::None;
    // HTML comes before plain text because a formatted copy usually carries both; the other order
    // would lose the formatting.
    if (data->hasHtml())
        return Format::RichText;
    if (data->hasText())
        return Format::PlainText;
    return Format::None;
}

void ClipboardWatch::clipboardChanged()
{
    // A copy made while an offer shows is not offered, and must not replace the one shown.
    if (m_asking)
        return;
    // Read now: the program that copied may end while the question shows, and its copy with it.
    const QMimeData *data = m_clipboard.mimeData();
    const Format format = offeredFormat(data);
    if (format == Format::None)
        return;
    // Both texts are held as copies of their own. For plain text the rich part stays empty, which
    // StoreAsNewMemo takes as the sign to use the plain text.
    m_offered = {format == Format::RichText ? data->html() : QString(), data->text()};
    OnClipboardText(format);
    // The question and the storing are finished when OnClipboardText returns, so the text is not
    // needed any longer.
    m_offered = {};
}

void ClipboardWatch::OnClipboardText(Format format)
{
    // An offer without a word in it would store an empty memo.
    if (m_offered.plainText.trimmed().isEmpty())
        format = Format::None;
    // A host without a mayOffer callback permits the offer. The callback is asked last, after the
    // cheap tests have passed.
    if (m_asking || format == Format::None || (m_host.mayOffer && !m_host.mayOffer()))
        return;
    // Stays set until storing is done too, so a clipboard change made while the new memo is filled
    // and saved is not offered either.
    m_asking = true;
    Global::Trap(u"ClipboardWatch.OnClipboardText"_s, [&] {
        if (m_host.prepareOffer)
            m_host.prepareOffer();
        const int answer = Global::ShowMsg(u"Text was copied on the Clipboard.\rWould you like to "
                                           u"pass this on to Quillbox now?\r\rClick \"Cancel\" to "
                                           u"stop Monitoring."_s,
                                           OfferButtons,
                                           u"Would you like to create a new Memo?"_s);
        // Runs before the answer is acted on, so a window that sat in the notification area is
        // back there before a memo is stored.
        if (m_host.afterOffer)
            m_host.afterOffer();
        // Any answer other than Cancel and Yes drops this text and keeps the watch running.
        if (answer == AnswerCancel)
            Stop();
        else if (answer == AnswerYes && m_host.storeAsNewMemo)
            m_host.storeAsNewMemo(m_offered.richText, m_offered.plainText);
    });
    // Placed after the trapped block and not inside it, so an error in the block does not leave
    // the flag set and silence later offers.
    m_asking = false;
}

void ClipboardWatch::Command(platform::CommandTool &tool, frmMemo *M)
{
    // The button's state decides the direction, not m_watching; Stop unchecks the button as well
    // so that the two agree. Switching off asks nothing.
    if (tool.Checked() == 1) {
        WatchClipboard(false);
        tool.setChecked(0);
        return;
    }
    IMainWindow *main = Global::MainWindowInterface();
    if (M && M->hasUnsavedChanges()) {
        const int answer = Global::ShowMsg(u"Would you like to save the changes in '"_s
                                                   + M->aktNode.Text + u"'?"_s,
                                           YesNoCancel,
                                           u"Changes in "_s + M->windowTitle() + u" Database"_s,
                                           {},
                                           0,
                                           0,
                                           {},
                                           false,
                                           main ? main->img32x32(u"MsgSave"_s) : QPixmap());
        // Any answer but Yes or No gives up the whole command: the watch stays off and the button
        // unchecked. No goes on without saving.
        if (answer != AnswerYes && answer != AnswerNo)
            return;
        if (answer == AnswerYes)
            M->MemoSave(/*ErzwingeInsert*/ false);
    }
    if (Global::ReadSetting(AskSetting, 1).toInt() == 1) {
        const int answer = Global::ShowMsg(
                // A line per sentence: the box would wrap the long text inside a sentence.
                u"Through this copied texts will automatically be tied to the clipboard as a new "
                u"Memo.\r\nThis feature is only active until you disable it by clicking on the "
                u"icon again.\r\nWould you like to continue now to monitor the clipboard?"_s,
                YesNo + Question,
                u"Monitor the clipboard?"_s,
                {},
                0,
                msg::exShowCheck);
        // The tick belongs to the box just closed, so it is read before another message can show.
        // Without a main window the question is kept for next time.
        const bool askAgain = !main || main->msg().DisplayAgain();
        Global::WriteSetting(AskSetting, askAgain ? u"1"_s : u"0"_s, /*isNumber*/ true);
        if (answer == AnswerNo)
            return;
    }
    // What the clipboard held before is not offered.
    m_clipboard.clear();
    // Connected after the clear, not before. Should a signal for the clear still arrive, it finds
    // no text and offers nothing.
    WatchClipboard(true);
    tool.setChecked(1);
}

ClipboardWatch &ClipboardWatch::ForMainWindow(frmMDI &mdi)
{
    // The window's child list is the only record of the watch. The null name matches a child of
    // any name, so the type alone identifies it.
    if (auto *watch = mdi.findChild<ClipboardWatch *>(QString(), Qt::FindDirectChildrenOnly))
        return *watch;
    // Turns null when the window is destroyed; the callbacks that capture it test it first.
    const QPointer<frmMDI> window(&mdi);
    Host host;
    host.mayOffer = [window] {
        if (!window || QApplication::activeModalWidget())
            return false;
        // Copies made in another program leave no window of ours active.
        const QWidget *active = QApplication::activeWindow();
        return !active || active == window;
    };
    host.prepareOffer = [window] {
        // Override cursors form a stack and one restore removes just the top one, hence the loop.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        if (window)
            window->showDock();
    };
    host.afterOffer = [window] {
        if (window && !window->isVisible())
            window->SystemTray(/*bVerstecken*/ true);
    };
    host.storeAsNewMemo = [](const QString &richText, const QString &plainText) {
        // Looked up when the answer comes, not when the watch is made, so the memo goes to the
        // window that is current by then.
        if (frmMemo *memo = Global::CurrentMemoWindow)
            StoreAsNewMemo(*memo, richText, plainText);
    };
    host.stopped = [window] {
        if (platform::CommandTool *tool = window ? window->Dock->tool(u"ClipboardWatch"_s) : nullptr)
            tool->setChecked(0);
    };
    // The window is the parent and deletes the watch, so callers get a reference and must not
    // delete it.
    return *new ClipboardWatch(std::move(host), *QApplication::clipboard(), &mdi);
}

void ClipboardWatch::StoreAsNewMemo(frmMemo &memo, const QString &richText, const QString &plainText)
{
    QString newId;
    // The new memo has to exist before the editor is touched. If it cannot be made, the editor
    // keeps the content it had.
    if (!memo.memoTree().NeuesItem(u"NeuMemo"_s,
                                   Global::DefaultTitle(0),
                                   newId,
                                   /*MemoVisible*/ true,
                                   /*TreeRedrawAfterInsert*/ true,
                                   /*Kennung*/ 0))
        return;
    platform::TextControl &editor = *memo.rtfText;
    editor.setBulkUpdate(true);
    editor.resetContents();
    // Formatted text past what a memo may hold (nested too deeply, too many cells) comes as
    // its plain text.
    if (richText.isEmpty() || !platform::Attempt([&] {
            editor.loadFromMemory(richText.toUtf8(), platform::TextControl::FormatHtml);
        }))
        editor.setText(plainText);
    // Saves through the memo window's own Save command, the same path as a click on its button.
    memo.DockFormat_CommandClick(memo.DockFormat->tool(u"Save"_s));
    editor.setBulkUpdate(false);
}

} // namespace qx
