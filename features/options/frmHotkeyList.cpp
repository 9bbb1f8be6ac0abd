/*
 * The dialog is complete when its constructor returns: it builds the widgets and then calls Load,
 * which sets up icons, columns and grouping before it adds rows. Rows come from two sources, the
 * caller's programKeys and the keys read from the session, and both pass through addRow so that
 * they look alike. The session and the picture function are used during construction and not kept,
 * so the open list does not follow later changes.
 */
#include "frmHotkeyList.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/MSubclass.h>
#include <platform/reportlist/ReportList.h>
#include <platform/reportlist/ReportRecord.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qx {

namespace {

enum Column { ColKey = 0, ColElement = 1 };
constexpr int KeyIcon = 1;
// An element type code doubles as an icon id: Load registers each picture under its type, and
// addRow picks the icon by row.type. A new element type with hot keys has to be added here to get
// its picture.
constexpr int ElementTypes[] = {2, 10, 15, 21};

} // namespace

frmHotkeyList::frmHotkeyList(MemoSession &session,
                             std::function<QIcon(int type)> picture,
                             const QList<HotkeyListRow> &programKeys,
                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmHotkeyList"_s);
    setWindowTitle(u" Verwendete Tastenkombinationen"_s);
    resize(platform::twipsToPixels(9750), platform::twipsToPixels(4320));
    auto *layout = new QVBoxLayout(this);
    lblInf = new QLabel(this);
    lblInf->setTextFormat(Qt::PlainText);
    lblInf->setText(u"Folgende Tastenkombinationen (Hotkeys) wurden in dieser Memo-Datenbank "
                    u"bereits vergeben."_s);
    lblInf->setWordWrap(true);
    rctHKeys = new platform::ReportList(this);
    rctHKeys->setObjectName(u"rctHKeys"_s);
    cmdClose = new QPushButton(u"&Schließen"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(lblInf);
    layout->addWidget(rctHKeys, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    Load(session, picture, programKeys);
}

void frmHotkeyList::Load(MemoSession &session,
                         const std::function<QIcon(int type)> &picture,
                         const QList<HotkeyListRow> &programKeys)
{
    // The hourglass is switched off at the very end, so an early return added to this method would
    // have to switch it off as well.
    MSubclass::Hourglass(true);
    Global::PlaceOnMonitor(*this, true, false);
    if (picture) {
        for (int type : ElementTypes)
            rctHKeys->setIcon(type, picture(type));
    }
    rctHKeys->addColumn(ColKey, u"Hotkey"_s, 150, true);
    rctHKeys->addColumn(ColElement, u"Memo-Element"_s, 400, true);
    GlobalStyling::LoadSaveReportLayout(
            *rctHKeys,
            QString(),
            true,
            u"In dieser Memo-Datenbank sind derzeit keine Tastenkombinationen vergeben."_s);
    rctHKeys->setGroupOrder({{ColElement, true}});
    for (const HotkeyListRow &row : programKeys)
        addRow(row);
    // The program's keys are added outside the trap. If reading the session fails, they are still
    // listed, and populate and the hourglass reset are still reached.
    Global::Trap(u"HotkeyList"_s, [&] {
        const QList<HotkeyListRow> rows = HotkeyListRows::Read(session,
                                                               HotkeyListRows::ReadRightOf(session));
        // The count covers the program's rows already added: 12 of them and 30 read rows reserve
        // 42.
        rctHKeys->reserveRecords(int(programKeys.size() + rows.size()));
        for (const HotkeyListRow &row : rows)
            addRow(row);
    });
    rctHKeys->populate();
    rctHKeys->expandAll();
    MSubclass::Hourglass(false);
}

void frmHotkeyList::addRow(const HotkeyListRow &row)
{
    platform::ReportRecord &record = rctHKeys->addRecord();
    record.addItem(row.keyText);
    record.addItem(row.path);
    record.item(ColKey).setIcon(KeyIcon);
    // Type 0 stands for a row without an element picture, so its second cell stays plain.
    if (row.type != 0)
        record.item(ColElement).setIcon(row.type);
}

void frmHotkeyList::Show(MemoSession &session,
                         std::function<QIcon(int type)> picture,
                         const QList<HotkeyListRow> &programKeys,
                         QWidget *parent)
{
    frmHotkeyList list(session, std::move(picture), programKeys, parent);
    platform::ModalWait::Exec(list, u"hotkeylist"_s);
}

} // namespace qx
