// The attachment pane of a memo window: the file links of the current element (memo files) or
// its archived documents (server databases) in one list, with opening, removing, commenting,
// the context menus, the keys and file drops.
#pragma once

#include <platform/reportlist/ReportRow.h>

#include <QIcon>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace qx {

class AttachmentPaneHost;
struct ArchiveRecord;
struct MemoSession;

namespace platform {
class CommandBars;
class ReportList;
} // namespace platform

class sidAnhang final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(sidAnhang)

public:
    // Item positions of a record, which the archive commands read as well.
    enum Item { ItemId = 0, ItemFile, ItemComment, ItemType, ItemDate, ItemLocation, ItemCheckOut };

    explicit sidAnhang(std::unique_ptr<AttachmentPaneHost> host);
    ~sidAnhang() override;

    // The session of the memo window that owns the pane.
    MemoSession &Parent;
    platform::ReportList *rctAnhang = nullptr;

    // Refills the list for the window's current element, then opens or closes the pane.
    void ViewFolder();

    // True: the folder of the focused link's file; false: the focused entry itself.
    void AnhangOeffnen(bool bNurSpeicherordner);
    // The link commands' states for row (none: only "Attach" stays usable).
    void CheckAnhangGridRow(const platform::ReportRow &row);
    // The archive commands' states by the document's state read fresh; false when the
    // document is gone (the list is refilled and no menu should show).
    bool CheckArchivGridRow(const platform::ReportRow &row);
    // The first selected archive entry (else the focused one) by the items the archive reads.
    std::optional<ArchiveRecord> SelectedArchiveRecord() const;
    void AnhangEntfernen();
    void AnhangKommentar();
    // Files dropped on the list: one link each (memo files) or one check-in each (server).
    void AddDroppedFiles(const QStringList &paths);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createColumns();
    void addLinkRecord(const QString &id, const QString &storedValue);
    void readLinks();
    QString readArchiveEntries(const QString &reselect);
    void showOrHidePane();
    int iconOf(const QString &path);
    void runArchiveCommand(const QString &key);
    bool canChange() const;
    // Row alone selected and focused.
    void selectAlone(const platform::ReportRow &row);

    void onKeyDown(int &keyCode, int shift);
    void onMouseUp(int button, const QPoint &position);
    void onDragOver(const QMimeData *data, int &effect);
    void onDrop(const QMimeData *data, int &effect);

    std::unique_ptr<AttachmentPaneHost> m_host;
    QList<QIcon> m_icons;
    int m_previousHeight = 0;
};

namespace AttachmentPane {

// "Attach": files chosen in the open dialog linked to the window's current element.
void Attach(AttachmentPaneHost &host);

} // namespace AttachmentPane
} // namespace qx
