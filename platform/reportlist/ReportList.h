// The report list: records shown as rows under columns, sorted and grouped, on QTreeView.
//
// How the lists of the program use it:
// - Columns are made once (addColumn); column i of a record row shows the record's item at the
//   column's item index. Values are typed: numbers sort as numbers, QDateTime as times.
// - Records are added, changed and removed freely; the rows follow only at populate(), which
//   filters, sorts (group order first, then sort order) and groups, with every group expanded.
//   A ReportRow is valid until the next populate.
// - Pictures are registered by number (setIcon); items, column headers and group captions
//   refer to them by number.
// - Captions are ReportText runs (plain or bold), drawn with text formats, never as HTML: a
//   value or caption that holds markup shows it as written unless the caller parsed it with
//   ReportText::fromMarkup.
// - Events are signals named after the original control's events; BeforeDrawRow is the row
//   paint hook, which may give each cell its own back and text colour (the hot row, for
//   example, which the list keeps under the mouse pointer and redraws only when it changes).
// - Setting the focused row from code raises SelectionChanged, as the user's choice does;
//   populate() raises nothing.
// - The layout (column order, widths, visibility, sort and group order) is a text of the list's
//   own (saveLayout / loadLayout).
#pragma once

#include "ReportColumn.h"
#include "ReportOrder.h"
#include "ReportRecord.h"
#include "ReportRow.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QHeaderView;
class QMimeData;
class QTreeView;
QT_END_NAMESPACE

namespace qx::platform {

class ReportFieldChooser;
class ReportGroupBox;
class ReportGroupingProxy;
class ReportHeader;
class ReportRecordsModel;
class ReportView;

// The colours of one cell as the paint hook leaves them; invalid colours keep the list's own.
struct ReportRowPaint
{
    QColor backColour;
    QColor textColour;
    bool selected = false; // for the hook to read: the row is selected
};

class ReportList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(ReportList)

public:
    explicit ReportList(QWidget *parent = nullptr);
    ~ReportList() override;

    // --- columns ---------------------------------------------------------------------------
    // Adds a column after the others; its position is the number the orders, the hit test and
    // the events use. Width in pixels.
    ReportColumn *addColumn(int itemIndex, const QString &caption, int width, bool resizable);
    int columnCount() const { return int(m_columns.size()); }
    ReportColumn *column(int position) const;
    // Drops every column with the sort and group order; the records stay.
    void clearColumns();
    // The width of a column that shows each of the texts unshortened in the list's font; at
    // least `least`, the width the column was laid out for.
    int widthToShow(const QStringList &texts, int least) const;
    // The same for a column of times as the list writes them.
    int timeColumnWidth(int least) const;

    // --- pictures --------------------------------------------------------------------------
    void setIcon(int id, const QIcon &icon);
    QIcon icon(int id) const;

    // --- records ---------------------------------------------------------------------------
    ReportRecord &addRecord();
    void reserveRecords(int count);
    int recordCount() const;
    ReportRecord &record(int index) const;
    // Its row leaves the list at once; the other rows stay until the next populate.
    void removeRecord(int index);
    // Removes every record and row.
    void clearRecords();
    // Draws the record's row again after its items changed from code.
    void recordChanged(const ReportRecord &record);

    // Builds the rows from the records; no row is focused or selected afterwards.
    void populate();
    void redraw();

    // --- orders: they take effect at the next populate; the user's changes populate at once
    ReportOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(const ReportOrder &order);
    void clearSortOrder() { setSortOrder({}); }
    ReportOrder groupOrder() const { return m_groupOrder; }
    void setGroupOrder(const ReportOrder &order);
    void clearGroupOrder() { setGroupOrder({}); }

    // --- rows ------------------------------------------------------------------------------
    // The rows shown, in order: group rows and the rows inside expanded groups.
    int rowCount() const;
    ReportRow row(int index) const;
    ReportRow rowOfRecord(const ReportRecord &record) const;
    ReportRow focusedRow() const;
    // Makes the row the focused and only selected row (an invalid row clears both) and raises
    // SelectionChanged when that changed anything.
    void setFocusedRow(const ReportRow &row);
    // The selected rows in the order shown.
    QList<ReportRow> selectedRows() const;
    void setRowSelected(const ReportRow &row, bool selected);
    void clearSelection();
    bool multipleSelection() const { return m_multipleSelection; }
    void setMultipleSelection(bool on);
    void expandAll();
    void collapseAll();
    void ensureVisible(const ReportRow &row);
    // The row under the mouse pointer; invalid when the pointer is elsewhere.
    ReportRow hotRow() const;
    // The rectangle of a row in this widget's coordinates (empty when it is not shown).
    QRect rowRect(const ReportRow &row) const;
    // The header section of a column in this widget's coordinates.
    QRect headerRect(int column) const;

    // Positions are in this widget's coordinates.
    ReportHitInfo hitTest(const QPoint &position) const;

    // --- editing ---------------------------------------------------------------------------
    bool allowEdit() const { return m_allowEdit; }
    void setAllowEdit(bool on);
    // Starts editing the item of a record row in place (when the list, the column and the
    // item allow it). Enter or leaving the field ends it; a changed text raises ValueChanged.
    void editItem(const ReportRow &row, int column);
    bool isEditing() const;

    // --- look ------------------------------------------------------------------------------
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text);
    // Set once the list's saved layout was loaded (-1); until then it is 0 and no layout of
    // the list is saved over the file.
    int layoutMarker() const { return m_layoutMarker; }
    void setLayoutMarker(int marker) { m_layoutMarker = marker; }
    // The standard look's record as the program's styles write it: look value, colour entries
    // A to D (0x00BBGGRR, unset until written), three paint options and one option value.
    struct Look
    {
        int value = 0;
        std::array<std::optional<quint32>, 4> colours{};
        std::array<bool, 3> options{};
        int optionValue = 0;
    };
    Look &look() { return m_look; }
    const Look &look() const { return m_look; }
    QString groupBoxText() const;
    void setGroupBoxText(const QString &text);
    bool isGroupBoxVisible() const;
    void setGroupBoxVisible(bool visible);
    bool isHeaderVisible() const;
    void setHeaderVisible(bool visible);
    // Preview lines: each record's preview text under its row.
    bool previewMode() const { return m_previewMode; }
    void setPreviewMode(bool on);
    QColor backColour() const;
    void setBackColour(const QColor &colour);
    QColor selectedBackColour() const;
    QColor selectedTextColour() const;
    void setSelectedColours(const QColor &back, const QColor &text);
    QColor previewTextColour() const { return m_previewColour; }
    void setPreviewTextColour(const QColor &colour);
    using RowPaintHook
            = std::function<void(const ReportRow &row, int column, ReportRowPaint &paint)>;
    void setRowPaintHook(RowPaintHook hook);
    // The colours a cell is drawn with: the list's, the selection's, then the hook's.
    ReportRowPaint cellColours(const ReportRow &row, int column) const;

    // --- filter: rows whose visible columns contain the text, without regard to case; it
    // takes effect at the next populate.
    QString filterText() const { return m_filterText; }
    void setFilterText(const QString &text) { m_filterText = text; }

    // --- field chooser: it offers the hidden columns and takes header drags. Not owned.
    void setFieldChooser(ReportFieldChooser *chooser);
    ReportFieldChooser *fieldChooser() const;

    // --- layout ----------------------------------------------------------------------------
    QString saveLayout() const;
    // Applies a saved layout to the columns of the same item indexes; a text that is no
    // layout changes nothing and returns false. The orders take effect at the next populate.
    bool loadLayout(const QString &layout);

    // --- drops of other data: 1 raises OLEDragOver and OLEDragDrop, 0 refuses every drop.
    int oleDropMode() const { return m_oleDropMode; }
    void setOLEDropMode(int mode) { m_oleDropMode = mode; }

    // The free text of the list's callers.
    QString Tag;

    // The parts, for styling and for tests that drive them.
    QTreeView *view() const;
    QHeaderView *header() const;
    QWidget *groupBox() const;

Q_SIGNALS:
    void SelectionChanged();
    void RowDblClick(const qx::platform::ReportRow &row, int column);
    // Before the list handles a key (virtual-key code and shift state): handled, or a code
    // set to 0 in KeyDown, keeps the key from the list.
    void PreviewKeyDown(int &keyCode, int shift, bool &handled);
    void KeyDown(int &keyCode, int shift);
    void KeyUp(int &keyCode, int shift);
    // Buttons 1 left, 2 right, 4 middle; shift state 1 Shift, 2 Ctrl, 4 Alt.
    void MouseDown(int button, int shift, const QPoint &position);
    void MouseMove(int button, int shift, const QPoint &position);
    void MouseUp(int button, int shift, const QPoint &position);
    // The user changed the sort order or the grouping (header click, group-by box).
    void SortOrderChanged();
    void GroupOrderChanged();
    // The user showed, hid or moved a column.
    void ColumnsChanged();
    void ValueChanged(const qx::platform::ReportRow &row, int column);
    // Data of another program or control dragged over the list (state 0 entering, 1 leaving,
    // 2 moving; data is null when leaving) and dropped. Effect brings the allowed effects
    // (1 copy, 2 move, 4 link) and takes the chosen one, 0 refusing.
    void OLEDragOver(const QMimeData *data,
                     int &effect,
                     int button,
                     int shift,
                     const QPoint &position,
                     int state);
    void OLEDragDrop(const QMimeData *data,
                     int &effect,
                     int button,
                     int shift,
                     const QPoint &position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ReportColumn;
    friend class ReportRow;
    friend class ReportView;
    friend class ReportHeader;
    friend class ReportGroupBox;
    friend class ReportFieldChooser;
    friend class ReportDelegate;

    struct SelectionState
    {
        int current = -1;
        QList<int> selected;
        bool operator==(const SelectionState &) const = default;
    };

    ReportGroupingProxy &proxy() const { return *m_proxy; }
    ReportRow rowOfNode(int node) const;
    // The index of a row in the first column shown: the tree view ignores hidden columns.
    QModelIndex shownIndex(int node) const;
    int nodeOfRow(const ReportRow &row) const; // -1 for a row of another populate
    const std::vector<int> &shownNodes() const;
    void shownRowsChanged() { m_shownDirty = true; }
    SelectionState selectionState() const;
    void reportSelection(const SelectionState &before);
    void applyColumn(const ReportColumn &column);
    void columnVisibilityChangedByUser();
    // The user's order changes from the header, the group-by box and the field chooser.
    void headerClicked(int column, Qt::KeyboardModifiers modifiers);
    void groupByColumn(int column, int position);
    void ungroupColumn(int column);
    void toggleGroupDirection(int column);
    void showColumnAt(int column, int visualPosition);
    void hideColumnByUser(int column);
    void moveColumnFromCode(int column, int visualPosition);
    void commitEdit(const QModelIndex &index, const QString &text);
    void setHotNode(int node);
    void emitMouse(void (ReportList::*signal)(int, int, const QPoint &),
                   const QMouseEvent &event,
                   const QWidget &from);

    std::vector<std::unique_ptr<ReportColumn>> m_columns;
    ReportRecordsModel *m_records = nullptr;
    ReportGroupingProxy *m_proxy = nullptr;
    ReportView *m_view = nullptr;
    ReportHeader *m_header = nullptr;
    ReportGroupBox *m_groupBox = nullptr;
    QPointer<ReportFieldChooser> m_fieldChooser;
    QHash<int, QIcon> m_icons;
    ReportOrder m_sortOrder;
    ReportOrder m_groupOrder;
    QString m_filterText;
    QString m_emptyText;
    int m_layoutMarker = 0;
    Look m_look;
    RowPaintHook m_paintHook;
    QColor m_selectedBack;
    QColor m_selectedText;
    QColor m_previewColour{108, 109, 111};
    quint64 m_generation = 1;
    mutable std::vector<int> m_shownNodes;
    mutable std::vector<int> m_shownIndex; // node -> position in m_shownNodes, -1 when hidden
    mutable bool m_shownDirty = true;
    int m_hotNode = -1;
    int m_oleDropMode = 0;
    bool m_allowEdit = false;
    bool m_previewMode = false;
    bool m_multipleSelection = true;
    bool m_populating = false;
    bool m_movingColumns = false; // a section moves by code: no ColumnsChanged
};

} // namespace qx::platform
