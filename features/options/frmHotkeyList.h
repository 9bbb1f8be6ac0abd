// The list of the hot keys in use in a memo database, grouped by the element each one opens.
#pragma once

#include "HotkeyListRows.h"

#include <QDialog>
#include <QIcon>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

struct MemoSession;

namespace platform {
class ReportList;
}

class frmHotkeyList final : public QDialog
{
    Q_OBJECT

public:
    // picture: the tree's picture of an element type code; programKeys: the keys the program
    // itself answers, listed before those of the memo database.
    frmHotkeyList(MemoSession &session,
                  std::function<QIcon(int type)> picture,
                  const QList<HotkeyListRow> &programKeys = {},
                  QWidget *parent = nullptr);

    // Shows the list modally.
    static void Show(MemoSession &session,
                     std::function<QIcon(int type)> picture,
                     const QList<HotkeyListRow> &programKeys,
                     QWidget *parent);

    QLabel *lblInf = nullptr;
    platform::ReportList *rctHKeys = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    void Load(MemoSession &session,
              const std::function<QIcon(int type)> &picture,
              const QList<HotkeyListRow> &programKeys);
    void addRow(const HotkeyListRow &row);
};

} // namespace qx
