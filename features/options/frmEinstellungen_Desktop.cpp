// The options dialog's favourite fonts, and what it registers with the desktop: the file
// types and the starts at login.
#include "FavouriteFonts.h"
#include "frmEinstellungen.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <platform/runtime/Twips.h>
#include <platform/shell/SystemIntegration.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int InformationIcon = 64;
constexpr int ExclamationIcon = 48;
// Both names are keys: the same constant is used to look up, write and remove a start at login.
// Changing one would leave an entry made under the old name unseen by this dialog, so it would go
// on starting its program.
const QString LoginStartName = u"quillbox"_s;
const QString TapperStartName = u"quillbox-tapper"_s;

// Where the list's own check box of an entry lies: a click there ticks it already.
QRect checkIndicatorRect(const QListWidget &list, const QListWidgetItem &item)
{
    // The rectangle comes out in viewport coordinates, the same ones the mouse position in
    // fontListEvent uses. The style is asked because the place of the box depends on it, and
    // HasCheckIndicator has to be set for it to reserve room for one.
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = list.visualItemRect(&item);
    option.font = list.font();
    option.text = item.text();
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = item.checkState();
    return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
}

// The desktop calls return an error text that is empty on success, so callers hand the result
// straight in without testing it.
void reportDesktopRefusal(const QString &error)
{
    if (!error.isEmpty())
        Global::ShowMsg(error, ExclamationIcon, u"Options"_s);
}

// The hot-key tool is started at login only from a path that names a program.
bool isProgramFile(const QString &path)
{
    // A folder can count as executable on Unix, hence the isFile test. A relative path is refused
    // because it would depend on the directory current at login.
    const QFileInfo file(path);
    return file.isAbsolute() && file.isFile() && file.isExecutable();
}

} // namespace

// --- favourite fonts ------------------------------------------------------------------------

void frmEinstellungen::loadFavouriteFonts(const QStringList &fonts)
{
    lstFonts->clear();
    for (const QString &font : fonts) {
        auto *item = new QListWidgetItem(font, lstFonts);
        // The flag alone draws no box; an entry shows one only once it has a check state, so each
        // is set to unchecked explicitly. These calls also emit itemChanged, which sets
        // FontsChanged even though the user has changed nothing.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const QStringList favourites = FavouriteFonts::Read(FavouriteFonts::FilePath());
    // The row numbers are positions in fonts and are used directly as list rows. That holds only
    // while the list keeps the order it was filled in, so it must not be sorted.
    for (int row : FavouriteFonts::TickedRows(fonts, favourites))
        lstFonts->item(row)->setCheckState(Qt::Checked);
    if (lstFonts->count() > 0)
        lstFonts->setCurrentRow(0);
}

// Returns 1 when all fonts are to be offered and 0 when only the ticked ones are. With "All Fonts"
// on, the file is left untouched, so an earlier choice survives; with nothing ticked an empty
// choice is written and the result is still 1.
int frmEinstellungen::SaveFavouriteFonts()
{
    if (chkUseAllFonts->isChecked())
        return 1;
    QStringList ticked;
    for (int row = 0; row < lstFonts->count(); ++row) {
        if (lstFonts->item(row)->checkState() == Qt::Checked)
            ticked.append(lstFonts->item(row)->text());
    }
    if (const QString error = FavouriteFonts::Write(FavouriteFonts::FilePath(), ticked);
        !error.isEmpty()) {
        // Without the file every font box would stay empty: all fonts are kept.
        Global::ShowMsg(u"The favourite fonts cannot be saved: %1"_s.arg(error),
                        ExclamationIcon,
                        u"Favorite Fonts"_s);
        return 1;
    }
    return ticked.isEmpty() ? 1 : 0;
}

void frmEinstellungen::chkUseAllFonts_Changed()
{
    // Disabling the list keeps its ticks, so switching "All Fonts" off again brings the same
    // choice back.
    lstFonts->setEnabled(!chkUseAllFonts->isChecked());
    FontsChanged = true;
}

void frmEinstellungen::lstFonts_KeyPress(QKeyEvent &event)
{
    const QString typed = event.text();
    const QChar c = typed.size() == 1 ? typed[0] : QChar();
    if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
        return;
    for (int row = 0; row < lstFonts->count(); ++row) {
        // The search starts at the top each time, so pressing "c" again stays on the first font
        // beginning with "c" or "C". Only one lower-case letter a to z or one digit gets this far.
        if (lstFonts->item(row)->text().left(1).toLower() == c) {
            lstFonts->setCurrentRow(row);
            break;
        }
    }
    event.accept();
}

bool frmEinstellungen::fontListEvent(QObject *watched, QEvent *event)
{
    if (watched == lstFonts && event->type() == QEvent::KeyPress) {
        auto &key = static_cast<QKeyEvent &>(*event);
        lstFonts_KeyPress(key);
        return key.isAccepted();
    }
    // Mouse events arrive at the viewport and keys at the list itself, which is why both are
    // watched. Returning false below lets the list handle the release as well; a click on the box
    // is therefore left to it, since toggling here too would undo the tick.
    if (watched == lstFonts->viewport() && event->type() == QEvent::MouseButtonRelease) {
        FontsChanged = true;
        const auto &mouse = static_cast<QMouseEvent &>(*event);
        // A click on the name, past the check box, ticks like the box.
        const QPoint at = mouse.position().toPoint();
        if (mouse.button() == Qt::LeftButton && at.x() > platform::twipsToPixels(210)) {
            QListWidgetItem *item = lstFonts->itemAt(at);
            if (item && !checkIndicatorRect(*lstFonts, *item).contains(at)) {
                lstFonts->setCurrentItem(item);
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
        }
    }
    return false;
}

// --- file types and the starts at login ------------------------------------------------------

platform::shell::SystemIntegration &frmEinstellungen::desktop()
{
    // An integration supplied with the services is used as it is; otherwise one is made on first
    // use and kept for the later calls.
    if (!m_services.desktop)
        m_services.desktop = platform::shell::MakeDesktopIntegration();
    return *m_services.desktop;
}

QString frmEinstellungen::programPath() const
{
    return m_services.programPath.isEmpty() ? QCoreApplication::applicationFilePath()
                                            : m_services.programPath;
}

void frmEinstellungen::loadDesktopState()
{
    chkDateizuordnung->setChecked(desktop().ownsFileTypes(programPath()));
    // The state is remembered after the box is set, so that chkDateizuordnung_Changed can tell a
    // new association from one that already existed.
    m_fileAssociationAtLoad = chkDateizuordnung->isChecked();
    // Any entry under this name ticks the box, whichever program it starts; saveLoginStart
    // compares the program later.
    chkMiniStart->setChecked(desktop().autostartCommand(LoginStartName).has_value());
}

void frmEinstellungen::loadTapperState()
{
    m_tapperStartAtLoad = desktop().autostartCommand(TapperStartName).has_value();
}

void frmEinstellungen::chkDateizuordnung_Changed()
{
    // The message appears only when a visible dialog gains an association it did not have at
    // loading. Unticking and ticking again one that existed then stays silent, as does setting the
    // box before the dialog is shown.
    if (isVisible() && chkDateizuordnung->isChecked() != m_fileAssociationAtLoad
        && chkDateizuordnung->isChecked())
        Global::ShowMsg(u"May need to restart Windows for the change to take effect."_s,
                        InformationIcon,
                        u"For your information"_s);
}

void frmEinstellungen::saveLoginStart()
{
    // The entry is read afresh when saving. If it already starts this program it stays as it is,
    // arguments included; an unticked box removes it only if there is one.
    const std::optional<QStringList> command = desktop().autostartCommand(LoginStartName);
    if (chkMiniStart->isChecked()) {
        // An entry of another copy of the program is taken over.
        if (command && platform::shell::SameFile(command->value(0), programPath()))
            return;
        platform::shell::DesktopEntry entry;
        entry.name = u"Quillbox"_s;
        entry.program = programPath();
        entry.arguments = {u"/tray"_s};
        reportDesktopRefusal(desktop().writeAutostart(LoginStartName, entry));
    } else if (command) {
        reportDesktopRefusal(desktop().removeAutostart(LoginStartName));
    }
}

void frmEinstellungen::RegisterFileTypes()
{
    reportDesktopRefusal(chkDateizuordnung->isChecked() ? desktop().registerFileTypes(programPath())
                                                        : desktop().removeFileTypes());
}

void frmEinstellungen::saveTapperStart()
{
    // Only an entry that was there is kept up to date; one this dialog did not make is never
    // removed.
    if (!m_tapperStartAtLoad || Global::TapperAppDir.isEmpty())
        return;
    const std::optional<QStringList> command = desktop().autostartCommand(TapperStartName);
    // The comparison is by text, so another spelling of the same path leads to a rewrite. When the
    // new path is not a program, the existing entry stays unchanged.
    if (command && command->value(0) == Global::TapperAppDir)
        return;
    if (!isProgramFile(Global::TapperAppDir)) {
        reportDesktopRefusal(u"The hot-key tool is not started at login: \"%1\" is no "
                             u"program."_s.arg(Global::TapperAppDir));
        return;
    }
    platform::shell::DesktopEntry entry;
    entry.name = u"Quillbox Tapper"_s;
    entry.program = Global::TapperAppDir;
    reportDesktopRefusal(desktop().writeAutostart(TapperStartName, entry));
}

} // namespace qx
