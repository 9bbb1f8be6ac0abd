/*
 * Leads the user through importing documents from disk into the memo tree, one stacked page per
 * step: welcome, file types, folder tree, summary and run. StartImportAssistent constructs the
 * dialog, which builds its controls and then loads the stored settings, and fills in the code page
 * margins before showing it. The wizard buttons go through cmdWiz_Click to wizardStep, which picks
 * the next page and prepares it. The ticked types become the tree's filter, the tree's ticks
 * become the gathered list, and RunImport hands that list to ImportRun. Two flags steer the end:
 * m_running blocks closing while work is going on, and m_ran turns the Finish button into a Close
 * button.
 */
#include "wizImport.h"
#include "WizardPicture.h"

#include "ImportRun.h"
#include "ImportWizardHost.h"

#include <controls/TWXProgress.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <memosession/MemoPageSetup.h>
#include <memosession/MemoSession.h>
#include <platform/runtime/DataText.h>
#include <platform/runtime/ModalWait.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int HelpTopic = 21;
constexpr int YesNoExclamationNoDefault = 4 + 48 + 256;
constexpr int YesNoExclamation = 4 + 48;
// An answer other than this value counts as a refusal wherever it is compared, so a dismissed
// question does not go on.
constexpr int Yes = 6;
// Positions of the two types in TypeCaptions, TypeLists, chk and the counts of the summary.
// Reordering the tables means changing these as well.
constexpr int HtmlBox = 3;
constexpr int CodeBox = 4;

const char16_t *const TypeCaptions[] = {u"Rich Text Documents",
                                        u"Microsoft Word Documents",
                                        u"Text Documents",
                                        u"HTML Documents",
                                        u"Code Documents"};
// Runs parallel to TypeCaptions. The null entry is the text type, whose extensions come from the
// settings; typeExtensions puts m_textExtensions in its place. ".htm" stands in the HTML list and
// in the code list, which is why typeClicked keeps the two boxes apart.
const char16_t *const TypeLists[] = {u".rtf",
                                     u".doc.dot.docx.dotx",
                                     nullptr,
                                     u".htm.html.htx",
                                     u".bas.cpp.htm.ini.js.lua.pas.py.sql.vbs.xml"};

// Groups the digits in the English way whatever the system locale is, to match the English
// captions: 1234 becomes "1,234".
QString counted(int n)
{
    return QLocale(QLocale::English).toString(n);
}

// Labels for text that comes from data, such as paths and folder names. With the format fixed to
// plain text, a name containing "<b>" is shown as it is written; the automatic format of QLabel
// could take it for markup.
QLabel *dataLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Climbs from the node to its topmost ancestor and puts each text in front, so a node C under B
// under A gives "A\B\C". A null node gives an empty string.
QString fullPathOf(const platform::TreeNode &node)
{
    QStringList texts;
    for (platform::TreeNode at = node; at; at = at.parent())
        texts.prepend(at.text());
    return texts.join(u'\\');
}

} // namespace

// The order matters: Form_Load writes into controls that build creates, and it may also change the
// current node of the session.
wizImport::wizImport(ImportWizardHost &host, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
    , m_memo(host.session())
{
    build();
    Form_Load();
}

wizImport::~wizImport() = default;

// Lists the places offered in the Drive box as pairs of shown text and path, which are the same
// string here. The home folder comes first and is thereby the preselected entry of the box.
QList<QPair<QString, QString>> wizImport::Volumes()
{
    QList<QPair<QString, QString>> volumes = {{QDir::homePath(), QDir::homePath()}};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // A home folder that is itself a mount point is already in the list and would otherwise
        // appear twice.
        if (!volume.isValid() || !volume.isReady() || volume.rootPath() == QDir::homePath())
            continue;
        // Leaves out file systems that the kernel makes up or keeps in memory, and layered or
        // packed images, by their type name.
        const QByteArray type = volume.fileSystemType();
        if (type == "proc" || type == "sysfs" || type == "tmpfs" || type == "devtmpfs"
            || type.startsWith("cgroup") || type == "overlay" || type == "squashfs")
            continue;
        volumes.append({volume.rootPath(), volume.rootPath()});
    }
    return volumes;
}

// Creates all the controls once. The pages must be added in the order of the page constants,
// because showPage uses the constant directly as the index into the stack. Qt's parent ownership
// deletes the widgets with the dialog.
void wizImport::build()
{
    setObjectName(u"wizImport"_s);
    setWindowTitle(u" Import Wizard"_s);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    lblHeader = dataLabel(this, u"lblHeader"_s);
    QFont bold = lblHeader->font();
    bold.setBold(true);
    lblHeader->setFont(bold);
    layout->addWidget(lblHeader);
    tabTab = new QStackedWidget(this);
    tabTab->setObjectName(u"tabTab"_s);
    layout->addWidget(tabTab, 1);

    // 0 welcome
    auto *welcome = new QWidget(tabTab);
    auto *wl = new QVBoxLayout(welcome);
    wl->addWidget(WizardPicture::Make(u"document-open"_s, welcome));
    auto *intro = dataLabel(welcome, u"lblIntro"_s);
    intro->setText(
            u"This wizard will guide you through \nthe process of importing documents \nof various formats.\n\nClick on \"Next\" and follow the instructions."_s);
    wl->addWidget(intro);
    chkInfo = new QCheckBox(u"Show this information again."_s, welcome);
    chkInfo->setObjectName(u"chkInfo"_s);
    wl->addStretch();
    wl->addWidget(chkInfo);
    tabTab->addWidget(welcome);

    // 1 file types
    auto *types = new QWidget(tabTab);
    auto *tl = new QVBoxLayout(types);
    tl->addWidget(new QLabel(
            u"Quillbox supports different file formats. Please choose the file formats you wish to import."_s,
            types));
    tl->addWidget(new QLabel(u"Make your Choice:"_s, types));
    // The index i ties the box to its caption, its extension list and its setting "ImportTyp0" to
    // "ImportTyp4".
    for (int i = 0; i < 5; ++i) {
        chk[i] = new QCheckBox(QString::fromUtf16(TypeCaptions[i]), types);
        chk[i]->setObjectName(u"chk"_s + QString::number(i));
        tl->addWidget(chk[i]);
        // The clicked signal comes from the user's action and not from setChecked, so loading the
        // settings or clearing the rival box in typeClicked does not call the handler again.
        connect(chk[i], &QCheckBox::clicked, this, [this, i] { typeClicked(i); });
    }
    tl->addStretch();
    tabTab->addWidget(types);

    // 2 folders and documents
    auto *folders = new QWidget(tabTab);
    auto *fl = new QVBoxLayout(folders);
    fl->addWidget(new QLabel(
            u"You can select to import individual documents or entire folders and sub-folders.\nThe folder structure - from the first importable document - will be imported to Quillbox."_s,
            folders));
    Drive = new QComboBox(folders);
    Drive->setObjectName(u"Drive"_s);
    // Filled before currentIndexChanged is connected below, so adding the entries does not load
    // the tree.
    for (const auto &[text, path] : Volumes())
        Drive->addItem(text, path);
    fl->addWidget(Drive);
    treTree = new platform::TreeView(folders);
    treTree->setObjectName(u"treTree"_s);
    fl->addWidget(treTree, 1);
    lblSammelInfo = new QFrame(folders);
    lblSammelInfo->setObjectName(u"lblSammelInfo"_s);
    lblSammelInfo->setFrameShape(QFrame::StyledPanel);
    auto *gathering = new QHBoxLayout(lblSammelInfo);
    gathering->addWidget(new QLabel(u"Importing documents will be prepared..."_s, lblSammelInfo));
    hovGet = dataLabel(lblSammelInfo, u"hovGet"_s);
    gathering->addWidget(hovGet, 1);
    lblTop = dataLabel(lblSammelInfo, u"lblTop"_s);
    gathering->addWidget(lblTop);
    gathering->addWidget(new QLabel(u"documents found"_s, lblSammelInfo));
    lblSammelInfo->hide();
    fl->addWidget(lblSammelInfo);
    m_tree = new ImportSelectionTree(*treTree, this);
    // On the folder page this is what switches Next on: it follows whether anything is ticked in
    // the tree.
    connect(m_tree, &ImportSelectionTree::checksChanged, this, [this](bool any) {
        cmdWiz[NextButton]->setEnabled(any);
    });
    // While Form_Load preselects the stored folder, m_loading holds the reload back. The tree is
    // first filled by PrepareFolderPage, when the chosen types are known.
    connect(Drive, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            Drive_Change();
    });
    tabTab->addWidget(folders);

    // 3 summary
    auto *summary = new QWidget(tabTab);
    auto *sl = new QVBoxLayout(summary);
    sl->addWidget(new QLabel(
            u"Finally, please verify the type and amount of the documents you wish to import as well as the destination folder in Quillbox.\nClick on \"Finish\" to execute the import."_s,
            summary));
    lblSummary = dataLabel(summary, u"lblSummary"_s);
    sl->addWidget(lblSummary);
    // Captions and counts in two columns, the counts right-aligned under one another.
    auto *counts = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        counts->addWidget(new QLabel(QString::fromUtf16(TypeCaptions[i]), summary), i, 0);
        lblCount[i] = dataLabel(summary, u"lblCount"_s + QString::number(i));
        lblCount[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counts->addWidget(lblCount[i], i, 1);
    }
    auto *rule = new QFrame(summary);
    rule->setFrameShape(QFrame::HLine);
    counts->addWidget(rule, 5, 0, 1, 2);
    counts->addWidget(new QLabel(u"Total Imports"_s, summary), 6, 0);
    lblTotal = dataLabel(summary, u"lblTotal"_s);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counts->addWidget(lblTotal, 6, 1);
    // The empty third column takes the spare width, so the counts stay close to their captions.
    counts->setColumnStretch(2, 1);
    sl->addLayout(counts);
    sl->addWidget(new QLabel(u"Quillbox destination folder:"_s, summary));
    hovZiel = dataLabel(summary, u"hovZiel"_s);
    sl->addWidget(hovZiel);
    chkDisplayNoErrors = new QCheckBox(u"Suppress warning messages during import"_s, summary);
    chkDisplayNoErrors->setObjectName(u"chkDisplayNoErrors"_s);
    sl->addWidget(chkDisplayNoErrors);
    sl->addStretch();
    tabTab->addWidget(summary);

    // 4 run
    auto *run = new QWidget(tabTab);
    auto *rl = new QVBoxLayout(run);
    rl->addWidget(new QLabel(u"Documents are being imported:"_s, run));
    hovD = dataLabel(run, u"hovD"_s);
    hovD->setText(u"Waiting..."_s);
    rl->addWidget(hovD);
    prgs = new TWXProgress(run);
    prgs->setObjectName(u"prgs"_s);
    prgs->setMinimumHeight(20);
    rl->addWidget(prgs);
    lblZ = dataLabel(run, u"lblZ"_s);
    rl->addWidget(lblZ);
    lblResult = dataLabel(run, u"lblResult"_s);
    rl->addWidget(lblResult);
    txtErr = new QPlainTextEdit(run);
    txtErr->setObjectName(u"txtErr"_s);
    txtErr->setReadOnly(true);
    txtErr->hide();
    rl->addWidget(txtErr, 1);
    cmdCopy2Clp = new QPushButton(u"Copy to clipboard"_s, run);
    cmdCopy2Clp->setObjectName(u"cmdCopy2Clp"_s);
    cmdCopy2Clp->hide();
    connect(cmdCopy2Clp, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(txtErr->toPlainText());
        Global::ShowMsg(u"The error log has been copied to the clipboard."_s,
                        64,
                        u"For your information!"_s);
    });
    rl->addWidget(cmdCopy2Clp);
    // Takes the room that the hidden log leaves; the log takes it when shown.
    rl->addStretch(0);
    tabTab->addWidget(run);

    auto *buttons = new QHBoxLayout;
    cmdHelp = new QPushButton(u"Help <F1>"_s, this);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    connect(cmdHelp, &QPushButton::clicked, this, &wizImport::showHelp);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    // The position in this array is the index handed to cmdWiz_Click and compared in wizardStep,
    // so the order must agree with the button constants.
    const char16_t *const captions[] = {u"Cancel", u"< &Back", u"&Next >", u"&Finish"};
    for (int i = 0; i < 4; ++i) {
        cmdWiz[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
        cmdWiz[i]->setObjectName(u"cmdWiz"_s + QString::number(i));
        // Push buttons in a QDialog are auto-default from the start, and Enter could then press
        // one of these four.
        cmdWiz[i]->setAutoDefault(false);
        connect(cmdWiz[i], &QPushButton::clicked, this, [this, i] { cmdWiz_Click(i); });
        buttons->addWidget(cmdWiz[i]);
    }
    layout->addLayout(buttons);
    resize(560, 460);
}

// Reads the settings into the controls, settles the destination folder and opens the first page.
// The handlers that write settings back are connected after the values have been set.
void wizImport::Form_Load()
{
    m_loading = true;
    chkDisplayNoErrors->setChecked(Global::ReadSetting(u"DisplayNoErr"_s, 0).toInt() == 1);
    chkInfo->setChecked(Global::ReadSetting(u"ImportInfo"_s, 1).toInt() == 1);
    for (int i = 0; i < 5; ++i)
        chk[i]->setChecked(Global::ReadSetting(u"ImportTyp"_s + QString::number(i), 0).toInt() == 1);
    // Brings the stored list into the form of TypeLists, with a dot before each extension:
    // "txt;log" and "txt.log" both become ".txt.log".
    m_textExtensions
            = u"."_s
              + Global::ReadSetting(u"TxtImpTypen"_s, u"txt.log"_s).toString().replace(u';', u'.');
    // The stored path has an effect only if it equals one of the entries. Both sides are cleaned
    // first, so "/data/" matches "/data".
    const QString start = Global::ReadSetting(u"ImpPfad"_s, QString()).toString();
    for (int i = 0; i < Drive->count(); ++i)
        if (!start.isEmpty()
            && QDir::cleanPath(start) == QDir::cleanPath(Drive->itemData(i).toString()))
            Drive->setCurrentIndex(i);
    connect(chkInfo, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisible())
            Global::WriteSetting(u"ImportInfo"_s, on ? u"1"_s : u"0"_s, true);
    });
    connect(chkDisplayNoErrors, &QCheckBox::clicked, this, [](bool on) {
        Global::WriteSetting(u"DisplayNoErr"_s, on ? u"1"_s : u"0"_s, true);
    });

    // The destination is always a folder: a current memo gives way to its folder.
    if (m_memo.aktNode.Picture >= MemoContent::TextMemo) {
        // The parent is looked up in the tree by the key of the current memo. If there is none,
        // the current node stays as it was.
        const platform::TreeNode folder
                = m_host.memoTree().treMemo().node(m_memo.aktNode.Key).parent();
        if (folder) {
            MemoNode node{folder.key(),
                          folder.dataKey(),
                          folder.text(),
                          folder.picture(),
                          folder.tagPicture()};
            // The tree's selection, the session and the host are moved to the folder together, so
            // that they agree on the current node. Nothing here moves them back, so the folder
            // stays current even if the wizard is cancelled.
            m_host.memoTree().treMemo().setSelectedNode(folder);
            m_memo.aktNode = node;
            m_host.MyNodeClick(node, true);
        }
    }
    // Must follow the step above, or the path shown would end in the memo and not in its folder.
    hovZiel->setText(u">>> "_s + fullPathOf(m_host.memoTree().treMemo().node(m_memo.aktNode.Key)));
    m_loading = false;

    if (chkInfo->isChecked()) {
        showPage(WelcomePage);
    } else {
        // Without the welcome page the wizard starts on the types, and Next has to be matched to
        // the loaded ticks, since showPage leaves Next alone.
        showPage(TypePage);
        updateNextForTypes();
    }
}

QString wizImport::typeExtensions(int index) const
{
    return TypeLists[index] ? QString::fromUtf16(TypeLists[index]) : m_textExtensions;
}

// Runs after the box has already changed, so it works out the earlier state by inverting the
// clicked box. Example: Code is ticked and the user ticks HTML. Before was HTML off and Code on;
// now HTML is on and Code gets cleared. Both differ from before, so both settings are written:
// "ImportTyp3" as 1 and "ImportTyp4" as 0.
void wizImport::typeClicked(int index)
{
    bool before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = i == index ? !chk[i]->isChecked() : chk[i]->isChecked();
    // ".htm" belongs to both lists: one of the two types at a time.
    if (chk[HtmlBox]->isChecked() && chk[CodeBox]->isChecked())
        chk[index == HtmlBox ? CodeBox : HtmlBox]->setChecked(false);
    // Comparing with the earlier state saves the rival box too when it was cleared, and leaves the
    // settings of untouched boxes alone.
    for (int i = 0; i < 5; ++i)
        if (before[i] != chk[i]->isChecked())
            Global::WriteSetting(u"ImportTyp"_s + QString::number(i),
                                 chk[i]->isChecked() ? u"1"_s : u"0"_s,
                                 true);
    updateNextForTypes();
}

// Keeps the user on the type page until at least one type is ticked; with none, the filter of the
// folder page would hold no extension.
void wizImport::updateNextForTypes()
{
    bool any = false;
    for (QCheckBox *box : chk)
        any = any || box->isChecked();
    cmdWiz[NextButton]->setEnabled(any);
}

// Expects a page from 0 to 4, which indexes both the stack and the headers without a check. Back
// and Finish follow from the page, but Next depends on what the page holds, so callers must set it
// themselves after this call.
void wizImport::showPage(int page)
{
    tabTab->setCurrentIndex(page);
    const char16_t *const headers[] = {u"Import Wizard",
                                       u"Step 1 of 3: Selection of Import Formats",
                                       u"Step 2 of 3: Selection of Folders and Documents",
                                       u"Step 3 of 3: Summary",
                                       u"Import is being executed..."};
    lblHeader->setText(QString::fromUtf16(headers[page]));
    cmdWiz[BackButton]->setEnabled(page != WelcomePage);
    cmdWiz[FinishButton]->setEnabled(page == SummaryPage);
}

void wizImport::cmdWiz_Click(int index)
{
    // A failure inside a step is reported here: nothing may leave the button's slot.
    if (!Global::Trap(u"wizImport.cmdWiz_Click"_s, [&] { wizardStep(index); }) && m_running)
        endFailedRun();
}

// Brings the window into a state that can be closed again. Clearing m_running lifts the block in
// reject and closeEvent, and m_ran makes the remaining button close the dialog instead of starting
// the import again.
void wizImport::endFailedRun()
{
    m_running = false;
    m_ran = true;
    hovD->hide();
    lblHeader->setText(u"The import was aborted!"_s);
    // What the run stored before the failure shows in the tree.
    Global::Trap(u"wizImport.endFailedRun"_s, [this] { m_host.memoTree().EditTree(u"Refresh"_s); });
    cmdWiz[FinishButton]->setText(u"Close"_s);
    cmdWiz[FinishButton]->setEnabled(true);
}

// Decides from the button and the current page what happens next. Failures are left to
// cmdWiz_Click.
void wizImport::wizardStep(int index)
{
    const int page = tabTab->currentIndex();
    switch (index) {
    case CancelButton:
        reject();
        return;
    case BackButton:
        // Going back does not prepare the page again, so returning from the summary finds the tree
        // with its ticks. Next can be switched on without a test because the user needed it to get
        // past that page before.
        showPage(page - 1);
        cmdWiz[NextButton]->setEnabled(true);
        return;
    case NextButton:
        if (page == WelcomePage) {
            showPage(TypePage);
            updateNextForTypes();
        } else if (page == TypePage) {
            // The page is shown first, so the tree is loaded with its own page already current.
            showPage(FolderPage);
            PrepareFolderPage();
        } else if (page == FolderPage) {
            // A refused question about the whole disk leaves the user on the folder page.
            if (PrepareSummary()) {
                showPage(SummaryPage);
                cmdWiz[NextButton]->setEnabled(false);
            }
        }
        return;
    case FinishButton:
        // Finish has three meanings: it closes after a run, closes when the gathering found
        // nothing, and otherwise starts the import.
        if (m_ran || m_gathered.count() == 0) {
            accept();
            return;
        }
        RunImport();
        return;
    }
}

// Passes the ticked types to the tree and then reloads it, in this order so that the reload works
// with the new filter. This happens on each step forward from the type page.
void wizImport::PrepareFolderPage()
{
    // The list begins with a dot of its own: RTF and Word ticked give "..rtf.doc.dot.docx.dotx".
    QString extensions = u"."_s;
    for (int i = 0; i < 5; ++i)
        if (chk[i]->isChecked())
            extensions += typeExtensions(i);
    // Files ending in ".htm" belong to either type, so the HTML tick decides which picture the
    // tree is given.
    m_tree->setFilter(extensions,
                      chk[HtmlBox]->isChecked() ? ImportSelectionTree::HtmlPicture
                                                : ImportSelectionTree::CodePicture);
    Drive_Change();
    cmdWiz[NextButton]->setEnabled(false);
}

// Serves both a change in the Drive box and the first filling of the page. Next goes off because
// the new tree has to report a tick first.
void wizImport::Drive_Change()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_tree->Reload(Drive->currentData().toString(), Drive->currentText());
    QApplication::restoreOverrideCursor();
    cmdWiz[NextButton]->setEnabled(false);
}

// Gathers the ticked documents and fills the summary. It returns false only when the user declines
// to scan the whole disk; an empty result still returns true and gets its own text on the summary
// page.
bool wizImport::PrepareSummary()
{
    // Asks only if the root entry itself is ticked and stands for "/". Ticking single folders
    // below it, or the root entry of another volume, goes ahead without a question.
    if (m_tree->rootTicked() && QDir::cleanPath(m_tree->rootFolder()) == u"/"_s) {
        if (Global::ShowMsg(
                    u"Attention: An import scan of the entire disk can take a very long time.\r\rDo you really wish to continue?"_s,
                    YesNoExclamationNoDefault,
                    u"Important notification."_s)
            != Yes)
            return false;
    }
    {
        // Closing under the gathering would leave it working on a closed window.
        const QScopedValueRollback busy(m_running, true);
        hovGet->clear();
        lblTop->setText(u"0"_s);
        lblSammelInfo->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Lets the panel and the cursor appear before the search takes over. User input is held
        // back, otherwise a click could start another step in the middle of this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The callback receives the number found so far and keeps the panel painted while the
        // search occupies the thread.
        m_gathered = m_tree->CollectDocuments([this](int found) {
            hovGet->setText(u"Selected folders are being searched\u2026"_s);
            lblTop->setText(counted(found));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        QApplication::restoreOverrideCursor();
        lblSammelInfo->hide();
    }
    lblSummary->setText(m_gathered.count() > 0
                                ? u"The following documents are being imported now:"_s
                                : u"The folder you selected does not contain any documents!"_s);
    // Must keep the order of TypeCaptions, because the counts land beside the captions by index.
    const int perKind[5] = {m_gathered.CountRtf,
                            m_gathered.CountWord,
                            m_gathered.CountText,
                            m_gathered.CountHtml,
                            m_gathered.CountCode};
    for (int i = 0; i < 5; ++i)
        lblCount[i]->setText(counted(perKind[i]));
    lblTotal->setText(counted(m_gathered.count()));
    return true;
}

// Imports the gathered documents in the dialog's own thread and then shows the result on the same
// page. Expects a non-empty list, which wizardStep has checked.
void wizImport::RunImport()
{
    // Set plainly and not through a rollback: if something below throws, the flag stays up, and
    // cmdWiz_Click recognises the aborted run by it.
    m_running = true;
    for (QPushButton *b : {cmdWiz[CancelButton], cmdWiz[BackButton], cmdWiz[NextButton], cmdHelp})
        b->hide();
    cmdWiz[FinishButton]->setEnabled(false);
    cmdWiz[FinishButton]->setText(u"Waiting..."_s);
    const int total = m_gathered.count();
    prgs->setMaxValue(total);
    showPage(RunPage);
    cmdWiz[FinishButton]->setEnabled(false);
    // Paints the run page at once, because the event loop does not get its turn until the first
    // progress call.
    repaint();

    ImportRun::Job job;
    job.RootFolder = m_tree->rootFolder();
    job.ImportList = m_gathered.ImportList;
    job.ImportMinDepth = m_gathered.ImportMinDepth;
    // The data key of the current folder is preferred; its tree key stands in when the data key is
    // empty.
    job.DestinationId = m_memo.aktNode.DataKey.isEmpty() ? m_memo.aktNode.Key
                                                         : m_memo.aktNode.DataKey;
    job.HtmlChosen = chk[HtmlBox]->isChecked();
    // Holds the page settings that StartImportAssistent copied in before the dialog was shown.
    job.CodeStandard = CodeImportString;
    job.SuppressQuestions = chkDisplayNoErrors->isChecked();
    ImportRun::Callbacks callbacks;
    // Captures locals by reference, which holds because Run is called within this function. The
    // number is a position and not a step: 3 with a total of 12 sets the bar to 3 and shows "3 of
    // 12".
    callbacks.progress = [&](int number, const QString &path) {
        prgs->UpdateTo(number);
        lblZ->setText(QString::number(number) + u" of "_s + QString::number(total));
        hovD->setText(path);
        // The page keeps painting between files; clicks and keys wait for the end.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The callback gets the title first, while ShowMsg takes the text first. Only Yes lets the
    // import go on.
    callbacks.askGoOn = [](const QString &title, const QString &text) {
        return Global::ShowMsg(text, YesNoExclamation, title) == Yes;
    };
    const ImportRun::Outcome outcome = ImportRun::Run(m_memo, job, callbacks);

    m_host.memoTree().EditTree(u"Refresh"_s);
    // The node is looked up by key after the refresh and not kept from before it. If the key is no
    // longer found, nothing is expanded.
    if (const platform::TreeNode node = m_host.memoTree().treMemo().node(m_memo.aktNode.Key))
        node.setExpanded(true);

    hovD->hide();
    QString result
            = u"The document import was successful.\n\nClick on \"Close\" to exit the wizard."_s;
    // The header depends on how far the run came, the text below on the error count, so a run can
    // be "Finished." and still show a log. Stopping at 5 of 12 files gives the aborted header, and
    // so does a stop reported with all 12 reached.
    lblHeader->setText(outcome.Reached == total && !outcome.Stopped
                               ? u"Finished."_s
                               : u"The import was on "_s + QString::number(outcome.Reached)
                                         + u" of "_s + QString::number(total)
                                         + u" Files aborted!"_s);
    if (outcome.ImportErrorCount == 0) {
        result.prepend(u"The import was carried out correctly...\n"_s);
    } else {
        result.prepend(u"The import is completed.\n"_s);
        txtErr->setPlainText(outcome.ImportErrorLog + u"---\r\n"_s
                             + QString::number(outcome.ImportErrorCount) + u" Import Errors."_s);
        txtErr->show();
        cmdCopy2Clp->show();
        result += u"\n\nError log:"_s;
    }
    lblResult->setText(result);
    cmdWiz[FinishButton]->setText(u"Close"_s);
    QApplication::beep();
    cmdWiz[FinishButton]->setEnabled(true);
    // Cleared last, once the page is complete. Together with m_ran it makes the next click on the
    // button close the dialog.
    m_running = false;
    m_ran = true;
}

void wizImport::showHelp()
{
    HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
}

void wizImport::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        showHelp();
        return;
    }
    // Escape is handled by the base class, which calls reject, so the guard there covers it.
    QDialog::keyPressEvent(event);
}

void wizImport::closeEvent(QCloseEvent *event)
{
    // The run works on the window's controls: it cannot be closed under it.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Cancel and Escape come here without a close event, so the guard of closeEvent is needed a second
// time. While m_running is set the call does nothing.
void wizImport::reject()
{
    if (!m_running)
        QDialog::reject();
}

// Entry point for the host's window. MemoChange must come before the wizard is constructed,
// because the constructor can already make the memo's folder the current node; if it returns
// false, no wizard opens.
void StartImportAssistent(ImportWizardHost &host)
{
    // The wizard opens on the current memo's folder: the memo is left as by any other road.
    if (!host.MemoChange())
        return;
    // Imported code documents take their margins, orientation and colour choice from the print
    // options for code pages.
    const MemoPageSetup::PrintOptions standard
            = MemoPageSetup::ReadPrintOptions(MemoPageSetup::PageDialog::Code,
                                              host.session().PageSizeCodeList);
    wizImport wizard(host, &host.window());
    // These values have to be in place before Exec, since RunImport passes them on from inside the
    // modal loop.
    wizard.CodeImportString.BottomMargin = standard.MarginBottom;
    wizard.CodeImportString.LeftMargin = standard.MarginLeft;
    wizard.CodeImportString.RightMargin = standard.MarginRight;
    wizard.CodeImportString.TopMargin = standard.MarginTop;
    wizard.CodeImportString.Landscape = standard.Landscape;
    wizard.CodeImportString.NoColorPrint = standard.WithoutColours;
    wizard.CodeImportString.Contrast = standard.Contrast;
    platform::ModalWait::Exec(wizard, u"wizImport"_s);
}

} // namespace qx
