/*
 * Exercises CommandBars through the Qt objects it hands out. A tool is registered under a key,
 * entries place it on bars or inside other tools, and the create functions or popupMenu() turn
 * those into toolbars, menus and status bars. The tests then work in two directions: they change a
 * tool, entry or bar and look at the resulting action or widget, or they act on the widget as a
 * user would and look at the signals and the tool's state. Tool state is shared by every place the
 * tool appears, while entry state belongs to one place, and many tests check that split.
 */
#include <platform/commandbars/CommandBars.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// One button on one toolbar, the smallest setup that has an action. The initialisers run in
// declaration order and each uses the ones before it, so bars has to stay first and entry after
// both tool and bar. Being declared last, toolBar is destroyed before the bars it was made from.
struct Host
{
    CommandBars bars;
    CommandTool *tool = bars.addTool(u"NewDB"_s, ToolKind::Button);
    CommandBar *bar = bars.addBar(u"tbStandard"_s, BarKind::ToolBar);
    CommandEntry *entry = bar->addEntry(tool);
    std::unique_ptr<QToolBar> toolBar;

    // Tests call this after realise(), since it asks for the action that belongs to the entry on
    // the finished toolbar.
    QAction *action() { return bars.actionOf(entry); }
    // Kept apart from construction so that a test can set state before the widget exists as well
    // as after. The toolbar gets no parent, which leaves the unique_ptr as its owner.
    void realise() { toolBar.reset(bars.createToolBar(u"tbStandard"_s, nullptr)); }
};

// Flattens a menu into one list so that order, captions and groups can be compared in a single
// check; a separator becomes "|". Invisible actions are listed too, because QMenu::actions() does
// not filter them.
QStringList texts(const QMenu *menu)
{
    QStringList result;
    for (const QAction *a : menu->actions())
        result.append(a->isSeparator() ? u"|"_s : a->text());
    return result;
}

} // namespace

// The result is the logical AND of the tool's and the entry's flag, checked first for enabled and
// then for visible: tool on with entry off gives off, and so does the reverse.
TEST(CommandBars, EntryWorksOnlyWhileBothItAndItsToolAllowIt)
{
    const struct
    {
        bool toolOn, entryOn, expected;
    } cases[] = {{true, true, true},
                 {false, true, false},
                 {true, false, false},
                 {false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.toolOn << c.entryOn);
        // A new host for each case, so that flags set in one row cannot carry over into the next.
        Host h;
        h.realise();
        h.tool->setEnabled(c.toolOn);
        h.entry->setEnabled(c.entryOn);
        // Checked before visibility is touched, because Qt also treats an invisible action as
        // disabled, which would hide a wrong enabled state.
        EXPECT_EQ(h.action()->isEnabled(), c.expected);
        h.tool->setVisible(c.toolOn);
        h.entry->setVisible(c.entryOn);
        EXPECT_EQ(h.action()->isVisible(), c.expected);
    }
}

// One tool sits on two bars through two entries. Disabling the entry on A leaves B enabled,
// whereas hiding the tool hides both actions.
TEST(CommandBars, ToolStateHoldsOnEveryBarButEntryStateOnlyOnItsOwn)
{
    CommandBars bars;
    CommandTool *cut = bars.addTool(u"Cut"_s, ToolKind::Button);
    CommandEntry *onA = bars.addBar(u"A"_s, BarKind::ToolBar)->addEntry(cut);
    CommandEntry *onB = bars.addBar(u"B"_s, BarKind::ToolBar)->addEntry(cut);
    std::unique_ptr<QToolBar> a(bars.createToolBar(u"A"_s, nullptr));
    std::unique_ptr<QToolBar> b(bars.createToolBar(u"B"_s, nullptr));
    onA->setEnabled(false);
    EXPECT_FALSE(bars.actionOf(onA)->isEnabled());
    EXPECT_TRUE(bars.actionOf(onB)->isEnabled());
    cut->setVisible(false);
    EXPECT_FALSE(bars.actionOf(onA)->isVisible());
    EXPECT_FALSE(bars.actionOf(onB)->isVisible());
}

TEST(CommandBars, ADisabledToolBarKeepsItsEntriesStatesForLater)
{
    Host h;
    // Set before the toolbar exists, so createToolBar() has to read the bar's current state;
    // reacting to later changes would not be enough.
    h.bar->setEnabled(false);
    h.realise();
    EXPECT_FALSE(h.toolBar->isEnabled()) << "made while disabled";
    h.bar->setEnabled(true);
    EXPECT_TRUE(h.toolBar->isEnabled());
    // The tool is disabled while its bar is enabled, then the bar goes off and on again. Switching
    // the bar on must not enable its actions wholesale, or the tool's own state would be lost.
    h.tool->setEnabled(false);
    h.bar->setEnabled(false);
    h.bar->setEnabled(true);
    EXPECT_FALSE(h.action()->isEnabled()) << "the tool's own state holds";
    h.tool->setEnabled(true);
    EXPECT_TRUE(h.action()->isEnabled());
}

// With redraw off, changes are kept in the tool while the action goes on showing the old state.
// Switching it on brings over everything that changed meanwhile, here both the enabled flag and
// the caption.
TEST(CommandBars, ChangesWithRedrawOffShowWhenItIsSwitchedOn)
{
    Host h;
    h.realise();
    h.bars.setRedraw(false);
    h.tool->setEnabled(false);
    h.tool->setCaption(u"&New"_s);
    // Still the old value: the tool is disabled already, but its action has not been told.
    EXPECT_TRUE(h.action()->isEnabled());
    h.bars.setRedraw(true);
    EXPECT_FALSE(h.action()->isEnabled());
    EXPECT_EQ(h.action()->text(), u"&New"_s);
}

TEST(CommandBars, AToolsStyleChoosesBetweenItsNarrowAndItsWideButton)
{
    Host h;
    h.tool->setCaption(u"Save"_s);
    // The tool needs a real picture, as two of the styles show the icon without the caption.
    QPixmap picture(16, 16);
    picture.fill(Qt::blue);
    h.tool->setPicture(u"Save"_s, QIcon(picture));
    h.tool->setStyle(ToolStyle::IconAndCaption);
    h.realise();
    auto *button = qobject_cast<QToolButton *>(h.toolBar->widgetForAction(h.action()));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Measured with icon and caption together, as the width that the icon-only button has to stay
    // below at the end.
    const int wide = button->sizeHint().width();
    // Automatic is expected to look like Icon on a toolbar: the picture alone, although a caption
    // is set. The button was made before the loop, so each style has to reach an existing widget.
    const struct
    {
        ToolStyle style;
        Qt::ToolButtonStyle shown;
    } cases[] = {{ToolStyle::Automatic, Qt::ToolButtonIconOnly},
                 {ToolStyle::Caption, Qt::ToolButtonTextOnly},
                 {ToolStyle::Icon, Qt::ToolButtonIconOnly},
                 {ToolStyle::IconAndCaption, Qt::ToolButtonTextBesideIcon}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.style));
        h.tool->setStyle(c.style);
        EXPECT_EQ(button->toolButtonStyle(), c.shown);
    }
    // The loop ends on IconAndCaption, so the style goes back to Automatic before the widths are
    // compared; without this step both widths would belong to the same style.
    h.tool->setStyle(ToolStyle::Automatic);
    EXPECT_LT(button->sizeHint().width(), wide);
}

TEST(CommandBars, ClickReachesCommandClickOnlyForEnabledCommands)
{
    Host h;
    h.realise();
    // This label is on no bar, so it has no action to trigger and is run through Execute() further
    // down.
    CommandTool *label = h.bars.addTool(u"KeinVorschlag"_s, ToolKind::Label);
    QSignalSpy clicks(&h.bars, &CommandBars::CommandClick);
    h.action()->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<CommandTool *>(), h.tool);
    h.tool->setEnabled(false);
    h.action()->trigger();
    h.bars.Execute(label);
    // The count stays at 1 after two more attempts: triggering the action of a disabled tool, and
    // executing a label, which is not a command even though nothing disabled it.
    EXPECT_EQ(clicks.size(), 1);
}

// QAction::trigger() toggles a checkable action by itself. The click must therefore leave both the
// action and the tool unchecked, so that the check mark shows what the program decided and not
// what Qt did.
TEST(CommandBars, ClickLeavesTheCheckStateToTheProgram)
{
    Host h;
    h.tool->setCheckable(true);
    h.realise();
    h.action()->trigger();
    EXPECT_EQ(h.tool->Checked(), 0);
    EXPECT_FALSE(h.action()->isChecked());
    // Checked() and setChecked() work with integers, 0 for off and 1 for on, while the action has
    // a plain bool.
    h.tool->setChecked(1);
    EXPECT_TRUE(h.action()->isChecked());
}

TEST(CommandBars, PopupOpeningMayChangeItemsBeforeTheMenuShows)
{
    CommandBars bars;
    bars.addTool(u"hisBack"_s, ToolKind::SplitButton);
    // The handler rebuilds the popup's items while it is opening, as a program does with a list it
    // knows only at that moment. The caption goes to the new entry, not to the tool H1.
    QObject::connect(&bars, &CommandBars::PopupOpening, &bars, [&](CommandTool *popup) {
        popup->clearItems();
        popup->addItem(bars.addTool(u"H1"_s, ToolKind::Button))->setCaption(u"First memo"_s);
    });
    QSignalSpy closed(&bars, &CommandBars::PopupClosed);
    QMenu *menu = bars.popupMenu(u"hisBack"_s);
    ASSERT_NE(menu, nullptr);
    // Nothing has been filled in yet: asking for the menu does not count as opening it.
    EXPECT_TRUE(menu->actions().isEmpty());
    // QMenu announces that it is about to show from within popup(), so the handler has run when
    // this call returns and the next check needs no event processing.
    menu->popup(QPoint(10, 10));
    EXPECT_EQ(texts(menu), QStringList{u"First memo"_s});
    menu->hide();
    EXPECT_EQ(closed.size(), 1);
}

// The removed tool sits in two popups and is disabled. It has to vanish from both, and a tool made
// later under the same key must take over neither its caption nor its disabled state.
TEST(CommandBars, ADeletedToolLeavesEveryPopupAndItsKeyStartsAfresh)
{
    CommandBars bars;
    CommandTool *menu = bars.addTool(u"Synonyms"_s, ToolKind::Popup);
    CommandTool *context = bars.addTool(u"ktxCodePopup"_s, ToolKind::Popup);
    CommandTool *own = bars.addTool(u"Thesaurus"_s, ToolKind::Button);
    own->setCaption(u"&Thesaurus..."_s);
    menu->addItem(own);
    CommandTool *old = bars.addTool(u"thes0"_s, ToolKind::Button);
    old->setCaption(u"Gebäude"_s);
    old->setEnabled(false);
    // Position 0 puts the item in front, so it comes before the item added earlier.
    menu->insertItem(0, old);
    context->addItem(old);
    EXPECT_EQ(texts(bars.popupMenu(u"Synonyms"_s)), (QStringList{u"Gebäude"_s, u"&Thesaurus..."_s}));

    bars.removeTool(u"thes0"_s);
    EXPECT_EQ(bars.tool(u"thes0"_s), nullptr);
    EXPECT_TRUE(context->items().isEmpty());
    // Runs pending deleteLater() calls at once, which normally wait for the event loop. The new
    // tool is thus made after any such late deletion, and the key has to work from there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CommandTool *fresh = bars.addTool(u"thes0"_s, ToolKind::Button);
    EXPECT_TRUE(fresh->Enabled());
    fresh->setCaption(u"Heim"_s);
    menu->insertItem(0, fresh);
    EXPECT_EQ(texts(bars.popupMenu(u"Synonyms"_s)), (QStringList{u"Heim"_s, u"&Thesaurus..."_s}));
    // The action behind the first item is checked as well as the tool, since a leftover action of
    // the old tool would still be disabled.
    EXPECT_TRUE(bars.actionOf(menu->items().constFirst())->isEnabled());
}

// The handler asks for closing while the menu is still opening. At that point the menu is not
// visible yet, and popup() goes on to show it after the signal, so the request has to outlast the
// opening.
TEST(CommandBars, APopupClosedWhileItOpensDoesNotStayOpen)
{
    CommandBars bars;
    CommandTool *archive = bars.addTool(u"SubArchiv"_s, ToolKind::SplitButton);
    archive->addItem(bars.addTool(u"archOpen"_s, ToolKind::Button));
    QObject::connect(&bars, &CommandBars::PopupOpening, &bars, [&](CommandTool *popup) {
        bars.ClosePopup(popup);
    });
    QMenu *menu = bars.popupMenu(u"SubArchiv"_s);
    menu->popup(QPoint(10, 10));
    // Gives a close that is carried out through the event loop the chance to happen before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
}

// The same tool is an item in two popups. A caption set on an item replaces the tool's caption
// there, and an item without one falls back to the tool's, so the menus read "Paste" and "Insert
// Text Only".
TEST(CommandBars, ItemCaptionAndVisibilityBelongToThatItemAlone)
{
    CommandBars bars;
    CommandTool *paste = bars.addTool(u"InsertText"_s, ToolKind::Button);
    paste->setCaption(u"Insert Text Only"_s);
    CommandTool *field = bars.addTool(u"ktxFeldPopup"_s, ToolKind::Popup);
    CommandTool *edit = bars.addTool(u"Insert"_s, ToolKind::SplitButton);
    field->addItem(paste)->setCaption(u"Paste"_s);
    CommandEntry *inEdit = edit->addItem(paste);
    EXPECT_EQ(texts(bars.popupMenu(u"ktxFeldPopup"_s)), QStringList{u"Paste"_s});
    // The split button's own menu holds just its items here; its own command is not put in front
    // as it is when the split button is itself a row of another menu.
    EXPECT_EQ(texts(bars.popupMenu(u"Insert"_s)), QStringList{u"Insert Text Only"_s});
    // Hides the item in one popup; the item of the same tool in the other popup has to stay
    // visible.
    inEdit->setVisible(false);
    EXPECT_FALSE(bars.actionOf(inEdit)->isVisible());
    EXPECT_TRUE(bars.actionOf(field->items().constFirst())->isVisible());
}

// Builds a menu bar with a File menu that holds a button and a split button. A tool without a
// caption is shown by its key, which is why "NewDB" and "SendMemoAsMailTXT" turn up as texts.
TEST(CommandBars, MenusShowGroupsAndSplitButtonsOfferTheirOwnCommandFirst)
{
    CommandBars bars;
    CommandTool *file = bars.addTool(u"mnuDatei"_s, ToolKind::Popup);
    file->setCaption(u"&File"_s);
    CommandTool *send = bars.addTool(u"SendMemoAsMailMSG"_s, ToolKind::SplitButton);
    send->setCaption(u"Send as E-&mail"_s);
    send->addItem(bars.addTool(u"SendMemoAsMailTXT"_s, ToolKind::Button));
    file->addItem(bars.addTool(u"NewDB"_s, ToolKind::Button));
    // Beginning a group puts a separator before the item, so the menu reads NewDB, "|", then the
    // split button.
    file->addItem(send, /*beginGroup*/ true);
    bars.addBar(u"MenuBar"_s, BarKind::MenuBar)->addEntry(file);
    std::unique_ptr<QMenuBar> menuBar(bars.createMenuBar(u"MenuBar"_s, nullptr));
    ASSERT_EQ(menuBar->actions().size(), 1);
    EXPECT_EQ(menuBar->actions().constFirst()->text(), u"&File"_s);
    QMenu *fileMenu = menuBar->actions().constFirst()->menu();
    EXPECT_EQ(texts(fileMenu), (QStringList{u"NewDB"_s, u"|"_s, u"Send as E-&mail"_s}));
    QMenu *sub = fileMenu->actions().last()->menu();
    ASSERT_NE(sub, nullptr);
    // A menu row with a submenu opens that submenu when clicked, which leaves no place to click
    // for the split button's own command. It therefore comes first in the submenu, followed by a
    // separator and the items.
    EXPECT_EQ(texts(sub), (QStringList{u"Send as E-&mail"_s, u"|"_s, u"SendMemoAsMailTXT"_s}));
    QSignalSpy clicks(&bars, &CommandBars::CommandClick);
    sub->actions().constFirst()->trigger();
    ASSERT_EQ(clicks.size(), 1);
    // The click names the split button itself, so the extra first row stands for the same tool and
    // not for a separate one.
    EXPECT_EQ(clicks.at(0).at(0).value<CommandTool *>(), send);
}

TEST(CommandBars, ComboShowsFavouritesAboveItsItems)
{
    CommandBars bars;
    CommandTool *font = bars.addTool(u"FontName"_s, ToolKind::Combo);
    CommandEntry *entry = bars.addBar(u"Format"_s, BarKind::ToolBar)->addEntry(font);
    font->setComboItems({u"Arial"_s, u"Courier"_s, u"Times"_s});
    font->setFavourites({u"Times"_s});
    std::unique_ptr<QToolBar> bar(bars.createToolBar(u"Format"_s, nullptr));
    auto *combo = qobject_cast<QComboBox *>(bars.widgetOf(entry));
    ASSERT_NE(combo, nullptr);
    // One favourite and three items make four; the fifth row lies between them at index 1. The
    // rows are Times at 0, Arial at 2, Courier at 3 and Times again at 4.
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(0), u"Times"_s);
    EXPECT_EQ(combo->itemText(2), u"Arial"_s);
    QSignalSpy clicks(&bars, &CommandBars::CommandClick);
    combo->setCurrentIndex(3);
    // setCurrentIndex() does not emit textActivated(), which Qt reserves for a choice by the user,
    // so the test emits it to stand in for one.
    Q_EMIT combo->textActivated(combo->currentText());
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(font->Text(), u"Courier"_s);
}

// The program may replace a combo's list while the user is typing in it. The text, the caret and
// the selection have to survive that, and moving the focus away must not count as a choice.
TEST(CommandBars, ComboIsLeftWithoutACommandAndKeepsItsCaretWhenItsListChanges)
{
    CommandBars bars;
    CommandTool *search = bars.addTool(u"cboSuche"_s, ToolKind::Combo);
    CommandEntry *entry = bars.addBar(u"MenBar"_s, BarKind::ToolBar)->addEntry(search);
    search->setComboItems({u"Grüße"_s});
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The window becomes the toolbar's parent, so it deletes the toolbar, and it does so before
    // bars goes, because it is declared later.
    layout->addWidget(bars.createToolBar(u"MenBar"_s, &window));
    auto *other = new QLineEdit(&window);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    // Keyboard focus takes effect only in an active window, and the rest of the test depends on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *combo = qobject_cast<QComboBox *>(bars.widgetOf(entry));
    ASSERT_NE(combo, nullptr);
    QSignalSpy clicks(&bars, &CommandBars::CommandClick);

    // Typed in the middle, while the program refills the list.
    combo->setFocus();
    QTest::keyClicks(combo, u"Gre"_s);
    // Puts the caret between "Gr" and "e". The next letter then gives "Grüe" with the caret at 3,
    // which is not the end of the text, so a caret that merely jumped to the end would be noticed.
    combo->lineEdit()->setCursorPosition(2);
    // The letter travels as the text of the event, so it needs no key code of its own.
    QTest::sendKeyEvent(QTest::Click, combo, Qt::Key_unknown, u"ü"_s, {});
    search->setComboItems({u"Grüße"_s, u"Grüe"_s});
    EXPECT_EQ(combo->currentText(), u"Grüe"_s);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 3);
    // Selects backwards from 3 to 2. After the next refill both the selected "ü" and the caret at
    // its left end must be the same, so the direction of the selection counts as well.
    QTest::keyClick(combo, Qt::Key_Left, Qt::ShiftModifier);
    search->setComboItems({u"Gras"_s, u"Grüe"_s});
    EXPECT_EQ(combo->lineEdit()->selectedText(), u"ü"_s);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 2);

    // Its text is an entry of the list now; leaving the box chooses nothing.
    other->setFocus();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(clicks.size(), 0);
    // The tool knows the typed text although no click was reported: typing updates Text(), while
    // CommandClick needs a choice.
    EXPECT_EQ(search->Text(), u"Grüe"_s);
}

// The toolbar is made first, so the items and the switch to a fixed list have to reach a combo
// that already exists. Setting the tool's text then selects the row with that text, here SQL at
// index 2.
TEST(CommandBars, AListComboSelectsTheItemOfItsTextAndTakesNoTyping)
{
    CommandBars bars;
    CommandTool *syntax = bars.addTool(u"cboCodeSyntax"_s, ToolKind::Combo);
    CommandEntry *entry = bars.addBar(u"FormatCD"_s, BarKind::ToolBar)->addEntry(syntax);
    std::unique_ptr<QToolBar> bar(bars.createToolBar(u"FormatCD"_s, nullptr));
    syntax->setComboItems({u"<Keine>"_s, u"Größe"_s, u"SQL"_s});
    syntax->setComboEditable(false);
    auto *combo = qobject_cast<QComboBox *>(bars.widgetOf(entry));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    syntax->setText(u"SQL"_s);
    EXPECT_EQ(combo->currentIndex(), 2);
    syntax->setText(u"Größe"_s);
    EXPECT_EQ(combo->currentText(), u"Größe"_s);

    QSignalSpy clicks(&bars, &CommandBars::CommandClick);
    combo->setCurrentIndex(0);
    // Stands in for the user's choice, as changing the index alone does not emit this signal.
    Q_EMIT combo->textActivated(combo->currentText());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(syntax->Text(), u"<Keine>"_s);
}

// Items, keys and pictures are parallel lists matched by index: rows 1 and 2 both read "Zoë" but
// have the keys 178 and 26. The text alone cannot tell them apart, so the index has to be carried
// along.
TEST(CommandBars, AListComboKeepsItemsOfTheSameTextApartByTheirKeys)
{
    CommandBars bars;
    CommandTool *filter = bars.addTool(u"cboFilter"_s, ToolKind::Combo);
    CommandEntry *entry = bars.addBar(u"MenuTop"_s, BarKind::ToolBar)->addEntry(filter);
    std::unique_ptr<QToolBar> bar(bars.createToolBar(u"MenuTop"_s, nullptr));
    QPixmap red(8, 8);
    red.fill(Qt::red);
    filter->setComboEditable(false);
    filter->setComboItems({u"All Tags"_s, u"Zoë"_s, u"Zoë"_s});
    filter->setComboItemKeys({u"0"_s, u"178"_s, u"26"_s});
    filter->setComboItemPictures({QIcon(), QIcon(red), QIcon(red)});
    auto *combo = qobject_cast<QComboBox *>(bars.widgetOf(entry));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->itemIcon(2).isNull());
    EXPECT_TRUE(combo->itemIcon(0).isNull());

    // The second of two equal texts, chosen by the user: its own key.
    QSignalSpy clicks(&bars, &CommandBars::CommandClick);
    // Looking up "Zoë" by its text would find row 1 first, so this choice of row 2 shows whether
    // the tool takes the index from the box.
    combo->setCurrentIndex(2);
    Q_EMIT combo->textActivated(combo->currentText());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(filter->ComboIndex(), 2);
    EXPECT_EQ(filter->ComboKey(), u"26"_s);

    // Chosen by the program: the box shows that item.
    filter->setComboIndex(1);
    // The text fits the row that was just chosen, so setting it must leave the box on row 1.
    filter->setText(u"Zoë"_s);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(filter->ComboKey(), u"178"_s);
    // With three items the valid indexes are 0 to 2. An index outside gives -1, and with it an
    // empty key, instead of keeping the former choice.
    filter->setComboIndex(7);
    EXPECT_EQ(filter->ComboIndex(), -1) << "no such item";
    EXPECT_TRUE(filter->ComboKey().isEmpty());
}

// Here the menu and the toolbar already exist when the tool is removed, so the widgets on screen
// have to follow, not just the lists of entries.
TEST(CommandBars, ARemovedToolLeavesEveryMenuAndBarAndItsKeyIsFree)
{
    CommandBars bars;
    CommandTool *menu = bars.addTool(u"NodeTag"_s, ToolKind::Popup);
    CommandTool *important = bars.addTool(u"T178"_s, ToolKind::Button);
    important->setCaption(u"Important"_s);
    CommandTool *none = bars.addTool(u"T0"_s, ToolKind::Button);
    none->setCaption(u"Without Tag"_s);
    menu->addItem(important);
    menu->addItem(none);
    CommandBar *bar = bars.addBar(u"tbTree"_s, BarKind::ToolBar);
    bar->addEntry(important);
    std::unique_ptr<QToolBar> toolBar(bars.createToolBar(u"tbTree"_s, nullptr));
    QMenu *shown = bars.popupMenu(u"NodeTag"_s);
    ASSERT_EQ(texts(shown), (QStringList{u"Important"_s, u"Without Tag"_s}));

    bars.removeTool(u"T178"_s);
    EXPECT_EQ(bars.tool(u"T178"_s), nullptr);
    EXPECT_EQ(menu->items().size(), 1);
    EXPECT_EQ(bar->count(), 0);
    // This is the QMenu fetched before the removal, so it must have been updated in place.
    EXPECT_EQ(texts(shown), QStringList{u"Without Tag"_s});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What counts is that no action on the toolbar can be seen; the check does not ask whether the
    // toolbar's list of actions is empty.
    QList<QAction *> visible;
    for (QAction *action : toolBar->actions())
        if (action->isVisible())
            visible.append(action);
    EXPECT_TRUE(visible.isEmpty()) << "the toolbar shows it no more";

    CommandTool *again = bars.addTool(u"T178"_s, ToolKind::Button);
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(again->Caption().isEmpty()) << "a new tool, not the old one";
}

// Position 1 is the front and 3 puts X before the third item, C. Position 4 is just behind the
// last of three items; a larger one such as 9 also ends up last, and 0 goes to the front.
TEST(CommandBars, ItemsGoInAtTheirPositionCountedFromOne)
{
    CommandBars bars;
    CommandTool *menu = bars.addTool(u"NodeTag"_s, ToolKind::Popup);
    for (const QString &key : {u"A"_s, u"B"_s, u"C"_s}) {
        bars.addTool(key, ToolKind::Button)->setCaption(key);
        menu->addItem(bars.tool(key));
    }
    const struct
    {
        int position;
        QStringList menu;
    } cases[] = {{1, {u"X"_s, u"A"_s, u"B"_s, u"C"_s}},
                 {3, {u"A"_s, u"B"_s, u"X"_s, u"C"_s}},
                 {4, {u"A"_s, u"B"_s, u"C"_s, u"X"_s}},
                 {9, {u"A"_s, u"B"_s, u"C"_s, u"X"_s}},
                 {0, {u"X"_s, u"A"_s, u"B"_s, u"C"_s}}};
    CommandTool *x = bars.addTool(u"X"_s, ToolKind::Button);
    x->setCaption(u"X"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        CommandEntry *entry = menu->insertItem(c.position, x);
        EXPECT_EQ(texts(bars.popupMenu(u"NodeTag"_s)), c.menu);
        // Takes out the entry but keeps the tool registered, so every case starts again from A, B,
        // C and can insert the same X.
        menu->removeItem(entry);
    }
}

// A tool can drop down a window in place of a list of items. Its action still has a QMenu, and
// showing and hiding that menu has to send the same two signals as an ordinary popup.
TEST(CommandBars, ADropDownWindowOpeningIsAPopupOpening)
{
    CommandBars bars;
    CommandTool *add = bars.addTool(u"popAdd"_s, ToolKind::DropDownWindow);
    auto *form = new QLabel(u"Picker"_s);
    add->setPopupWindow(form);
    CommandEntry *entry = bars.addBar(u"MenuTop"_s, BarKind::ToolBar)->addEntry(add);
    std::unique_ptr<QToolBar> bar(bars.createToolBar(u"MenuTop"_s, nullptr));
    QSignalSpy opening(&bars, &CommandBars::PopupOpening);
    QSignalSpy closed(&bars, &CommandBars::PopupClosed);
    QMenu *dropDown = bars.actionOf(entry)->menu();
    ASSERT_NE(dropDown, nullptr);
    dropDown->popup(QPoint(10, 10));
    ASSERT_EQ(opening.size(), 1);
    EXPECT_EQ(opening.first().first().value<CommandTool *>(), add);
    dropDown->hide();
    EXPECT_EQ(closed.size(), 1);
}

// A single WindowList item is replaced by one row for each open document. The separator comes from
// the group that this item begins.
TEST(CommandBars, WindowListExpandsToTheOpenDocuments)
{
    CommandBars bars;
    CommandTool *window = bars.addTool(u"mnuFenster"_s, ToolKind::Popup);
    window->addItem(bars.addTool(u"TabHorGroup"_s, ToolKind::Button));
    window->addItem(bars.addTool(u"WindowList"_s, ToolKind::WindowList), true);
    QString activated;
    // The first function returns the documents as key, caption and whether it is the current one;
    // the second receives the key of the row that was chosen. The entry marked true, Work, is the
    // one shown checked.
    bars.setWindowList(
            [] {
                return QList<WindowListItem>{{u"f1"_s, u"Notes"_s, false},
                                             {u"f2"_s, u"Work"_s, true}};
            },
            [&](const QString &key) { activated = key; });
    QMenu *menu = bars.popupMenu(u"mnuFenster"_s);
    EXPECT_EQ(texts(menu), (QStringList{u"TabHorGroup"_s, u"|"_s, u"Notes"_s, u"Work"_s}));
    EXPECT_TRUE(menu->actions().last()->isChecked());
    // Index 2 is Notes, as the separator takes index 1, so the key passed on is f1.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(activated, u"f1"_s);
}

TEST(CommandBars, HoverReportsTheTool)
{
    Host h;
    h.realise();
    QSignalSpy hover(&h.bars, &CommandBars::ToolHover);
    // Makes the action emit its hovered signal directly, so the test needs no mouse pointer.
    h.action()->hover();
    ASSERT_EQ(hover.size(), 1);
    EXPECT_EQ(hover.at(0).at(0).value<CommandTool *>(), h.tool);
}

// A pane shows its caption until it is given a text, which then replaces it: "Ln" becomes "12".
// With neither it stays empty and does not fall back to its key as a menu item does.
TEST(CommandBars, StatusPanesShowTextOrCaption)
{
    CommandBars bars;
    CommandTool *row = bars.addTool(u"StatZe"_s, ToolKind::StatusPane);
    CommandTool *msg = bars.addTool(u"StatMsg"_s, ToolKind::StatusPane);
    row->setCaption(u"Ln"_s);
    CommandBar *bar = bars.addBar(u"StatusBar"_s, BarKind::StatusBar);
    CommandEntry *msgEntry = bar->addEntry(msg);
    CommandEntry *rowEntry = bar->addEntry(row, true);
    std::unique_ptr<QStatusBar> status(bars.createStatusBar(u"StatusBar"_s, nullptr));
    EXPECT_EQ(qobject_cast<QLabel *>(bars.widgetOf(rowEntry))->text(), u"Ln"_s);
    EXPECT_EQ(qobject_cast<QLabel *>(bars.widgetOf(msgEntry))->text(), QString());
    row->setText(u"12"_s);
    EXPECT_EQ(qobject_cast<QLabel *>(bars.widgetOf(rowEntry))->text(), u"12"_s);
    // A doubled ampersand stands for one shown character. The next text has a single one followed
    // by a space, and that has to appear unchanged and not be dropped as a mnemonic mark.
    msg->setText(u"Memos\\Angebot Müller && Söhne"_s);
    EXPECT_EQ(qobject_cast<QLabel *>(bars.widgetOf(msgEntry))->text(),
              u"Memos\\Angebot Müller & Söhne"_s);
    msg->setText(u"Folder: 'Projekte & Ideen'"_s);
    EXPECT_EQ(qobject_cast<QLabel *>(bars.widgetOf(msgEntry))->text(),
              u"Folder: 'Projekte & Ideen'"_s);
}

// A window with a focused line edit and one tool bound to F5. The tool is on no bar, so its
// shortcut can work only through the filter installed on the window. The keys are sent to the
// edit, which shows that the filter also covers the window's children.
class ShortcutWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(edit);
        tool = bars.addTool(u"Refresh"_s, ToolKind::Button);
        tool->setShortcuts({QKeySequence(Qt::Key_F5)});
        bars.installShortcutFilter(&window);
        window.show();
        edit->setFocus();
        QApplication::setActiveWindow(&window);
    }

    QWidget window;
    QLineEdit *edit = nullptr;
    CommandBars bars;
    CommandTool *tool = nullptr;
};

// F5 must give exactly one click although the edit has the focus, and ordinary letters must still
// reach the edit without causing another.
TEST_F(ShortcutWindow, ShortcutRunsItsCommandOnceBeforeTheFocusedControl)
{
    QSignalSpy clicks(&bars, &CommandBars::CommandClick);
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(clicks.size(), 1);
    QTest::keyClicks(edit, u"ab"_s);
    EXPECT_EQ(edit->text(), u"ab"_s);
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(ShortcutWindow, CancelledShortcutRunsNothing)
{
    QSignalSpy clicks(&bars, &CommandBars::CommandClick);
    // The handler answers through the reference, and as a direct connection it runs inside the
    // emit, so the answer is there before the command would run.
    QObject::connect(&bars, &CommandBars::ShortcutKey, &bars, [](CommandTool *, bool &cancel) {
        cancel = true;
    });
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(clicks.size(), 0);
}

// The shortcut stays assigned while the tool is disabled, so pressing it has to be stopped by the
// tool's state.
TEST_F(ShortcutWindow, DisabledToolTakesItsShortcutButRunsNothing)
{
    tool->setEnabled(false);
    QSignalSpy clicks(&bars, &CommandBars::CommandClick);
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(clicks.size(), 0);
}
