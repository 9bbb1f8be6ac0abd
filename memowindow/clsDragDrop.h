// Files dragged from a file manager onto a memo window's text editor: a memo database file opens
// as a memo database, other files go to the memo window. While the program is in the background
// the editor is switched off for a drag from another program over it, so that the drag reaches
// the memo window's own drop handling around it (see EditorDragSwitch).
#pragma once

#include <controls/clsSubClass.h>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <array>

namespace qx {

class EditorDragSwitch;
class frmMemo;

class clsDragDrop final : public QObject
{
    Q_OBJECT

public:
    // A drop within this time of the memo window's own drop handling is the same drop.
    static constexpr int SameDropMs = 900;

    explicit clsDragDrop(QObject *parent = nullptr);

    void Attach(frmMemo &frmForm, int lHwnd);
    void Detach(int lHwnd);

    // The text editor off for the drag now over the memo window, and on again: it comes on by
    // itself when that drag ends.
    void SwitchEditorOff();
    void SwitchEditorOn();

    // Client pixels as twips at a fixed 96 dots per inch.
    static QPoint PixelsToTwips(const QPoint &pixels);
    // The clock of LastDragDrop: milliseconds, kept positive.
    static int DragDropClock();
    // The dropped paths with one empty entry after the last.
    static QStringList DropList(const QStringList &paths);

Q_SIGNALS:
    // Files other than a memo database: the paths (one empty entry after the last), their
    // count and the drop point in twips. The memo window takes them in OnDropFiles.
    void FilesDropped(int hWnd, const QStringList &files, int count, const QPoint &twips);

private:
    void NewMessage(int hWnd, int &uMsg, int &wParam, int &lParam, bool &Cancel);
    bool takesDrop() const;
    void dropFiles(int hWnd, int hDrop, bool &Cancel);
    void switchOffInBackground();

    clsSubClass m_subClass;
    std::array<QPointer<QObject>, 2> m_acceptors;
    QPointer<frmMemo> m_form;
    QPointer<EditorDragSwitch> m_switch;
};

} // namespace qx
