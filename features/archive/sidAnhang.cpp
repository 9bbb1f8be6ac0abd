/*
 * Shows the attachments of the session's current element in a report list and runs the user's
 * actions on them. IsSQLDB selects one of two modes throughout: archive entries with their
 * check-out history, or plain links to files. ViewFolder rebuilds the whole list from the database
 * and then opens or closes the pane, and the changing actions end by asking the host for such a
 * refill. Rows carry their data as item values while captions hold the display text, so the
 * handlers read ids, locations and holders back from the list. Archive commands go through the
 * host's command bars; link commands run here.
 */
#include "sidAnhang.h"

#include "ArchiveContainer.h"
#include "ArchiveHistory.h"
#include "AttachmentPaneHost.h"
#include "AttachmentRecords.h"
#include "clsCheckIO.h"

#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <database/ADOZeugs.h>
#include <database/MemoSchema.h>
#include <features/details/frmKommentar.h>
#include <memosession/AttachmentLinks.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBFormat.h>

#include <QApplication>
#include <QCursor>
#include <QLocale>
#include <QMimeData>
#include <QResizeEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::ReportRow;
namespace ado = platform::ado;

namespace {

// These numbers are compared with the key and button codes that the list's signals deliver.
constexpr int KeyReturn = 13;
constexpr int KeyDelete = 46;
constexpr int RightButton = 2;
constexpr int DropCopy = 1;
// Message box styles: OK with the exclamation icon, Yes/No with the question icon, OK with
// the information icon; the answer Yes.
constexpr int ExclamationOk = 48;
// Button set and icon are added into one style value: 4 for Yes/No plus 32 for the question icon
// gives 36.
constexpr int QuestionYesNo = 4 + 32;
constexpr int InformationOk = 64;
constexpr int AnswerYes = 6;
// Only a size change made while the mouse is this far above the main window's bottom edge is
// the user's splitter drag.
constexpr int SplitterMarginTwips = 300;

// For links the popup's tools are greyed out when they do not apply; the archive tools below are
// hidden instead.
const QStringList LinkCommands{u"AttachOpen"_s,
                               u"AttachOpenLocation"_s,
                               u"AttachDel"_s,
                               u"AttachComment"_s};
const QStringList ArchiveEntryCommands{u"archOpen"_s,
                                       u"archSave"_s,
                                       u"archSendMail"_s,
                                       u"archDel"_s,
                                       u"archInfo"_s};

// A missing bar set or an unknown key is passed over silently, so callers need not check which
// tools exist.
void setToolEnabled(platform::CommandBars *bars, const QString &key, bool on)
{
    if (bars)
        if (platform::CommandTool *tool = bars->tool(key))
            tool->setEnabled(on);
}

void setToolVisible(platform::CommandBars *bars, const QString &key, bool on)
{
    if (bars)
        if (platform::CommandTool *tool = bars->tool(key))
            tool->setVisible(on);
}

// The list's date format is a C one ("%d.%m.%y %H:%M").
QString shownDate(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    // Without a configured format the short form of the user's locale is shown.
    if (Global::CDateTimeFormat.isEmpty())
        return QLocale().toString(date, QLocale::ShortFormat);
    const QDate d = date.date();
    const QTime t = date.time();
    std::tm parts{};
    // The C structure counts years from 1900 and months and days of the year from 0, so 5 March
    // 2024 becomes year 124, month 2, day 5 and year day 64.
    parts.tm_year = d.year() - 1900;
    parts.tm_mon = d.month() - 1;
    parts.tm_mday = d.day();
    parts.tm_hour = t.hour();
    parts.tm_min = t.minute();
    parts.tm_sec = t.second();
    // Qt numbers Monday 1 to Sunday 7, while C expects Sunday as 0: 7 % 7 gives 0 and the other
    // days keep their number.
    parts.tm_wday = d.dayOfWeek() % 7;
    parts.tm_yday = d.dayOfYear() - 1;
    std::array<char, 128> text{};
    const QByteArray format = Global::CDateTimeFormat.toLocal8Bit();
    // strftime returns 0 when the result does not fit the 128 bytes, and the caption is then
    // empty.
    const std::size_t length = std::strftime(text.data(), text.size(), format.constData(), &parts);
    return QString::fromLocal8Bit(text.data(), qsizetype(length));
}

void setDateItem(platform::ReportItem &item, const QDateTime &date)
{
    // The value stays a real date, and only the caption is formatted text.
    item.setValue(date);
    item.setCaption(shownDate(date));
}

QString databaseFolder(const MemoSession &window)
{
    return FileHandling::PathFromPathAndFileName(window.DBPfad);
}

// The family name is spliced into the statements: only our own form passes.
QString familyOf(const MemoSession &window)
{
    // A table name cannot be bound as a parameter, so this check has to come before each statement
    // that is built with the name. The exception ends the surrounding action before any SQL runs.
    if (!MemoSchema::IsFamilyBaseName(window.MemoTable))
        throw platform::ComError(ado::DB_E_NOTABLE, u"Unknown memo table."_s, u"sidAnhang"_s);
    return window.MemoTable;
}

// Returns an empty string for an invalid row or a row without a record, so callers can pass any
// row.
QString itemText(const ReportRow &row, int item)
{
    const platform::ReportRecord *record = row.isValid() ? row.record() : nullptr;
    return record ? record->item(item).value().toString() : QString();
}

} // namespace

// Parent must be initialized before m_host, because host is empty once it has been moved. The
// order in which the class declares the two members decides this, not the order written here.
sidAnhang::sidAnhang(std::unique_ptr<AttachmentPaneHost> host)
    : Parent(host->session())
    , m_host(std::move(host))
{
    setObjectName(u"sidAnhang"_s);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    rctAnhang = new platform::ReportList(this);
    rctAnhang->setObjectName(u"rctAnhang"_s);
    rctAnhang->setEmptyText(u"For this memo, there are no file attachments."_s);
    rctAnhang->setMultipleSelection(true);
    rctAnhang->setAllowEdit(false);
    rctAnhang->setOLEDropMode(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rctAnhang);
    createColumns();
    // Icon 0 stands for a file that could not be reached.
    m_icons.append(QIcon::fromTheme(u"dialog-warning"_s));
    // Index 0 must be taken before any file icon is added, since iconOf uses 0 to report failure.
    rctAnhang->setIcon(0, m_icons.first());

    connect(rctAnhang, &platform::ReportList::RowDblClick, this, [this](const ReportRow &, int) {
        platform::IgnoreErrors([&] { AnhangOeffnen(false); });
    });
    // The key code arrives by reference, so onKeyDown can set it to 0 for the sender.
    connect(rctAnhang, &platform::ReportList::KeyDown, this, [this](int &keyCode, int shift) {
        onKeyDown(keyCode, shift);
    });
    connect(rctAnhang,
            &platform::ReportList::MouseUp,
            this,
            [this](int button, int, const QPoint &position) { onMouseUp(button, position); });
    connect(rctAnhang,
            &platform::ReportList::OLEDragOver,
            this,
            [this](const QMimeData *data, int &effect, int, int, const QPoint &, int) {
                onDragOver(data, effect);
            });
    connect(rctAnhang,
            &platform::ReportList::OLEDragDrop,
            this,
            [this](const QMimeData *data, int &effect, int, int, const QPoint &) {
                onDrop(data, effect);
            });
}

// Runs once, from the constructor, so the mode of the session at that moment fixes the columns.
// The records must add their items in this same column order, because items are later read by
// these indexes.
void sidAnhang::createColumns()
{
    // 15 twips per pixel corresponds to 96 dpi; other resolutions get a wider date column.
    const int dateWidth = platform::TwipsPerPixel == 15 ? 110 : 130;
    rctAnhang->addColumn(ItemId, u"ID"_s, 0, false)->setVisible(false);
    rctAnhang->addColumn(ItemFile, u"File Name"_s, 315, true);
    rctAnhang->addColumn(ItemComment, u"Comment"_s, 280, true);
    rctAnhang->addColumn(ItemType, u"Type"_s, 320, true);
    rctAnhang->addColumn(ItemDate, u"Date Modified"_s, dateWidth, false);
    if (Parent.IsSQLDB) {
        // ItemLocation has two meanings: here its value is a user id, in link mode it is the
        // folder of the file. Code that reads it has to know the mode.
        rctAnhang->addColumn(ItemLocation, u"Modified by"_s, 280, true);
        rctAnhang->addColumn(ItemCheckOut, u"Check Out of"_s, 280, true);
    } else {
        rctAnhang->addColumn(ItemLocation, u"Location"_s, 400, true);
    }
}

// Defined here because destroying the unique_ptr needs the complete type AttachmentPaneHost, which
// this source includes.
sidAnhang::~sidAnhang() = default;

// Requires both the edit right and a current element; deleting needs rDel in addition.
bool sidAnhang::canChange() const
{
    return Parent.rEdit && Parent.aktNode.isValid();
}

// --- the list ----------------------------------------------------------------------------------

void sidAnhang::ViewFolder()
{
    QString reselect;
    bool filled = Global::Trap(u"Update - Attachment List "_s, [&] {
        // The id has to be read before clearRecords, because the selected rows refer to the
        // records that are about to go.
        if (const QList<ReportRow> selected = rctAnhang->selectedRows(); !selected.isEmpty())
            reselect = itemText(selected.first(), ItemId);
        rctAnhang->clearRecords();
        // The icons of the previous element's files go with their records; 0 stays.
        m_icons.resize(1);
        // This return leaves only the lambda, with the list already cleared.
        if (!Parent.aktNode.isValid() || !Parent.DB)
            return;
        // In archive mode reselect comes back empty when the remembered entry is no longer there,
        // so nothing is focused below. Link mode does not restore the focus.
        if (Parent.IsSQLDB)
            reselect = readArchiveEntries(reselect);
        else
            readLinks();
    });
    // After a failed read the list is not populated and the pane keeps its state, so an error does
    // not close the pane as if there were no attachments.
    if (!filled)
        return;
    platform::IgnoreErrors([&] {
        rctAnhang->populate();
        if (Parent.IsSQLDB && !reselect.isEmpty()) {
            // The records were all created anew, so the old row cannot be reused and the entry is
            // found again by its id.
            for (int i = 0; i < rctAnhang->recordCount(); ++i) {
                const platform::ReportRecord &record = rctAnhang->record(i);
                if (record.item(ItemId).value().toString().compare(reselect, Qt::CaseInsensitive)
                    == 0) {
                    rctAnhang->setFocusedRow(rctAnhang->rowOfRecord(record));
                    break;
                }
            }
        }
    });
    platform::IgnoreErrors([&] { showOrHidePane(); });
}

void sidAnhang::readLinks()
{
    const ado::Recordset rs = ado::ExecuteWith(*Parent.DB,
                                               u"SELECT ID, Pfad FROM %1_Links WHERE MemoID=?"_s.arg(
                                                       familyOf(Parent)),
                                               {Parent.aktNode.DataKey});
    for (ado::Recordset row = rs; !row.IsEOF(); row.MoveNext())
        addLinkRecord(row.Value(0).toString(), row.Value(1).toString());
}

// Returns the index of the file's icon in m_icons, or 0 when the path is empty or no icon was
// obtained. The callers take 0 to mean that the file cannot be reached and choose the type text by
// it.
int sidAnhang::iconOf(const QString &path)
{
    const int icon = path.isEmpty() ? 0 : FileHandling::AddShellIcon(path, m_icons);
    if (icon > 0)
        rctAnhang->setIcon(icon, m_icons.at(icon));
    return icon;
}

void sidAnhang::addLinkRecord(const QString &id, const QString &storedValue)
{
    // Each link has a Trap of its own, inside the one of ViewFolder, so that an error is handled
    // for the single link.
    Global::Trap(u"AddItem "_s, [&] {
        const AttachmentRecords::Link link = AttachmentRecords::ReadLink(storedValue,
                                                                         databaseFolder(Parent));
        const int icon = iconOf(link.resolved);
        platform::ReportRecord &record = rctAnhang->addRecord();
        record.addItem(id);
        record.addItem(link.fileName).setIcon(icon);
        record.addItem(link.comment);
        if (icon != 0) {
            record.addItem(FileHandling::GetFileTypeName(link.resolved).trimmed());
            setDateItem(record.addItem(), FileHandling::WDate(link.resolved));
        } else {
            record.addItem(u"<deleted or moved>"_s);
            // The empty date item keeps the position filled; without it the location would land in
            // the date column and be read from the wrong index.
            record.addItem(QString());
        }
        // The stored location stays the value that opening and a new comment use.
        record.addItem(link.location).setCaption(link.shownLocation);
    });
}

// Fills the list with one record per archive entry and returns the id of the entry to focus, or an
// empty string when it was not among them.
QString sidAnhang::readArchiveEntries(const QString &reselect)
{
    const QString T = familyOf(Parent);
    QList<AttachmentRecords::HistoryRow> rows;
    // The RIGHT JOIN keeps history rows whose user is missing from Benutzer; the INNER JOIN drops
    // entries without history. Rows of one entry stand together with the newest first, and Seq
    // decides between equal dates. FoldHistory receives them in this order.
    for (ado::Recordset rs = ado::ExecuteWith(
                 *Parent.DB,
                 u"SELECT %1_Arch.ID, %1_Arch.Datei, %1_Arch.AInf, %1_Arch.CreateDate, "
                 u"%1_ArchHis.Datum, Benutzer.Fullname, %1_ArchHis.ChkState, %1_ArchHis.UserID "
                 u"FROM %1_Arch INNER JOIN (Benutzer RIGHT JOIN %1_ArchHis "
                 u"ON Benutzer.ID = %1_ArchHis.UserID) ON %1_Arch.ID = %1_ArchHis.ArchID "
                 u"WHERE %1_Arch.MemoID=? ORDER BY %1_Arch.ID, %1_ArchHis.Datum DESC, "
                 u"%1_ArchHis.Seq DESC"_s.arg(T),
                 {Parent.aktNode.DataKey});
         !rs.IsEOF();
         rs.MoveNext()) {
        // The values are positional and must follow the order of the SELECT columns, so a new
        // column means a change in both places.
        rows.append({rs.Value(0).toString(),
                     rs.Value(1).toString(),
                     rs.Value(2).toString(),
                     rs.Value(3).toDateTime(),
                     rs.Value(4).toDateTime(),
                     rs.Value(5).toString(),
                     rs.Value(6).toInt(),
                     rs.Value(7).toString()});
    }
    QString found;
    for (const AttachmentRecords::ArchiveEntry &entry : AttachmentRecords::FoldHistory(rows)) {
        const QString container = ArchiveContainer::anyContainerPath(Global::ArchNetPath,
                                                                     Parent.aktDBID,
                                                                     entry.created,
                                                                     entry.id,
                                                                     entry.file);
        const int icon = iconOf(container);
        platform::ReportRecord &record = rctAnhang->addRecord();
        record.addItem(entry.id);
        record.addItem(entry.file).setIcon(icon);
        record.addItem(entry.comment);
        record.addItem(icon != 0 ? FileHandling::GetFileTypeName(container).trimmed()
                                 : u"<No Access to the Archive>"_s);
        setDateItem(record.addItem(), entry.date);
        // CheckArchivGridRow compares this value with the newest holder in the database, so it
        // must stay the user id; the name belongs in the caption only.
        record.addItem(entry.userId).setCaption(entry.userCaption);
        // A non-empty value in this column is what marks the entry as checked out for
        // CheckArchivGridRow, hence the empty string in the other case.
        if (entry.checkedOut()) {
            platform::ReportItem &holder = record.addItem(entry.checkOutDate);
            holder.setCaption(entry.checkOutUser);
        } else {
            record.addItem(QString());
        }
        // The comparison ignores case, and the id is returned as the database spells it.
        if (entry.id.compare(reselect, Qt::CaseInsensitive) == 0)
            found = entry.id;
    }
    return found;
}

// An empty list closes the pane and a filled one opens it; a pane already in the right state is
// left alone.
void sidAnhang::showOrHidePane()
{
    platform::Pane *pane = m_host->attachmentPane();
    if (!pane)
        return;
    if (rctAnhang->recordCount() == 0) {
        if (!pane->IsClosed())
            pane->Close();
    } else if (pane->IsClosed()) {
        // The first size the pane gets is not the user's: it is not kept.
        hide();
        // While this widget is hidden its list is not visible either, so resizeEvent returns early
        // and the height set by Open is not written to the settings. That is why show() has to
        // come after Open.
        pane->Open();
        show();
    }
}

// --- the commands ------------------------------------------------------------------------------

void sidAnhang::runArchiveCommand(const QString &key)
{
    // Without command bars, or without a tool of that key, nothing happens.
    platform::CommandBars *bars = m_host->mainBars();
    if (platform::CommandTool *tool = bars ? bars->tool(key) : nullptr)
        m_host->mainCommandClick(*tool);
}

// Acts on the focused row, not on the selection. With bNurSpeicherordner set, the link's folder is
// opened instead of the file; archive entries have no such folder to open, so the call then does
// nothing.
void sidAnhang::AnhangOeffnen(bool bNurSpeicherordner)
{
    const ReportRow row = rctAnhang->focusedRow();
    if (!row.isValid())
        return;
    if (Parent.IsSQLDB) {
        if (!bNurSpeicherordner)
            runArchiveCommand(u"archOpen"_s);
        return;
    }
    const QString location = itemText(row, ItemLocation);
    const QString fileName = itemText(row, ItemFile);
    // No separator is inserted, so the stored location must end with its own: "Docs\" and "a.txt"
    // give "Docs\a.txt".
    const QString target = bNurSpeicherordner ? location : location + fileName;
    const QString resolved = AttachmentRecords::ResolvePath(target, databaseFolder(Parent));
    if (resolved.isEmpty()) {
        Global::ShowMsg(u"The relative Data Path could not be resolved.\r\r"_s + location + fileName,
                        ExclamationOk,
                        u"Error during file access."_s);
        return;
    }
    // A program or script runs only after the user agreed (the shell layer asks).
    FileHandling::ShellRunFile(resolved);
}

void sidAnhang::selectAlone(const ReportRow &row)
{
    // The row becomes the focused one as well: the commands act on the focused row, which a
    // refill (after the attach dialog) leaves unset and a release without its press never sets.
    rctAnhang->setFocusedRow(row);
}

// Prepares the link popup for the clicked row; with an invalid row all the link commands are
// disabled.
void sidAnhang::CheckAnhangGridRow(const ReportRow &row)
{
    if (row.isValid())
        selectAlone(row);
    platform::CommandBars *bars = m_host->mainBars();
    // The loop enables AttachDel along with the rest, so the stricter rule for it has to be
    // applied afterwards.
    for (const QString &key : LinkCommands)
        setToolEnabled(bars, key, row.isValid());
    // A link is removed only with the right to delete as well.
    setToolEnabled(bars, u"AttachDel"_s, row.isValid() && canChange() && Parent.rDel);
}

// Prepares the archive popup from the entry's newest state in the database rather than from the
// list. Returns false when the entry has gone and no popup should open.
bool sidAnhang::CheckArchivGridRow(const ReportRow &row)
{
    platform::CommandBars *bars = m_host->mainBars();
    const auto setStates = [bars](bool entry, bool checkIn, bool checkOut, bool cancel) {
        for (const QString &key : ArchiveEntryCommands)
            setToolVisible(bars, key, entry);
        setToolVisible(bars, u"archCheckIn"_s, checkIn);
        setToolVisible(bars, u"archCheckOut"_s, checkOut);
        setToolVisible(bars, u"archCheckCancel"_s, cancel);
    };
    if (!row.isValid()) {
        // A click on empty space hides the entry commands but still returns true, so the popup
        // opens with whatever else it holds.
        setStates(false, false, false, false);
        return true;
    }
    selectAlone(row);
    bool exists = true;
    // These defaults remain if the query fails: the entry counts as existing and checked in, with
    // no holder.
    bool checkedIn = true;
    QString holder;
    Global::Trap(u"CheckArchivGridRow"_s, [&] {
        const std::optional<ArchiveHistory::State> newest
                = ArchiveHistory::Newest(*Parent.DB, familyOf(Parent), itemText(row, ItemId));
        if (!newest) {
            exists = false;
            return;
        }
        checkedIn = newest->checkedIn;
        holder = newest->userId;
    });
    if (!exists) {
        Global::ShowMsg(u"The document has since been removed from the archive.\r\r"
                        u"Therefore, the selection list will be updated."_s,
                        InformationOk,
                        u"For your information!"_s);
        m_host->ViewFolder();
        return false;
    }
    // Another workstation checked it in or out since the list was filled.
    const bool shownOut = !itemText(row, ItemCheckOut).isEmpty();
    // The list is out of date when the user differs or when both flags are equal. For example,
    // shownOut true with checkedIn true means the list shows a check-out that has ended. The
    // refill discards the records, so row must not be read after this point; the lines below use
    // only the values just queried.
    if (itemText(row, ItemLocation) != holder || shownOut == checkedIn)
        m_host->ViewFolder();
    const bool mine = holder == ADOZeugs::CurrentUserID;
    // An entry checked out by someone else shows archCheckIn but not archCheckCancel, which only
    // the holder gets; a checked-in entry shows archCheckOut alone.
    setStates(true, !checkedIn, checkedIn, !checkedIn && mine);
    return true;
}

std::optional<ArchiveRecord> sidAnhang::SelectedArchiveRecord() const
{
    const QList<ReportRow> selected = rctAnhang->selectedRows();
    // With several rows selected the first one counts; the focused row serves only when nothing is
    // selected.
    const ReportRow row = selected.isEmpty() ? rctAnhang->focusedRow() : selected.first();
    const platform::ReportRecord *record = row.isValid() ? row.record() : nullptr;
    if (!record)
        return std::nullopt;
    ArchiveRecord entry;
    entry.ID = record->item(ItemId).value().toString();
    entry.Datei = record->item(ItemFile).value().toString();
    entry.Typ = record->item(ItemType).value().toString();
    entry.HolderUserID = record->item(ItemLocation).value().toString();
    // Link records end with the location and have no check-out item, so the count is tested before
    // that item is read.
    if (record->itemCount() > ItemCheckOut) {
        const platform::ReportItem &holder = record->item(ItemCheckOut);
        entry.CheckOutDate = holder.value().toDateTime();
        entry.HolderName = holder.hasCaption() ? holder.caption().toPlainText() : QString();
    }
    return entry;
}

void sidAnhang::AnhangEntfernen()
{
    const ReportRow row = rctAnhang->focusedRow();
    // The rights are tested here again because the method can be reached by ways other than the
    // popup, such as the Delete key.
    if (!row.isValid() || Parent.IsSQLDB || !canChange() || !Parent.rDel)
        return;
    if (Global::ShowMsg(u"Do you really wish to remove the attachment?\r\r"
                        u"Note: Only the link will be deleted, not the document itself."_s,
                        QuestionYesNo,
                        u"Delete File Link?"_s)
        != AnswerYes)
        return;
    Global::Trap(u"AnhangEntfernen"_s, [&] {
        ado::ExecuteWith(*Parent.DB,
                         u"DELETE FROM %1_Links WHERE ID=?"_s.arg(familyOf(Parent)),
                         {itemText(row, ItemId)});
    });
    // The refill follows even when the deletion failed, so the list shows what the table really
    // holds.
    m_host->ViewFolder();
}

void sidAnhang::AnhangKommentar()
{
    const ReportRow row = rctAnhang->focusedRow();
    if (!row.isValid() || !canChange())
        return;
    const QString initial = AttachmentRecords::EditableComment(itemText(row, ItemComment));
    const QString fileName = itemText(row, ItemFile);
    const frmKommentar::Answer answer = frmKommentar::Edit(window(),
                                                           u" Comment for '"_s + fileName + u"'"_s,
                                                           initial);
    const QString comment = answer.text.trimmed();
    // Letter case counts: "Abc" for "abc" is a change.
    if (comment == answer.tag)
        return;
    Global::Trap(u"AnhangKommentar"_s, [&] {
        const QString T = familyOf(Parent);
        if (Parent.IsSQLDB) {
            // An archive entry keeps its comment in a column of its own, so nothing else has to be
            // rewritten.
            ado::ExecuteWith(*Parent.DB,
                             u"UPDATE %1_Arch SET AInf=? WHERE ID=?"_s.arg(T),
                             {comment, itemText(row, ItemId)});
        } else {
            // A link stores location, file name and comment together in Pfad, so all three are put
            // together again. The location comes from the item's value, not its caption, so a
            // relative path is written back as it was stored.
            ado::ExecuteWith(*Parent.DB,
                             u"UPDATE %1_Links SET Pfad=? WHERE ID=?"_s.arg(T),
                             {AttachmentRecords::StoredValue(itemText(row, ItemLocation),
                                                             fileName,
                                                             comment),
                              itemText(row, ItemId)});
        }
    });
    m_host->ViewFolder();
}

void sidAnhang::AddDroppedFiles(const QStringList &paths)
{
    if (paths.isEmpty() || !canChange())
        return;
    if (Parent.IsSQLDB) {
        // Each file is archived by its own call to the host, whereas links are added in one call
        // for the whole list.
        for (const QString &file : paths)
            m_host->archAdd(file);
    } else {
        Global::Trap(u"Attachment Drop"_s,
                     [&] { AttachmentLinks::AddFileLinks(Parent, Parent.aktNode.DataKey, paths); });
    }
    // Waiting events are handled here, before the rebuild, so other handlers may run in between.
    QApplication::processEvents();
    m_host->ViewFolder();
}

// --- what the user does on the list ------------------------------------------------------------

void sidAnhang::onKeyDown(int &keyCode, int shift)
{
    Q_UNUSED(shift)
    if (rctAnhang->selectedRows().isEmpty())
        return;
    if (keyCode == KeyReturn) {
        platform::IgnoreErrors([&] { AnhangOeffnen(false); });
    } else if (keyCode == KeyDelete) {
        // The zero reaches the sender through the reference and is set before the rights are
        // tested, so Delete is swallowed even when the user may not delete.
        keyCode = 0;
        platform::IgnoreErrors([&] {
            if (!canChange() || !Parent.rDel)
                return;
            if (Parent.IsSQLDB)
                runArchiveCommand(u"archDel"_s);
            else
                AnhangEntfernen();
        });
        // The confirmation may have taken the focus, so it is returned to the list.
        rctAnhang->setFocus();
    }
}

void sidAnhang::onMouseUp(int button, const QPoint &position)
{
    // Without the right to change, or without a current element, no popup appears at all.
    if (!canChange())
        return;
    platform::IgnoreErrors([&] {
        rctAnhang->setFocus();
        if (button != RightButton)
            return;
        const ReportRow row = rctAnhang->hitTest(position).row;
        // A hit on a row that carries no record is treated like a click on empty space.
        const ReportRow recordRow = row.isValid() && row.record() ? row : ReportRow();
        platform::CommandBars *bars = m_host->mainBars();
        if (!bars)
            return;
        const QPoint at = rctAnhang->mapToGlobal(position);
        if (Parent.IsSQLDB) {
            // The check must run before the popup opens, because it sets which commands are
            // visible.
            if (CheckArchivGridRow(recordRow))
                bars->ShowPopup(u"ktxArchivPopup"_s, at);
        } else {
            CheckAnhangGridRow(recordRow);
            bars->ShowPopup(u"ktxAnhangPopup"_s, at);
        }
    });
}

namespace {
// Keeps only URLs that name local files; a web link dragged from a browser is left out, and a drop
// of nothing but such links is refused.
QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (data && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                files.append(url.toLocalFile());
    return files;
}
} // namespace

void sidAnhang::onDragOver(const QMimeData *data, int &effect)
{
    // Runs during the drag, and the effect 0 tells the source that a drop would not be accepted.
    effect = canChange() && !localFiles(data).isEmpty() ? DropCopy : 0;
}

void sidAnhang::onDrop(const QMimeData *data, int &effect)
{
    const QStringList files = canChange() ? localFiles(data) : QStringList();
    // The effect is settled first, since AddDroppedFiles can take a while and processes events.
    effect = files.isEmpty() ? 0 : DropCopy;
    AddDroppedFiles(files);
}

void sidAnhang::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    platform::IgnoreErrors([&] {
        // Changes of width alone are ignored, as are changes while the list is hidden.
        if (height() == m_previousHeight || !rctAnhang->isVisible())
            return;
        // The first height seen serves only as the starting point for later comparisons and is not
        // stored.
        if (m_previousHeight == 0) {
            m_previousHeight = height();
            return;
        }
        m_previousHeight = height();
        // Only the pane's splitter, dragged while the mouse is above the window's bottom edge,
        // sets the height kept for new windows.
        QWidget *main = window();
        const int mouseY = main->mapFromGlobal(QCursor::pos()).y();
        // At 15 twips per pixel the margin is 20 pixels: in a window 800 pixels high, a mouse at
        // 780 or lower counts as dragging the window's own edge, and the height is not kept.
        if (mouseY >= main->height() - platform::twipsToPixels(SplitterMarginTwips))
            return;
        platform::Pane *pane = m_host->attachmentPane();
        if (!pane)
            return;
        // The height of the pane's content is preferred; the pane's own height is used only when
        // it has no widget.
        Global::AttH = pane->widget() ? pane->widget()->height() : pane->height();
        Global::WriteSetting(u"AttH"_s, QString::number(Global::AttH), true);
    });
}

// --- the window's pane and the "Attach" command ------------------------------------------------

namespace AttachmentPane {

// Adds links to files picked in a dialog, under the same condition as canChange, but needs only
// the host and no sidAnhang object.
void Attach(AttachmentPaneHost &host)
{
    MemoSession &session = host.session();
    if (!session.rEdit || !session.aktNode.isValid())
        return;
    const QStringList files = FileHandling::ShowOpenFilesDialog(
            u"<LastImpPfad>"_s,
            u"Please select the desired File Attachment"_s,
            u"All Files (*.*)|*.*|MS Word Documents (*.doc;*.docx)|*.doc;*.docx|"
            u"MS Excel Spreadsheet (*.xls;*.xlsx)|*.xls;*.xlsx|Rich Text Format (*.rtf)|*.rtf|"
            u"HTML Documents (*.htm;*.html;*.htx)|*.htm;*.html;*.htx|Plain Text (*.txt)|*.txt|"
            u"Applications (*.exe)|*.exe"_s,
            1);
    // An empty list means that nothing was chosen, so the table and the list stay untouched.
    if (files.isEmpty())
        return;
    // No Trap surrounds this call, unlike the one for dropped files, so an exception passes to the
    // caller and the refill is skipped.
    AttachmentLinks::AddFileLinks(session, session.aktNode.DataKey, files);
    QApplication::processEvents();
    host.ViewFolder();
}

} // namespace AttachmentPane
} // namespace qx
