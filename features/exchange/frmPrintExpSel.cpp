/*
 * Lets the user tick memos and folders in a tree, joins the chosen ones into one document in a
 * hidden editor and prints, previews, mails, exports or passes it to Word. setUp() derives the
 * mode from the call's arguments, and the mode then decides the captions, the visible options and
 * the final step. Branches are loaded when a node is first expanded, both by the user and while
 * the choice is collected. The action runs in a fixed order: collect the ticked nodes, assemble
 * the document, add the footer, hand the result on, close. An option that is hidden counts as
 * switched off.
 */
#include "frmPrintExpSel.h"

#include "ElementCheckTree.h"
#include "ExportQuestions.h"
#include "FolderElements.h"

#include <controls/TWXProgress.h>
#include <controls/cFormMinMax.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/HelpSystem.h>
#include <database/ADOZeugs.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoStorage.h>
#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/DataText.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using platform::TextControl;
using platform::TreeNode;

constexpr double TwipsPerPixel = 15;
constexpr int HelpTopic = 1310;
constexpr int InformationOk = 64;
constexpr int ExclamationOk = 48;
constexpr int LeftButton = 1;
constexpr int KeySpace = 32;
constexpr int KeyRight = 39;
constexpr int KeyF1 = 112;
constexpr int FormatWord97 = 9;
constexpr int FormatPdf = 12;
constexpr int FormatText = 1;
constexpr int FormatHtml = 4;
constexpr int ProgressFrom = 5; // items from which the progress box shows
const QString Nbsp = QString(QChar(0x00A0));
// Its 14 characters are cut off by number wherever the mail format is read, so a change here must
// be made there too.
const QString SendPrefix = u"SendMemoAsMail"_s;

// Converts at a fixed 15 twips per pixel and drops the fraction: 6315 becomes 421, 555 becomes 37.
int px(int twips)
{
    return int(twips / TwipsPerPixel);
}

// The lowest byte is red and the third is blue, the reverse of the usual notation: 0x93634F
// becomes red 0x4F, green 0x63, blue 0x93.
QColor fromOle(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Counts the separators in the caption path: none gives depth 0, two give depth 2.
// treTree_MouseUp() turns the depth into the indentation.
int depthOf(const TreeNode &node)
{
    return int(ElementCheckTree::CaptionPath(node).count(FolderAssembly::PathSeparator));
}

} // namespace

// Drucken matters only while ExportDatei is empty. The mail prefix is tested before the filter
// format, so "SendMemoAsMailTXT" means Send whatever FilterFormat holds. Any other text means
// Export with a format and Word with format 0.
frmPrintExpSel::Mode frmPrintExpSel::ModeOf(bool Drucken,
                                            const QString &ExportDatei,
                                            int FilterFormat)
{
    if (ExportDatei.isEmpty())
        return Drucken ? Mode::Print : Mode::Preview;
    if (ExportDatei.left(14) == SendPrefix)
        return Mode::Send;
    return FilterFormat != 0 ? Mode::Export : Mode::Word;
}

frmPrintExpSel::frmPrintExpSel(Folder folder, QWidget *parent)
    : QDialog(parent)
    , m_folder(std::move(folder))
{
    setObjectName(u"frmPrintExpSel"_s);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Nbsp + u"Print Folder Content..."_s);
    resize(px(6315), px(6030));
    createControls();
    Form_Load();
}

// Defaulted in this file, where cFormMinMax is a complete type and can be deleted.
frmPrintExpSel::~frmPrintExpSel() = default;

// Places the controls that stay where they are; the tree, the buttons and the options at the right
// get their final positions in resizeEvent(). The progress panel and the editor start hidden.
void frmPrintExpSel::createControls()
{
    cboVerzeichnis = new QComboBox(this);
    cboVerzeichnis->setObjectName(u"cboVerzeichnis"_s);
    cboVerzeichnis->setGeometry(px(120), px(120), px(2685), px(315));
    chkPageNo = new QCheckBox(u" Page number on each page"_s, this);
    chkPageNo->setObjectName(u"chkPageNo"_s);
    chkPageNo->setGeometry(px(3450), px(105), px(2355), px(225));
    chkPageBreak = new QCheckBox(u" Page break after each Memo"_s, this);
    chkPageBreak->setObjectName(u"chkPageBreak"_s);
    chkPageBreak->setGeometry(px(3450), px(360), px(2775), px(225));
    // The captions take what their font needs beyond the design's width.
    for (QCheckBox *option : {chkPageNo, chkPageBreak})
        option->resize(std::max(option->width(), option->sizeHint().width()), option->height());

    lblInf[0] = new QLabel(this);
    lblInf[0]->setObjectName(u"lblInf0"_s);
    platform::setPlainText(*lblInf[0], u"Which Memo would you like to print?"_s);
    QPalette prompt = lblInf[0]->palette();
    prompt.setColor(QPalette::WindowText, fromOle(0x93634F));
    lblInf[0]->setPalette(prompt);
    lblInf[0]->move(px(120), px(600));
    lblInf[0]->adjustSize();

    shpBorder = new QFrame(this);
    shpBorder->setObjectName(u"shpBorder"_s);
    shpBorder->setStyleSheet(u"#shpBorder { border: 1px solid #FFC080; }"_s); // &H0080C0FF&
    treTree = new platform::TreeView(shpBorder);
    treTree->setObjectName(u"treTree"_s);
    treTree->setHeaderHidden(true);
    treTree->setFrameShape(QFrame::NoFrame);
    // The check picture begins right of 24 pixels a level: the toggle zone's edge.
    treTree->setIndentation(24);
    // The pictures are listed in the order unchecked, partly checked, checked.
    treTree->setPictureSource(
            platform::TreeChecks::PictureSource({Unchecked, PartlyChecked, Checked}));
    treTree->setLabelEditMode(1);

    // The index is the button's role throughout: 0 runs the action, 1 cancels, 2 shows the help.
    const std::array<QString, 3> captions{u"&Print"_s, u"C&ancel"_s, u"Help <F1>"_s};
    for (int i = 0; i < 3; ++i) {
        cmdAktion[i] = new QPushButton(captions[i], this);
        cmdAktion[i]->setObjectName(u"cmdAktion"_s + QString::number(i));
        cmdAktion[i]->setAutoDefault(false);
        cmdAktion[i]->resize(px(1335), px(375));
    }
    // Nothing is ticked at the start; toggle() enables the button with the first choice.
    cmdAktion[0]->setEnabled(false);

    pnlPrint = new QFrame(this);
    pnlPrint->setObjectName(u"pnlPrint"_s);
    pnlPrint->setGeometry(0, px(2160), px(2775), px(1095));
    pnlPrint->setAutoFillBackground(true);
    pnlPrint->setStyleSheet(
            u"#pnlPrint { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 white, "
            u"stop:1 #FFE0C0); }"_s); // towards &H00C0E0FF&
    lblInf[1] = new QLabel(pnlPrint);
    lblInf[1]->setObjectName(u"lblInf1"_s);
    platform::setPlainText(*lblInf[1], u"Print process..."_s);
    lblInf[1]->setAlignment(Qt::AlignCenter);
    QFont bold = lblInf[1]->font();
    bold.setBold(true);
    lblInf[1]->setFont(bold);
    QPalette orange = lblInf[1]->palette();
    orange.setColor(QPalette::WindowText, fromOle(0x0080FF));
    lblInf[1]->setPalette(orange);
    lblInf[1]->setGeometry(px(240), px(180), px(2160), px(255));
    Progress = new TWXProgress(pnlPrint);
    Progress->setObjectName(u"Progress"_s);
    Progress->setGeometry(px(120), px(480), px(2415), px(360));
    pnlPrint->hide();

    // The document is assembled in this editor, and each way of output reads it from here. As a
    // child of the window it lives as long as the window does.
    rtfText = new TextControl(this);
    rtfText->setObjectName(u"rtfText"_s);
    rtfText->setBackColor(0xFFFFFF); // the paper of the assembled document
    rtfText->hide();

    connect(treTree, &platform::TreeView::Expand, this, &frmPrintExpSel::treTree_Expand);
    connect(treTree, &platform::TreeView::MouseUp, this, &frmPrintExpSel::treTree_MouseUp);
    connect(treTree, &platform::TreeView::KeyDown, this, &frmPrintExpSel::treTree_KeyDown);
    // A double click opens or closes the node; its second release toggles nothing.
    connect(treTree, &QTreeWidget::itemDoubleClicked, this, [this] { m_skipNextMouseUp = true; });
    connect(cmdAktion[0], &QPushButton::clicked, this, &frmPrintExpSel::cmdAktion_Click);
    connect(cmdAktion[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAktion[2], &QPushButton::clicked, this, &frmPrintExpSel::showHelp);
    connect(rtfText, &TextControl::Error, this, [](int, const QString &description, bool &cancel) {
        cancel = true;
        Global::ShowMsg(description, ExclamationOk, u"Errors in data processing."_s);
    });
}

// Restores the saved options before the change signals are connected, so that loading them
// triggers no handler.
void frmPrintExpSel::Form_Load()
{
    Global::FillListFromString(cboVerzeichnis,
                               u"Without a Table of Contents|Table of Contents - Formal|Table of "
                               u"Contents - Classic|Table of Contents - Elegant|Table of Contents "
                               u"- Simple"_s);
    // Wide enough for the contents choice and the options beside it in the font it shows.
    const int needed = cboVerzeichnis->x() + cboVerzeichnis->sizeHint().width() + px(120)
                       + chkPageBreak->width() + px(120);
    // Only widens the window; a width that already suffices is kept.
    if (width() < needed)
        resize(needed, height());
    platform::IgnoreErrors([&] { Global::PlaceOnMonitor(*this, true, false); });
    chkPageNo->setChecked(Global::ReadFormSetting(*this, u"chkPageNo"_s, 1) != 0);
    // The page break option is stored under "chkPageBrk", unlike the control's name. The handler
    // below writes the same key, and both must change together.
    chkPageBreak->setChecked(Global::ReadFormSetting(*this, u"chkPageBrk"_s, 1) != 0);
    const int contents = Global::ReadFormSetting(*this, u"cboVerzeichnis"_s, 0);
    // A stored position outside the list falls back to the first entry: with five entries, 4 is
    // kept while 5 and -1 become 0.
    cboVerzeichnis->setCurrentIndex(contents >= 0 && contents < cboVerzeichnis->count() ? contents
                                                                                        : 0);
    // The editor was created later and would lie above the panel; raising it lets the panel cover
    // all its siblings.
    pnlPrint->raise();

    connect(cboVerzeichnis, &QComboBox::currentIndexChanged, this, [this](int index) {
        optionChanged(u"cboVerzeichnis"_s, index);
    });
    connect(chkPageNo, &QCheckBox::toggled, this, [this](bool on) {
        optionChanged(u"chkPageNo"_s, on ? 1 : 0);
    });
    connect(chkPageBreak, &QCheckBox::toggled, this, [this](bool on) {
        optionChanged(u"chkPageBrk"_s, on ? 1 : 0);
    });
}

// Saves one option at once, then gives the focus back to the tree so that the keyboard goes on
// working on the nodes.
void frmPrintExpSel::optionChanged(const QString &setting, int value)
{
    // Values set while the window loads are not written back.
    if (!isVisible())
        return;
    platform::IgnoreErrors([&] { Global::WriteFormSetting(*this, setting, value); });
    treTree->setFocus();
}

// Completes the sentence shown for an empty folder; Export and Word share the default.
QString frmPrintExpSel::itemsNoun() const
{
    switch (m_mode) {
    case Mode::Print:
    case Mode::Preview:
        return u"printed"_s;
    case Mode::Send:
        return u"sent"_s;
    default:
        return u"exported"_s;
    }
}

// Starts from the texts for printing, and each mode replaces what differs. plainOutput marks the
// text, HTML and message formats, for which the page number and the table of contents are hidden;
// the page break option stays.
void frmPrintExpSel::applyMode()
{
    QString caption = u"Print Folder Content..."_s;
    QString prompt = u"Which Memo would you like to print?"_s;
    QString progress = u"Print process..."_s;
    QString action = u"&Print"_s;
    bool plainOutput = false;
    switch (m_mode) {
    case Mode::Print:
        break;
    case Mode::Preview:
        action = u"Print Pre&view"_s;
        break;
    case Mode::Send: {
        caption = u"Send Folder Contents..."_s;
        prompt = u"Which Memo would you like to send?"_s;
        progress = u"Data preparation..."_s;
        action = u"&Send"_s;
        // What follows the 14 characters of the prefix is the mail format: "SendMemoAsMailMSG"
        // leaves "MSG".
        const QString format = m_exportDatei.mid(14);
        plainOutput = format == u"MSG" || format == u"TXT";
        break;
    }
    case Mode::Export:
    case Mode::Word:
        caption = m_mode == Mode::Export ? u"Export Folder Contents..."_s
                                         : u"move folder contents over to Microsoft Word..."_s;
        prompt = u"Which Memo do you wish to export?"_s;
        progress = u"Export in progress..."_s;
        action = u"&Export"_s;
        plainOutput = m_mode == Mode::Export
                      && (m_filterFormat == FormatText || m_filterFormat == FormatHtml);
        break;
    }
    setWindowTitle(Nbsp + caption);
    platform::setPlainText(*lblInf[0], prompt);
    lblInf[0]->adjustSize();
    platform::setPlainText(*lblInf[1], progress);
    cmdAktion[0]->setText(action);
    // Hiding is more than looks: cmdAktion_Click() and PrepareDocument() ask isHidden() and then
    // ignore the stored setting. isHidden() reports the control's own flag, so this works before
    // the window is shown.
    chkPageNo->setHidden(plainOutput);
    cboVerzeichnis->setHidden(plainOutput);
}

// Prepares the window before it is shown. The mode must be known before applyMode() and before the
// message about an empty folder, whose wording depends on it. False means there is nothing to
// choose from, and the caller must not show the window.
bool frmPrintExpSel::setUp(bool Drucken,
                           const QString &ExportDatei,
                           int FilterFormat,
                           const QString &Filter)
{
    pnlPrint->move(0, 0);
    m_drucken = Drucken;
    m_exportDatei = ExportDatei;
    m_mode = ModeOf(Drucken, ExportDatei, FilterFormat);
    if (m_mode == Mode::Export || m_mode == Mode::Word) {
        m_filterFormat = FilterFormat;
        m_filter = Filter;
    }
    platform::IgnoreErrors([&] { applyMode(); });
    treTree->setRedraw(false);
    platform::IgnoreErrors([&] {
        ElementCheckTree::AddFirstNode(*treTree,
                                       m_checks,
                                       m_folder.Key,
                                       m_folder.Text,
                                       m_folder.Picture,
                                       source());
    });
    // A start folder without children counts as empty, as does a tree whose first node could not
    // be added.
    const TreeNode first = treTree->firstNode();
    if (!first || first.children() == 0) {
        Global::ShowMsg(u"The folder contains no Memo elements that can be "_s + itemsNoun()
                                + u"."_s,
                        InformationOk,
                        u"Execution is not possible."_s);
        return false;
    }
    treTree->setSelectedNode(first);
    treTree->setRedraw(true);
    m_isReady = true;
    // Enforces a smallest size while the user resizes the window. cmdAktion_Click() removes it
    // again before the window shrinks.
    platform::IgnoreErrors([&] {
        m_sizeLimiter = std::make_unique<TWQXkit2::cFormMinMax>();
        m_sizeLimiter->setMinTrackHeight(6000);
        m_sizeLimiter->setMinTrackWidth(6300);
        m_sizeLimiter->Attach(platform::WindowHandle(this));
    });
    return true;
}

// Returns when the window has closed, or at once if setUp() found nothing to offer. There is no
// result: a cancelled choice looks the same to the caller as a finished one.
void frmPrintExpSel::Init(bool Drucken,
                          const QString &ExportDatei,
                          int FilterFormat,
                          const QString &Filter)
{
    if (!setUp(Drucken, ExportDatei, FilterFormat, Filter))
        return;
    platform::ModalWait::Exec(*this, u"frmPrintExpSel"_s);
}

// Gathers anew on each call what is needed to read a folder's elements. The session pointer is
// followed unchecked, so the folder must come with a live session.
FolderElements::Source frmPrintExpSel::source() const
{
    const MemoSession &session = *m_folder.session;
    return {session.DB, session.MemoTable, session.IsSQLDB, session.UserID, ADOZeugs::UserGroups};
}

// Fills a branch when it is opened for the first time. CollectChosenElements() depends on this to
// reach branches the user never opened.
void frmPrintExpSel::treTree_Expand(const TreeNode &node)
{
    ElementCheckTree::LoadOnFirstExpand(*treTree, m_checks, node, source(), m_isReady);
}

// Changes the node's tick with drawing held back until it is done. The action button then follows
// the first node: any state but Unchecked enables it, a partly checked tree included.
void frmPrintExpSel::toggle(const TreeNode &node)
{
    treTree->setRedraw(false);
    m_checks.toggle(node);
    treTree->setRedraw(true);
    cmdAktion[0]->setEnabled(m_checks.state(treTree->firstNode()) != Unchecked);
}

// Toggles on a left release that hits the check picture or anything right of it. Any release,
// including one of another button, uses up the mark left by a double click, so it can swallow one
// release only.
void frmPrintExpSel::treTree_MouseUp(int Button, int, double X, double Y)
{
    if (Button != LeftButton || m_skipNextMouseUp) {
        m_skipNextMouseUp = false;
        return;
    }
    const TreeNode node = treTree->nodeAt(X, Y);
    if (!node)
        return;
    // Left of the check picture lie the tree lines and the expand button.
    if (X <= TwipsPerPixel * (24 * depthOf(node) + 20))
        return;
    treTree->setSelectedNode(node);
    toggle(node);
}

// Space toggles the selected node, Right opens it and F1 shows the help; each sets KeyCode to 0,
// while other keys leave it as it came.
void frmPrintExpSel::treTree_KeyDown(int &KeyCode, int)
{
    if (KeyCode == KeySpace) {
        const TreeNode selected = treTree->selectedNode();
        if (selected) {
            // A mark left by a double click ends here, so the next mouse release counts again.
            m_skipNextMouseUp = false;
            toggle(selected);
        }
        KeyCode = 0;
    } else if (KeyCode == KeyRight) {
        if (const TreeNode selected = treTree->selectedNode())
            selected.setExpanded(true);
        treTree->setRedraw(true);
        KeyCode = 0;
    } else if (KeyCode == KeyF1) {
        KeyCode = 0;
        showHelp();
    }
}

// Serves F1 when the key reaches the dialog itself; the tree has its own branch for it in
// treTree_KeyDown().
void frmPrintExpSel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        showHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPrintExpSel::showHelp()
{
    HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
}

// Keeps the frame between the options and the buttons, and the buttons at the lower right. At 421
// by 402 pixels the frame runs from 56 down to 354, the buttons stand at 365, and their left edges
// are 122, 218 and 314, each button being 89 wide.
void frmPrintExpSel::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    platform::IgnoreErrors([&] {
        const int w = width();
        const int h = height();
        shpBorder->setGeometry(px(120), px(840), w - px(240), h - px(1560));
        treTree->setGeometry(1, 1, shpBorder->width() - 2, shpBorder->height() - 2);
        cmdAktion[0]->move(w - px(4485), h - px(555));
        cmdAktion[1]->move(w - px(3045), h - px(555));
        cmdAktion[2]->move(w - px(1605), h - px(555));
        // Moves the options left when the wider caption needs it: a check box 185 pixels wide in a
        // window of 421 starts at 228.
        const int optionsLeft = std::min(w - px(2820), w - chkPageBreak->width() - px(120));
        chkPageNo->move(optionsLeft, chkPageNo->y());
        chkPageBreak->move(optionsLeft, chkPageBreak->y());
        // The contents choice shows its longest entry whole when there is room beside the
        // options.
        const int room = optionsLeft - px(120) - cboVerzeichnis->x();
        // Never narrower than the design's 179 pixels, even if the room is smaller. With options
        // at 228 the room is 212, so a list that wants 250 gets 212.
        cboVerzeichnis->resize(std::max(px(2685),
                                        std::min(cboVerzeichnis->sizeHint().width(), room)),
                               cboVerzeichnis->height());
    });
}

// --- the action ---------------------------------------------------------------------------

void frmPrintExpSel::cmdAktion_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window shrinks to the progress box.
    m_sizeLimiter.reset();
    // The progress display processes events while the work runs; a disabled window takes no second
    // click on the action or on Cancel.
    setEnabled(false);
    platform::IgnoreErrors([&] { PrepareDocument(); });
    QApplication::restoreOverrideCursor();
    // Puts the window 666 pixels above the top edge: out of sight, yet open and still owning the
    // editor that the next steps read.
    move(x(), -px(9990));
    platform::IgnoreErrors([&] {
        // Needs the assembled document, so it follows PrepareDocument(). The second argument tells
        // whether there is a table of contents; entry 0 of the list means none.
        if (!chkPageNo->isHidden() && chkPageNo->isChecked())
            FolderAssembly::AddPageNumberFooter(*rtfText,
                                                !cboVerzeichnis->isHidden()
                                                        && cboVerzeichnis->currentIndex() >= 1);
    });
    platform::IgnoreErrors([&] { handOn(); });
    accept();
}

// Walks the tree depth first and appends each folder before its contents, so m_items keeps the
// order of the tree. A partly checked folder is taken along as well, since some of its contents
// are chosen; an unchecked one is skipped with everything below it.
void frmPrintExpSel::CollectChosenElements(const TreeNode &node)
{
    for (TreeNode child = node.firstChild(); child; child = child.next()) {
        if (m_checks.state(child) == Unchecked)
            continue;
        FolderAssembly::PrintItem item;
        item.Key = child.key();
        item.Path = ElementCheckTree::CaptionPath(child);
        // Spaces in the title become non-breaking ones; Path keeps the caption as it is.
        item.Title = QString(child.text()).replace(u' ', Nbsp);
        // Picture numbers from MemoPictures upwards mark memos, the lower ones folders.
        item.IsMemo = child.picture() >= ElementCheckTree::MemoPictures;
        m_items.append(item);
        if (!item.IsMemo) {
            const bool wasExpanded = child.expanded();
            // Expanding comes before the children are counted, because it is what loads a branch
            // that was never opened. The old state is put back afterwards.
            child.setExpanded(true);
            if (child.children() > 0)
                CollectChosenElements(child);
            child.setExpanded(wasExpanded);
        }
    }
}

// Shrinks the window to the progress panel, centred across its former width and 200 pixels below
// its former top.
void frmPrintExpSel::showProgressBox()
{
    Progress->setMaxValue(int(m_items.size()));
    setWindowTitle(Nbsp + u"Please wait..."_s);
    const QRect was = geometry();
    QRect box(was.left() + was.width() / 2 - px(1395), was.top() + px(3000), px(2775), px(1410));
    // A window that stood partly off the screen would take the box with it.
    if (const QScreen *shownOn = screen()) {
        const QRect available = shownOn->availableGeometry();
        // The lower limit is applied last and wins if the box does not fit. On a screen from 0 to
        // 1919 a box 185 wide may start at 1734 at most: 1800 becomes 1734 and -50 becomes 0.
        const auto within = [](int at, int first, int last) {
            return std::max(first, std::min(at, last));
        };
        box.moveTop(within(box.top(), available.top(), available.bottom() - box.height()));
        box.moveLeft(within(box.left(), available.left(), available.right() - box.width()));
    }
    setGeometry(box);
    pnlPrint->move(0, 0);
    pnlPrint->show();
    // Lets the panel be painted before the long work begins.
    QApplication::processEvents();
}

// Fills m_items from the ticks and has the document assembled from it. The start folder always
// comes first, whatever its own state, and the chosen elements follow in tree order.
void frmPrintExpSel::PrepareDocument()
{
    // The collecting opens and closes branches, which should not be seen.
    treTree->setRedraw(false);
    m_isReady = false;
    m_items.clear();
    const TreeNode first = treTree->firstNode();
    FolderAssembly::PrintItem folder;
    folder.Key = first.key();
    folder.Path = first.text();
    folder.Title = QString(first.text()).replace(u' ', Nbsp);
    m_items.append(folder);
    CollectChosenElements(first);

    // The start folder counts too, so four chosen elements are enough to show the box. Below that
    // the window just moves out of sight.
    const bool withProgress = m_items.size() >= ProgressFrom;
    if (withProgress)
        showProgressBox();
    else
        move(x(), -px(9990));

    FolderAssembly::Options options;
    // For plain formats the list is hidden and its saved choice must not count; 0 means no table
    // of contents.
    options.Contents = cboVerzeichnis->isHidden() ? 0 : cboVerzeichnis->currentIndex();
    options.PageBreak = chkPageBreak->isChecked();
    MemoSession &session = *m_folder.session;
    // Fetches a memo's content by its key when the assembly asks for it, so the contents need not
    // all be read beforehand.
    const auto read = [&session](const QString &key) {
        return MemoStorage::ReadContent(*session.DB, session.MemoTable, key);
    };
    const auto progress = [&](int index) {
        if (withProgress)
            Progress->UpdateTo(index);
    };
    platform::Guard(u"frmPrintExpSel.PrepareDocument"_s,
                    [&] { FolderAssembly::Prepare(*rtfText, m_items, options, read, progress); });
}

// Passes the finished document on in the way the mode asks for. Print and preview get it as bytes
// in the storage format, the other ways work on the editor itself. Printing and mailing go through
// hooks; while a hook is not set, that mode does nothing.
void frmPrintExpSel::handOn()
{
    switch (m_mode) {
    case Mode::Print:
    case Mode::Preview:
        if (FolderContentHooks::PrintOrPreview)
            FolderContentHooks::PrintOrPreview(rtfText->saveToMemory(MemoContent::TextStorageFormat(
                                                       Global::StorageFormat)),
                                               m_drucken,
                                               rtfText->backColor());
        return;
    case Mode::Send:
        // The mail format is again what follows the prefix's 14 characters.
        if (FolderContentHooks::SendAsMail)
            FolderContentHooks::SendAsMail(*rtfText, m_exportDatei.mid(14));
        return;
    case Mode::Word:
        Global::ExportTextDocument(*rtfText, m_exportDatei, FormatWord97, true);
        return;
    case Mode::Export:
        exportToFile();
        return;
    }
}

// Asks first for the protection, for PDF only, then for the file. Declining either one ends the
// export with nothing written.
void frmPrintExpSel::exportToFile()
{
    // The protection is this window's own and goes with it.
    const ExportQuestions::PasswordsOfOneExport passwords(*rtfText);
    if (m_filterFormat == FormatPdf && !ExportQuestions::AskForProtection(*rtfText))
        return;
    const QString path = FileHandling::ShowFileDialog(false,
                                                      u"<LastExpPfad>"_s,
                                                      u"Document"_s,
                                                      u"Export Document"_s,
                                                      m_filter,
                                                      1,
                                                      false);
    // An empty path, as from a cancelled dialog, ends here, and so does any other of four
    // characters or fewer.
    if (path.size() <= 4)
        return;
    // The format is settled only now, because it depends on the path the user chose as well as on
    // the filter.
    Global::ExportTextDocument(*rtfText,
                               path,
                               ExportQuestions::FormatForPath(m_filterFormat, path),
                               false);
}

} // namespace qx
