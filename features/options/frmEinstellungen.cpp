/*
 * Builds and runs the modal options dialog: it fills the pages from stored settings and the
 * program's global state, and writes both back on OK. The constructor lays out the controls and
 * connects their signals first, then Form_Load shows the values, so slots already run while
 * loading; m_loading and isVisible() keep those runs from counting as user input. A category list
 * and the tab pages select each other. On OK all typed fields are checked before anything is
 * written; after that the settings, the open memo windows and the file types follow in that order.
 */
#include "frmEinstellungen.h"

#include "OptionFieldRules.h"

#include <controls/TWXLineHover.h>
#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalWindows.h>
#include <core/HelpSystem.h>
#include <core/MSubclass.h>
#include <core/MemoWindowFacts.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>
#include <platform/runtime/VBFormat.h>
#include <platform/treeview/TreeView.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
namespace Rules = qx::OptionFieldRules;

namespace qx {

namespace {

constexpr int HelpTopic = 1090;
// Message box codes: 4 asks for Yes and No, 32 adds the question icon, and 6 is the answer Yes.
// They are combined by adding.
constexpr int ButtonYes = 6;
constexpr int YesNoQuestion = 4 + 32;
constexpr int ExclamationIcon = 48;
// Name of the dynamic property that holds the exact value behind a shown text: the units of the
// two bullet length fields and the syntax code of txtCodeSfx. Saving reads the property, not the
// visible text, for these values.
const char *const TagProperty = "tag";

int settingNumber(const QString &key, int defaultValue)
{
    // A stored text that is no number comes out as 0, not as defaultValue, because the conversion
    // follows the lookup.
    return Global::ReadSetting(key, defaultValue).toInt();
}

QString settingText(const QString &key, const QString &defaultValue)
{
    return Global::ReadSetting(key, defaultValue).toString();
}

void showSetting(QCheckBox &box, const QString &key, int defaultValue)
{
    // Every non-zero number ticks the box, so a stored -1 counts as on just like 1; writeBox later
    // stores 1 or 0.
    box.setChecked(settingNumber(key, defaultValue) != 0);
}

void writeNumber(const QString &key, int value)
{
    // The third argument is true here and false in writeText. Some numeric values, such as font
    // sizes and bullet positions, are written through writeText, so keep each key with the writer
    // it has.
    Global::WriteSetting(key, QString::number(value), true);
}

void writeBox(const QString &key, const QCheckBox &box)
{
    writeNumber(key, box.isChecked() ? 1 : 0);
}

void writeText(const QString &key, const QString &value)
{
    Global::WriteSetting(key, value, false);
}

// A combo box's entry of that text, added when the box does not list it.
void showText(QComboBox &box, const QString &text)
{
    // The search is exact and case-sensitive. A text that is not found goes into the edit line
    // only; the list itself does not grow, so findText will still miss it afterwards.
    const int index = box.findText(text);
    if (index >= 0)
        box.setCurrentIndex(index);
    else
        box.setEditText(text);
}

bool isNumberFormatWithDM()
{
    // Skips the five characters of a formatted zero and looks at what follows: "0,00 DM" leaves
    // "DM" and gives true, while "0,00 €" gives false. A locale that puts the symbol in front also
    // gives false.
    return QLocale().toCurrencyString(0.0).mid(5).startsWith(u"DM"_s);
}

} // namespace

frmEinstellungen::frmEinstellungen(OptionsServices services, QWidget *parent)
    : QDialog(parent)
    , m_services(std::move(services))
{
    // The order matters: buildFrame creates the controls and connects them, and Form_Load then
    // writes into them. Form_Load also ends the hourglass that Run switches on.
    setObjectName(u"frmEinstellungen"_s);
    setModal(true);
    setWindowTitle(u" Options"_s);
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF2));
    setPalette(background);
    // There are 1440 twips to an inch, so at 96 dots per inch this is 846 by 470 pixels. Form_Load
    // enlarges it when the pages need more room.
    resize(platform::twipsToPixels(12690), platform::twipsToPixels(7050));
    buildFrame();
    Form_Load();
}

frmEinstellungen::~frmEinstellungen() = default;

void frmEinstellungen::Run(const OptionsServices &services, QWidget *parent)
{
    // Switched on before the dialog is constructed because loading happens in the constructor; the
    // last line of Form_Load switches it off again. The dialog lives on the stack, so it must not
    // outlast the modal wait below.
    MSubclass::Hourglass(true);
    frmEinstellungen dialog(services, parent);
    platform::ModalWait::Exec(dialog, u"frmEinstellungen"_s);
}

void frmEinstellungen::buildFrame()
{
    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    auto *categories = new QVBoxLayout;
    auto *heading = new QLabel(u"Category:"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    categories->addWidget(heading);
    lstMenu = new QListWidget;
    lstMenu->setObjectName(u"lstMenu"_s);
    lstMenu->setFixedWidth(platform::twipsToPixels(2200));
    // The filter is installed before the pages exist, so eventFilter can be called while lstFonts
    // is not yet built and has to test it for null.
    lstMenu->installEventFilter(this);
    categories->addWidget(lstMenu);
    body->addLayout(categories);

    tabOption = new QTabWidget;
    tabOption->setObjectName(u"tabOption"_s);
    // The order of these calls fixes the page numbers. Form_Load makes one category per page in
    // the same order, and showRefusal uses a page number directly as a list row.
    tabOption->addTab(buildGeneralPage(), u"General"_s);
    tabOption->addTab(buildStartupPage(), u"Startup"_s);
    tabOption->addTab(buildSavePage(), u"Save"_s);
    tabOption->addTab(buildArchivePage(), u"Archive"_s);
    tabOption->addTab(buildFormatPage(), u"Format"_s);
    tabOption->addTab(buildMemoEditorPage(), u"Memo Editor"_s);
    body->addWidget(tabOption, 1);
    outer->addLayout(body, 1);

    auto *bottom = new QHBoxLayout;
    lblRestartInf = new QLabel(u"So that changes become effective,\r\nyou have to restart "
                               u"Quillbox."_s);
    lblRestartInf->setObjectName(u"lblRestartInf"_s);
    lblRestartInf->setTextFormat(Qt::PlainText);
    lblRestartInf->setStyleSheet(u"color: #C04000;"_s);
    lblRestartInf->hide();
    bottom->addWidget(lblRestartInf);
    bottom->addStretch();
    // The position in this array is the index cmdAktion_Click switches on: 0 saves, 1 cancels, 2
    // shows the help. refuseLeaving also relies on 1 being Cancel.
    const QString captions[] = {u"&OK"_s, u"C&ancel"_s, u"Help <F1>"_s};
    for (int i = 0; i < 3; ++i) {
        cmdAktion[i] = new QPushButton(captions[i]);
        cmdAktion[i]->setObjectName(u"cmdAktion%1"_s.arg(i));
        // Without this a button in a dialog becomes auto-default, and Enter in a text field could
        // press it.
        cmdAktion[i]->setAutoDefault(false);
        bottom->addWidget(cmdAktion[i]);
        connect(cmdAktion[i], &QPushButton::clicked, this, [this, i] { cmdAktion_Click(i); });
    }
    outer->addLayout(bottom);

    Timer1 = new QTimer(this);
    // Four ticks a second keep the previews of date and time current. The timer is only started in
    // showEvent.
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &frmEinstellungen::showFormatPreviews);

    // The list and the tabs drive each other. The item is null when the list loses its current
    // entry; the page then stays as it is.
    connect(lstMenu, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            tabOption->setCurrentIndex(item->data(Qt::UserRole).toInt());
    });
    connect(tabOption, &QTabWidget::currentChanged, this, [this](int page) {
        // Ends the loop between the two signals: when the list already stands on this page nothing
        // is set again. The empty list is the state before Form_Load has made the categories.
        const QListWidgetItem *current = lstMenu->currentItem();
        if (lstMenu->count() == 0 || (current && current->data(Qt::UserRole).toInt() == page))
            return;
        for (int row = 0; row < lstMenu->count(); ++row) {
            if (lstMenu->item(row)->data(Qt::UserRole).toInt() == page) {
                lstMenu->setCurrentRow(row);
                return;
            }
        }
    });

    // The changes that only a new start shows.
    for (QComboBox *box : {cboDesignStyle, cboQXLinkAssClk, cboTreeFontName, cboTreeFontSize})
        connect(box, &QComboBox::currentTextChanged, this, &frmEinstellungen::noteRestart);
    for (QCheckBox *box : {chkTxTextStyles, chkTrePicAlign})
        connect(box, &QCheckBox::toggled, this, &frmEinstellungen::noteRestart);

    connect(chkAppStartOnMousePos, &QCheckBox::toggled, this, &frmEinstellungen::enableMousePosBox);
    connect(cboCodeSyntax,
            &QComboBox::currentIndexChanged,
            this,
            &frmEinstellungen::cboCodeSyntax_Changed);
    // activated comes only from a choice by the user, not from setCurrentIndex, so filling the box
    // while loading does not move the focus.
    connect(cboDBFormat, &QComboBox::activated, this, [this] { tabOption->setFocus(); });
    connect(cboFormatDate,
            &QComboBox::currentTextChanged,
            this,
            &frmEinstellungen::showFormatPreviews);
    connect(cboFormatTime,
            &QComboBox::currentTextChanged,
            this,
            &frmEinstellungen::showFormatPreviews);
    connect(chkDateizuordnung,
            &QCheckBox::toggled,
            this,
            &frmEinstellungen::chkDateizuordnung_Changed);
    // editingFinished comes on Enter and when the field loses the focus. SaveSettings cleans the
    // text once more, so what is stored does not depend on this signal having come.
    connect(txtImpTypen, &QLineEdit::editingFinished, this, [this] {
        txtImpTypen->setText(Rules::CleanImportTypes(txtImpTypen->text()));
    });
}

void frmEinstellungen::Form_Load()
{
    // The unit has to be settled first: showLength and NormaliseLength both work with m_inches,
    // and the lengths are shown further down in showFormatPage.
    Global::Trap(u"Load Settings"_s, [this] {
        // 1. the length unit of the current memo window; millimetres without one
        const auto facts = MemoWindowFacts::current();
        m_inches = facts && facts->RulerUnit == 2;
        LengthFormat = Rules::LengthFormat(m_inches);
        for (QLineEdit *field : {txtBulletPos, txtBulletTextPos})
            field->setMaxLength(Rules::LengthMaxChars(m_inches));
        // 2. centred on the primary screen
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // The pages need more room than the form's size: centred as it will be shown.
            resize(size().expandedTo(minimumSizeHint()));
            // The window is moved by half its size from the centre, so the resize above has to
            // come first. For a window 846 wide on a screen 1920 wide the left edge lands near
            // 537.
            const QRect area = screen->geometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        // 3. one category per page
        for (int page = 0; page < tabOption->count(); ++page) {
            // The caption is escaped because it becomes part of markup; a "<" or "&" in it would
            // otherwise be read as markup.
            const QString caption = tabOption->tabText(page);
            auto *item = new QListWidgetItem(caption, lstMenu);
            item->setData(MarkupRole,
                          u"<StackPanel><TextBlock Margin='3,6,0,6'>"_s + caption.toHtmlEscaped()
                                  + u"</TextBlock></StackPanel>"_s);
            // Keeps the page number with the entry; the two selection slots in buildFrame compare
            // and follow this value, not the row.
            item->setData(Qt::UserRole, page);
        }
        // Selects only after all entries carry their page number, since the selection slot reads
        // that number at once.
        lstMenu->setCurrentRow(0);
        // 4. and 5.
        fillChoiceLists();
        showSettings();
        // 6.
        loadStartupList();
    });
    // 7. to 12.: a failing step leaves its controls as they are
    platform::IgnoreErrors([this] {
        // The font list of the services takes precedence. Otherwise the program's own list is
        // used, and it is read from the system only while it is still empty.
        if (!m_services.screenFonts && Global::ScreenFonts().isEmpty())
            Global::EnumScreenFonts();
        const QStringList fonts = m_services.screenFonts ? m_services.screenFonts()
                                                         : Global::ScreenFonts();
        for (QComboBox *box :
             {cboTreeFontName, cboStdFontName, cboStdFontNameGrd, cboStdFontNameCode})
            box->addItems(fonts);
        loadFavouriteFonts(fonts);
    });
    platform::IgnoreErrors([this] { lblDMInfo->setVisible(isNumberFormatWithDM()); });
    // These entries are suggestions: showText can show a stored size outside them, and
    // firstBadField accepts any whole number from 0 to 255. The lists must be filled before
    // showFormatPage looks for its values in them.
    platform::IgnoreErrors([this] {
        cboTreeFontSize->addItems({u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"12"_s, u"14"_s});
        for (int size : {7, 8, 9, 10, 11, 12, 14, 16, 18, 20})
            cboStdFontSize->addItem(QString::number(size));
        for (int size = 7; size <= 12; ++size) {
            cboStdFontSizeGrd->addItem(QString::number(size));
            cboStdFontSizeCode->addItem(QString::number(size));
        }
    });
    platform::IgnoreErrors([this] { showFolders(); });
    platform::IgnoreErrors([this] { showFormatPage(); });
    platform::IgnoreErrors([this] {
        // The explicit refresh two lines down is needed because a box whose text does not change
        // sends no signal, and the previews would stay empty until the timer's first tick.
        cboFormatDate->setCurrentText(settingText(u"FormatDate"_s, Global::DateFormat));
        cboFormatTime->setCurrentText(settingText(u"FormatTime"_s, Global::TimeFormat));
        showFormatPreviews();
    });
    // 13. showing the values counts as no change of the favourites
    Global::Trap(u"Load Settings"_s, [this] {
        // Val reads the leading number of the text, and only the value 1 means that all fonts are
        // used. The list of favourites is enabled in the other case only.
        chkUseAllFonts->setChecked(platform::vb::Val(settingText(u"UseAllFonts"_s, u"1"_s)) == 1);
        lstFonts->setEnabled(!chkUseAllFonts->isChecked());
        loadTapperState();
    });
    // Has to follow the loading steps, which may set the flag through the controls' signals. A
    // flag left set would make OK write the favourites and refill the fonts of the memo windows.
    FontsChanged = false;
    // From here on eventFilter checks fields that are left, and enableMousePosBox no longer
    // disables its box.
    m_loading = false;
    MSubclass::Hourglass(false);
}

void frmEinstellungen::fillChoiceLists()
{
    for (int count = 1; count <= 8; ++count)
        cboMRU->addItem(QString::number(count));
    for (int box = 0; box < 5; ++box)
        cboVorgabeTitel[box]->addItems(Rules::DefaultTitleEntries(box));
    // Entry 0 is storage format 3, entry 1 format 8.
    cboDBFormat->addItem(u"ANSI (Default Value)"_s);
    cboDBFormat->addItem(u"Unicode (Double data available memory!)"_s);
    cboDBFormat->setCurrentIndex(Global::StorageFormat == 8 ? 1 : 0);
    // The index of the entry is what gets stored, so the order here is part of the settings
    // format; new entries belong at the end. The same holds for cboDesignStyle.
    cboQXLinkAssClk->addItems({u"Adds the reserved Memo in the Memo Link"_s,
                               u"Adds the Memo Link and still remembers it"_s,
                               u"Opens the scheduled Memo Element"_s});
    // Entry 0 stands for ArchIndexing 1, entry 2 for 3; showSettings subtracts the one and
    // writeSettings adds it.
    cboArchIndexing->addItems({u"At each Check-In, automatically"_s,
                               u"At each Check-In, demand"_s,
                               u"No, no indexation of the archive"_s});
    cboDesignStyle->addItems({u"Standard Layout"_s,
                              u"Classic Layout"_s,
                              u"Office 2003 Layout"_s,
                              u"Ocean Fresh Layout"_s,
                              u"Safari Layout"_s,
                              u"Silvermine Layout"_s,
                              u"Dark blue"_s,
                              u"Scenic"_s});
    cboFormatDate->addItems(Rules::DateFormats());
    cboFormatTime->addItems(Rules::TimeFormats());
    // Filling the box can already select an entry and so run cboCodeSyntax_Changed. showFormatPage
    // sets the real syntax and suffix afterwards.
    cboCodeSyntax->addItems(Rules::CodeSyntaxEntries());
    cboBulletSep->addItems(Rules::BulletSeparatorEntries());
}

void frmEinstellungen::showSettings()
{
    showSetting(*chkSplash, u"SplashScrn"_s, 1);
    showSetting(*chkUpdRemember, u"UpdRemember"_s, 1);
    showSetting(*chkClearTrash, u"ClearTrash"_s, 0);
    chkUseTrash->setChecked(Global::UseTrash);
    showSetting(*chkTxTextStyles, u"TxTextStyles"_s, 1);
    showSetting(*chkUseMAPI, u"UseMAPI"_s, 0);
    loadDesktopState();
    showSetting(*chkAppStartOnMousePos, u"AppStartOnMousePos"_s, 0);
    // Called directly because setChecked sends no signal when the state stays the same, and an
    // unticked box on a single monitor would then remain enabled.
    enableMousePosBox();
    showSetting(*chkMemoMailInfo, u"MemoMailInfText"_s, 1);
    showSetting(*chkTrePicAlign, u"TrePicAlign"_s, 0);
    showSetting(*chkAskAfterExport, u"AskAfterExport"_s, 0);
    // The bounds are the first and last of the eight entries: a stored 9 shows entry 7, a stored
    // -1 entry 0. Adding a layout means raising the upper bound too.
    cboDesignStyle->setCurrentIndex(qBound(0, settingNumber(u"DesignStyle"_s, 7), 7));
    showSetting(*chkTree1Line, u"Tree1Line"_s, 1);
    chkMinimizeOnEsc->setChecked(Global::MinimizeOnEsc != 0);
    // Global::ArchIndexing counts from 1, the box from 0. The value is widened to int before the
    // subtraction, and a 0 gives -1, which the bound turns into entry 0.
    cboArchIndexing->setCurrentIndex(qBound(0, int(Global::ArchIndexing) - 1, 2));
    cboQXLinkAssClk->setCurrentIndex(qBound(0, settingNumber(u"QXLinkAssClk"_s, 0), 2));
    chkAutoSave->setChecked(Global::AutoSave);
    chkMinAsIcon->setChecked(Global::MinAsIcon);
    chkRelPath->setChecked(Global::RelatPath);
    showSetting(*chkXLSMailGrid, u"XLSMailGrid"_s, 0);
    showSetting(*chkOLMailAttArch, u"OLMailAttArch"_s, 0);
    chkMerkCursor[0]->setChecked(Global::MScrBarPosTxt != 0);
    chkMerkCursor[1]->setChecked(Global::MSelTxt != 0);
    chkMerkCursor[2]->setChecked(Global::MScrBarPosSpr != 0);
    chkMerkCursor[3]->setChecked(Global::MSelSpr != 0);
    // Run once after all four boxes are set, since the second and fourth depend on the first and
    // third and may have to be cleared.
    chkMerkCursor_Changed();
    txtMwSt->setText(settingText(u"CalcProz"_s, u"19"_s));
    txtImpTypen->setText(settingText(u"TxtImpTypen"_s, u"txt;log"_s));
    chkMRU->setChecked(Global::MaxMRUs != 0);
    // Zero means that the list of recent files is off; the count box then keeps the entry it has.
    // A count above the offered 1 to 8, say 12, is added so that saving does not change it.
    if (Global::MaxMRUs != 0) {
        const QString count = QString::number(Global::MaxMRUs);
        if (cboMRU->findText(count) < 0)
            cboMRU->addItem(count);
        cboMRU->setCurrentIndex(cboMRU->findText(count));
    }
}

void frmEinstellungen::showFolders()
{
    // The link numbers are 0 database, 1 import, 2 export, 3 templates and 4 program settings.
    // hovPfad_MouseDown names its dialog by the same numbers, and writeSettings reads the captions
    // by them.
    hovPfad[0]->setCaption(settingText(u"DBPath"_s, QString()));
    hovPfad[4]->setCaption(Global::SettingPath);
    hovPfad[3]->setCaption(Global::VorlPath);
    hovPfad[1]->setCaption(settingText(u"ImpPfad"_s, QDir::homePath()));
    hovPfad[2]->setCaption(settingText(u"ExpPfad"_s, QDir::homePath()));
}

void frmEinstellungen::showFormatPage()
{
    showText(*cboTreeFontName, settingText(u"TreeFontName"_s, u"MS Sans Serif"_s));
    showText(*cboTreeFontSize, settingText(u"TreeFontSize"_s, u"8"_s));
    // Both arrays run in the order text, calculation, code, the order of Global::StdFontNames and
    // StdFontSizes. writeSettings repeats it together with its key suffixes.
    const std::array<QComboBox *, 3> names{cboStdFontName, cboStdFontNameGrd, cboStdFontNameCode};
    const std::array<QComboBox *, 3> sizes{cboStdFontSize, cboStdFontSizeGrd, cboStdFontSizeCode};
    for (size_t kind = 0; kind < 3; ++kind) {
        showText(*names[kind], Global::StdFontNames[kind]);
        showText(*sizes[kind], QString::number(Global::StdFontSizes[kind]));
    }
    const int syntax = Rules::SyntaxIndexOfCode(Global::CodeSyntax);
    // Setting the index it already has sends no signal, so in that case the slot is called by
    // hand; otherwise the code property of txtCodeSfx might not be set.
    if (cboCodeSyntax->currentIndex() == syntax)
        cboCodeSyntax_Changed(syntax);
    else
        cboCodeSyntax->setCurrentIndex(syntax);
    // Has to come after the syntax: cboCodeSyntax_Changed puts the syntax's code into this field
    // and would overwrite the stored suffix.
    txtCodeSfx->setText(Global::CodeSfx);
    showLength(*txtBulletPos,
               settingText(u"BulletPos"_s, QString::number(Rules::DefaultBulletPos)).toInt());
    showLength(*txtBulletTextPos,
               settingText(u"BulletTextPos"_s, QString::number(Rules::DefaultBulletTextPos)).toInt());
    cboBulletSep->setCurrentIndex(
            Rules::BulletSeparatorIndex(settingText(u"BulletFormatChar"_s, u"9"_s)));
    for (int box = 0; box < 5; ++box)
        cboVorgabeTitel[box]->setCurrentText(Global::DefTitles[box]);
}

void frmEinstellungen::showFormatPreviews()
{
    // One moment serves both previews. Each has its own guard, so that a date format still being
    // typed, if it fails, does not hold up the time.
    const QDateTime now = QDateTime::currentDateTime();
    platform::IgnoreErrors(
            [&] { lblInf[7]->setText(Rules::DatePreview(cboFormatDate->currentText(), now)); });
    platform::IgnoreErrors(
            [&] { lblInf[8]->setText(Rules::TimePreview(cboFormatTime->currentText(), now)); });
}

void frmEinstellungen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Timer1->start();
}

void frmEinstellungen::noteRestart()
{
    // Form_Load changes the same boxes before the dialog is shown, and those changes must not
    // raise the note. Setting the old value back does not take it away.
    if (isVisible())
        lblRestartInf->show();
}

void frmEinstellungen::chkMerkCursor_Changed()
{
    // Box 1 depends on box 0 and box 3 on box 2. A disabled box is also unticked, because
    // writeSettings stores the tick whether or not the box is enabled; ticking the first box again
    // does not bring it back.
    for (int dependent : {1, 3}) {
        const bool enabled = chkMerkCursor[dependent - 1]->isChecked();
        chkMerkCursor[dependent]->setEnabled(enabled);
        if (!enabled)
            chkMerkCursor[dependent]->setChecked(false);
    }
}

void frmEinstellungen::enableMousePosBox()
{
    const int monitors = m_services.monitorCount ? m_services.monitorCount()
                                                 : int(QGuiApplication::screens().size());
    // A ticked box stays usable even on one monitor so that it can be switched off. It is disabled
    // only while loading, so a user who unticks it can still change their mind.
    if (monitors > 1 || chkAppStartOnMousePos->isChecked())
        chkAppStartOnMousePos->setEnabled(true);
    else if (m_loading)
        chkAppStartOnMousePos->setEnabled(false);
}

void frmEinstellungen::hovPfad_MouseDown(int index)
{
    static const QString kinds[] = {u"Memo database"_s,
                                    u"Import"_s,
                                    u"Export"_s,
                                    u"Templates"_s,
                                    u"Program Settings"_s};
    TWXLineHover &link = *hovPfad[size_t(index)];
    const QString title = u"Please select the "_s + kinds[index] + u" Directory:"_s;
    const QString chosen = m_services.chooseFolder
                                   ? m_services.chooseFolder(title, link.Caption())
                                   : FileHandling::ChooseFolder(title, link.Caption(), true);
    // The choice exists only in the caption until writeSettings reads it, so Cancel discards it.
    link.setCaption(chosen);
}

void frmEinstellungen::showLength(QLineEdit &field, int units)
{
    // The property keeps the exact units while the text is rounded for display. Both must change
    // together, since SaveSettings compares them to tell whether the user has typed something.
    field.setProperty(TagProperty, QString::number(units));
    field.setText(Rules::LengthTextOfUnits(units, m_inches));
}

QString frmEinstellungen::unitsOf(const QLineEdit &field)
{
    return field.property(TagProperty).toString();
}

// Returns true when the text is refused, not when it is good. Text and stored units then stay as
// they were; on success both are rewritten from the length read.
bool frmEinstellungen::NormaliseLengthField(QLineEdit &field)
{
    const auto length = Rules::NormaliseLength(field.text(), m_inches);
    if (!length)
        return true;
    showLength(field, length->units);
    return false;
}

void frmEinstellungen::spinLength(QLineEdit &field)
{
    NormaliseLengthField(field);
}

void frmEinstellungen::hovResetBullets_MouseDown()
{
    showLength(*txtBulletPos, Rules::DefaultBulletPos);
    showLength(*txtBulletTextPos, Rules::DefaultBulletTextPos);
    cboBulletSep->setCurrentIndex(1);
}

void frmEinstellungen::cboCodeSyntax_Changed(int index)
{
    // The code goes into the property, stored as CodeSyntax, and into the text, stored as CodeSfx.
    // The user can edit the text afterwards without changing the syntax.
    const QString code = Rules::CodeOfSyntax(cboCodeSyntax->itemText(index));
    txtCodeSfx->setProperty(TagProperty, code);
    txtCodeSfx->setText(code);
}

// Like NormaliseLengthField, returns true for a refusal. An accepted text is replaced by its
// normalised form, which is what writeSettings stores.
bool frmEinstellungen::leaveTaxField()
{
    const auto shown = Rules::TaxPercentText(txtMwSt->text(), settingText(u"CalcProz"_s, u"19"_s));
    if (!shown)
        return true;
    txtMwSt->setText(*shown);
    return false;
}

bool frmEinstellungen::eventFilter(QObject *watched, QEvent *event)
{
    if (lstFonts && (watched == lstFonts || watched == lstFonts->viewport()))
        return fontListEvent(watched, event) || QDialog::eventFilter(watched, event);
    // The category list passes the focus on to the pages. Returning false lets the event through,
    // so the list still handles it and a click still selects.
    if (watched == lstMenu && event->type() == QEvent::FocusIn) {
        tabOption->setFocus();
        return false;
    }
    // Focus lost to another window (the refusal's own message among them) is no leaving.
    if (event->type() == QEvent::FocusOut && !m_loading
        && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        // The refusal is put off with a zero timer because the new focus widget is not settled
        // during FocusOut, and refuseLeaving has to know whether it is Cancel. With the field as
        // context the call lapses if the field is gone.
        bool refused = false;
        QLineEdit *field = qobject_cast<QLineEdit *>(watched);
        if (field == txtBulletPos || field == txtBulletTextPos)
            refused = NormaliseLengthField(*field);
        else if (field == txtMwSt)
            refused = leaveTaxField();
        // A refused text keeps the focus, as a cancelled validation does, and says why.
        if (refused && field)
            QTimer::singleShot(0, field, [this, field] { refuseLeaving(*field); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmEinstellungen::keyPressEvent(QKeyEvent *event)
{
    // F1 arrives here only when the focused control has not used it. Other keys must reach
    // QDialog, which closes the dialog on Escape.
    if (event->key() == Qt::Key_F1) {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmEinstellungen::cmdAktion_Click(int index)
{
    switch (index) {
    case 0:
        // When saving returns false the dialog stays open with its entries untouched by accept().
        if (SaveSettings())
            accept();
        break;
    case 1:
        reject();
        break;
    default:
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
        break;
    }
}

void frmEinstellungen::cmdHisCLR_Click()
{
    if (Global::ShowMsg(u"If you confirm with Yes, the search history will be deleted."_s,
                        YesNoQuestion,
                        u"Would you like to delete the search history now?"_s)
        != ButtonYes)
        return;
    // Takes effect at once and not with OK, so Cancel does not bring the history back. Open
    // windows are told separately, as far as they offer the callback.
    writeText(u"SuchHis"_s, QString());
    if (m_services.memoWindows) {
        for (const OptionsMemoWindow &window : m_services.memoWindows()) {
            if (window.clearSearchHistory)
                window.clearSearchHistory();
        }
    }
}

// Returns the first field whose text cannot be stored, in the order checked here, or nothing.
// writeSettings dereferences the result of Rules::FontSize without a test, so every size box it
// reads has to be in this list.
std::optional<frmEinstellungen::FieldRefusal> frmEinstellungen::firstBadField() const
{
    const std::pair<QComboBox *, QString> sizes[] = {{cboTreeFontSize, u"Font of Tree"_s},
                                                     {cboStdFontSize, u"Font for Text Memos"_s},
                                                     {cboStdFontSizeGrd,
                                                      u"Font for Calculation Memos"_s},
                                                     {cboStdFontSizeCode, u"Font for Code Memos"_s}};
    for (const auto &[box, name] : sizes) {
        if (!Rules::FontSize(box->currentText()))
            return FieldRefusal{box,
                                u"The size of \"%1\" must be a whole number from 0 to 255."_s.arg(
                                        name)};
    }
    for (QLineEdit *field : {txtBulletPos, txtBulletTextPos}) {
        if (const auto length = Rules::NormaliseLength(field->text(), m_inches); !length)
            return FieldRefusal{field, length.failure().detail};
    }
    // Only the verdict counts here, so the fallback is left empty; leaveTaxField produces the text
    // that is stored.
    if (!Rules::TaxPercentText(txtMwSt->text(), QString()))
        return FieldRefusal{txtMwSt,
                            u"The percentage for the tax calculator must begin with a digit."_s};
    return std::nullopt;
}

void frmEinstellungen::showRefusal(const FieldRefusal &refusal)
{
    // Finds the page that contains the field and switches to it through the list, where row and
    // page number agree. This comes before setFocus because a control on a hidden page cannot take
    // the focus.
    for (int page = 0; page < tabOption->count(); ++page) {
        if (tabOption->widget(page)->isAncestorOf(refusal.field))
            lstMenu->setCurrentRow(page);
    }
    // The focus is set before the message so the field is marked while it is read, and again
    // afterwards because the message takes the focus away.
    refusal.field->setFocus();
    Global::ShowMsg(refusal.why, ExclamationIcon, u"Options"_s);
    refusal.field->setFocus();
}

void frmEinstellungen::refuseLeaving(QWidget &field)
{
    // Cancel discards the text anyway; a message then would only be in the way.
    if (!isVisible() || focusWidget() == cmdAktion[1]) {
        field.setFocus();
        return;
    }
    // Reads the fields afresh, as this call runs later than the event that caused it. The message
    // appears only when this field is the first bad one; otherwise the focus just returns to it.
    const std::optional<FieldRefusal> refusal = firstBadField();
    if (refusal && refusal->field == &field)
        showRefusal(*refusal);
    else
        field.setFocus();
}

bool frmEinstellungen::SaveSettings()
{
    // A typing mistake is the user's to mend, not a program error: said, and the dialog stays.
    if (const auto refusal = firstBadField()) {
        showRefusal(*refusal);
        return false;
    }
    return Global::Trap(u"Save Settings"_s, [this] {
        // Only a length typed and not yet left is read again: the shown text of stored units
        // is rounded and would move them.
        for (QLineEdit *field : {txtBulletPos, txtBulletTextPos}) {
            if (field->text() != Rules::LengthTextOfUnits(unitsOf(*field).toInt(), m_inches))
                NormaliseLengthField(*field);
        }
        // The results of the two normalising steps are ignored because firstBadField has already
        // accepted the texts; they run for the values they leave behind.
        leaveTaxField();
        txtImpTypen->setText(Rules::CleanImportTypes(txtImpTypen->text()));
        writeSettings();
        // Comes after writeSettings, which saves the favourites. Both test FontsChanged, so
        // nothing in between may clear it.
        updateMemoWindows();
        // 14. and 15.
        if (chkDateizuordnung->isChecked() != m_fileAssociationAtLoad)
            RegisterFileTypes();
        saveTapperStart();
    });
}

void frmEinstellungen::writeSettings()
{
    // 1.
    writeBox(u"SplashScrn"_s, *chkSplash);
    writeBox(u"AppStartOnMousePos"_s, *chkAppStartOnMousePos);
    writeBox(u"UpdRemember"_s, *chkUpdRemember);
    writeBox(u"TrePicAlign"_s, *chkTrePicAlign);
    writeNumber(u"DesignStyle"_s, cboDesignStyle->currentIndex());
    writeNumber(u"QXLinkAssClk"_s, cboQXLinkAssClk->currentIndex());
    writeBox(u"Tree1Line"_s, *chkTree1Line);
    // Values that also exist in Global are set there as well as written, so the running program
    // sees them without a restart. Changing only one of the two would let them drift apart until
    // the next start.
    Global::MinAsIcon = chkMinAsIcon->isChecked();
    writeBox(u"MinAsIcon"_s, *chkMinAsIcon);
    Global::RelatPath = chkRelPath->isChecked();
    writeBox(u"RelatPath"_s, *chkRelPath);
    Global::AutoSave = chkAutoSave->isChecked();
    writeBox(u"AutoSave"_s, *chkAutoSave);
    writeBox(u"XLSMailGrid"_s, *chkXLSMailGrid);
    writeBox(u"OLMailAttArch"_s, *chkOLMailAttArch);
    writeBox(u"AskAfterExport"_s, *chkAskAfterExport);
    writeBox(u"ClearTrash"_s, *chkClearTrash);
    writeBox(u"MemoMailInfText"_s, *chkMemoMailInfo);
    writeBox(u"UseMAPI"_s, *chkUseMAPI);
    // 2.
    Global::MinimizeOnEsc = chkMinimizeOnEsc->isChecked() ? 1 : 0;
    writeNumber(u"MinimizeOnEsc"_s, Global::MinimizeOnEsc);
    Global::ArchIndexing = quint8(cboArchIndexing->currentIndex() + 1);
    writeNumber(u"ArchIndexing"_s, Global::ArchIndexing);
    Global::MScrBarPosTxt = chkMerkCursor[0]->isChecked() ? 1 : 0;
    Global::MSelTxt = chkMerkCursor[1]->isChecked() ? 1 : 0;
    Global::MScrBarPosSpr = chkMerkCursor[2]->isChecked() ? 1 : 0;
    Global::MSelSpr = chkMerkCursor[3]->isChecked() ? 1 : 0;
    writeNumber(u"MScrBarPosTxt"_s, Global::MScrBarPosTxt);
    writeNumber(u"MSelTxt"_s, Global::MSelTxt);
    writeNumber(u"MScrBarPosSpr"_s, Global::MScrBarPosSpr);
    writeNumber(u"MSelSpr"_s, Global::MSelSpr);
    Global::UseTrash = chkUseTrash->checkState() != Qt::Unchecked;
    writeNumber(u"UseTrash"_s, Global::UseTrash ? 1 : 0);
    // The reverse of fillChoiceLists: entry 1 gives 8, any other 3. The key "Unicode" therefore
    // holds the format number and is no yes-or-no flag.
    Global::StorageFormat = cboDBFormat->currentIndex() == 1 ? 8 : 3;
    writeNumber(u"Unicode"_s, Global::StorageFormat);
    // 3. the two folders the program keeps its files in are made when missing
    Global::DBPath = hovPfad[0]->Caption();
    writeText(u"DBPath"_s, Global::DBPath);
    // An empty path is stored but no folder is made for it.
    if (!Global::DBPath.isEmpty() && !FileHandling::FolderExists(Global::DBPath))
        FileHandling::CreateFolderChain(Global::DBPath);
    Global::VorlPath = hovPfad[3]->Caption();
    writeText(u"VorlPath"_s, Global::VorlPath);
    if (!Global::VorlPath.isEmpty() && !FileHandling::FolderExists(Global::VorlPath))
        FileHandling::CreateFolderChain(Global::VorlPath);
    // 4.
    if (FileHandling::FolderExists(hovPfad[1]->Caption()))
        writeText(u"ImpPfad"_s, hovPfad[1]->Caption());
    // The import and export folders are not created. One that does not exist is not written, and
    // the earlier setting stays.
    if (FileHandling::FolderExists(hovPfad[2]->Caption()))
        writeText(u"ExpPfad"_s, hovPfad[2]->Caption());
    // 5. and 6.
    writeText(u"TreeFontName"_s, cboTreeFontName->currentText());
    writeText(u"TreeFontSize"_s, QString::number(*Rules::FontSize(cboTreeFontSize->currentText())));
    const std::array<QComboBox *, 3> names{cboStdFontName, cboStdFontNameGrd, cboStdFontNameCode};
    const std::array<QComboBox *, 3> sizes{cboStdFontSize, cboStdFontSizeGrd, cboStdFontSizeCode};
    const QString suffixes[] = {QString(), u"Grd"_s, u"Code"_s};
    for (size_t kind = 0; kind < 3; ++kind) {
        Global::StdFontNames[kind] = names[kind]->currentText();
        writeText(u"StdFontName"_s + suffixes[kind], Global::StdFontNames[kind]);
        // The cast to one byte loses nothing because firstBadField has limited the sizes to 0 to
        // 255.
        Global::StdFontSizes[kind] = quint8(*Rules::FontSize(sizes[kind]->currentText()));
        writeText(u"StdFontSize"_s + suffixes[kind], QString::number(Global::StdFontSizes[kind]));
    }
    // 7.
    writeBox(u"TxTextStyles"_s, *chkTxTextStyles);
    Global::CodeSyntax = txtCodeSfx->property(TagProperty).toString();
    writeText(u"CodeSyntax"_s, Global::CodeSyntax);
    Global::CodeSfx = txtCodeSfx->text();
    writeText(u"CodeSfx"_s, Global::CodeSfx);
    // Takes the exact units from the property; the rounded text would shift the position a little
    // with each save.
    writeText(u"BulletPos"_s, unitsOf(*txtBulletPos));
    writeText(u"BulletTextPos"_s, unitsOf(*txtBulletTextPos));
    writeText(u"BulletFormatChar"_s, Rules::BulletSeparatorCode(cboBulletSep->currentIndex()));
    writeText(u"FormatDate"_s, cboFormatDate->currentText());
    writeText(u"FormatTime"_s, cboFormatTime->currentText());
    for (int box = 0; box < 5; ++box) {
        QComboBox &titles = *cboVorgabeTitel[size_t(box)];
        // The rule may alter the typed title, so its result is put back into the box first, and
        // global, setting and display then agree.
        titles.setCurrentText(Rules::StoredDefaultTitle(box, titles.currentText()));
        Global::DefTitles[size_t(box)] = titles.currentText();
        writeText(u"DefTitle%1"_s.arg(box), Global::DefTitles[size_t(box)]);
    }
    // 8.
    writeText(u"CalcProz"_s, txtMwSt->text());
    writeText(u"TxtImpTypen"_s, txtImpTypen->text());
    // 9.
    saveLoginStart();
    // 10.
    if (FontsChanged)
        writeText(u"UseAllFonts"_s, QString::number(SaveFavouriteFonts()));
    // 11.
    Global::MaxMRUs = chkMRU->isChecked() ? quint8(cboMRU->currentText().toInt()) : 0;
    // Zero stands for an unticked box and is read back that way by showSettings.
    writeNumber(u"MaxMRUs"_s, Global::MaxMRUs);
    // 12.
    saveStartupList();
}

void frmEinstellungen::updateMemoWindows()
{
    if (!m_services.memoWindows)
        return;
    const QString exportFolder = hovPfad[2]->Caption();
    // A ticked box limits tree titles to one line; otherwise the tree view's own number of wrapped
    // lines applies.
    const int lines = chkTree1Line->isChecked() ? 1 : platform::TreeView::WrappedTitleLines;
    for (const OptionsMemoWindow &window : m_services.memoWindows()) {
        if (window.setExportFolder)
            window.setExportFolder(exportFolder);
        // A window that can report its line count is set only when the count differs; one that
        // cannot is set regardless. Each callback may be empty and is tested before use.
        if (window.setTreeMaxLines && (!window.treeMaxLines || window.treeMaxLines() != lines))
            window.setTreeMaxLines(lines);
        if (FontsChanged && window.refillFonts)
            window.refillFonts();
    }
}

} // namespace qx
