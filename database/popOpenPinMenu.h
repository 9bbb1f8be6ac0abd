// The recent-databases pop-up under the drop-down of "OpenPinMenu": one row per entry of
// Global::MRUList with its pin at the right; a row click opens the entry, a pin click pins or
// unpins it, "Open..." runs the file dialog command. The rows are filled each time it shows.
#pragma once

#include <core/modMouseOut.h>

#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QListWidget;
class QListWidgetItem;
QT_END_NAMESPACE

namespace qx {

class TWXLineHover;

class popOpenPinMenu final
    : public QWidget
    , public MouseOutForm
{
    Q_OBJECT
    Q_DISABLE_COPY(popOpenPinMenu)

public:
    explicit popOpenPinMenu(QWidget *parent = nullptr);
    ~popOpenPinMenu() override;

    // frmMDI.PinMenuAktion with an entry text.
    std::function<void(const QString &entry)> openEntry;
    // The command "OpenPinMenu", as a click on the tool's button runs it.
    std::function<void()> openDialog;
    // Hides the pop-up that hosts this form.
    std::function<void()> closePopup;
    // frmMDI.PinMenuAktion "Save", after a pin changed.
    std::function<void()> saveList;

    void FillLists();
    // The mouse-leave notices of the two lists: over the main list it counts as hovered;
    // leaving clears the hover selection and the row's tip.
    void FlashEvent(int hwnd1, int Item) override;
    // Its designed size: the pop-up that hosts it sizes itself by this.
    QSize sizeHint() const override;

    QLabel *lblInf = nullptr;
    TWXLineHover *hovOpen = nullptr;
    QListWidget *lstMenu = nullptr;
    QListWidget *lstMenuLay = nullptr;
    QLabel *lblNoData = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void lstMenu_Click(QListWidgetItem *item);
    void lstMenuLay_Click(QListWidgetItem *item);
    void hovOpen_Click();
    void ClosePopup();
    void placeControls();
};

} // namespace qx
