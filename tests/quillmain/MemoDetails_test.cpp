// The memo details in the real program: what the details pane shows of the element opened in
// the tree, the description, comments and keywords as a user works them through its bar and
// dialogs, favourites added from the tree and opened from their tab, and the expiry dialog.
#include <database/MemoSchema.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKeywords.h>
#include <features/details/frmKommentarMemo.h>
#include <features/details/HotKeyPane.h>
#include <features/details/frmVerfall.h>
#include <features/details/sidDetails.h>
#include <features/details/sidFav.h>
#include <features/details/HotKeys.h>
#include <features/options/frmColorPalette.h>
#include <features/options/frmHotkeyList.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/ipc/CopyDataWindow.h>
#include <platform/reportlist/ReportList.h>
#include <platform/reportlist/ReportRecord.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTreeNodes.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <controls/TWXInfoPanelLight.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The details pane docked and open, as a user who pinned it has it.
test::RunningProgram::Start withDetailsPane()
{
    test::RunningProgram::Start start;
    // The pane's state is handed over as a stored setting, so the program starts with it and the
    // test needs no clicks to open the pane.
    start.settings = {{u"QXDetailsProps"_s, u"0|0|1|0|300|4500|4500"_s}};
    return start;
}

// The hot-key tool as its set-up leaves it in the program's home: its tab is offered then.
void installTapper(const QString &home)
{
    const QString folder = home + u"/tapper/"_s;
    // The folder has to exist first, since QFile creates the file but not the path to it.
    QDir().mkpath(folder);
    QFile program(folder + u"QXTapper.exe"_s);
    // Opening for writing is enough to create the file. It stays empty: the tests look at the tab
    // and the messages and don't run the tool.
    EXPECT_TRUE(program.open(QIODevice::WriteOnly));
    EXPECT_TRUE(cRegSettings().SetKeyValue(quint32(Global::HKEY_LOCAL_MACHINE),
                                           u"SOFTWARE\\Tarnwell\\QXTapper"_s,
                                           u"AppDir"_s,
                                           folder,
                                           false));
}

// The hot-key tool's tray window as this user's other program: listed under its caption, it
// takes the copy-data messages on a thread of its own, since the program waits for its answer.
class TapperTray final
{
public:
    TapperTray()
    {
        m_window.setWindowTitle(u"QXTapper_Tray"_s);
        // The handler runs on the channel's thread while the test reads the list from its own, so
        // both sides take the mutex. It also holds a pointer to this object, which is why the
        // class can't be copied.
        m_channel = new platform::ipc::CopyDataWindow(&m_window, [this](quint32, const QByteArray &data) {
            const QMutexLocker lock(&m_mutex);
            m_received << QString::fromLatin1(data);
        });
        // Checked while the channel still belongs to the creating thread. A failure here explains
        // missing messages better than the comparison at the end of a test would.
        EXPECT_TRUE(m_channel->isListening());
        m_thread.start();
        // Must be called from the thread that owns the channel at that moment. From here on its
        // events are handled in m_thread, even while the main thread is blocked waiting for the
        // answer.
        m_channel->moveToThread(&m_thread);
    }
    ~TapperTray()
    {
        // An object has to be deleted in the thread it lives in. The blocking call returns after
        // the deletion, so no handler can run any more when the members are destroyed.
        QMetaObject::invokeMethod(m_channel, [this] { delete m_channel; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        // A QThread must not be destroyed while it runs; quit() merely asks the event loop to end,
        // and wait() stays until it has.
        m_thread.wait();
    }
    TapperTray(const TapperTray &) = delete;
    TapperTray &operator=(const TapperTray &) = delete;

    // Gives a copy taken under the lock, so the caller can compare it while further messages
    // arrive. Not to be called from m_thread, where the blocking call would wait for itself.
    QStringList received()
    {
        // The tray acts on a message after its receipt: what it got so far runs first.
        QMetaObject::invokeMethod(
                m_channel, [] {}, Qt::BlockingQueuedConnection);
        const QMutexLocker lock(&m_mutex);
        return m_received;
    }

private:
    QWidget m_window;
    QThread m_thread;
    platform::ipc::CopyDataWindow *m_channel = nullptr;
    QMutex m_mutex;
    QStringList m_received;
};

// The cast gives null both when there is no panel and when it is of another class, and the message
// names that case. The panel belongs to the memo window, so the reference must not outlive the
// program.
sidDetails &details(test::RunningProgram &program)
{
    auto *panel = qobject_cast<sidDetails *>(program.memoWindow().fDetails);
    EXPECT_NE(panel, nullptr) << "the memo window has no details panel";
    return *panel;
}

// Sends the characters as event text with an unknown key code, so "ü" or "ß" needs no key of its
// own on a keyboard layout. The focus comes first, since a field may act on gaining it as it does
// for a user's click.
void type(QWidget *widget, const QString &text)
{
    widget->setFocus(Qt::MouseFocusReason);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The hot-key list's rows: each key's text with the element paths (or commands) it opens.
QMap<QString, QStringList> listedKeys(frmHotkeyList &list)
{
    QMap<QString, QStringList> keys;
    for (int i = 0; i < list.rctHKeys->recordCount(); ++i) {
        const platform::ReportRecord &record = list.rctHKeys->record(i);
        // Appends instead of replacing, so a key used by two elements gives a list of two. Tests
        // that expect a single use can therefore check the size.
        keys[record.item(0).value().toString()] << record.item(1).value().toString();
    }
    return keys;
}

void clickTab(QTabBar *tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    // The bar lays out the tools of the tab once the click is handled.
    QCoreApplication::processEvents();
}

// Reads the first column of the first row for a statement with exactly one placeholder, which
// takes the id as a GUID. No row gives an invalid QVariant, so isValid() tells whether the row is
// gone, while toInt() alone would show 0 for a missing row too.
QVariant value(test::RunningProgram &program, const QString &sql, const QString &id)
{
    platform::ado::Command cmd(program.database(), sql);
    cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
    const platform::ado::Recordset rs = cmd.Execute();
    return rs.IsEOF() ? QVariant() : rs.Value(0);
}

// Collects one column in the order of the rows shown. Rows without a record, such as the captions
// of groups, are left out.
QStringList listed(platform::ReportList &list, int item)
{
    QStringList shown;
    for (int i = 0; i < list.rowCount(); ++i)
        if (const platform::ReportRecord *r = list.row(i).record())
            shown << r->item(item).value().toString();
    return shown;
}

} // namespace

TEST(MemoDetails, TheDescriptionOfTheElementOpenedInTheTreeIsShownAndSaved)
{
    test::RunningProgram program(withDetailsPane());
    sidDetails &panel = details(program);
    ASSERT_TRUE(panel.isVisible());
    const QString id = program.newTextMemo();
    ASSERT_TRUE(panel.txtBeschreib->isEnabled());
    // The spaces on both sides must be gone in the stored text. The apostrophe would break a
    // statement put together from strings, and the umlaut shows that the encoding holds on the way
    // to the database and back.
    type(panel.txtBeschreib, u"  Angebot für O'Neil  "_s);
    program.click(*panel.Dock, u"SaveBeschreib"_s);
    EXPECT_EQ(value(program, u"SELECT KInf FROM Memos WHERE ID=?"_s, id).toString(),
              u"Angebot für O'Neil"_s);

    // Going to the root empties the field, so the text seen after returning to the memo was read
    // again and is not left over.
    program.clickNode(MemoSchema::RootID);
    EXPECT_EQ(panel.txtBeschreib->text(), QString());
    program.clickNode(id);
    EXPECT_EQ(panel.txtBeschreib->text(), u"Angebot für O'Neil"_s);

    // The recycle bin's node shows nothing and takes nothing.
    program.clickNode(MemoTreeNodes::BinKey);
    EXPECT_FALSE(panel.txtBeschreib->isEnabled());
    clickTab(panel.tabDetails, sidDetails::CommentsTab);
    EXPECT_FALSE(panel.Dock->tool(u"AddComment"_s)->Enabled());
    clickTab(panel.tabDetails, sidDetails::KeywordsTab);
    EXPECT_FALSE(panel.Dock->tool(u"EditKeywords"_s)->Enabled());
}

TEST(MemoDetails, ADescriptionTypedAndLeftUnsavedIsSavedWhenTheTreeOpensAnotherElement)
{
    test::RunningProgram program(withDetailsPane()); // AutoSave on
    sidDetails &panel = details(program);
    const QString id = program.newTextMemo();
    type(panel.txtBeschreib, u"nicht vergessen"_s);
    // No Save was clicked: choosing another element is what stores the text, and the empty list of
    // boxes shows that it does so without a question.
    program.clickNode(MemoSchema::RootID);
    EXPECT_EQ(value(program, u"SELECT KInf FROM Memos WHERE ID=?"_s, id).toString(),
              u"nicht vergessen"_s);
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

TEST(MemoDetails, ACommentIsWrittenInTheEditorAndListedUnderItsAuthor)
{
    test::RunningProgram program(withDetailsPane());
    sidDetails &panel = details(program);
    const QString id = program.newTextMemo();
    clickTab(panel.tabDetails, sidDetails::CommentsTab);
    // Registered before the click, because the dialog is modal: the click returns after the dialog
    // has closed, and the handler is what works it meanwhile.
    program.answers().answerWith([](QDialog &dialog) {
        auto &editor = static_cast<frmKommentarMemo &>(dialog);
        type(editor.txt, u"Rückruf bei Zoë"_s);
        QTest::mouseClick(editor.cmdAction[1], Qt::LeftButton);
    });
    program.click(*panel.Dock, u"AddComment"_s);
    EXPECT_EQ(value(program, u"SELECT CInf FROM Memos_Com WHERE MemoID=?"_s, id).toString(),
              u"Rückruf bei Zoë"_s);
    ASSERT_EQ(panel.rctComments->rowCount(), 1);
    // Column 2 holds the author, which must be the full name the memo window keeps for the current
    // user.
    EXPECT_EQ(listed(*panel.rctComments, 2), QStringList{program.memoWindow().UserFullName});
    EXPECT_TRUE(panel.Dock->tool(u"DelComment"_s)->Enabled());

    // 6 is Yes in the numbering of Windows message boxes and confirms the deletion.
    program.answers().answer(6);
    program.click(*panel.Dock, u"DelComment"_s);
    EXPECT_EQ(panel.rctComments->rowCount(), 0);
    // The row itself must be gone; an emptied list in the pane could also come from the display
    // alone.
    EXPECT_FALSE(value(program, u"SELECT CInf FROM Memos_Com WHERE MemoID=?"_s, id).isValid());
}

TEST(MemoDetails, KeywordsMadeAndAssignedInTheDialogAreListedInTheDetails)
{
    test::RunningProgram program(withDetailsPane());
    sidDetails &panel = details(program);
    program.newTextMemo();
    clickTab(panel.tabDetails, sidDetails::KeywordsTab);
    program.answers().answerWith([](QDialog &dialog) {
        auto &keywords = static_cast<frmKeywords &>(dialog);
        // Words are made on the second page and assigned on the first, so the handler starts on
        // the second and changes over afterwards.
        keywords.tabEdit->setCurrentIndex(1);
        // Two words are made but one is assigned, so the pane can be checked for showing the
        // memo's words and not the whole stock.
        for (const QString &name : {u"Rechnung"_s, u"Später"_s}) {
            QTest::mouseClick(keywords.cmdWords[0], Qt::LeftButton);
            type(keywords.txtNewWord, name);
            QTest::keyClick(keywords.txtNewWord, Qt::Key_Return);
        }
        // Clicks the tab itself, as a user does, to go back to the assigning page before its list
        // is read.
        QTest::mouseClick(keywords.tabEdit->tabBar(),
                          Qt::LeftButton,
                          {},
                          keywords.tabEdit->tabBar()->tabRect(0).center());
        platform::ReportList &available = *keywords.rep[0];
        // The row is looked up by its word, not by a fixed position, so the order of the list
        // doesn't matter. The word stands in column 1 here but in column 0 of the pane's list.
        for (int i = 0; i < available.rowCount(); ++i)
            if (available.row(i).record()->item(1).value().toString() == u"Rechnung"_s)
                available.setFocusedRow(available.row(i));
        // Moves the focused row, so the focus has to be set before this click.
        QTest::mouseClick(keywords.cmdMove[0], Qt::LeftButton);
        QTest::mouseClick(keywords.cmdClose, Qt::LeftButton);
    });
    program.click(*panel.Dock, u"EditKeywords"_s);
    EXPECT_EQ(listed(*panel.rctKeyW, 0), QStringList{u"Rechnung"_s});
}

TEST(MemoDetails, AFavouriteAddedFromTheTreesMenuIsOpenedFromTheFavouritesTab)
{
    test::RunningProgram program(withDetailsPane());
    frmMemo &memo = program.memoWindow();
    const QString id = program.newTextMemo();
    program.answers().answerWith([](QDialog &dialog) {
        auto *name = dialog.findChild<QLineEdit *>();
        ASSERT_NE(name, nullptr);
        // The field comes up with a name already in it; selecting it all makes the typing replace
        // it instead of adding to it.
        name->selectAll();
        type(name, u"O'Neil's Angebot"_s);
        QTest::keyClick(name, Qt::Key_Return);
    });
    program.clickMenuItem(program.mainBars(), u"ktxTreePopup"_s, u"Add2Favoriten"_s);
    EXPECT_EQ(value(program, u"SELECT Bez FROM Memos_Fav WHERE MemoID=?"_s, id).toString(),
              u"O'Neil's Angebot"_s);

    // Leaves the memo first. If it stayed current, the last check would hold even if the click on
    // the favourite did nothing.
    program.clickNode(MemoSchema::RootID);
    // Tab 3 of the navigation goes with the side panel at index 2 in SidePanels(), so the two
    // numbers differ by one. The cast below fails if that order changes.
    QTest::mouseClick(memo.tabNav, Qt::LeftButton, {}, memo.tabNav->tabRect(3).center());
    QCoreApplication::processEvents();
    auto *favourites = qobject_cast<sidFav *>(memo.SidePanels()[2]);
    ASSERT_NE(favourites, nullptr) << "the favourites tab shows the favourites panel";
    EXPECT_EQ(favourites->windowTitle(), u"1 Favorite"_s);
    ASSERT_EQ(favourites->rctRep->rowCount(), 1);
    QWidget *viewport = favourites->rctRep->view()->viewport();
    // rowRect() counts from the corner of the list, but the click goes to the viewport inside it,
    // so the point has to be converted or it may hit another row.
    const QPoint at = viewport->mapFrom(favourites->rctRep,
                                        favourites->rctRep->rowRect(favourites->rctRep->row(0)).center());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(memo.aktNode.DataKey, id);
}

TEST(MemoDetails, AGroupOfFavouritesChosenOnTheirTabIsShownInTheListView)
{
    test::RunningProgram program(withDetailsPane());
    frmMemo &memo = program.memoWindow();
    // The elements of a braced list are evaluated from left to right, so the ids stand in the
    // order in which the memos were made.
    const QStringList ids{program.newTextMemo(), program.newTextMemo()};
    for (const QString &id : ids) {
        program.clickNode(id);
        // Accepts the dialog with the name it suggests, since this test needs the favourites and
        // not their names.
        program.answers().answerWith([](QDialog &dialog) { dialog.accept(); });
        program.clickMenuItem(program.mainBars(), u"ktxTreePopup"_s, u"Add2Favoriten"_s);
    }
    QTest::mouseClick(memo.tabNav, Qt::LeftButton, {}, memo.tabNav->tabRect(3).center());
    QCoreApplication::processEvents();
    auto *favourites = qobject_cast<sidFav *>(memo.SidePanels()[2]);
    ASSERT_NE(favourites, nullptr);
    auto *grouping = favourites->findChild<QComboBox *>();
    ASSERT_NE(grouping, nullptr);
    ASSERT_EQ(grouping->currentText(), u"None"_s);
    grouping->setFocus();
    // One step down from "None" chooses the next entry, with the keyboard as a user would.
    QTest::keyClick(grouping, Qt::Key_Down); // "by Type"
    QCoreApplication::processEvents();
    ASSERT_GT(favourites->rctRep->rowCount(), 0);
    // Once grouped, the first row is the caption of a group. Both favourites are text memos, so
    // they fall into the same group and the list view must show both.
    const platform::ReportRow group = favourites->rctRep->row(0);
    ASSERT_TRUE(group.isGroupRow());
    EXPECT_EQ(group.groupCaption(), u"Text Memo"_s);

    QWidget *viewport = favourites->rctRep->view()->viewport();
    QTest::mouseClick(viewport,
                      Qt::LeftButton,
                      {},
                      viewport->mapFrom(favourites->rctRep,
                                        favourites->rctRep->rowRect(group).center()));
    QCoreApplication::processEvents();
    platform::ReportList &list = *memo.rctAuswahl;
    ASSERT_TRUE(list.isVisible()) << "the list view shows the group";
    QStringList shown;
    for (int i = 0; i < list.rowCount(); ++i)
        if (const platform::ReportRecord *r = list.row(i).record())
            shown << r->item(0).value().toString();
    // Both lists are sorted because the test asks which memos are shown, not in which order.
    shown.sort();
    QStringList expected = ids;
    expected.sort();
    EXPECT_EQ(shown, expected);
}

TEST(MemoDetails, TheExpiryOfAMemoIsSetFromTheEditMenu)
{
    test::RunningProgram program(withDetailsPane());
    const QString id = program.newTextMemo();
    program.answers().answerWith([](QDialog &dialog) {
        auto &expiry = static_cast<frmVerfall &>(dialog);
        // The date counts from today, so the test gives the same result on any day. 14 days must
        // read as "two weeks" in the status line, which is checked before the dialog is confirmed.
        expiry.datVerfall->setDate(QDate::currentDate().addDays(14));
        EXPECT_EQ(expiry.lblStatus->text(), u"This Memo is still preserved two weeks."_s);
        // The index of the chosen entry is what gets stored: entry 1 is read back as Aktion 1.
        expiry.cboDelArt->setCurrentIndex(1);
        QTest::mouseClick(expiry.cmdAction[0], Qt::LeftButton);
    });
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Expire"_s);
    EXPECT_EQ(value(program, u"SELECT Aktion FROM Memos_Verfall WHERE MemoID=?"_s, id).toInt(), 1);
    // The date is stored as a count of days from 30 December 1899, the zero day of OLE dates, so 1
    // January 1900 would be 2. Today's count plus 14 is expected.
    EXPECT_EQ(value(program, u"SELECT Verfall FROM Memos_Verfall WHERE MemoID=?"_s, id).toInt(),
              QDate(1899, 12, 30).daysTo(QDate::currentDate()) + 14);
}

TEST(MemoDetails, AHotKeyGivenOnItsTabIsStoredAndAnnouncedToTheRunningHotKeyTool)
{
    test::RunningProgram program(withDetailsPane(), installTapper);
    // Created after the program and so destroyed before it; it has to be listening before the key
    // is saved, or the announcement would find no receiver.
    TapperTray tapper;
    sidDetails &panel = details(program);
    const QString id = program.newTextMemo();
    ASSERT_TRUE(panel.tabDetails->isTabVisible(sidDetails::HotKeyTab));
    clickTab(panel.tabDetails, sidDetails::HotKeyTab);
    HotKeyPane &pane = *panel.panTapper;
    ASSERT_TRUE(pane.isVisible());

    QTest::mouseClick(pane.cmdKeyA[1], Qt::LeftButton); // Ctrl
    QTest::keyClick(pane.cboKeyB, Qt::Key_F5);
    EXPECT_EQ(pane.cboKeyB->currentText(), u"F5"_s);
    program.click(*panel.Dock, u"SaveTapper"_s);
    EXPECT_EQ(value(program, u"SELECT KeyA FROM Memos_TP WHERE MemoID=?"_s, id).toInt(), 2);
    // 116 is the Windows virtual-key code of F5: F1 is 112, and F5 comes four later. The Ctrl
    // button is stored separately as 2 in KeyA.
    EXPECT_EQ(value(program, u"SELECT KeyB FROM Memos_TP WHERE MemoID=?"_s, id).toInt(), 116);

    // Escape twice ends on no key: with the default format the row goes.
    QTest::keyClick(pane.cboKeyB, Qt::Key_Escape);
    QTest::keyClick(pane.cboKeyB, Qt::Key_Escape);
    EXPECT_EQ(pane.cboKeyB->currentText(), u"<Keine>"_s);
    program.click(*panel.Dock, u"SaveTapper"_s);
    EXPECT_FALSE(value(program, u"SELECT KeyA FROM Memos_TP WHERE MemoID=?"_s, id).isValid());
    EXPECT_EQ(tapper.received(),
              (QStringList{u"TP:SetHotKey|"_s + id + u"|I|2|116"_s,
                           u"TP:SetHotKey|"_s + id + u"|D|0|0"_s}));
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

TEST(MemoDetails, TheHotKeyListShowsTheKeysInUseByElementPath)
{
    test::RunningProgram program(withDetailsPane(), installTapper);
    TapperTray tapper;
    sidDetails &panel = details(program);
    program.newTextMemo();
    clickTab(panel.tabDetails, sidDetails::HotKeyTab);
    HotKeyPane &pane = *panel.panTapper;
    QTest::mouseClick(pane.cmdKeyA[1], Qt::LeftButton); // Ctrl
    QTest::keyClick(pane.cboKeyB, Qt::Key_F5);
    program.click(*panel.Dock, u"SaveTapper"_s);
    QString shownPath;
    program.answers().answerWith([&shownPath](QDialog &dialog) {
        auto &list = static_cast<frmHotkeyList &>(dialog);
        EXPECT_EQ(list.windowTitle(), u" Verwendete Tastenkombinationen"_s);
        const QMap<QString, QStringList> keys = listedKeys(list);
        // The three leading spaces are part of the text in the list. The size is checked before
        // first() is called below, which must not be used on an empty list.
        ASSERT_EQ(keys.value(u"   Strg + F5"_s).size(), 1);
        shownPath = keys.value(u"   Strg + F5"_s).first();
        QTest::mouseClick(list.cmdClose, Qt::LeftButton);
    });
    program.click(*panel.Dock, u"HotkeyList"_s);
    // The title is read from the database, so the test doesn't depend on the name a new memo gets.
    // The path shown has to end with a backslash and this title.
    const QString title = value(program,
                                u"SELECT Titel FROM Memos WHERE ID=?"_s,
                                program.memoWindow().aktNode.DataKey)
                                  .toString();
    EXPECT_TRUE(shownPath.endsWith(u"\\"_s + title)) << shownPath.toStdString();
    EXPECT_EQ(program.answers().shown().size(), 1);
}

TEST(MemoDetails, TheHotKeysColourButtonDropsThePaletteDownBelowItsBox)
{
    test::RunningProgram program(withDetailsPane(), installTapper);
    TapperTray tapper;
    sidDetails &panel = details(program);
    program.newTextMemo();
    clickTab(panel.tabDetails, sidDetails::HotKeyTab);
    HotKeyPane &pane = *panel.panTapper;
    // The list starts at 0 and the formats at 1, so entry n stands for format n + 1.
    pane.cboAuTxFormat->setCurrentIndex(HotKeys::ColourFormat - 1);
    QTest::mouseClick(pane.cmdTColor, Qt::LeftButton);
    // The palette is a popup and not a dialog, so the prepared answers don't reach it; it has to
    // be fetched as the active popup after the click.
    auto *palette = qobject_cast<frmColorPalette *>(QApplication::activePopupWidget());
    ASSERT_TRUE(palette);
    // The palette begins on the last pixel row of the box, so their borders overlap: a box at y
    // 300 with a height of 21 puts it at 320.
    EXPECT_EQ(palette->y(),
              pane.txtTColor->mapToGlobal(QPoint(0, 0)).y() + pane.txtTColor->height() - 1);
    const int blue = 28;
    const QPoint at = palette->layout().cells[blue].center();
    QTest::mousePress(palette, Qt::LeftButton, {}, at);
    QTest::mouseRelease(palette, Qt::LeftButton, {}, at);
    EXPECT_EQ(pane.txtTColor->palette().color(QPalette::Base), QColor(0, 0, 255));
    // Stored in the Windows order with blue in the highest of the three bytes, so pure blue, 255
    // in QColor's last part, becomes 0xFF0000.
    EXPECT_EQ(pane.Stored()->TColor, 0xFF0000);
}

// The program's own keys apply without the hot-key tool: its tab is there and its list shows
// them, each under the command it runs.
TEST(MemoDetails, WithoutTheHotKeyToolTheListOpensFromItsTabWithTheProgramsOwnKeys)
{
    // Started without installTapper, unlike the tests above, so the keys listed can't come from
    // memos through the tool.
    test::RunningProgram program(withDetailsPane());
    sidDetails &panel = details(program);
    ASSERT_TRUE(panel.tabDetails->isTabVisible(sidDetails::HotKeyTab));
    clickTab(panel.tabDetails, sidDetails::HotKeyTab);
    ASSERT_TRUE(panel.panTapper->isVisible());
    QMap<QString, QStringList> keys;
    program.answers().answerWith([&keys](QDialog &dialog) {
        auto &list = static_cast<frmHotkeyList &>(dialog);
        EXPECT_TRUE(list.isVisible());
        keys = listedKeys(list);
        QTest::mouseClick(list.cmdClose, Qt::LeftButton);
    });
    program.click(*panel.Dock, u"HotkeyList"_s);
    // A sample of the program's keys. Two different keys lead to the same command here, so the
    // list must give a row to each of them.
    const struct
    {
        QString keys;
        QString command;
    } expected[] = {
            {u"   Strg + V"_s, u"HotKeyEinfügen"_s},
            {u"   Shift + Einfg"_s, u"HotKeyEinfügen"_s},
            {u"   Strg + Tab"_s, u"HotKeyStrgTab"_s},
            {u"   Strg + N"_s, u"NeuOrdner"_s},
            {u"   F1"_s, u"Help"_s},
            {u"   Strg + B"_s, u"Bold"_s},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.keys.toStdString());
        const platform::CommandTool *tool = program.mainBars().tool(e.command);
        // The commands are spread over two sets of bars, so a name not found in the main window's
        // is looked for in the memo window's.
        if (!tool)
            tool = program.memoBars().tool(e.command);
        ASSERT_TRUE(tool);
        // Compares the whole list and not just its first entry, so a key listed twice would fail.
        // The command's own name takes the place of the last part of an element path.
        EXPECT_EQ(keys.value(e.keys), QStringList{u"Quillbox\\"_s + tool->commandName()});
    }
    EXPECT_EQ(program.answers().shown().size(), 1) << "the list alone, no notice";
}

// The notice's Cancel reopened the memo inside the editor's keystroke: the new, empty memo's
// document was reset in the middle of the insertion and the program crashed.
TEST(MemoDetails, CancelOnTheNoticeOfTheFirstKeyInANewMemoKeepsItEmpty)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    const QString other = u"{0C0C0C0C-1111-2222-3333-444455556666}"_s;
    // Writes the other user's lock straight into the database, behind the program's back, as
    // another workstation would. The program learns of it at the first key.
    platform::ado::Command lock(program.database(),
                                u"INSERT INTO BMPng (MemoID,UsrID,Png) VALUES (?,?,3)"_s);
    lock.Parameters(lock.Append(platform::ado::adGUID)).Value = id;
    lock.Parameters(lock.Append(platform::ado::adGUID)).Value = other;
    lock.Execute();

    int notices = 0;
    program.answers().answerWith([&](QDialog &dialog) {
        // Counted because the notice must come up once for the key. A second one would mean that
        // the stroke was handled again after Cancel.
        ++notices;
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdAktion"_s), Qt::LeftButton);
    });
    program.typeText(u"Ü"_s);
    EXPECT_EQ(notices, 1);
    // The "Ü" whose typing brought up the notice must not slip in after Cancel, and Save must stay
    // off because nothing was changed.
    EXPECT_TRUE(program.editor().text().isEmpty());
    EXPECT_FALSE(program.saveEnabled());
    EXPECT_EQ(value(program, u"SELECT UsrID FROM BMPng WHERE MemoID=?"_s, id).toString(), other);
}

TEST(MemoDetails, TypingIntoAMemoThatAnotherUserHoldsWaitsInTheNoticeUntilCancel)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Entwurf"_s);
    // The saved "Entwurf" is what Cancel has to bring back later, so it must be in the database
    // before the lock is written.
    program.click(program.memoBars(), u"Save"_s);
    ASSERT_EQ(program.storedText(id), u"Entwurf"_s);

    // Another workstation's user has begun to change the memo.
    const QString other = u"{0B0B0B0B-1111-2222-3333-444455556666}"_s;
    // The notice names the holder, so the user needs a row with a full name and not just an id in
    // the lock. The parameters are appended in the order of the question marks.
    platform::ado::Command user(program.database(),
                                u"INSERT INTO Benutzer (ID,Fullname) VALUES (?,?)"_s);
    user.Parameters(user.Append(platform::ado::adGUID)).Value = other;
    user.Parameters(user.Append(platform::ado::adVarWChar)).Value = u"Zoë O'Neil"_s;
    user.Execute();
    platform::ado::Command lock(program.database(),
                                u"INSERT INTO BMPng (MemoID,UsrID,Png) VALUES (?,?,3)"_s);
    lock.Parameters(lock.Append(platform::ado::adGUID)).Value = id;
    lock.Parameters(lock.Append(platform::ado::adGUID)).Value = other;
    lock.Execute();

    QString holder;
    program.answers().answerWith([&](QDialog &dialog) {
        // Makes sure that the notice is the box that came up before its parts are looked for by
        // name.
        ASSERT_EQ(dialog.objectName(), u"frmMemoLocked"_s);
        // Copied out while the dialog is alive; the label may be gone once typeText() returns.
        holder = dialog.findChild<QLabel *>(u"lblUser"_s)->text();
        // "Details" shows the explanation in the light panel, one line per part.
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdHelp"_s), Qt::LeftButton);
        auto *details = dialog.findChild<TWXInfoPanelLight *>(u"pnlInfo"_s);
        ASSERT_TRUE(details && details->isVisible());
        EXPECT_EQ(details->lblHead->pos(), QPoint(26, 6));
        EXPECT_EQ(details->lblHead->text().split(u'\n').size(), 7);
        // Closes the notice last, since the explanation can be examined only while the dialog is
        // still open.
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdAktion"_s), Qt::LeftButton);
    });
    program.typeText(u"!"_s);
    EXPECT_EQ(holder, u"'Zoë O'Neil'"_s);
    // Cancel shows the stored memo again: the begun change is dropped, the lock stays the other's.
    EXPECT_EQ(program.editor().text(), u"Entwurf"_s);
    EXPECT_FALSE(program.saveEnabled());
    EXPECT_EQ(value(program, u"SELECT UsrID FROM BMPng WHERE MemoID=?"_s, id).toString(), other);
    // The "!" must have reached neither the editor nor the database, and the other user's lock
    // must have survived the Cancel.
    EXPECT_EQ(program.storedText(id), u"Entwurf"_s);
}
