// The six pages of the options dialog and their controls.
#include "frmEinstellungen.h"
#include "OptionFieldRules.h"

#include <controls/TWXLineHover.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Twips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The up-down arrows beside a length field. A step starts from the length the field shows,
// not from the box's own value: 10.6 goes up to 11 and down to 10.
class LengthStepper final : public QSpinBox
{
public:
    // The field is held by reference and must live as long as the stepper. The callback receives
    // the new whole number and is responsible for putting it into the field, as the stepper itself
    // never writes there.
    LengthStepper(const QLineEdit &field, std::function<void(int)> stepped)
        : m_field(field)
        , m_stepped(std::move(stepped))
    {}

    void stepBy(int steps) override
    {
        // Text that is no number counts as 0. Rounding goes against the direction of the step, so
        // that a fraction is used up by the first step: 10.6 up is floor 10 plus 1, giving 11;
        // 10.6 down is ceil 11 minus 1, giving 10. A whole 10 goes to 11 or 9. The result is held
        // within the box's range, so 150 down gives 99 for a maximum of 99.
        const double shown = OptionFieldRules::TypedDecimal(m_field.text()).value_or(0.0);
        const double whole = steps > 0 ? std::floor(shown) : std::ceil(shown);
        const int target = std::clamp(int(whole) + steps, minimum(), maximum());
        {
            // The box's own signals are held back and the callback is called directly instead. It
            // therefore runs once for each step, even when the box already holds the target: with
            // the box at 99 and 99.5 in the field, a step up still has to bring the field to 99.
            const QSignalBlocker quiet(this);
            setValue(target);
        }
        m_stepped(target);
    }

protected:
    // By default a spin box disables an arrow when its own value is at a limit. That value can lag
    // behind the field: a box still at 0 beside a field showing 10 would refuse to step down. Both
    // arrows therefore stay enabled and stepBy enforces the limits.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    const QLineEdit &m_field;
    std::function<void(int)> m_stepped;
};

// The layout must already belong to a widget, as it does in the page functions, because adding the
// box is what gives it a parent and so an owner. The object name repeats the member's name, which
// lets the control be found by findChild.
QCheckBox *checkBox(QLayout &layout, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    layout.addWidget(box);
    return box;
}

// The box is returned empty and without a parent; the caller has to add it to a layout, which
// hands it to the page's widgets.
QComboBox *comboBox(const QString &name, bool editable = false)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(editable);
    return box;
}

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    // Without this, QLabel would decide by itself whether a text is rich text and could interpret
    // angle brackets as markup. The date and time preview labels are made here too.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *greyNote(const QString &text)
{
    QLabel *label = caption(text);
    label->setStyleSheet(u"color: #808080;"_s);
    return label;
}

// A caption above its control.
void captioned(QVBoxLayout &layout, const QString &text, QWidget *control)
{
    layout.addWidget(caption(text));
    layout.addWidget(control);
}

} // namespace

// The page is returned without a parent, so the caller has to place it in a widget that takes
// ownership; its controls are then destroyed with it. The members set here are null until this
// function has run, so nothing may fill or read them earlier. The same holds for the other page
// functions.
QWidget *frmEinstellungen::buildGeneralPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *application = new QGroupBox(u"Application"_s);
    auto *app = new QVBoxLayout(application);
    chkUpdRemember = checkBox(*app, u"chkUpdRemember"_s, u"Check for Updates Once a Month"_s);
    chkMinimizeOnEsc = checkBox(*app,
                                u"chkMinimizeOnEsc"_s,
                                u"<F12> Minimizes as an Icon in System Tray"_s);
    chkMinAsIcon = checkBox(*app, u"chkMinAsIcon"_s, u"Always Minimize as Icon in Taskbar"_s);
    chkDateizuordnung = checkBox(*app,
                                 u"chkDateizuordnung"_s,
                                 u"File Association for .qxr and .qxo File Extensions"_s);
    chkClearTrash = checkBox(*app, u"chkClearTrash"_s, u"Empty Recycle Bin at the End of Program"_s);
    chkUseMAPI = checkBox(*app, u"chkUseMAPI"_s, u"Use MAPI instead of Microsoft Outlook"_s);
    cboQXLinkAssClk = comboBox(u"cboQXLinkAssClk"_s);
    captioned(*app, u"Action when Double-Clicking in the Memo-Link-Assistant:"_s, cboQXLinkAssClk);
    txtImpTypen = new QLineEdit;
    txtImpTypen->setObjectName(u"txtImpTypen"_s);
    captioned(*app, u"Specify File Types for Plain Text Import with Import Wizard:"_s, txtImpTypen);
    app->addWidget(greyNote(u"(Please enter separated by semicolons)"_s));
    layout->addWidget(application);

    // A single ampersand in a group title marks the shortcut letter; doubling it shows one
    // ampersand.
    auto *folders = new QGroupBox(u"Folders && Memos"_s);
    auto *tree = new QVBoxLayout(folders);
    chkTrePicAlign = checkBox(*tree, u"chkTrePicAlign"_s, u"Tags Aligned-Right"_s);
    chkTree1Line = checkBox(*tree,
                            u"chkTree1Line"_s,
                            u"Always Display Folder and Memo Titles Single-Rowed"_s);
    chkAutoSave = checkBox(*tree,
                           u"chkAutoSave"_s,
                           u"Save Automatically when Switching between Memos"_s);
    chkMemoMailInfo = checkBox(*tree,
                               u"chkMemoMailInfo"_s,
                               u"Add Info Line to E-mail with Memo Attachment"_s);
    chkXLSMailGrid = checkBox(*tree,
                              u"chkXLSMailGrid"_s,
                              u"Show Grid when Sending Calculation Memo E-mail"_s);
    chkAskAfterExport = checkBox(*tree,
                                 u"chkAskAfterExport"_s,
                                 u"(After Export) Ask to Open Exported File Now"_s);
    chkUseTrash = checkBox(*tree, u"chkUseTrash"_s, u"Move Deleted Items to Recycle Bin"_s);
    auto *tax = new QHBoxLayout;
    tax->addWidget(caption(u"Percentage for Tax Calculator:"_s));
    txtMwSt = new QLineEdit;
    txtMwSt->setObjectName(u"txtMwSt"_s);
    // Five characters are enough for a rate such as 19.25. The limit covers the length only and
    // does not keep letters out.
    txtMwSt->setMaxLength(5);
    // The field's events pass through the dialog's eventFilter before the field gets them, which
    // is what makes it possible to refuse leaving it. A field without this call would bypass the
    // filter.
    txtMwSt->installEventFilter(this);
    tax->addWidget(txtMwSt);
    tax->addWidget(caption(u"%"_s));
    tax->addStretch();
    tree->addLayout(tax);
    layout->addWidget(folders);

    lblDMInfo = caption(u"* Note: Your Windows still uses \"DM\" as the currency symbol. Please "
                        u"change this setting in your Control Panel (Region)"_s);
    lblDMInfo->setObjectName(u"lblDMInfo"_s);
    lblDMInfo->setStyleSheet(u"color: #FF0000; font-size: 7pt;"_s);
    lblDMInfo->setWordWrap(true);
    // An explicit hide() outlasts the showing of the page, so the note stays invisible until
    // show() is called on the label itself.
    lblDMInfo->hide();
    layout->addWidget(lblDMInfo);
    // They only carry the size of the recent list through the dialog.
    chkMRU = new QCheckBox(u"List of recently used Databases:"_s, page);
    chkMRU->setObjectName(u"chkMRU"_s);
    chkMRU->hide();
    // Both boxes get the page as their parent directly because no layout takes them in. Without a
    // parent nothing would delete them, and showing one would open it as a window of its own.
    cboMRU = new QComboBox(page);
    cboMRU->setObjectName(u"cboMRU"_s);
    cboMRU->hide();
    layout->addStretch();
    return page;
}

// The list, its two move buttons and its three action buttons are built together here; the
// handlers tell the buttons of a group apart by index, so the position in each array is part of
// the behaviour and not just of the layout.
QWidget *frmEinstellungen::buildStartupPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *startup = new QGroupBox(u"Startup Options"_s);
    auto *options = new QVBoxLayout(startup);
    chkMiniStart = checkBox(*options,
                            u"chkMiniStart"_s,
                            u"Startup with Windows (as an icon in the taskbar notification area)"_s);
    chkSplash = checkBox(*options, u"chkSplash"_s, u"Splash screen at startup"_s);
    chkAppStartOnMousePos = checkBox(*options,
                                     u"chkAppStartOnMousePos"_s,
                                     u"For multi-monitor usage: Open Quillbox in the monitor "
                                     u"where the mouse pointer is located"_s);
    layout->addWidget(startup);
    QLabel *heading = greyNote(u"Open subsequent Memo databases at startup…"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto *listRow = new QHBoxLayout;
    rctAStart = new platform::ReportList;
    rctAStart->setObjectName(u"rctAStart"_s);
    rctAStart->addColumn(0, u"Memo Database Path"_s, 320, true);
    rctAStart->addColumn(1, u"Database Name"_s, 160, true);
    // Hidden from the user, this column still counts as column 2 of the list, so the loop below
    // has to run over three columns and not two.
    rctAStart->addColumn(2, u"SQLDBListID"_s, 0, false)->setVisible(false);
    // The rows are in opening order, which the moves change: a sorted or grouped view would
    // show another order than the one stored and make the row numbers miss their entries.
    for (int column = 0; column < 3; ++column) {
        rctAStart->column(column)->setSortable(false);
        rctAStart->column(column)->setGroupable(false);
    }
    // Several rows can be selected at once, while only one has the focus. Moving an entry goes by
    // the focused row, so the two must not be taken for the same thing.
    rctAStart->setMultipleSelection(true);
    rctAStart->setEmptyText(u"No Memo database selected"_s);
    listRow->addWidget(rctAStart, 1);
    auto *moves = new QVBoxLayout;
    // Icons and tips share the index of cmdAUpDwn, 0 for up and 1 for down, and cmdAUpDwn_Click
    // gets that same number. Reordering one array alone would give a button the wrong arrow or
    // tip.
    const QStyle::StandardPixmap arrows[] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
    const QString moveTips[] = {u"Move Up One Position in Startup"_s,
                                u"Move Down One Position in Startup"_s};
    for (int i = 0; i < 2; ++i) {
        cmdAUpDwn[i] = new QPushButton(style()->standardIcon(arrows[i]), QString());
        cmdAUpDwn[i]->setObjectName(u"cmdAUpDwn%1"_s.arg(i));
        cmdAUpDwn[i]->setToolTip(moveTips[i]);
        // Push buttons in a dialog are auto-default, so Enter could press this one while it has
        // the focus. Switching that off here and for the buttons below keeps Enter from changing
        // the start-up list.
        cmdAUpDwn[i]->setAutoDefault(false);
        moves->addWidget(cmdAUpDwn[i]);
        // The index is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(cmdAUpDwn[i], &QPushButton::clicked, this, [this, i] { cmdAUpDwn_Click(i); });
    }
    moves->addStretch();
    listRow->addLayout(moves);
    layout->addLayout(listRow, 1);

    auto *buttons = new QHBoxLayout;
    // The order is fixed by the index passed to cmdAStart_Click: a caption moved to another place
    // would sit on a button that does something else.
    const QString captions[] = {u"Search and Add..."_s,
                                u"Add Current Database"_s,
                                u"Remove from Startup"_s};
    for (int i = 0; i < 3; ++i) {
        cmdAStart[i] = new QPushButton(captions[i]);
        cmdAStart[i]->setObjectName(u"cmdAStart%1"_s.arg(i));
        cmdAStart[i]->setAutoDefault(false);
        buttons->addWidget(cmdAStart[i]);
        connect(cmdAStart[i], &QPushButton::clicked, this, [this, i] { cmdAStart_Click(i); });
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // This only switches the remove button on. When the selection becomes empty, the handler
    // leaves the button's state as it was.
    connect(rctAStart, &platform::ReportList::SelectionChanged, this, [this] {
        if (!rctAStart->selectedRows().isEmpty())
            cmdAStart[2]->setEnabled(true);
    });
    // The list passes the key code by reference, but rctAStart_KeyUp takes it by value, so the
    // handler cannot change the key the list goes on with.
    connect(rctAStart, &platform::ReportList::KeyUp, this, [this](int &keyCode, int shift) {
        rctAStart_KeyUp(keyCode, shift);
    });
    connect(rctAStart,
            &platform::ReportList::MouseUp,
            this,
            [this](int button, int /*shift*/, const QPoint &position) {
                rctAStart_MouseUp(button, position);
            });
    return page;
}

// The folder links are shown in a different order from the one they are numbered in, so each entry
// carries its own index and the loop stores its link under that index.
QWidget *frmEinstellungen::buildSavePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *directories = new QGroupBox(u"Default Directories"_s);
    auto *links = new QVBoxLayout(directories);
    struct Link
    {
        int index;
        QString caption;
    };
    // Only the display order is decided here. The first entry, for instance, has index 4: it
    // becomes the top row, is named hovPfad4, gets the grey note, is disabled and is stored in
    // hovPfad[4]. Rows may be rearranged freely as long as each caption keeps its index.
    const Link order[] = {{4, u"Program Settings:"_s},
                          {0, u"Default location:"_s},
                          {3, u"User Templates:"_s},
                          {1, u"Default Import Directory:"_s},
                          {2, u"Default Export Directory:"_s}};
    for (const Link &link : order) {
        auto *row = new QHBoxLayout;
        row->addWidget(caption(link.caption));
        if (link.index == 4)
            row->addWidget(greyNote(u"(not changeable!)"_s));
        row->addStretch();
        links->addLayout(row);
        auto *hover = new TWXLineHover;
        hover->setObjectName(u"hovPfad%1"_s.arg(link.index));
        hover->setForeColor(0x00400000);
        hover->setForeColorHover(0x00FF0000);
        hover->setAutoWidth(true);
        hover->setMaxAutoWidth(8850);
        hover->setToolTip(u"Click here to view this directory to search..."_s);
        // The settings folder is shown for information only; the disabled link matches the note
        // beside its caption, and both depend on index 4.
        hover->setEnabled(link.index != 4);
        links->addWidget(hover);
        hovPfad[link.index] = hover;
        // The number is copied for the handler, since link refers to an element of the local
        // array, which no longer exists once the page has been built.
        const int index = link.index;
        connect(hover, &TWXLineHover::MouseDown, this, [this, index] { hovPfad_MouseDown(index); });
    }
    layout->addWidget(directories);

    auto *storage = new QGroupBox;
    auto *store = new QVBoxLayout(storage);
    chkRelPath = checkBox(*store,
                          u"chkRelPath"_s,
                          u"Relative path to save file attachments (based on the current "
                          u"database directory)"_s);
    cboDBFormat = comboBox(u"cboDBFormat"_s);
    captioned(*store, u"Internal document storage format:"_s, cboDBFormat);
    layout->addWidget(storage);
    cmdHisCLR = new QPushButton(u"Clear Search History"_s);
    cmdHisCLR->setObjectName(u"cmdHisCLR"_s);
    connect(cmdHisCLR, &QPushButton::clicked, this, &frmEinstellungen::cmdHisCLR_Click);
    // The alignment keeps the button at its natural width; without it the vertical layout would
    // stretch it across the page.
    layout->addWidget(cmdHisCLR, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

// Everything here is laid out in two groups above a stretch, which takes up the spare height so
// that the groups stay together at the top.
QWidget *frmEinstellungen::buildArchivePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *checkIn = new QGroupBox(u"Check-In of Documents"_s);
    auto *archive = new QVBoxLayout(checkIn);
    cboArchIndexing = comboBox(u"cboArchIndexing"_s);
    captioned(*archive, u"Create archive directory when checking in?"_s, cboArchIndexing);
    QLabel *kinds = greyNote(u"Indexed documents: Microsoft Word (doc, docx), Microsoft Excel "
                             u"(xls, xlsx), Rich Text (rtf), Web Page (htm, html), Text File "
                             u"(txt), Acrobat PDF (pdf)"_s);
    // Without wrapping, the label would ask for the width of the whole sentence and force the
    // dialog to be at least that wide.
    kinds->setWordWrap(true);
    archive->addWidget(kinds);
    layout->addWidget(checkIn);
    auto *mail = new QGroupBox(u"E-mail Import from Microsoft Outlook"_s);
    auto *mailLayout = new QVBoxLayout(mail);
    chkOLMailAttArch = checkBox(*mailLayout,
                                u"chkOLMailAttArch"_s,
                                u"(E-mail Import) Also archive E-mail Attachments"_s);
    layout->addWidget(mail);
    layout->addStretch();
    return page;
}

// Two local helpers build the repeated rows: one a font name with its size, the other a length
// field with its arrows. Both assign to dialog members through references to pointers, so after a
// call the member passed in points to the new control.
QWidget *frmEinstellungen::buildFormatPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *display = new QGroupBox(u"Display"_s);
    auto *grid = new QFormLayout(display);
    cboDesignStyle = comboBox(u"cboDesignStyle"_s);
    grid->addRow(caption(u"Color scheme:"_s), cboDesignStyle);
    const auto fontRow = [&](const QString &text,
                             QComboBox *&name,
                             QComboBox *&size,
                             const QString &nameKey,
                             const QString &sizeKey) {
        // Both boxes are editable, so a font or size that is not in the list can be typed. Code
        // reading them has to expect free text and not rely on the current index.
        name = comboBox(nameKey, true);
        size = comboBox(sizeKey, true);
        auto *row = new QHBoxLayout;
        row->addWidget(name, 1);
        row->addWidget(caption(u"Size:"_s));
        row->addWidget(size);
        grid->addRow(caption(text), row);
    };
    fontRow(u"Font of Tree:"_s,
            cboTreeFontName,
            cboTreeFontSize,
            u"cboTreeFontName"_s,
            u"cboTreeFontSize"_s);
    fontRow(u"Font for Text Memos:"_s,
            cboStdFontName,
            cboStdFontSize,
            u"cboStdFontName"_s,
            u"cboStdFontSize"_s);
    fontRow(u"Font for Calculation Memos:"_s,
            cboStdFontNameGrd,
            cboStdFontSizeGrd,
            u"cboStdFontNameGrd"_s,
            u"cboStdFontSizeGrd"_s);
    fontRow(u"Font for Code Memos:"_s,
            cboStdFontNameCode,
            cboStdFontSizeCode,
            u"cboStdFontNameCode"_s,
            u"cboStdFontSizeCode"_s);
    cboCodeSyntax = comboBox(u"cboCodeSyntax"_s);
    txtCodeSfx = new QLineEdit;
    txtCodeSfx->setObjectName(u"txtCodeSfx"_s);
    auto *syntax = new QHBoxLayout;
    syntax->addWidget(cboCodeSyntax, 1);
    syntax->addWidget(caption(u"Extension:"_s));
    syntax->addWidget(txtCodeSfx);
    grid->addRow(caption(u"Syntax for Code Memo:"_s), syntax);
    layout->addWidget(display);

    auto *bullets = new QGroupBox(u"Bullets and Numbering"_s);
    auto *bulletRows = new QFormLayout(bullets);
    const auto lengthRow = [&](const QString &text,
                               QLineEdit *&field,
                               QSpinBox *&spin,
                               const QString &fieldKey,
                               const QString &spinKey) {
        field = new QLineEdit;
        field->setObjectName(fieldKey);
        // Installed for both length fields, this lets the dialog see their events first, as with
        // the tax field on the first page.
        field->installEventFilter(this);
        // Although field is a reference to a member pointer, the capture copies the pointer it
        // refers to. The callback thus stays valid after the helper returns, but only because the
        // line edit was created before this line; captured earlier, it would hold null.
        spin = new LengthStepper(*field, [this, field](int value) {
            // While the dialog is loading, a step leaves the field alone.
            if (m_loading)
                return;
            // The plain number goes in first because spinLength is given only the field and has no
            // other way to learn the new value. Stepping up from 10.6 puts "11" there before the
            // call.
            field->setText(QString::number(value));
            spinLength(*field);
        });
        spin->setObjectName(spinKey);
        // These are the bounds stepBy clamps to: at 99 a further step up writes 99 again, and at 0
        // a step down stays at 0. They limit the arrows only, not what is typed into the field.
        spin->setRange(0, 99);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        spin->setFixedWidth(18);
        auto *row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(spin);
        row->addStretch();
        bulletRows->addRow(caption(text), row);
    };
    lengthRow(u"Bullet/Number position:"_s,
              txtBulletPos,
              spnBulletPos,
              u"txtBulletPos"_s,
              u"spnBulletPos"_s);
    lengthRow(u"Text position:"_s,
              txtBulletTextPos,
              spnBulletTextPos,
              u"txtBulletTextPos"_s,
              u"spnBulletTextPos"_s);
    cboBulletSep = comboBox(u"cboBulletSep"_s);
    bulletRows->addRow(caption(u"Separating Character:"_s), cboBulletSep);
    hovResetBullets = new TWXLineHover;
    hovResetBullets->setObjectName(u"hovResetBullets"_s);
    hovResetBullets->setCaption(u"Reset"_s);
    hovResetBullets->setAutoWidth(true);
    connect(hovResetBullets,
            &TWXLineHover::MouseDown,
            this,
            &frmEinstellungen::hovResetBullets_MouseDown);
    // The empty label puts the link in the column of the controls, below the fields it resets.
    bulletRows->addRow(QString(), hovResetBullets);
    layout->addWidget(bullets);

    auto *formats = new QGroupBox(u"Date and Time Format"_s);
    auto *formatRows = new QVBoxLayout(formats);
    // Both format boxes accept typed text, so a format outside the list is possible; the label
    // placed below each box holds its preview.
    cboFormatDate = comboBox(u"cboFormatDate"_s, true);
    cboFormatTime = comboBox(u"cboFormatTime"_s, true);
    // The page creates only entries 7 and 8 of this array. All entries start as null, so a loop
    // over the whole array has to test each pointer before using it.
    lblInf[7] = caption(QString());
    lblInf[7]->setObjectName(u"lblInf7"_s);
    lblInf[8] = caption(QString());
    lblInf[8]->setObjectName(u"lblInf8"_s);
    captioned(*formatRows, u"Date Button - Date Format:"_s, cboFormatDate);
    formatRows->addWidget(lblInf[7]);
    captioned(*formatRows, u"Time Button - Time Format:"_s, cboFormatTime);
    formatRows->addWidget(lblInf[8]);
    layout->addWidget(formats);
    layout->addStretch();
    return page;
}

// The title boxes and the scroll check boxes are reached by index from elsewhere in the dialog, so
// their array positions have to stay as they are even if the rows on the page are rearranged.
QWidget *frmEinstellungen::buildMemoEditorPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *titles = new QGroupBox(u"Default title"_s);
    auto *titleRows = new QFormLayout(titles);
    // The number is the position in cboVorgabeTitel, the order of the pairs is that on the page:
    // the clipboard title is shown last but stored at 0. The boxes are editable, as a default
    // title can be any text.
    const std::pair<int, QString> boxes[] = {{1, u"... for new folders:"_s},
                                             {2, u"... for new Text Memos:"_s},
                                             {3, u"... for new Calculation Memos:"_s},
                                             {4, u"... for new Code Memos:"_s},
                                             {0, u"... for the Clipboard Text:"_s}};
    for (const auto &[index, text] : boxes) {
        cboVorgabeTitel[index] = comboBox(u"cboVorgabeTitel%1"_s.arg(index), true);
        titleRows->addRow(caption(text), cboVorgabeTitel[index]);
    }
    layout->addWidget(titles);

    auto *scroll = new QGroupBox(u"Scroll bar position and selection"_s);
    auto *scrollRows = new QVBoxLayout(scroll);
    const QString captions[] = {u"Remember scroll bar position of Text Memos"_s,
                                u"Also remember text selection"_s,
                                u"Remember scroll bar position of Calculation Memos"_s,
                                u"Also remember cells selection"_s};
    for (int i = 0; i < 4; ++i) {
        chkMerkCursor[i] = new QCheckBox(captions[i]);
        chkMerkCursor[i]->setObjectName(u"chkMerkCursor%1"_s.arg(i));
        // The boxes form pairs, 0 with 1 and 2 with 3. The odd one refines the even one before it
        // and is indented by 20 pixels to show that it belongs to it.
        if (i % 2 == 1) {
            auto *indented = new QHBoxLayout;
            indented->addSpacing(20);
            indented->addWidget(chkMerkCursor[i]);
            scrollRows->addLayout(indented);
        } else {
            scrollRows->addWidget(chkMerkCursor[i]);
        }
        // All four boxes share one handler that is not told which of them changed, so it has to
        // look at their states itself. Since toggled also fires when code sets a box, the handler
        // runs for values loaded into the boxes as well as for clicks.
        connect(chkMerkCursor[i],
                &QCheckBox::toggled,
                this,
                &frmEinstellungen::chkMerkCursor_Changed);
    }
    layout->addWidget(scroll);

    auto *fonts = new QGroupBox(u"Favorite Fonts"_s);
    auto *fontRows = new QVBoxLayout(fonts);
    lstFonts = new QListWidget;
    lstFonts->setObjectName(u"lstFonts"_s);
    // Two filters are needed because the list receives the keys while its viewport receives the
    // mouse. fontListEvent compares the watched object with both; with only one filter, either the
    // jump to a letter or the ticking by a click on the name would stop working.
    lstFonts->installEventFilter(this);
    lstFonts->viewport()->installEventFilter(this);
    fontRows->addWidget(lstFonts);
    chkUseAllFonts = checkBox(*fontRows, u"chkUseAllFonts"_s, u"All Fonts"_s);
    chkTxTextStyles = checkBox(*fontRows,
                               u"chkTxTextStyles"_s,
                               u"Use format styles for Text Memos"_s);
    // This signal reports any change to an entry, whether the user ticks it or code sets its
    // state, so filling the list raises FontsChanged too.
    connect(lstFonts, &QListWidget::itemChanged, this, [this] { FontsChanged = true; });
    // The handler enables or disables lstFonts, so the list has to exist before this connection
    // can fire; it is created above for that reason.
    connect(chkUseAllFonts, &QCheckBox::toggled, this, &frmEinstellungen::chkUseAllFonts_Changed);
    // The stretch factor gives the spare height of the page to the fonts group, so the list grows
    // with the dialog while the groups above keep their size.
    layout->addWidget(fonts, 1);
    return page;
}

} // namespace qx
