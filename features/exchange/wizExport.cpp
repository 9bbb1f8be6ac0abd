/*
 * Leads the user from the export type through the memo tree, destination and summary to a progress
 * page whose opening starts the export. showPage is the hub: it sets the buttons for each page
 * and, on the last one, calls one of two runs. Both runs collect the ticked nodes into m_items and
 * finish in endOfRun. A report joins the memos in the hidden text control and saves one file; a
 * structured export hands the items to StructuredExport, which calls back for contents and
 * progress. While m_running is set, closing is refused and editor errors go to a log.
 */
#include "wizExport.h"
#include "WizardPicture.h"

#include "ElementCheckTree.h"
#include "ExportNames.h"
#include "ExportQuestions.h"
#include "FolderAssembly.h"

#include <controls/TWXLineHover.h>
#include <controls/TWXProgress.h>
#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <core/MSubclass.h>
#include <database/ADOZeugs.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoStorage.h>
#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/DataText.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using platform::TextControl;
using platform::TreeNode;

constexpr int HelpContext = 23;
constexpr int InformationOk = 64;
constexpr int QuestionYesNo = 36;
constexpr int AnswerYes = 6;
constexpr int LeftButton = 1;
constexpr int KeySpace = 32;
using ElementCheckTree::FolderPicture;
using ElementCheckTree::MemoPictures;
// A blank that does not allow a line break; report titles get it in place of ordinary blanks, so a
// title stays in one piece.
const QString Nbsp = QString(QChar(0x00A0));

// Caption is the text of the radio button. Tag is what the export reads; its layout differs
// between the two tables below.
struct FormatOption
{
    QString Caption;
    QString Tag;
};

// A Tag here is two digits for the text control's format number, then the file extension: "09doc"
// gives 9 and "doc". The position in the table also counts, because the settings FilterIdx0 and
// FilterIdx1 store it and ReportFilter lists the same formats in the same order. A new entry needs
// two digits as well and changes what stored positions mean if it is put in the middle.
const std::array<FormatOption, 6> TextOptions{{
        {u"Adobe Acrobat Format (*.pdf)"_s, u"12pdf"_s},
        {u"Plain Text (*.txt)"_s, u"01txt"_s},
        {u"Rich Text Format (*.rtf)"_s, u"05rtf"_s},
        {u"Web Page (*.htm)"_s, u"04htm"_s},
        {u"Microsoft Word 97-2003 Document (*.doc)"_s, u"09doc"_s},
        {u"Microsoft Word Document (*.docx)"_s, u"13docx"_s},
}};
// These tags are not split: the whole word becomes CalcFormat. The position is stored as
// FilterIdxSpr, with 3, the xls entry, as the default.
const std::array<FormatOption, 4> CalcOptions{{
        {u"Plain Text (*.txt)"_s, u"txt"_s},
        {u"Extensible Markup Language (*.xml)"_s, u"xml"_s},
        {u"Web Page (*.htm)"_s, u"htm"_s},
        {u"Microsoft Excel Workbook (*.xls)"_s, u"xls"_s},
}};

// Keeps the order of TextOptions, since chooseDestination derives the preselected filter from the
// position of the checked option. Reordering one without the other would preselect a wrong file
// type.
const QString ReportFilter = u"Adobe Acrobat Format (*.pdf)|*.pdf|Plain Text (*.txt)|*.txt|Rich "
                             u"Text Format (*.rtf)|*.rtf|Website Format (*.htm)|*.htm|97 to 2003 "
                             u"Word Document (*.doc)|*.doc|Word Document (*.docx)|*.docx|"_s;
// The position in this list is passed on as the contents style of the report, and 0 has to stay
// the entry without a table, because a value above 0 also changes the page number footer.
// Form_Load limits the stored value to 0 to 4 to match the five entries.
const QString ContentsStyles
        = u"Without a Table of Contents|Table of Contents - Formal|Table of "
          u"Contents - Classic|Table of Contents - Elegant|Table of Contents - "
          u"Simple"_s;

// Pictures from MemoPictures upwards tell the memo kinds apart. Lower ones are folders, possibly
// with different pictures, and are reduced to the one FolderPicture so that callers can compare a
// single value.
int typOf(const TreeNode &node)
{
    return node.picture() >= MemoPictures ? node.picture() : FolderPicture;
}

// The titles from the first node down, each fit for a file name, one folder level each.
QString filePath(const TreeNode &node)
{
    // The walk goes from the node up to the root, so each title is put in front. For a memo C in
    // folder B below the first node A the list grows from C to B, C to A, B, C, which gives A/B/C
    // when FileTitle leaves the titles as they are.
    QStringList titles;
    for (TreeNode at = node; at; at = at.parent())
        titles.prepend(ExportNames::FileTitle(at.text()));
    return titles.join(u'/');
}

// Gives the position of the checked button, or -1 when none is. Callers that need a usable
// position raise the -1 to 0, which selects the first entry of the table.
template<size_t N>
int checkedIndex(const std::array<QRadioButton *, N> &options)
{
    for (size_t i = 0; i < N; ++i) {
        if (options[i]->isChecked())
            return int(i);
    }
    return -1;
}

QRadioButton *option(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    platform::setPlainText(*label, text);
    return label;
}

} // namespace

// The controls and their connections have to exist before Form_Load, which clicks a type button
// and relies on the connected handler to choose the matching format.
wizExport::wizExport(Folder folder, QWidget *parent)
    : QDialog(parent)
    , m_folder(std::move(folder))
{
    setObjectName(u"wizExport"_s);
    setWindowTitle(u"Export Wizard"_s);
    createPages();
    Form_Load();
}

wizExport::~wizExport() = default;

// The wizard lives on the stack for the length of the modal wait, so nothing of it can be used
// after this returns. What outlasts it is the written settings and the path kept in the session.
void wizExport::Run(Folder folder, QWidget *parent)
{
    wizExport wizard(std::move(folder), parent);
    platform::ModalWait::Exec(wizard, u"wizExport"_s);
}

int wizExport::page() const
{
    return pages->currentIndex();
}

// Pages are added in the order of the page constants, because pages->widget(Welcome) and the like
// look up the page just added by its number. Inserting a page means changing the constants in the
// same place.
void wizExport::createPages()
{
    auto *layout = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    pages->setObjectName(u"pages"_s);
    layout->addWidget(pages);

    // Puts a bold heading and the prompt into a new page and returns the page's layout, so that
    // the caller can append its own controls below them.
    const auto addPage = [this](const QString &title, const QString &prompt) {
        auto *page = new QWidget(pages);
        auto *box = new QVBoxLayout(page);
        QLabel *heading = plainLabel(title, page);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        box->addWidget(heading);
        box->addWidget(plainLabel(prompt, page));
        pages->addWidget(page);
        return box;
    };

    QVBoxLayout *welcome = addPage(u"Export Wizard"_s,
                                   u"This wizard will guide you through\nthe process of a "
                                   u"successful document\nexport of various formats.\n\nClick on "
                                   u"\"Next\" and follow the instructions."_s);
    // Position 1 puts the picture between the heading and the prompt.
    welcome->insertWidget(1, WizardPicture::Make(u"document-send"_s, pages->widget(Welcome)));
    welcome->addStretch();
    chkInfo = new QCheckBox(u"Show this information again."_s, pages->widget(Welcome));
    chkInfo->setObjectName(u"chkInfo"_s);
    welcome->addWidget(chkInfo);

    QVBoxLayout *type = addPage(u"Select Export Type"_s,
                                u"Please select the export type in the following."_s);
    optTyp[0] = option(u"optTyp0"_s, u"Report Export"_s, pages->widget(Type));
    optTyp[1] = option(u"optTyp1"_s, u"Structured Export"_s, pages->widget(Type));
    type->addWidget(optTyp[0]);
    type->addWidget(plainLabel(u"Selected Memos will be usable as a shared file.\nSelected Text "
                               u"Memos are bundled in one document. An index page with\npage "
                               u"numbers is optional. These functions are available for Text "
                               u"Memos only."_s,
                               pages->widget(Type)));
    type->addWidget(optTyp[1]);
    type->addWidget(plainLabel(u"Selected Memos will each be usable as a single file.\nSelected "
                               u"Memos will be exported separately. Memo titles are transferred "
                               u"as\nfile names. Memo folders are produced according to the Memo "
                               u"database in\nthe Destination folder."_s,
                               pages->widget(Type)));
    type->addStretch();

    QVBoxLayout *memos = addPage(u"Select Memos"_s, u"Select the Memos to be exported."_s);
    treTree = new platform::TreeView(pages->widget(Memos));
    treTree->setObjectName(u"treTree"_s);
    treTree->setHeaderHidden(true);
    treTree->setIndentation(24);
    treTree->setPictureSource(
            platform::TreeChecks::PictureSource({Unchecked, PartlyChecked, Checked}));
    memos->addWidget(treTree);

    // This call creates optTX, optSpr and hovPfad. It has to come before the connections at the
    // end, which attach a handler to hovPfad.
    pages->addWidget(createDestinationPage());

    QVBoxLayout *summary = addPage(u"Summary"_s, u"The wizard has all necessary information now."_s);
    for (size_t i = 0; i < lblAssist.size(); ++i) {
        lblAssist[i] = plainLabel({}, pages->widget(Summary));
        lblAssist[i]->setObjectName(u"lblAssist"_s + QString::number(i));
        summary->addWidget(lblAssist[i]);
    }
    summary->addWidget(plainLabel(u"Please click on \"Finish\"."_s, pages->widget(Summary)));
    summary->addStretch();

    QVBoxLayout *progress = addPage(u"Export in progress..."_s, {});
    // Item 0 is the heading made by addPage. It is kept because its text changes to the completion
    // message at the end of a run.
    lblProgressTitle = qobject_cast<QLabel *>(progress->itemAt(0)->widget());
    hovD = new TWXLineHover(pages->widget(Progress));
    hovD->setObjectName(u"hovD"_s);
    hovD->setCaption(u"Waiting..."_s);
    prgs = new TWXProgress(pages->widget(Progress));
    prgs->setObjectName(u"prgs"_s);
    lblImpErr = plainLabel(u"Error log:"_s, pages->widget(Progress));
    txtErr = new QPlainTextEdit(pages->widget(Progress));
    txtErr->setObjectName(u"txtErr"_s);
    txtErr->setReadOnly(true);
    cmdCopy2Clp = new QPushButton(u"Copy to clipboard"_s, pages->widget(Progress));
    cmdCopy2Clp->setObjectName(u"cmdCopy2Clp"_s);
    lblCloseHint = plainLabel(u"Click \"Close\" to exit the Wizard."_s, pages->widget(Progress));
    for (QWidget *w :
         std::initializer_list<QWidget *>{hovD, prgs, lblImpErr, txtErr, cmdCopy2Clp, lblCloseHint})
        progress->addWidget(w);
    // These belong to the error view and stay hidden until endOfRun has errors to show.
    for (QWidget *w : std::initializer_list<QWidget *>{lblImpErr, txtErr, cmdCopy2Clp, lblCloseHint})
        w->hide();

    auto *buttons = new QHBoxLayout;
    const std::array<QString, 5> captions{u"Cancel"_s,
                                          u"< &Back"_s,
                                          u"&Next >"_s,
                                          u"&Finish"_s,
                                          u"Help <F1>"_s};
    for (size_t i = 0; i < cmdAction.size(); ++i) {
        cmdAction[i] = new QPushButton(captions[i], this);
        cmdAction[i]->setObjectName(u"cmdAction"_s + QString::number(i));
        // In a dialog, push buttons are auto-default unless told otherwise, so Enter would press
        // one of them, Cancel included.
        cmdAction[i]->setAutoDefault(false);
        buttons->addWidget(cmdAction[i]);
    }
    layout->addLayout(buttons);

    // A working editor that is never shown. A report is assembled in it, and a structured export
    // gets it for its conversions.
    txText = new TextControl(this);
    txText->setObjectName(u"txText"_s);
    txText->hide();
    // Both editor signals carry a reference that the handler fills in, so the connections are
    // direct: the handler must have run before the emitting code looks at the answer.
    connect(txText, &TextControl::Error, this, &wizExport::txText_Error, Qt::DirectConnection);
    connect(txText,
            &TextControl::InputFieldWindowWanted,
            this,
            &wizExport::txText_InputFieldWindowWanted,
            Qt::DirectConnection);

    connect(cmdAction[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAction[1], &QPushButton::clicked, this, [this] { showPage(page() - 1); });
    connect(cmdAction[2], &QPushButton::clicked, this, &wizExport::forward);
    connect(cmdAction[3], &QPushButton::clicked, this, &wizExport::forward);
    connect(cmdAction[4], &QPushButton::clicked, this, [] {
        HelpSystem::ShowHelp(HelpContext, u"Main"_s);
    });
    connect(cmdCopy2Clp, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(txtErr->toPlainText());
        Global::ShowMsg(u"The error log has been copied to the clipboard."_s,
                        InformationOk,
                        u"For your information!"_s);
    });
    // Form_Load sets this box before the window is visible; the check keeps that from being
    // written back as a choice of the user.
    connect(chkInfo, &QCheckBox::toggled, this, [this](bool on) {
        if (isVisible())
            Global::WriteSetting(u"ExportInfo"_s, on ? u"1"_s : u"0"_s, true);
    });
    for (int i = 0; i < 2; ++i) {
        // Each type remembers its own text format: type 0 reads FilterIdx0 with 0 (PDF) as
        // default, type 1 reads FilterIdx1 with 4 (doc). The remainder keeps a stored number
        // inside the table, so 7 selects entry 1. Form_Load also comes through here by clicking
        // the stored type.
        connect(optTyp[i], &QRadioButton::clicked, this, [this, i] {
            optTX[i == 0 ? 0 : 1]->setChecked(true);
            optTX[Global::ReadFormSetting(*this, u"FilterIdx"_s + QString::number(i), i == 0 ? 0 : 4)
                  % optTX.size()]
                    ->setChecked(true);
            writeSetting(u"optTyp"_s, i);
        });
    }
    connect(treTree, &platform::TreeView::Expand, this, &wizExport::treTree_Expand);
    // One click passes through three handlers: the press records whether it hit the pictures,
    // NodeClick turns that into the skip flag, and the release toggles unless the flag is set.
    // Changing one of them means checking the other two.
    connect(treTree,
            &platform::TreeView::MouseDown,
            this,
            [this](int button, int, double x, double y) {
                m_pressOnPictures = button == LeftButton && treTree->onNodePictures(x, y);
            });
    connect(treTree, &platform::TreeView::NodeClick, this, [this](const TreeNode &node) {
        // A click on the caption selects; only one on the pictures toggles.
        m_skipNextMouseUp = !std::exchange(m_pressOnPictures, false);
        treTree->setSelectedNode(node);
        treTree->setRedraw(true);
    });
    connect(treTree, &platform::TreeView::MouseUp, this, [this](int button, int, double x, double y) {
        if (button != LeftButton || m_skipNextMouseUp) {
            m_skipNextMouseUp = false;
            return;
        }
        // Left of the pictures lie the tree lines and the expand button, right of them the
        // caption.
        if (!treTree->onNodePictures(x, y))
            return;
        const TreeNode node = treTree->nodeAt(x, y);
        treTree->setSelectedNode(node);
        toggle(node);
    });
    connect(treTree, &platform::TreeView::KeyDown, this, [this](int &key, int) {
        if (key != KeySpace)
            return;
        if (const TreeNode selected = treTree->selectedNode())
            toggle(selected);
        key = 0;
    });
    // A double click ends in another release of the button; the flag keeps that release from
    // toggling the tick once more.
    connect(treTree, &QTreeWidget::itemDoubleClicked, this, [this] { m_skipNextMouseUp = true; });
    connect(hovPfad, &TWXLineHover::Click, this, &wizExport::chooseDestination);
}

QWidget *wizExport::createDestinationPage()
{
    auto *page = new QWidget(pages);
    auto *box = new QVBoxLayout(page);
    box->addWidget(plainLabel(u"Select File and Output Format"_s, page));
    box->addWidget(plainLabel(u"Please specify the location and select the desired output format."_s,
                              page));
    lblInf1 = plainLabel({}, page);
    lblInf1->setObjectName(u"lblInf1"_s);
    box->addWidget(lblInf1);
    hovPfad = new TWXLineHover(page);
    hovPfad->setObjectName(u"hovPfad"_s);
    hovPfad->setCaption(u"<Please click here>"_s);
    // The path line shows one caption but serves two export types. This property holds the
    // report's text while the structured export uses the line, and rebuildForType swaps them. The
    // leading "<" marks both texts as placeholders.
    hovPfad->setProperty("savedText", u"<Please click here to specify a destination directory.>"_s);
    box->addWidget(hovPfad);

    cboVerzeichnis = new QComboBox(page);
    cboVerzeichnis->setObjectName(u"cboVerzeichnis"_s);
    cboVerzeichnis->addItems(ContentsStyles.split(u'|'));
    chkPageNo = new QCheckBox(u" Page number on each page"_s, page);
    chkPageNo->setObjectName(u"chkPageNo"_s);
    chkPageBreak = new QCheckBox(u" Page break after each Memo"_s, page);
    chkPageBreak->setObjectName(u"chkPageBreak"_s);
    lblContents = plainLabel(u"Contents:"_s, page);
    lblContents->setObjectName(u"lblContents"_s);
    lblOptions = plainLabel(u"Export Options:"_s, page);
    lblOptions->setObjectName(u"lblOptions"_s);
    box->addWidget(lblContents);
    box->addWidget(cboVerzeichnis);
    box->addWidget(lblOptions);
    box->addWidget(chkPageNo);
    box->addWidget(chkPageBreak);

    grpFormat = new QWidget(page);
    grpFormat->setObjectName(u"grpFormat"_s);
    auto *formats = new QVBoxLayout(grpFormat);
    auto *textGroup = new QGroupBox(u"Output Format for Text Memos:"_s, grpFormat);
    auto *textBox = new QVBoxLayout(textGroup);
    for (size_t i = 0; i < optTX.size(); ++i) {
        optTX[i] = option(u"optTX"_s + QString::number(i), TextOptions[i].Caption, textGroup);
        textBox->addWidget(optTX[i]);
        // The clicked signal comes from the user and not from setChecked, so loading a stored
        // format does not end up here. The choice is saved under the key of the structured export;
        // a report saves its format in chooseDestination.
        connect(optTX[i], &QRadioButton::clicked, this, [this, i] {
            if (!isReport() && destinationChosen())
                writeSetting(u"FilterIdx1"_s, int(i));
            cmdAction[2]->setEnabled(destinationChosen());
        });
    }
    auto *calcGroup = new QGroupBox(u"Output Format for Calculation Memos:"_s, grpFormat);
    auto *calcBox = new QVBoxLayout(calcGroup);
    for (size_t i = 0; i < optSpr.size(); ++i) {
        optSpr[i] = option(u"optSpr"_s + QString::number(i), CalcOptions[i].Caption, calcGroup);
        calcBox->addWidget(optSpr[i]);
        connect(optSpr[i], &QRadioButton::clicked, this, [this, i] {
            writeSetting(u"FilterIdxSpr"_s, int(i));
        });
    }
    auto *codeGroup = new QGroupBox(u"Output Format for the Code Memo:"_s, grpFormat);
    optCode = option(u"optCode0"_s, u"ANSI Source Code File"_s, codeGroup);
    (new QVBoxLayout(codeGroup))->addWidget(optCode);
    auto *pdfGroup = new QGroupBox(u"PDF Output Format for PDF Memos:"_s, grpFormat);
    optPDF = option(u"optPDF0"_s, u"Adobe Acrobat Format (*.pdf)"_s, pdfGroup);
    (new QVBoxLayout(pdfGroup))->addWidget(optPDF);
    for (QWidget *group :
         std::initializer_list<QWidget *>{textGroup, calcGroup, codeGroup, pdfGroup})
        formats->addWidget(group);
    box->addWidget(grpFormat);
    box->addStretch();
    return page;
}

// Restores the last choices and picks the first page. Numbers that serve as positions are limited
// to their tables first, since a stored value may lie outside them.
void wizExport::Form_Load()
{
    const int type = Global::ReadFormSetting(*this, u"optTyp"_s, 0) == 1 ? 1 : 0;
    // A click rather than setChecked, because the handler for clicked also loads the text format
    // that belongs to the type.
    optTyp[type]->click();
    optSpr[std::clamp(Global::ReadFormSetting(*this, u"FilterIdxSpr"_s, 3), 0, 3)]->setChecked(true);
    optCode->setChecked(true);
    optPDF->setChecked(true);
    chkInfo->setChecked(Global::ReadSetting(u"ExportInfo"_s, 1).toInt() != 0);
    chkPageNo->setChecked(Global::ReadFormSetting(*this, u"chkPageNo"_s, 1) != 0);
    chkPageBreak->setChecked(Global::ReadFormSetting(*this, u"chkPageBrk"_s, 1) != 0);
    cboVerzeichnis->setCurrentIndex(
            std::clamp(Global::ReadFormSetting(*this, u"cboVerzeichnis"_s, 0), 0, 4));
    // Choices made while the wizard shows are remembered, not those it loads with.
    connect(chkPageNo, &QCheckBox::toggled, this, [this](bool on) {
        writeSetting(u"chkPageNo"_s, on ? 1 : 0);
    });
    connect(chkPageBreak, &QCheckBox::toggled, this, [this](bool on) {
        writeSetting(u"chkPageBrk"_s, on ? 1 : 0);
    });
    connect(cboVerzeichnis, &QComboBox::currentIndexChanged, this, [this](int index) {
        writeSetting(u"cboVerzeichnis"_s, index);
    });
    // With the information switched off, the wizard starts at the type page. Back still leads to
    // the welcome page, where it can be switched on again.
    showPage(chkInfo->isChecked() ? Welcome : Type);
}

// Writes nothing until the window is visible, so values set while loading are not stored as
// choices. A failed write is ignored; the choice still holds for this run.
void wizExport::writeSetting(const QString &key, int value)
{
    if (isVisible())
        platform::IgnoreErrors([&] { Global::WriteFormSetting(*this, key, value); });
}

bool wizExport::isReport() const
{
    return optTyp[0]->isChecked();
}

// The caption itself is the state: placeholders start with "<", and anything else is taken as the
// chosen path. A new placeholder text has to start with "<" too, or Next would be enabled without
// a destination.
bool wizExport::destinationChosen() const
{
    return !hovPfad->Caption().startsWith(u'<');
}

// Shows the page, limited to the existing ones, and sets Back, Next and Finish for it. Opening the
// Progress page also runs the whole export before this returns, so by then the dialog may already
// be accepted.
void wizExport::showPage(int target)
{
    pages->setCurrentIndex(std::clamp(target, int(Welcome), int(Progress)));
    bool next = true;
    // The state of the first node stands for the whole tree: as long as it is not Unchecked there
    // is something to export.
    if (page() == Memos)
        next = m_checks.state(treTree->firstNode()) != Unchecked;
    else if (page() == Destination)
        next = destinationChosen() && checkedIndex(optTX) >= 0;
    else if (page() == Summary) {
        // Filled on each visit, since the user can go back and change the choices.
        fillSummary();
        next = false;
    }
    cmdAction[2]->setEnabled(next);
    cmdAction[1]->setEnabled(page() > Welcome);
    cmdAction[3]->setEnabled(page() == Summary);
    if (page() != Progress)
        return;
    // From here there is no way back. The first button stays but is disabled, and becomes Close
    // for the case that errors are left to read.
    for (int i = 1; i < 5; ++i)
        cmdAction[size_t(i)]->hide();
    cmdAction[0]->setEnabled(false);
    cmdAction[0]->setText(u"Close"_s);
    // Must be set before the run starts: it makes txText_Error log, keeps the window open and
    // changes how folders are loaded when they are expanded.
    m_running = true;
    if (isReport())
        RunReportExport();
    else
        RunStructuredExport();
}

// Serves both Next and Finish. Finish is enabled on the Summary page, so one step forward from
// there opens the Progress page and starts the run.
void wizExport::forward()
{
    // The tree is rebuilt when the type differs from the one it was built for. Going back and
    // forth without changing the type therefore keeps the ticks.
    if (page() == Type && m_builtFor != (isReport() ? u"True"_s : u"False"_s)) {
        if (!rebuildForType())
            return;
    }
    QApplication::processEvents();
    showPage(page() + 1);
}

// Adapts the destination page and reloads the tree for the chosen type. Gives false when the
// folder has nothing to offer; the wizard has then been rejected and the caller must not turn the
// page.
bool wizExport::rebuildForType()
{
    m_builtFor = isReport() ? u"True"_s : u"False"_s;
    // Read before either branch changes the caption. Going to the structured export stores it in
    // savedText, and going back to the report restores it, so a report file chosen earlier
    // reappears.
    const QString shown = hovPfad->Caption();
    if (isReport()) {
        grpFormat->hide();
        platform::setPlainText(*lblInf1, u"Export File:"_s);
        hovPfad->setCaption(hovPfad->property("savedText").toString());
    } else {
        grpFormat->show();
        hovPfad->setProperty("savedText", shown);
        // The session keeps the folder of the last successful structured export or of the last
        // report. It is offered if it still exists as a directory.
        const QString folder = m_folder.session ? m_folder.session->AktExpWizPfad : QString();
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            hovPfad->setCaption(folder);
        platform::setPlainText(*lblInf1, u"Export Destination Directory:"_s);
    }
    for (QWidget *reportOnly :
         std::initializer_list<QWidget *>{lblContents, cboVerzeichnis, lblOptions, chkPageNo, chkPageBreak})
        reportOnly->setVisible(isReport());

    treTree->clear();
    treTree->setRedraw(false);
    // An error while loading is not reported here. It leaves the tree without a first node or
    // without children, and the test below then ends the wizard with its message.
    platform::IgnoreErrors([&] {
        ElementCheckTree::AddFirstNode(*treTree,
                                       m_checks,
                                       m_folder.Key,
                                       m_folder.Text,
                                       FolderPicture,
                                       source());
    });
    treTree->setRedraw(true);
    const TreeNode first = treTree->firstNode();
    if (!first || first.children() == 0) {
        MSubclass::Hourglass(false);
        Global::ShowMsg(u"The folder contains no Memo elements that can be exported."_s,
                        InformationOk,
                        u"Execution is not possible."_s);
        reject();
        return false;
    }
    treTree->setSelectedNode(first);
    return true;
}

// Built anew for each use, because the result depends on the export type chosen at that moment.
FolderElements::Source wizExport::source() const
{
    const MemoSession &session = *m_folder.session;
    FolderElements::Source s{session.DB,
                             session.MemoTable,
                             session.IsSQLDB,
                             session.UserID,
                             ADOZeugs::UserGroups};
    // The structured export can write calculation, code and PDF memos as well, while a report
    // takes text memos alone.
    s.AllMemoKinds = !isReport();
    return s;
}

// Folders are filled when they are first opened, by the user or by CollectCheckedNodes. The last
// argument is false during a run.
void wizExport::treTree_Expand(const TreeNode &node)
{
    ElementCheckTree::LoadOnFirstExpand(*treTree, m_checks, node, source(), !m_running);
}

// Redrawing is held back because one toggle can change the pictures of many nodes. Next follows
// the new state of the first node, but the button is left alone on the other pages.
void wizExport::toggle(const TreeNode &node)
{
    treTree->setRedraw(false);
    m_checks.toggle(node);
    treTree->setRedraw(true);
    if (page() == Memos)
        cmdAction[2]->setEnabled(m_checks.state(treTree->firstNode()) != Unchecked);
}

// A structured export needs a folder, a report a file with one of the known extensions. Cancelling
// either dialog leaves the earlier destination in place.
void wizExport::chooseDestination()
{
    if (!isReport()) {
        const QString chosen = FileHandling::ChooseFolder(u"Please select the Destination Folder:"_s,
                                                          hovPfad->Caption(),
                                                          true);
        // The current caption went in as the starting folder and may be a placeholder, so a result
        // with the leading "<" is not accepted as a path.
        if (!chosen.isEmpty() && !chosen.startsWith(u'<'))
            hovPfad->setCaption(chosen);
        cmdAction[2]->setEnabled(destinationChosen() && checkedIndex(optTX) >= 0);
        return;
    }
    // The filter number counts from 1, the options from 0: the docx option at position 5 gives
    // filter 6, and no checked option gives 1, PDF.
    const QString path = FileHandling::ShowFileDialog(false,
                                                      u"<LastExpPfad>"_s,
                                                      u"Document"_s,
                                                      u"Export Document"_s,
                                                      ReportFilter,
                                                      std::max(0, checkedIndex(optTX)) + 1,
                                                      false);
    QApplication::processEvents();
    if (path.isEmpty())
        return;
    const QString extension = QFileInfo(path).suffix().toLower();
    // The extension decides the format, even against the option checked before: a name ending in
    // .DOCX is lowered to docx, matches "13docx" without its digits and checks option 5. An
    // extension outside the table matches nothing, and the path is not taken over.
    for (size_t i = 0; i < optTX.size(); ++i) {
        if (TextOptions[i].Tag.mid(2) != extension)
            continue;
        optTX[i]->setChecked(true);
        writeSetting(u"FilterIdx0"_s, int(i));
        hovPfad->setCaption(path);
        cmdAction[2]->setEnabled(true);
        cmdAction[2]->setFocus();
        return;
    }
}

// The number in front of the tag, for example 9 from "09doc". Without a checked option it is that
// of the first entry, 12.
int wizExport::textFormat() const
{
    const int i = std::max(0, checkedIndex(optTX));
    return TextOptions[size_t(i)].Tag.left(2).toInt();
}

// The rest of the tag after its two digits, with the same fallback as textFormat, so the number
// and the extension come from the same entry.
QString wizExport::textExtension() const
{
    const int i = std::max(0, checkedIndex(optTX));
    return TextOptions[size_t(i)].Tag.mid(2);
}

// Composes one line per choice from the captions of the controls, so the summary uses the wording
// the user picked from.
void wizExport::fillSummary()
{
    const auto caption = [](const QRadioButton *button) {
        return button ? button->text() : QString();
    };
    const int text = checkedIndex(optTX);
    const int calc = checkedIndex(optSpr);
    std::array<QString, 5> lines;
    lines[0] = u"Export Type: "_s + caption(optTyp[isReport() ? 0 : 1]);
    if (isReport()) {
        lines[1] = u"Export Format: '"_s + caption(text >= 0 ? optTX[size_t(text)] : nullptr)
                   + u"'"_s;
        lines[2] = u"Contents: <"_s + cboVerzeichnis->currentText() + u">"_s;
        lines[3] = u"Export Options: Pages numbers "_s
                   + (chkPageNo->isChecked() ? u"desired"_s : u"not desired"_s)
                   + u", auto page break "_s
                   + (chkPageBreak->isChecked() ? u"desired"_s : u"not desired"_s);
    } else {
        lines[1] = u"Export format for Text Memos: '"_s
                   + caption(text >= 0 ? optTX[size_t(text)] : nullptr) + u"'"_s;
        lines[2] = u"Export format for Calculation Memos: '"_s
                   + caption(calc >= 0 ? optSpr[size_t(calc)] : nullptr) + u"'"_s;
        lines[3] = u"Export format for the Code Memos: '"_s + caption(optCode) + u"'"_s;
        lines[4] = hovPfad->Caption();
    }
    // A report leaves the fifth line empty. Empty lines are hidden, which also removes a path left
    // over from an earlier visit with the other type.
    for (size_t i = 0; i < lines.size(); ++i) {
        platform::setPlainText(*lblAssist[i], lines[i].isEmpty() ? QString() : u"• "_s + lines[i]);
        lblAssist[i]->setVisible(!lines[i].isEmpty());
    }
}

// Appends the ticked nodes below the given one, depth first, so that a folder stands before its
// contents. Partly ticked folders are included, since they lead to ticked memos; an Unchecked
// folder is skipped with everything in it.
void wizExport::CollectCheckedNodes(const TreeNode &node)
{
    for (TreeNode child = node.firstChild(); child; child = child.next()) {
        if (m_checks.state(child) == Unchecked)
            continue;
        StructuredExport::ExportItem item;
        item.Key = child.key();
        item.Typ = typOf(child);
        if (isReport()) {
            item.Title = QString(child.text()).replace(u' ', Nbsp);
        } else {
            // The tree shows the name the file gets.
            item.Title = ExportNames::FileTitle(child.text());
            child.setText(item.Title);
        }
        // A report's headings and contents show the titles; the files take cleaned names.
        item.Path = isReport() ? ElementCheckTree::CaptionPath(child) : filePath(child);
        m_items.append(item);
        // Kinds below TextMemo are folders and are searched further.
        if (item.Typ < StructuredExport::TextMemo) {
            // A folder the user never opened has no loaded children yet. Expanding it triggers the
            // loading, and afterwards it returns to its earlier state.
            const bool wasExpanded = child.expanded();
            child.setExpanded(true);
            if (child.children() > 0)
                CollectCheckedNodes(child);
            child.setExpanded(wasExpanded);
        }
    }
}

// Builds the list for either run and sets the progress bar's maximum to its length. Redrawing
// stays off, because the tree's page cannot be reached again once the run has begun.
QList<StructuredExport::ExportItem> wizExport::collect()
{
    treTree->setRedraw(false);
    m_items.clear();
    const TreeNode first = treTree->firstNode();
    // Item 0 is the folder the wizard was opened for and is added without looking at its tick. The
    // item positions serve as progress values.
    m_items.append({first.key(),
                    isReport() ? ElementCheckTree::CaptionPath(first) : filePath(first),
                    QString(first.text()).replace(u' ', Nbsp),
                    0,
                    FolderPicture});
    // If the walk fails, the items found up to that point remain and are exported.
    platform::IgnoreErrors([&] { CollectCheckedNodes(first); });
    prgs->setMaxValue(int(m_items.size()));
    return m_items;
}

// Supplies StructuredExport with the items, the formats and two ways to read contents, then
// combines its failures with those the editor reported. The readers refer to local objects, which
// is possible because Run finishes before this method does.
void wizExport::RunStructuredExport()
{
    MSubclass::Hourglass(true);
    const QList<StructuredExport::ExportItem> items = collect();
    QApplication::processEvents();
    MemoSession &session = *m_folder.session;
    // Both prepared once for the run, executed once per memo.
    MemoStorage::ContentReader stored(*session.DB, session.MemoTable);
    platform::ado::Command code(*session.DB,
                                u"SELECT Raw FROM %1_Raw WHERE MemoID=?"_s.arg(session.MemoTable));
    code.Append(platform::ado::adGUID);
    // Runs the prepared query for one memo key. An empty optional means that there is no row,
    // which callers can tell from a row with an empty text.
    const auto column = [](platform::ado::Command &select,
                           const QString &key) -> std::optional<QVariant> {
        select.Parameters(0).Value = key;
        platform::ado::Recordset rs = select.Execute();
        if (rs.IsEOF())
            return std::nullopt;
        return rs.Value(0);
    };
    StructuredExport::Contents contents;
    contents.Stored = [&](const QString &key) { return stored.read(key); };
    contents.CodeText = [&](const QString &key) -> std::optional<QString> {
        const std::optional<QVariant> v = column(code, key);
        return v ? std::optional<QString>(v->toString()) : std::nullopt;
    };
    StructuredExport::Formats formats;
    formats.TextFormat = textFormat();
    formats.TextExtension = textExtension();
    formats.CalcFormat = CalcOptions[size_t(std::max(0, checkedIndex(optSpr)))].Tag;
    formats.OfficeProgram = Global::OfficeProgram();
    const QString destination = hovPfad->Caption();
    const StructuredExport::Outcome outcome = StructuredExport::Run(
            items, destination, formats, contents, *txText, [this](int index, const QString &name) {
                // Set before anything else, so that an editor error raised while this item is
                // handled is logged with its key and path.
                m_currentIndex = index;
                prgs->UpdateTo(index);
                hovD->setCaption(name);
                hovD->Refresh();
                // Lets the progress display repaint during the run while clicks and keys wait, so
                // the user cannot interfere with it.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    prgs->UpdateTo(int(items.size()));
    platform::setPlainText(*lblProgressTitle, u"The export is completed."_s);
    // Editor errors arrive by signal and are not part of the outcome, so both counts are needed to
    // tell whether the run succeeded.
    const int errorCount = outcome.ErrorCount + m_editorErrors.count();
    // Only a run without errors remembers the folder and hides the wizard. With errors the window
    // has to stay for the log.
    if (errorCount == 0) {
        session.AktExpWizPfad = destination;
        hide();
        if (Global::ReadSetting(u"AskAfterExport"_s, 0).toInt() != 0
            && Global::ShowMsg(u"Would you like to open the Destination folder now?"_s,
                               QuestionYesNo,
                               u"The export is completed."_s)
                       == AnswerYes)
            FileHandling::OpenFolder(destination);
    }
    endOfRun(errorCount,
             outcome.Log + m_editorErrors.log(),
             outcome.CalcErrorCount,
             outcome.OtherErrorCount);
}

// Collects the items, assembles them in the hidden editor, adds the footer, asks for PDF
// protection and saves. A failure in assembling or in the footer is logged and the steps go on, so
// a partial document can still be written.
void wizExport::RunReportExport()
{
    MSubclass::Hourglass(true);
    m_editorErrors = ExportEditorErrors(ExportEditorErrors::Report);
    QList<StructuredExport::ExportItem> items = collect();
    QList<FolderAssembly::PrintItem> printItems;
    // The last value tells memos from folders: true from TextMemo upwards, false for a folder.
    for (const StructuredExport::ExportItem &item : items)
        printItems.append(
                {item.Key, item.Path, item.Title, 0, item.Typ >= StructuredExport::TextMemo});
    MemoSession &session = *m_folder.session;
    const auto read = [&session](const QString &key) {
        return MemoStorage::ReadContent(*session.DB, session.MemoTable, key);
    };
    FolderAssembly::Options options;
    options.Contents = cboVerzeichnis->currentIndex();
    options.PageBreak = chkPageBreak->isChecked();
    int errors = 0;
    QString log;
    // Has to be called right after the failed attempt, because it reads the description from the
    // shared error state, which a later error could replace.
    const auto logFailure = [&] {
        ++errors;
        log += platform::Err().Description + u"\r\n\r\n"_s;
    };
    // A failure ends the assembly there; what was assembled is still saved.
    if (!platform::Attempt([&] {
            FolderAssembly::Prepare(*txText, printItems, options, read, [this](int index) {
                prgs->UpdateTo(index);
            });
        }))
        logFailure();
    // With a table of contents the first page (the contents' first) shows no number.
    if (chkPageNo->isChecked() && !platform::Attempt([&] {
            FolderAssembly::AddPageNumberFooter(*txText, options.Contents > 0);
        }))
        logFailure();
    MSubclass::Hourglass(false);
    errors += m_editorErrors.count();
    log += m_editorErrors.log();
    const QString path = hovPfad->Caption();
    // The final format is settled from the chosen option and the path together; the test for PDF
    // and the save both use this result.
    const int format = ExportQuestions::FormatForPath(textFormat(), path);
    // Created before the question about protection and destroyed on leaving the method, so it
    // covers the question, the save and the cancelled case.
    const ExportQuestions::PasswordsOfOneExport passwords(*txText);
    if (format == TextControl::FormatPdf && !ExportQuestions::AskForProtection(*txText)) {
        // Cancelled: nothing is saved, and only a run with errors stays to show them.
        endOfRun(errors, log);
        return;
    }
    QApplication::processEvents();
    platform::setPlainText(*lblProgressTitle, u"The export is completed."_s);
    // Keeps the directory without the file name, which a structured export in the same session
    // then offers as its destination.
    session.AktExpWizPfad = FileHandling::PathFromPathAndFileName(path);
    // Without errors the wizard is gone before the save; with errors it stays visible for the log.
    if (errors == 0)
        hide();
    // A failed save has shown its error; there is nothing more to ask.
    Global::ExportTextDocument(*txText, path, format, false);
    endOfRun(errors, log);
}

// Ends every run, including a cancelled report. Without errors it closes the dialog as accepted;
// otherwise it shows the log and waits for Close. The two special counts are part of errorCount,
// so 5 errors with 2 calculation and 1 other leave 2 for the first line of the summary.
void wizExport::endOfRun(int errorCount, const QString &log, int calcErrors, int otherErrors)
{
    MSubclass::Hourglass(false);
    // Cleared before the dialog is left, since closeEvent and Escape are refused as long as it is
    // set.
    m_running = false;
    if (errorCount == 0) {
        accept();
        return;
    }
    platform::setPlainText(*lblImpErr, u"Error log:"_s);
    // Each line counts the failures of its own memo kind, as the log lists them.
    txtErr->setPlainText(log
                         + StructuredExport::ErrorSummary(errorCount - calcErrors - otherErrors,
                                                          calcErrors,
                                                          otherErrors));
    for (QWidget *w : std::initializer_list<QWidget *>{lblImpErr, txtErr, cmdCopy2Clp, lblCloseHint})
        w->show();
    hovD->setCaption(u"There are errors."_s);
    // The button was disabled at the start of the run; it now reads Close and rejects the dialog.
    cmdAction[0]->setEnabled(true);
}

// Collects editor errors for the log in place of message boxes, which would stop a run at each
// faulty memo. Outside a run they are dropped.
void wizExport::txText_Error(int number, const QString &description, bool &cancelDisplay)
{
    cancelDisplay = true;
    if (!m_running)
        return;
    // value gives an empty item when the position is outside the list, so an error that arrives
    // before any item is collected is logged without key and path.
    const StructuredExport::ExportItem item = m_items.value(m_currentIndex);
    m_editorErrors.report(number, description, item.Key, item.Path);
}

// The editor asks for a window to stand for an input field. It gets a further text control,
// returned through the reference; if creating it fails, the reference keeps its earlier value.
void wizExport::txText_InputFieldWindowWanted(int fieldId, QWidget *&window)
{
    platform::IgnoreErrors([&] {
        // As a child of txText the field is deleted along with it. Its Tag joins a fixed word and
        // the number, so field 3 becomes "Feld3".
        auto *field = new TextControl(txText);
        field->Tag = u"Feld"_s + QString::number(fieldId);
        field->setVisible(true);
        txIns.append(field);
        window = field;
    });
}

// Catches closing by the window frame. The Cancel button is disabled during a run, and Escape is
// handled in keyPressEvent.
void wizExport::closeEvent(QCloseEvent *event)
{
    // A run is not interrupted.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// QDialog turns Escape into reject, so the key is swallowed during a run. F1 opens the help at any
// time, and other keys go on to the dialog.
void wizExport::keyPressEvent(QKeyEvent *event)
{
    if (m_running && event->key() == Qt::Key_Escape)
        return;
    if (event->key() == Qt::Key_F1) {
        HelpSystem::ShowHelp(HelpContext, u"Main"_s);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qx
