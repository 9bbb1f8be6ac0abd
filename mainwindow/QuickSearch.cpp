/*
 * Finds the box's text in the open memo while the user types and shows the result on the bar. Keys
 * and focus arrive through an event filter on the combo box, clicks through DockSuch_CommandClick,
 * and the searches they start all end in FindInMemo. That method asks the current memo window for
 * its find interface and turns the outcome into tool pictures, the state of the hit list, a beep
 * or a new entry in the box's list. The window is looked up anew for each call, so no reference to
 * it is kept, and without one no search runs. If the box or its tool is missing at construction,
 * no filter and no placeholder are set up.
 */
#include "QuickSearch.h"

#include "IMemoWindow.h"

#include <core/MSubclass.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/Trap.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

// Focus that moves to the box's own list or comes back with the window is no user's move into
// or out of the box.
bool isOwnFocusChange(const QFocusEvent &event)
{
    // Closing the drop-down list or returning to the window would otherwise count as entering the
    // box, and the editor's selection would replace the text the user was about to search for.
    return event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason;
}

} // namespace

QuickSearch::QuickSearch(platform::CommandBars &DockSuch,
                         const MemoWindowAccess &memoWindows,
                         QObject *parent)
    : QObject(parent)
    , m_bars(DockSuch)
    , m_memoWindows(memoWindows)
    , cboSuche(DockSuch.tool(u"cboSuche"_s))
    , m_beep([] { QApplication::beep(); })
{
    // The cast gives null if the entry's widget is not a combo box, which the check below treats
    // like a missing box.
    if (platform::CommandBar *bar = DockSuch.bar(u"MenBar"_s))
        m_box = qobject_cast<QComboBox *>(DockSuch.widgetOf(bar->entry(u"cboSuche"_s)));
    if (!m_box || !cboSuche)
        return;
    // Typing finds from the top; the combo's inline completion would search for an older text.
    m_box->setCompleter(nullptr);
    m_box->installEventFilter(this);
    createPlaceholder();
    // The hint also has to follow text set through the tool, which raises no key or focus event.
    connect(cboSuche, &CommandTool::changed, this, &QuickSearch::updatePlaceholder);
}

QuickSearch::~QuickSearch() = default;

void QuickSearch::createPlaceholder()
{
    // A combo box that cannot be edited has no line edit; m_placeholder then stays null and
    // updatePlaceholder does nothing.
    QLineEdit *edit = m_box->lineEdit();
    if (!edit)
        return;
    m_placeholder = new QWidget(edit);
    m_placeholder->setObjectName(u"picCboFocus"_s);
    // Clicks pass through the hint to the line edit beneath; otherwise a click on it would not
    // bring the focus into the box.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(m_placeholder);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    auto *picture = new QLabel(m_placeholder);
    picture->setPixmap(platform::Icons::picture(u"TSearch"_s).pixmap(16, 16));
    auto *hint = new QLabel(u"Find Text in Memo"_s, m_placeholder);
    QPalette grey = hint->palette();
    grey.setColor(QPalette::WindowText, edit->palette().color(QPalette::PlaceholderText));
    hint->setPalette(grey);
    layout->addWidget(picture);
    layout->addWidget(hint, 1);
    // No layout manages the hint inside the line edit, so it is sized once here, and the filter on
    // the edit adjusts it on each resize.
    m_placeholder->setGeometry(edit->rect());
    edit->installEventFilter(this);
    updatePlaceholder();
}

void QuickSearch::updatePlaceholder()
{
    if (!m_placeholder || !m_box)
        return;
    m_placeholder->setVisible(m_box->isEnabled() && boxText().isEmpty() && !m_box->hasFocus());
}

bool QuickSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Two objects share this filter: the line edit, watched just for its size, and the box itself.
    // Each path returns false, so both still receive their events.
    if (m_placeholder && watched == m_placeholder->parent()) {
        if (event->type() == QEvent::Resize)
            m_placeholder->setGeometry(static_cast<QWidget *>(watched)->rect());
        return false;
    }
    if (watched != m_box)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!isOwnFocusChange(*static_cast<QFocusEvent *>(event)))
            DockSuch_ToolGotFocus();
        // DockSuch_ToolGotFocus updates the hint too, but it is skipped for the box's own focus
        // changes, so the hint is brought up to date here for those.
        updatePlaceholder();
        break;
    case QEvent::FocusOut:
        // A key still held when the focus leaves is released elsewhere. If it stayed in the set, a
        // later release of the same key without a press in the box would start a find.
        m_pressedKeys.clear();
        if (!isOwnFocusChange(*static_cast<QFocusEvent *>(event)))
            DockSuch_ToolLostFocus();
        updatePlaceholder();
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Repeats are ignored on press and release alike, so a held key leads to one find, when it
        // is really let go.
        if (!key->isAutoRepeat())
            m_pressedKeys.insert(key->key());
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The box has seen the key by now: its text is the typed one.
        if (!key->isAutoRepeat() && m_pressedKeys.remove(key->key()))
            DockSuch_ToolKeyUp();
        break;
    }
    default:
        break;
    }
    return false;
}

QString QuickSearch::boxText() const
{
    return cboSuche ? cboSuche->Text() : QString();
}

void QuickSearch::setBoxText(const QString &text)
{
    if (cboSuche)
        cboSuche->setText(text);
}

int QuickSearch::currentElementType() const
{
    const IMemoWindow *memo = m_memoWindows.currentWindow();
    return memo ? memo->elementType() : 0;
}

IMemoFind *QuickSearch::currentFind() const
{
    IMemoWindow *memo = m_memoWindows.currentWindow();
    return memo ? memo->memoFind() : nullptr;
}

void QuickSearch::DockSuch_CommandClick(CommandTool &tool)
{
    const QString key = tool.key();
    if (key == u"cboSuche") {
        // Must come before the find: a miss disables the hit list, and updating it afterwards
        // would enable it again for any text.
        updateHitlist();
        switch (currentElementType()) {
        case MemoContent::TextMemo:
        case MemoContent::CodeMemo:
            FindInMemo(FindMode::FromStart);
            break;
        case MemoContent::CalcMemo:
            // A calculation memo goes on from the active cell.
            FindInMemo(FindMode::Next);
            break;
        // For other types the box's own command starts no find, while the two find tools below do
        // so wherever the window offers a find interface.
        default:
            break;
        }
        return;
    }
    if (key == u"Hitlist") {
        if (IMemoWindow *memo = m_memoWindows.currentWindow())
            memo->SucheAnHitlist(boxText());
        return;
    }
    // A selection made in a text becomes the search text.
    if (currentElementType() == MemoContent::TextMemo)
        takeOverSelection();
    // Any key that is not the box, the hit list or TextSucheNext searches backwards. FindInMemo
    // reads the box only now, so a selection just taken over is what gets searched.
    FindInMemo(key == u"TextSucheNext" ? FindMode::Next : FindMode::Previous);
}

void QuickSearch::DockSuch_ToolKeyUp()
{
    // The order is needed here as well: the find may disable the hit list again after a miss.
    updateHitlist();
    FindInMemo(FindMode::FromStart);
}

void QuickSearch::DockSuch_ToolGotFocus()
{
    // The takeover is shielded on its own, so the hint and the hit list are updated even if the
    // selection cannot be read.
    platform::IgnoreErrors([&] { takeOverSelection(); });
    updatePlaceholder();
    updateHitlist();
}

void QuickSearch::DockSuch_ToolLostFocus()
{
    // With text in the box the hit list is left alone, as a miss may have disabled it.
    if (boxText().isEmpty())
        enableHitlist(false);
    updatePlaceholder();
}

void QuickSearch::FocusBox()
{
    if (!m_box || !m_box->isEnabled())
        return;
    // Focusing raises no command of the box, and the shortcut's keys come up in the box without
    // their presses: no find runs.
    m_box->setFocus(Qt::ShortcutFocusReason);
    // Comes after the focus change, which can put the editor's selection into the box; that text
    // is then selected and the next key typed replaces it.
    if (QLineEdit *edit = m_box->lineEdit(); edit && !edit->text().isEmpty())
        edit->selectAll();
}

void QuickSearch::takeOverSelection()
{
    if (IMemoFind *find = currentFind()) {
        // No value leaves the box as it is, whereas an empty string that is present clears it.
        if (const std::optional<QString> selected = find->selectionForBox())
            setBoxText(*selected);
    }
}

void QuickSearch::FindInMemo(FindMode mode)
{
    IMemoFind *find = currentFind();
    if (!find)
        return;
    // Read once, so the text remembered after a hit is the very one that was searched.
    const QString text = boxText();
    platform::IgnoreErrors([&] {
        // A hit restores the pictures and records the text; a miss marks both tools, disables the
        // hit list and beeps. The remaining two outcomes only take back the marks of an earlier
        // miss.
        switch (RunMemoFind(*find, text, mode)) {
        case FindOutcome::Hit:
            showFindPictures(false);
            rememberFoundText(text);
            break;
        case FindOutcome::Miss:
            showFindPictures(true);
            enableHitlist(false);
            if (m_beep)
                m_beep();
            break;
        case FindOutcome::Cleared:
        case FindOutcome::Kept:
            showFindPictures(false);
            break;
        }
    });
    // Stands outside the shielded block, so the hourglass is switched off after a failed find too.
    MSubclass::Hourglass(false);
}

void QuickSearch::enableHitlist(bool enabled)
{
    if (CommandTool *hitlist = m_bars.tool(u"Hitlist"_s))
        hitlist->setEnabled(enabled);
}

void QuickSearch::updateHitlist()
{
    enableHitlist(!boxText().isEmpty());
}

void QuickSearch::showFindPictures(bool miss)
{
    // keep-in-sync: quick-search-pictures
    for (const auto &[key, normal] :
         {std::pair{u"TextSucheNext"_s, u"SNxt"_s}, std::pair{u"TextSuchePrev"_s, u"SPrv"_s}}) {
        const QString picture = miss ? u"SNo"_s : normal;
        // A tool already showing the right picture is skipped, as most finds while typing change
        // nothing here.
        if (CommandTool *tool = m_bars.tool(key); tool && tool->PictureName() != picture)
            tool->setPicture(picture, platform::Icons::picture(picture));
    }
}

void QuickSearch::rememberFoundText(const QString &text)
{
    if (!cboSuche)
        return;
    // Each text once, in the case of its last search, the latest at the end.
    QStringList found = cboSuche->ComboItems();
    // With "Tax" and "rent" in the list, finding "tax" removes "Tax" and appends "tax", giving
    // "rent", "tax". One removal is enough, since each call leaves a text in the list no more than
    // once.
    for (qsizetype i = found.size() - 1; i >= 0; --i) {
        if (found.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            found.removeAt(i);
            break;
        }
    }
    found.append(text);
    // Finding the latest text again gives the same list, and the box's items are then not set
    // anew.
    if (found != cboSuche->ComboItems())
        cboSuche->setComboItems(found);
}

} // namespace qx
