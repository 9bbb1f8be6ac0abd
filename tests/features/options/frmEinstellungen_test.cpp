/*
 * Drives the options dialog through its widgets and checks what a save or a cancel leaves in the
 * settings store, in Global and in the fake memo windows. Each test builds its own dialog from the
 * fixture's services. Whatever the load must see, such as a stored setting, a Global value, a
 * replaced service callback or the default locale, is therefore set before the constructor runs.
 * Message boxes get their answers queued beforehand, because a box blocks the call that opens it.
 * The tests that change the process-wide default locale set it to the C locale as their last step.
 */
#include "OptionsDialogFixture.h"

#include <controls/TWXLineHover.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/MemoWindowFacts.h>
#include <platform/registry/Registry.h>
#include <platform/runtime/Trap.h>

#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace reg = qx::platform::registry;
using qx::test::AnswerNo;
using qx::test::AnswerYes;
using qx::test::FakeMemoWindow;
using qx::test::OptionsDialog;
using qx::test::ProductKey;

TEST_F(OptionsDialog, TheFrameHasItsCaptionSixCategoriesAndTheirPages)
{
    frmEinstellungen dialog(services);
    EXPECT_EQ(dialog.windowTitle(), u" Options"_s);
    const QStringList pages{u"General"_s,
                            u"Startup"_s,
                            u"Save"_s,
                            u"Archive"_s,
                            u"Format"_s,
                            u"Memo Editor"_s};
    // Has to stop the test on a mismatch: item(row) gives null past the end of the list, and the
    // loop dereferences it.
    ASSERT_EQ(dialog.lstMenu->count(), pages.size());
    for (int row = 0; row < pages.size(); ++row) {
        const QListWidgetItem *item = dialog.lstMenu->item(row);
        EXPECT_EQ(item->data(Qt::UserRole).toInt(), row);
        EXPECT_EQ(item->data(frmEinstellungen::MarkupRole).toString(),
                  u"<StackPanel><TextBlock Margin='3,6,0,6'>"_s + pages[row]
                          + u"</TextBlock></StackPanel>"_s);
    }
    // The list and the tab widget follow each other in both directions. Row 4 must bring page 4,
    // then page 2 must bring row 2; two different numbers are used so that a link working one way
    // only would fail.
    dialog.lstMenu->setCurrentRow(4);
    EXPECT_EQ(dialog.tabOption->currentIndex(), 4);
    dialog.tabOption->setCurrentIndex(2);
    EXPECT_EQ(dialog.lstMenu->currentRow(), 2);
    EXPECT_EQ(dialog.cmdAktion[0]->text(), u"&OK"_s);
    EXPECT_EQ(dialog.cmdAktion[1]->text(), u"C&ancel"_s);
    EXPECT_EQ(dialog.cmdAktion[2]->text(), u"Help <F1>"_s);
    EXPECT_EQ(dialog.Timer1->interval(), 250);
}

TEST_F(OptionsDialog, OkWithoutAChangeWritesEverySettingWithItsKindAndDefault)
{
    frmEinstellungen dialog(services);
    // Called directly instead of through the OK button, so that the result can be asserted before
    // the store is read.
    ASSERT_TRUE(dialog.SaveSettings());
    const std::pair<QString, quint64> numbers[]
            = {{u"SplashScrn"_s, 1},      {u"AppStartOnMousePos"_s, 0},
               {u"UpdRemember"_s, 1},     {u"TrePicAlign"_s, 0},
               {u"DesignStyle"_s, 7},     {u"QXLinkAssClk"_s, 0},
               {u"Tree1Line"_s, 1},       {u"MinAsIcon"_s, 0},
               {u"RelatPath"_s, 0},       {u"AutoSave"_s, 0},
               {u"XLSMailGrid"_s, 0},     {u"OLMailAttArch"_s, 0},
               {u"AskAfterExport"_s, 0},  {u"ClearTrash"_s, 0},
               {u"MemoMailInfText"_s, 1}, {u"UseMAPI"_s, 0},
               {u"MinimizeOnEsc"_s, 0},   {u"ArchIndexing"_s, 2},
               {u"MScrBarPosTxt"_s, 0},   {u"MSelTxt"_s, 0},
               {u"MScrBarPosSpr"_s, 0},   {u"MSelSpr"_s, 0},
               {u"UseTrash"_s, 1},        {u"Unicode"_s, 3},
               {u"TxTextStyles"_s, 1},    {u"MaxMRUs"_s, 4}};
    for (const auto &[name, value] : numbers) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(stored(name).type, reg::ValueType::Dword);
        EXPECT_EQ(number(name), value);
    }
    // Font sizes, bullet positions and the tax percentage are kept as text although they look like
    // numbers, so a save that wrote them as Dword would fail the type check below.
    // BulletFormatChar holds a character code as text: 9 is the tab.
    const std::pair<QString, QString> texts[] = {{u"DBPath"_s, QString()},
                                                 {u"VorlPath"_s, Global::VorlPath},
                                                 {u"ImpPfad"_s, QDir::homePath()},
                                                 {u"ExpPfad"_s, QDir::homePath()},
                                                 {u"TreeFontName"_s, u"MS Sans Serif"_s},
                                                 {u"TreeFontSize"_s, u"8"_s},
                                                 {u"StdFontName"_s, u"Arial"_s},
                                                 {u"StdFontSize"_s, u"10"_s},
                                                 {u"StdFontNameGrd"_s, u"Tahoma"_s},
                                                 {u"StdFontSizeGrd"_s, u"9"_s},
                                                 {u"StdFontNameCode"_s, u"Courier New"_s},
                                                 {u"StdFontSizeCode"_s, u"10"_s},
                                                 {u"CodeSyntax"_s, u"py"_s},
                                                 {u"CodeSfx"_s, u"pyw"_s},
                                                 {u"BulletPos"_s, u"6000"_s},
                                                 {u"BulletTextPos"_s, u"10800"_s},
                                                 {u"BulletFormatChar"_s, u"9"_s},
                                                 {u"FormatDate"_s, u"dd.mm.yyyy"_s},
                                                 {u"FormatTime"_s, u"hh:nn"_s},
                                                 {u"DefTitle0"_s, u"From Clipboard"_s},
                                                 {u"DefTitle4"_s, u"New Code Memo"_s},
                                                 {u"CalcProz"_s, u"19"_s},
                                                 {u"TxtImpTypen"_s, u"txt;log"_s}};
    for (const auto &[name, value] : texts) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(stored(name).type, reg::ValueType::String);
        EXPECT_EQ(text(name), value);
    }
    EXPECT_TRUE(QDir(Global::VorlPath).exists()) << "the templates folder is made";
    EXPECT_FALSE(isStored(u"UseAllFonts"_s)) << "the favourites did not change";
    // A save also hands the export folder to every open memo window, not just to the store.
    for (const FakeMemoWindow &window : windows)
        EXPECT_EQ(window.exportFolder, QDir::homePath());
    EXPECT_EQ(windows[0].lineChanges, 0) << "already one line";
    // The line limit is set only where it differs: windows[0] counts no change, windows[1] is
    // brought to 1 with exactly one.
    EXPECT_EQ(windows[1].maxLines, 1);
    EXPECT_EQ(windows[1].lineChanges, 1);
}

TEST_F(OptionsDialog, CancelWritesNothingButAClearedHistoryStaysCleared)
{
    ASSERT_TRUE(Global::WriteSetting(u"SuchHis"_s, u"Angebot"_s));
    test::MsgBoxAnswers answers;
    {
        // The inner scope destroys the dialog before the store is checked, so a write made while
        // closing would be noticed too.
        frmEinstellungen dialog(services);
        // Gives Cancel a pending change to drop; SplashScrn must still be missing from the store
        // at the end.
        dialog.chkSplash->setChecked(false);
        // The first click is refused and must leave the history alone; the second is confirmed and
        // takes effect at once, before the dialog is left.
        answers.answer(AnswerNo);
        dialog.cmdHisCLR->click();
        EXPECT_EQ(text(u"SuchHis"_s), u"Angebot"_s);
        answers.answer(AnswerYes);
        dialog.cmdHisCLR->click();
        ASSERT_EQ(answers.shown().size(), 2);
        EXPECT_EQ(answers.shown().at(1).prompt,
                  u"If you confirm with Yes, the search history will be deleted."_s);
        dialog.cmdAktion[1]->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Clearing keeps the entry and empties it, so isStored stays true while the text is empty.
    EXPECT_TRUE(isStored(u"SuchHis"_s));
    EXPECT_EQ(text(u"SuchHis"_s), QString());
    for (const FakeMemoWindow &window : windows)
        EXPECT_TRUE(window.historyCleared);
    EXPECT_FALSE(isStored(u"SplashScrn"_s));
    // ExpPfad was not touched in the dialog, but a save writes it anyway, so its absence shows
    // that no save ran at all.
    EXPECT_FALSE(isStored(u"ExpPfad"_s));
}

TEST_F(OptionsDialog, TheRestartNoteShowsOnlyForAChangeWhileVisibleAndStays)
{
    frmEinstellungen dialog(services);
    dialog.show();
    // The note reacts only while the dialog is visible, so the changes below must wait until the
    // window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.lblRestartInf->isHidden()) << "the load's values show no note";
    const int style = dialog.cboDesignStyle->currentIndex();
    // Goes to another entry and back, so the final choice equals the loaded one and the note must
    // still stay. This needs a loaded index other than 2, because setting the current index again
    // emits no change.
    dialog.cboDesignStyle->setCurrentIndex(2);
    dialog.cboDesignStyle->setCurrentIndex(style);
    // isHidden looks at the label's own state; isVisible would also depend on whether its tab page
    // is the current one.
    EXPECT_FALSE(dialog.lblRestartInf->isHidden());
    EXPECT_EQ(dialog.lblRestartInf->text(),
              u"So that changes become effective,\r\nyou have to restart Quillbox."_s);
}

TEST_F(OptionsDialog, AnUnwritableFontSizeIsSaidAndWritesNothing)
{
    frmEinstellungen dialog(services);
    // 300 is a whole number but lies above the upper limit of 255.
    dialog.cboStdFontSizeGrd->setEditText(u"300"_s);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    EXPECT_FALSE(dialog.SaveSettings());
    EXPECT_TRUE(reports.isEmpty()) << "a typing mistake is no program error";
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Options"_s);
    EXPECT_EQ(answers.shown()[0].prompt,
              u"The size of \"Font for Calculation Memos\" must be a whole number from 0 to 255."_s);
    // All input is checked before the first write. Even StdFontSize, which belongs to another font
    // and is valid here, is not stored, and the memo windows are not told a new export folder.
    EXPECT_FALSE(isStored(u"SplashScrn"_s));
    EXPECT_FALSE(isStored(u"StdFontSize"_s));
    EXPECT_EQ(windows[0].exportFolder, QString());
}

TEST_F(OptionsDialog, AMissingImportFolderKeepsItsOldSettingAndAMissingDataFolderIsMade)
{
    // The old folder must exist, so that only the new caption is at fault when the setting is
    // kept.
    const QString old = folders.path() + u"/import/"_s;
    ASSERT_TRUE(QDir().mkpath(old));
    ASSERT_TRUE(Global::WriteSetting(u"ImpPfad"_s, old));
    frmEinstellungen dialog(services);
    // A missing import folder does not make the save fail: SaveSettings still returns true and
    // ImpPfad keeps its earlier value.
    dialog.hovPfad[1]->setCaption(folders.path() + u"/gone/"_s);
    // Several levels are missing here, so the save has to create the whole path and not only the
    // last folder.
    const QString data = folders.path() + u"/a/b/data/"_s;
    dialog.hovPfad[0]->setCaption(data);
    ASSERT_TRUE(dialog.SaveSettings());
    EXPECT_EQ(text(u"ImpPfad"_s), old);
    EXPECT_EQ(text(u"DBPath"_s), data);
    EXPECT_EQ(Global::DBPath, data);
    EXPECT_TRUE(QDir(data).exists());
}

TEST_F(OptionsDialog, TheFolderLinksAskWithTheirKindAndShowTheChoice)
{
    QStringList titles;
    services.chooseFolder = [&](const QString &title, const QString &) {
        titles << title;
        return u"/chosen/"_s;
    };
    frmEinstellungen dialog(services);
    // The index decides the kind of folder: 0 is the database, 1 import, 2 export and 3 templates.
    // Emitting the signal takes the place of a mouse press, and the titles are collected in this
    // order.
    for (int link : {0, 1, 2, 3}) {
        qint16 button = 1, shift = 0;
        float x = 1, y = 1;
        Q_EMIT dialog.hovPfad[link]->MouseDown(button, shift, x, y);
        EXPECT_EQ(dialog.hovPfad[link]->Caption(), u"/chosen/"_s);
    }
    EXPECT_EQ(titles,
              (QStringList{u"Please select the Memo database Directory:"_s,
                           u"Please select the Import Directory:"_s,
                           u"Please select the Export Directory:"_s,
                           u"Please select the Templates Directory:"_s}));
    EXPECT_FALSE(dialog.hovPfad[4]->isEnabled());
}

TEST_F(OptionsDialog, NoRecentListWritesZeroBack)
{
    // Zero means no recent list. It must come back as 0 and not be replaced by the 4 that a plain
    // save writes.
    Global::MaxMRUs = 0;
    frmEinstellungen dialog(services);
    EXPECT_FALSE(dialog.chkMRU->isChecked());
    ASSERT_TRUE(dialog.SaveSettings());
    EXPECT_EQ(stored(u"MaxMRUs"_s).type, reg::ValueType::Dword);
    EXPECT_EQ(number(u"MaxMRUs"_s), 0u);
    EXPECT_EQ(Global::MaxMRUs, 0);
}

TEST_F(OptionsDialog, WithoutAMemoWindowLengthsAreMillimetresAndNoWindowChanges)
{
    // Replaced before the dialog is built, so that the load already finds no window to ask for its
    // unit.
    services.memoWindows = [] {
        return QList<OptionsMemoWindow>{};
    };
    frmEinstellungen dialog(services);
    EXPECT_EQ(dialog.LengthFormat, u"###0.0"_s);
    EXPECT_EQ(dialog.txtBulletPos->maxLength(), 4);
    EXPECT_TRUE(dialog.SaveSettings());
}

TEST_F(OptionsDialog, InchesTakeSixCharactersAndShowThreeDecimals)
{
    MemoWindowFacts::setProvider([]() -> std::optional<MemoWindowFacts> {
        MemoWindowFacts facts;
        // Unit 2 makes the dialog show inches.
        facts.RulerUnit = 2;
        return facts;
    });
    // The texts below need a decimal point, which depends on the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    frmEinstellungen dialog(services);
    EXPECT_EQ(dialog.LengthFormat, u"###0.000"_s);
    EXPECT_EQ(dialog.txtBulletPos->maxLength(), 6);
    // The store counts 14400 units to the inch: 6000 / 14400 = 0.41667, shown as 0.417, and 10800
    // / 14400 = 0.75.
    EXPECT_EQ(dialog.txtBulletPos->text(), u"0.417"_s);
    EXPECT_EQ(dialog.txtBulletTextPos->text(), u"0.750"_s);
    QLocale::setDefault(QLocale::c());
}

TEST_F(OptionsDialog, ResetGivesTheDefaultBulletPositionsAndTab)
{
    // Both values differ from the defaults, so the reset has something to change.
    ASSERT_TRUE(Global::WriteSetting(u"BulletPos"_s, u"1234"_s));
    ASSERT_TRUE(Global::WriteSetting(u"BulletFormatChar"_s, u"32"_s));
    frmEinstellungen dialog(services);
    EXPECT_EQ(dialog.cboBulletSep->currentText(), u"Space"_s);
    // unitsOf must return the exact stored number and not one worked out from the rounded text. In
    // millimetres with one decimal 1234 units would show as 2.2, which converts back to 1247.
    EXPECT_EQ(frmEinstellungen::unitsOf(*dialog.txtBulletPos), u"1234"_s);
    qint16 button = 1, shift = 0;
    float x = 1, y = 1;
    Q_EMIT dialog.hovResetBullets->MouseDown(button, shift, x, y);
    EXPECT_EQ(frmEinstellungen::unitsOf(*dialog.txtBulletPos), u"6000"_s);
    EXPECT_EQ(frmEinstellungen::unitsOf(*dialog.txtBulletTextPos), u"10800"_s);
    EXPECT_EQ(dialog.cboBulletSep->currentText(), u"Tab"_s);
    // The reset changes only the widgets; the store gets the defaults with this save.
    ASSERT_TRUE(dialog.SaveSettings());
    EXPECT_EQ(text(u"BulletPos"_s), u"6000"_s);
    EXPECT_EQ(text(u"BulletFormatChar"_s), u"9"_s);
}

TEST_F(OptionsDialog, TheSyntaxSetsTheExtensionAndTheDependentBoxesFollowTheirParents)
{
    frmEinstellungen dialog(services);
    EXPECT_EQ(dialog.cboCodeSyntax->currentText(), u"Python"_s);
    // The stored extension survives the load. Only a choice made afterwards replaces it with the
    // syntax's own one, which is py for Python.
    EXPECT_EQ(dialog.txtCodeSfx->text(), u"pyw"_s);
    // The detour over another entry is needed, because choosing the current text again would emit
    // no change.
    dialog.cboCodeSyntax->setCurrentText(u"<None>"_s);
    EXPECT_EQ(dialog.txtCodeSfx->text(), QString());
    dialog.cboCodeSyntax->setCurrentText(u"Python"_s);
    EXPECT_EQ(dialog.txtCodeSfx->text(), u"py"_s);

    EXPECT_FALSE(dialog.chkMerkCursor[1]->isEnabled());
    dialog.chkMerkCursor[0]->setChecked(true);
    dialog.chkMerkCursor[1]->setChecked(true);
    EXPECT_TRUE(dialog.chkMerkCursor[1]->isEnabled());
    // Unchecking the parent both disables and unchecks the dependent box, so no hidden tick can be
    // saved.
    dialog.chkMerkCursor[0]->setChecked(false);
    EXPECT_FALSE(dialog.chkMerkCursor[1]->isEnabled());
    EXPECT_FALSE(dialog.chkMerkCursor[1]->isChecked());
    EXPECT_FALSE(dialog.chkAppStartOnMousePos->isEnabled()) << "one monitor, unchecked";

    // For this title the placeholder is not stored; the save writes New Folder in its place.
    dialog.cboVorgabeTitel[1]->setCurrentText(u"%Auto-title%"_s);
    ASSERT_TRUE(dialog.SaveSettings());
    EXPECT_EQ(text(u"DefTitle1"_s), u"New Folder"_s);
    EXPECT_EQ(text(u"CodeSyntax"_s), u"py"_s);
}

TEST_F(OptionsDialog, LeavingTheTaxFieldCleansItAndAnEmptyFieldKeepsTheFocus)
{
    // Makes the comma the decimal separator, which both the unfinished 16, and the length 10,5
    // below rely on.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    frmEinstellungen dialog(services);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.txtMwSt->setFocus();
    dialog.txtMwSt->setText(u"16,"_s);
    // Moving the focus away triggers the clean-up, which drops the trailing separator.
    dialog.txtImpTypen->setFocus();
    EXPECT_EQ(dialog.txtMwSt->text(), u"16"_s);

    test::MsgBoxAnswers answers;
    // Two answers: one for the box on leaving the empty field, one for the box that SaveSettings
    // shows for the same field.
    answers.answer(1).answer(1);
    dialog.txtMwSt->setFocus();
    dialog.txtMwSt->clear();
    dialog.txtImpTypen->setFocus();
    // The box need not have appeared by the time setFocus returns, so it is awaited for up to one
    // second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.shown().size() == 1; }, 1000));
    EXPECT_EQ(dialog.focusWidget(), dialog.txtMwSt);
    EXPECT_FALSE(dialog.SaveSettings());
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[1].prompt,
              u"The percentage for the tax calculator must begin with a digit."_s);

    dialog.txtMwSt->setText(u"7"_s);
    // Dots and blanks go, capitals become small, a comma separates like a semicolon, and the empty
    // entry between the two semicolons is dropped.
    dialog.txtImpTypen->setText(u".TXT, log;;csv"_s);
    dialog.txtBulletPos->setText(u"10,5"_s); // four characters in millimetres
    ASSERT_TRUE(dialog.SaveSettings());
    EXPECT_EQ(dialog.txtBulletPos->text(), u"10,5"_s);
    // 10.5 mm / 25.4 * 14400 = 5952.8, rounded to 5953.
    EXPECT_EQ(text(u"BulletPos"_s), u"5953"_s);
    EXPECT_EQ(text(u"TxtImpTypen"_s), u"txt;log;csv"_s);
    QLocale::setDefault(QLocale::c());
}
