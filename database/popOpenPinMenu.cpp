/*
 * Offers the recent databases of Global::MRUList as two lists side by side, names at the left and
 * pins at the right. Row n of either list stands for slot n, and the click handlers index the
 * global list by row number, so FillLists has to add to both lists in slot order. What follows a
 * click is left to the std::function members the host sets; an unset one is skipped. A click on a
 * name or on "Open..." closes the pop-up before its callback runs, while a pin click leaves it
 * open.
 */
#include "popOpenPinMenu.h"

#include "RecentDatabases.h"

#include <controls/TWXLineHover.h>
#include <controls/TWXPane.h>
#include <core/Global.h>
#include <core/MainWindowServices.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/DataText.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/WindowHandle.h>

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QShowEvent>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int PinColumnTwips = 390;

// The markup pictures the main window registers when it loads.
constexpr int PictureUnpinned = 1;
constexpr int PicturePinned = 2;
constexpr int PictureServer = 3;

// Pin value 2 gives the pinned picture, any other value the unpinned one, so a slot holding 0
// looks the same as one holding 1.
QIcon pinPicture(int pin)
{
    return platform::Icons::markupPicture(pin == 2 ? PicturePinned : PictureUnpinned);
}

} // namespace

popOpenPinMenu::popOpenPinMenu(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"popOpenPinMenu"_s);
    createControls();
    if (modMouseOut *watch = Global::MainWindowMouseOut()) {
        // Both lists are registered with this form as the receiver, so FlashEvent has to tell them
        // apart by window handle. Without a watch from the main window the pop-up still works,
        // just without hover handling.
        watch->AddMouseOutWatch(lstMenu, this);
        watch->AddMouseOutWatch(lstMenuLay, this);
    }
}

popOpenPinMenu::~popOpenPinMenu()
{
    // The lists are child widgets, which Qt deletes after this body has run, so the pointers are
    // still valid for taking the watches off.
    if (modMouseOut *watch = Global::MainWindowMouseOut()) {
        watch->RemoveMouseOutWatch(lstMenu);
        watch->RemoveMouseOutWatch(lstMenuLay);
    }
}

void popOpenPinMenu::FlashEvent(int hwnd1, int Item)
{
    if (Item != PointerLeft && hwnd1 == platform::WindowHandle(lstMenu)) {
        lstMenu->setProperty("Tag", u"1"_s);
        return;
    }
    // The pin column stays: it is a column of its own beside the rows, not laid over them.
    if (Item != PointerLeft && hwnd1 == platform::WindowHandle(lstMenuLay))
        return;
    // Reached when the pointer left either list, or when the notice names neither of them. Current
    // row and selection are separate states in Qt, so both are reset.
    lstMenu->setCurrentRow(-1);
    lstMenu->clearSelection();
    lstMenu->setProperty("Tag", u"0"_s);
    lstMenu->setToolTip({});
}

QSize popOpenPinMenu::sizeHint() const
{
    return {platform::twipsToPixels(6135), platform::twipsToPixels(5145)};
}

void popOpenPinMenu::createControls()
{
    // The widget is still hidden here, so Qt holds the resize event back until it is shown.
    // resizeEvent calls placeControls, which needs the child controls created below.
    resize(sizeHint());
    setAutoFillBackground(true);
    auto *panInf = new TWXPane(this);
    panInf->setObjectName(u"panInf"_s);
    panInf->setGeometry(-3, 6, width() + 6, 22);
    panInf->setBorderStyle(TWXPane::HeadLines);
    lblInf = new QLabel(u"Recent Databases"_s, panInf);
    lblInf->setObjectName(u"lblInf"_s);
    // Opaque like the link: the band's line runs behind the caption, not through it.
    lblInf->setAutoFillBackground(true);
    lblInf->move(10, 3);
    hovOpen = new TWXLineHover(panInf);
    hovOpen->setObjectName(u"hovOpen"_s);
    hovOpen->setCaption(u"Open..."_s);
    hovOpen->setAutoWidth(true);
    connect(hovOpen, &TWXLineHover::Click, this, &popOpenPinMenu::hovOpen_Click);

    lstMenu = new QListWidget(this);
    lstMenu->setObjectName(u"lstMenu"_s);
    lstMenu->setFrameShape(QFrame::NoFrame);
    lstMenu->setMouseTracking(true);
    lstMenu->setTextElideMode(Qt::ElideRight);
    lstMenuLay = new QListWidget(this);
    lstMenuLay->setObjectName(u"lstMenuLay"_s);
    lstMenuLay->setFrameShape(QFrame::NoFrame);
    lstMenuLay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstMenuLay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstMenuLay->setSelectionMode(QAbstractItemView::NoSelection);
    lblNoData = new QLabel(u"Please choose open!"_s, this);
    lblNoData->setObjectName(u"lblNoData"_s);
    lblNoData->setAlignment(Qt::AlignCenter);
    lblNoData->hide();
    // Scrolling one list scrolls the other: item n of both shows slot n.
    connect(lstMenu->verticalScrollBar(),
            &QScrollBar::valueChanged,
            lstMenuLay->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(lstMenu, &QListWidget::itemClicked, this, &popOpenPinMenu::lstMenu_Click);
    connect(lstMenuLay, &QListWidget::itemClicked, this, &popOpenPinMenu::lstMenuLay_Click);
    placeControls();
}

void popOpenPinMenu::placeControls()
{
    auto *panInf = lblInf->parentWidget();
    panInf->setGeometry(-3, 6, width() + 6, panInf->height());
    hovOpen->resize(hovOpen->width(), lblInf->sizeHint().height());
    hovOpen->move(panInf->width() - hovOpen->width() - 10, 3);
    // At 15 twips to the pixel the column is 26 pixels wide. In a form 409 wide the names then
    // take 409 - 14 - 26 = 369 pixels from x = 7, and the pins run from 376 to 402, leaving 7 at
    // the right.
    const int pinWidth = platform::twipsToPixels(PinColumnTwips);
    // The pin column sits at the right end, so long names end before it.
    lstMenu->setGeometry(7, 30, width() - 14 - pinWidth, height() - 36);
    lstMenuLay->setGeometry(lstMenu->x() + lstMenu->width(),
                            lstMenu->y(),
                            pinWidth,
                            lstMenu->height());
    lblNoData->setGeometry(7, 30, width() - 14, 40);
}

void popOpenPinMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void popOpenPinMenu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FillLists();
}

void popOpenPinMenu::FillLists()
{
    lstMenu->clear();
    lstMenuLay->clear();
    lblNoData->setVisible(Global::MRUList[0].Pfad.isEmpty());
    // The first empty path ends the list: with slots 0 to 2 filled and slot 3 empty there are
    // three rows, whatever later slots hold. Slot 0 alone therefore decides whether the "no data"
    // label shows.
    for (const Global::MRUEntry &entry : Global::MRUList) {
        if (entry.Pfad.isEmpty())
            break;
        const bool server = RecentDatabases::ServerId(entry.Pfad).has_value();
        auto *row = new QListWidgetItem(RecentDatabases::DisplayName(entry.Pfad).trimmed(), lstMenu);
        if (server)
            row->setIcon(platform::Icons::markupPicture(PictureServer));
        row->setToolTip(platform::plainToolTip(RecentDatabases::ToolTipOf(entry.Pfad)));
        // The name row and its pin row get the same height, which keeps them level and lets one
        // scroll value fit both lists.
        row->setSizeHint(QSize(0, 22));
        auto *pin = new QListWidgetItem(pinPicture(entry.Pin), QString(), lstMenuLay);
        pin->setSizeHint(QSize(0, 22));
        pin->setData(Qt::UserRole, int(entry.Pin));
    }
}

void popOpenPinMenu::lstMenu_Click(QListWidgetItem *item)
{
    const int row = lstMenu->row(item);
    if (row < 0 || row >= Global::MRUSlots)
        return;
    // The path is copied before anything else runs, so the callback gets the clicked text even if
    // the recent list is reordered meanwhile.
    const QString entry = Global::MRUList[row].Pfad;
    ClosePopup();
    if (openEntry)
        openEntry(entry);
}

void popOpenPinMenu::lstMenuLay_Click(QListWidgetItem *item)
{
    const int row = lstMenuLay->row(item);
    if (row < 0 || row >= Global::MRUSlots || Global::MRUList[row].Pfad.isEmpty())
        return;
    Global::MRUEntry &entry = Global::MRUList[row];
    // Toggles between 1 and 2; a value other than 1 becomes 1. The entry and its item are updated
    // in place, without refilling, so the row stays where it was clicked. saveList runs last and
    // finds the new value in the global list.
    entry.Pin = entry.Pin == 1 ? 2 : 1;
    item->setIcon(pinPicture(entry.Pin));
    item->setData(Qt::UserRole, int(entry.Pin));
    if (saveList)
        saveList();
}

void popOpenPinMenu::hovOpen_Click()
{
    ClosePopup();
    if (openDialog)
        openDialog();
}

void popOpenPinMenu::ClosePopup()
{
    if (closePopup)
        closePopup();
}

} // namespace qx
