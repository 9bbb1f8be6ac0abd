// The favourites panel (navigation tab 3 of a memo window): the user's named references to
// elements of the memo database, sorted by name and optionally grouped by type. Choosing a
// favourite opens its element in the tree; choosing a group shows its elements in the list view.
#pragma once

#include "DetailsHost.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolBar;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
class ReportList;
class ReportRecord;
class ReportRow;
} // namespace qx::platform

namespace qx {

class sidFav final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(sidFav)

public:
    explicit sidFav(DetailsHost host, QWidget *parent = nullptr);

    // Fills the list anew; with an element id it also focuses that element's favourite (or
    // the first one) and opens it. The memo window calls it without one on every switch to the
    // favourites tab.
    Q_INVOKABLE void Init(const QString &GemerkteID = {});

    DetailsHost oParent;
    platform::CommandBars *Dock = nullptr;
    platform::ReportList *rctRep = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void createTools();
    void Dock_CommandClick(platform::CommandTool *Command);
    void addCurrentElement();
    void deleteFocused();
    void renameFocused();
    void groupBy(int g);
    void sortBy(bool up);
    void rctRep_SelectionChanged();
    void rctRep_ValueChanged(const platform::ReportRow &row);
    void rctRep_KeyDown(int &KeyCode, int Shift);
    void rctRep_RowDblClick(const platform::ReportRow &row);
    void rctRep_MouseDown();
    void rctRep_MouseUp();
    void storeName(const QString &memoId, const QString &typed, const QString &before);
    void setCaption(int count);
    bool isEditing() const;
    bool sortedUp() const;
    static QString typeName(int typ);

    QList<QToolBar *> m_bars;
    QString m_nameBeforeEdit;
    QString m_chosen; // the favourite or group opened last, until the list is filled anew
};

} // namespace qx
