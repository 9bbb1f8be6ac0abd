/*
 * Makes a memo link to the current element of a memo window and delivers it. Build composes the
 * link and, unless the whole element is meant, adds a place in it: an anchor for a text memo, a
 * cell block for a calculation memo. SetBookmark hands the result to the main window, makes a
 * shortcut of it or writes a link file. For a calendar item the order matters: WriteLinkFile puts
 * the file into the temp folder first, and CreateOutlookItem reads it back from there by its base
 * name. Command translates the tool keys into these calls.
 */
#include "MemoLinkMaking.h"

#include "IMemoWindow.h"
#include "frmMDI.h"

#include <controls/cMyTools.h>
#include <controls/msg.h>
#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalTempFolder.h>
#include <core/IMainWindow.h>
#include <core/MSubclass.h>
#include <editors/calc/CalcMemoEditor.h>
#include <features/archive/MemoLinkText.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/pim/CalendarItem.h>
#include <platform/shell/Shell.h>
#include <platform/textcontrol/TextControl.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoLinkMaking {

namespace {

using platform::TextControl;
namespace LT = MemoLinkText;

enum : int { Information = 64, Exclamation = 48 };

const QString MailLinkSetting = u"MsgAgainInfoMSendLink"_s;
// A link file is one line; anything larger is not ours.
constexpr qint64 MaxLinkFileBytes = 64 * 1024;

// Creates path (which must not exist yet) with content; a half-written file is removed.
bool writeNewFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // NewOnly makes the opening fail when the file exists, so the removal below can only hit a
    // file created here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Writes are buffered, so a full disk may show only at the flush; both results count.
    if (file.write(content) != content.size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    return true;
}

// What is known of the link's goal: position goes into the link, ZielArt and title describe it. An
// empty position stands for the element as a whole.
struct Place
{
    QString position;
    QString ZielArt;
    QString title;
};

// The anchor goes to the start of the selection, never before the first or behind the last
// character; the caret comes back to the end it was kept from.
QString insertAnchor(TextControl &editor)
{
    editor.setSelLength(0);
    enum class Kept { None, Start, End } kept = Kept::None;
    const int start = editor.selStart();
    // In a text of 10 characters a start of 0 moves to 1 and goes back to 0 at the end, a start of
    // 10 moves to 9 and goes back to 10, and a start of 5 stays.
    if (start < 2) {
        editor.setSelStart(1);
        kept = Kept::Start;
    } else if (start == editor.textLength()) {
        editor.setSelStart(editor.textLength() - 1);
        kept = Kept::End;
    }
    QString position;
    if (editor.fieldInsert(QString())) {
        // Link fields carry 171 in their setting; a target carries its kind.
        editor.setFieldKind(TextControl::FieldLinkTarget);
        editor.setFieldSetting(TextControl::FieldLinkTarget);
        // This id is all that ties link and anchor together: the jump looks for the link target
        // field that carries it.
        position = cMyTools().MakeGUIDPur();
        editor.setFieldData(position);
    } else {
        // An anchor already at the caret keeps serving.
        editor.setFieldCurrent(editor.fieldAtInputPos());
        position = editor.fieldData();
    }
    if (kept == Kept::Start)
        editor.setSelStart(0);
    else if (kept == Kept::End)
        editor.setSelStart(editor.textLength());
    return position;
}

// A text memo's place: the selection names the link, the anchor stands at its start. An
// editor that may not be changed gets no anchor: the field at the caret serves, if any.
std::optional<Place> textPlace(frmMemo &memo, const QString &elementTitle, bool makeFileLink)
{
    TextControl &editor = *memo.rtfText;
    Place place;
    // Has to be read before insertAnchor, which drops the selection.
    const QString selected = LT::CleanedSelection(editor.selText());
    if (selected.isEmpty()) {
        place.ZielArt = u"Text position"_s;
        place.title = elementTitle;
    } else {
        place.ZielArt = u"Paragraph"_s;
        place.title = LT::Shortened(selected, makeFileLink);
    }
    // Any one of the three conditions rules out a new anchor. Nothing is changed then, so this way
    // out needs no save.
    if (editor.editMode() != TextControl::Editable || !memo.rEdit || memo.isReadOnly()) {
        editor.setFieldCurrent(editor.fieldAtInputPos());
        place.position = editor.fieldData();
        return place;
    }
    place.position = insertAnchor(editor);
    // The anchor must be stored for the link to find it.
    if (!memo.MemoSave(/*ErzwingeInsert*/ false))
        return std::nullopt;
    return place;
}

// The place comes in filled for the whole element and goes back unchanged when no cell is active.
Place calcPlace(frmMemo &memo, const QString &elementTitle, bool makeFileLink, Place place)
{
    platform::grid::SpreadGrid &grid = *memo.calc().sprGrid;
    const int row = grid.activeRow();
    const int col = grid.activeCol();
    if (row == 0 || col == 0)
        return place;
    // The active cell gives the title for a range too; an empty cell falls back to the element's
    // title.
    const QString text = LT::CleanedSelection(grid.sheet().text(col, row));
    place.title = text.isEmpty() ? elementTitle : LT::Shortened(text, makeFileLink);
    const int sheet = grid.workbook().activeSheet();
    const platform::grid::CellRange block = grid.selection();
    // A single cell is written as a block that starts and ends in it, because
    // MemoLinkJump::ReadCellBlock wants five numbers: row 4, column 2 on sheet 1 is "1_4_2_4_2".
    if (block.row == block.row2 && block.col == block.col2) {
        place.ZielArt = u"Single cell"_s;
        place.position = LT::CellPosition(sheet, row, col, row, col);
    } else {
        place.ZielArt = u"Cell Range"_s;
        place.position = LT::CellPosition(sheet, block.row, block.col, block.row2, block.col2);
    }
    return place;
}

void explainMailLink()
{
    // A setting never written reads as 1, so the explanation appears until a 0 is stored below.
    if (Global::ReadSetting(MailLinkSetting, 1).toInt() == 0)
        return;
    Global::ShowMsg(u"You have just generated a Memo shortcut to the E-mail.\r\rPlease note that "
                    "the recipient of the E-mail needs to have the same access to the same Memo "
                    "database.\r\rThus, this feature is primarily useful within a corporate "
                    "network environment."_s,
                    Information,
                    u"A Memo Link is sent"_s,
                    {},
                    0,
                    msg::exShowCheck);
    // Without a main window the answer cannot be read; nothing is stored, and the explanation
    // comes again with the next link.
    IMainWindow *main = Global::MainWindowInterface();
    if (main && !main->msg().DisplayAgain())
        Global::WriteSetting(MailLinkSetting, u"0"_s, /*isNumber*/ true);
}

} // namespace

std::optional<MadeLink> Build(frmMemo &memo, bool IsNode, bool MakeFileLink)
{
    if (!memo.aktNode)
        return std::nullopt;
    const MemoNode node = memo.aktNode;
    const LT::Kind kind = LT::KindOf(node.Picture);
    const QString elementTitle = LT::ElementTitle(node.Text, node.Picture, memo.windowTitle());
    // Starts as a link to the whole element. It stays so with IsNode and for letters other than M
    // (text) and T (calculation), which have no places inside.
    Place place{QString(), kind.ZielArt, elementTitle};
    if (!IsNode && kind.letter == u'M') {
        std::optional<Place> text = textPlace(memo, elementTitle, MakeFileLink);
        if (!text)
            return std::nullopt;
        place = *text;
    } else if (!IsNode && kind.letter == u'T') {
        place = calcPlace(memo, elementTitle, MakeFileLink, place);
    }
    // Letter, path, database id, element key and position are the fields that
    // MemoLinkJump::Link::Read takes apart again; both sides must agree on them.
    return MadeLink{LT::Assemble(kind.letter, memo.DBPfad, memo.aktDBID, node.Key, place.position),
                    kind.letter,
                    place.ZielArt,
                    FileHandling::CleanFileName(place.title, /*strict*/ true)};
}

std::optional<QString> WriteLinkFile(const MadeLink &made)
{
    const bool folder = Global::EnsureTempFolder();
    // The name depends on the kind of link, not on the element, so links of one kind share a file.
    // That is why a failed write must not return the path: an earlier link may still lie there.
    const QString path = LT::LinkFilePath(Global::TempFolder,
                                          LT::LinkFileKindWord(made.letter, made.ZielArt));
    if (folder && FileHandling::WriteTextFile(path, made.link))
        return path;
    // Attaching an older link file, or none, would send the wrong link.
    Global::ShowMsg(u"The link file could not be written:\r\r"_s + path
                            + u"\r\rNothing was attached."_s,
                    Exclamation,
                    u"No Link was produced."_s);
    return std::nullopt;
}

bool SetBookmark(frmMemo *memo, bool IsNode, bool MakeFileLink, quint8 Aufgabe1OderTermin2OderLink5)
{
    // Becomes true only where a delivery worked; each early return below leaves it false.
    bool delivered = false;
    Global::Trap(u"Memo Element Linking"_s, [&] {
        if (!memo)
            return;
        const std::optional<MadeLink> made = Build(*memo, IsNode, MakeFileLink);
        if (!made)
            return;
        // Here the delivery number plays no part: the link is only noted in the main window, and
        // that counts as delivered.
        if (!MakeFileLink) {
            auto *mdi = qobject_cast<frmMDI *>(Global::MainWindow());
            if (!mdi)
                return;
            mdi->ReserveMemoLink(made->title, made->ZielArt, made->link);
            delivered = true;
            return;
        }
        switch (Aufgabe1OderTermin2OderLink5) {
        case Shortcut:
            delivered = FileHandling::CreateShortcut(made->title,
                                                     made->link,
                                                     u"Quillbox Direct Link"_s,
                                                     /*workingDirectory*/ {},
                                                     /*hotKey*/ {});
            return;
        case MailFile:
            if (!WriteLinkFile(*made))
                return;
            // The file is what counts as delivery, so this is set before the explanation is shown.
            delivered = true;
            explainMailLink();
            return;
        case OutlookTask:
        case OutlookAppointment: {
            const std::optional<QString> file = WriteLinkFile(*made);
            if (!file)
                return;
            // completeBaseName cuts only the last suffix, and CreateOutlookItem appends ".qxkit"
            // again to find the file and to name the attachment.
            delivered = CreateOutlookItem(*memo,
                                          Aufgabe1OderTermin2OderLink5 == OutlookTask,
                                          QFileInfo(*file).completeBaseName());
            return;
        }
        // Another number delivers nothing, although Build has already run and may have saved a new
        // anchor in a text memo.
        default:
            return;
        }
    });
    return delivered;
}

// The memo needs a current element, as its text becomes the summary; SetBookmark has made sure of
// that through Build.
bool CreateOutlookItem(frmMemo &memo, bool IsTask, const QString &Kind)
{
    bool shown = false;
    Global::Trap(u"Memo Element to Microsoft Outlook"_s, [&] {
        MSubclass::Hourglass(true);
        // Switches the hourglass off on every way out, the early return after a failed write
        // included.
        const auto hourglassOff = qScopeGuard([] { MSubclass::Hourglass(false); });
        platform::pim::CalendarItem item;
        item.isTask = IsTask;
        item.summary = memo.aktNode.Text.trimmed();
        // Calendar programs recognise an item by its UID; a fresh one keeps a second task for the
        // same element from replacing the first.
        item.uid = cMyTools().MakeGUIDPur() + u"@quillbox"_s;
        item.created = QDateTime::currentDateTimeUtc();
        QFile linkFile(Global::TempFolder + Kind + u".qxkit"_s);
        // A link file that cannot be opened leaves the item without an attachment but does not
        // stop it. Reading ends at 65536 bytes.
        if (linkFile.open(QIODevice::ReadOnly))
            item.attachment = {Kind + u".qxkit"_s, linkFile.read(MaxLinkFileBytes)};
        // The name must be unused, since writeNewFile refuses an existing file; an empty name is
        // caught before anything is written.
        const QString path = Global::UniqueTempFileName(IsTask ? u"-Task.ics"_s
                                                               : u"-Appointment.ics"_s);
        if (path.isEmpty() || !writeNewFile(path, platform::pim::CalendarText(item))) {
            Global::ShowMsg(u"The calendar file could not be written."_s,
                            Exclamation,
                            u"Action not executable."_s);
            return;
        }
        shown = platform::shell::OpenFileOfType(path, u"text/calendar"_s);
        if (!shown)
            Global::ShowMsg(u"No calendar program is set up on this computer.\r\rTasks and "
                            "Appointments can only be created for a calendar program that opens "
                            "iCalendar files."_s,
                            Exclamation,
                            u"Action not executable."_s);
    });
    return shown;
}

void Command(frmMemo *memo, platform::CommandTool &tool)
{
    const QString key = tool.key();
    // The plain keys mean the element, those ending in "Ktx" the place in it: "SetBookmarkKtx"
    // differs from "SetBookmark", so IsNode is false. Keys not listed here do nothing, and a null
    // memo is left to SetBookmark.
    if (key == u"SetBookmarkAsFile"_s || key == u"SetBookmarkAsFileKtx"_s)
        SetBookmark(memo, /*IsNode*/ key == u"SetBookmarkAsFile"_s, /*MakeFileLink*/ true, Shortcut);
    else if (key == u"SetBookmark"_s || key == u"SetBookmarkKtx"_s)
        SetBookmark(memo, /*IsNode*/ key == u"SetBookmark"_s, /*MakeFileLink*/ false, Shortcut);
    else if (key == u"OLAufg"_s)
        SetBookmark(memo, /*IsNode*/ true, /*MakeFileLink*/ true, OutlookTask);
    else if (key == u"OLTerm"_s)
        SetBookmark(memo, /*IsNode*/ true, /*MakeFileLink*/ true, OutlookAppointment);
}

} // namespace qx::MemoLinkMaking
