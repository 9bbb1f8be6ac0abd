/*
 * Starts memo searches from a combo box on a toolbar and keeps a hint picture in step with the
 * box's text and focus. Tool clicks come in through command(): a scope entry stores the choice and
 * an accepted assistant query fills the box, then both call command() again with the box itself,
 * which ends in the host's startSearch(). Enter in the box goes there directly. Tools are looked
 * up by key on each use, and the picture by object name, so showPlaceholder() does nothing until
 * addPlaceholder() has run.
 */
#include "MemoSearchBox.h"

#include <core/Global.h>
#include <core/MainWindowHook.h>
#include <features/search/SearchScope.h>
#include <features/search/frmSuchAssist.h>
#include <memosession/MemoSession.h>
#include <memosession/UserSettingsRow.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/Trap.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

// Keeps references only, so the host and the bar must outlive this object.
MemoSearchBox::MemoSearchBox(Host &host, platform::CommandBars &formatBar)
    : m_host(host)
    , m_bar(formatBar)
{}

CommandTool *MemoSearchBox::box() const
{
    return m_bar.tool(u"cboSuch"_s);
}

void MemoSearchBox::addPlaceholder()
{
    if (QComboBox *box = m_bar.comboBox(u"cboSuch"_s)) {
        if (QLineEdit *edit = box->lineEdit()) {
            QAction *picture = edit->addAction(platform::Icons::picture(u"Memo.SuchAssist"_s),
                                               QLineEdit::LeadingPosition);
            picture->setObjectName(u"picCboFocus"_s);
            // Disabled because it is a mere picture that takes no clicks.
            picture->setEnabled(false);
        }
    }
}

void MemoSearchBox::showPlaceholder(bool shown)
{
    QComboBox *box = m_bar.comboBox(u"cboSuch"_s);
    QLineEdit *edit = box ? box->lineEdit() : nullptr;
    if (auto *picture = edit ? edit->findChild<QAction *>(u"picCboFocus"_s) : nullptr)
        picture->setVisible(shown);
}

bool MemoSearchBox::RunSearchAssistant()
{
    CommandTool *box = this->box();
    if (!box)
        return false;
    frmSuchAssist assistant(m_host.session(), &m_host.form());
    assistant.Init(box->Text().trimmed());
    // An assistant left without applying keeps the box's text as it was.
    if (!assistant.applied())
        return false;
    box->setText(assistant.queryText());
    // An applied but empty query still empties the box, yet returns false so that no search
    // follows.
    if (assistant.queryText().isEmpty()) {
        showPlaceholder(true);
        return false;
    }
    return true;
}

bool MemoSearchBox::command(CommandTool &tool)
{
    const QString key = tool.key();
    // Positions count from 1, with 0 for any other key, while SuchOption counts from 0: position 3
    // is stored as 2.
    if (const int scope = SearchScopePosition(key)) {
        // A scope entry of the scope button: the user's choice, then the search with it.
        MemoSession &session = m_host.session();
        session.SuchOption = qint16(scope - 1);
        ShowSearchScope(m_bar, scope);
        UserSettingsRow::StoreSuchOption(session, scope - 1);
        return command(*box());
    }
    if (key == u"SuchAssist") {
        if (RunSearchAssistant())
            command(*box());
        // True even when no search followed, since the tool was this box's to handle.
        return true;
    }
    if (key == u"cboSuch" || key == u"splSearch") {
        // An empty box keeps its picture, but the search starts all the same.
        if (const CommandTool *box = this->box(); box && !box->Text().isEmpty())
            showPlaceholder(false);
        m_host.startSearch();
        return true;
    }
    return false;
}

void MemoSearchBox::keyDown(CommandTool &tool, int &Key)
{
    if (tool.key() != u"cboSuch")
        return;
    if (Key == 13) {
        m_host.startSearch();
        m_host.swallowEnterInHits();
        // Tells the caller that the key was used up.
        Key = 0;
    } else if (Key == 27) {
        m_host.focusTree();
        Key = 0;
    }
    showPlaceholder(false);
}

void MemoSearchBox::gotFocus(CommandTool &tool)
{
    if (tool.key() != u"cboSuch")
        return;
    // The toolbar host gives the box the keyboard focus itself: no focus bounce needed.
    platform::IgnoreErrors([&] {
        showPlaceholder(false);
        // The main window's quick search bar has a command host of its own.
        QWidget *main = Global::MainWindow();
        auto *quickBar = main ? main->findChild<platform::CommandBars *>(u"DockSuch"_s) : nullptr;
        if (quickBar) {
            if (CommandTool *quick = quickBar->tool(u"cboSuche"_s))
                quick->setText(QString());
            for (const auto &[key, picture] : {std::pair{u"TextSucheNext"_s, u"SNxt"_s},
                                               std::pair{u"TextSuchePrev"_s, u"SPrv"_s}}) {
                if (CommandTool *find = quickBar->tool(key))
                    find->setPicture(picture, platform::Icons::picture(picture));
            }
        }
    });
}

void MemoSearchBox::lostFocus(CommandTool &tool)
{
    if (tool.key() != u"cboSuch")
        return;
    // The picture returns only to an empty box; over text it stays hidden.
    showPlaceholder(tool.Text().isEmpty());
}

void MemoSearchBox::barLostFocus()
{
    platform::IgnoreErrors([&] {
        if (const CommandTool *box = this->box(); box && box->Text().isEmpty())
            showPlaceholder(true);
    });
}

} // namespace qx
