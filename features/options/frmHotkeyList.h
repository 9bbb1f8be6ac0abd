// The list of the hot keys in use in a memo database, grouped by the element each one opens.
#pragma once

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
    // picture: the tree's picture of an element type code.
    frmHotkeyList(MemoSession &session,
                  std::function<QIcon(int type)> picture,
                  QWidget *parent = nullptr);

    // Shows the list modally.
    static void Show(MemoSession &session, std::function<QIcon(int type)> picture, QWidget *parent);

    QLabel *lblInf = nullptr;
    platform::ReportList *rctHKeys = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    void Load(MemoSession &session, const std::function<QIcon(int type)> &picture);
};

} // namespace qx
