/*
 * Leads the user through four stacked pages (welcome, kind, title and password, summary) and then
 * registers a new memo database through ServerCatalogue. The four cmdWiz buttons all end in
 * cmdWiz_Click, which changes the page and lets showPage set the buttons and the focus to match.
 * The input stays in the controls themselves: the summary and CreateDatabase read it from there.
 * The title is looked up on leaving page 2, and Create can still refuse it at the end. After the
 * one attempt to create, the Finish button serves as Close.
 */
#include "wizNewDB.h"

#include "ServerCatalogue.h"

#include <controls/TWXFrame.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <platform/ado/AdoError.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int WizardHelpTopic = 16;

// Index of the last page, valid both for tabTab and for fraTop, since createControls fills the two
// in the same order.
constexpr int SummaryPage = 3;
const QString CheckEntryTitle = u"Check Entry..."_s;

// The label is made without a parent; adding it to a page's layout hands it to that page, which
// then deletes it.
QLabel *noteLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The connection is kept by reference and must outlive the dialog. Form_Load may already press
// Next, so the controls have to exist before it is called.
wizNewDB::wizNewDB(platform::ado::Connection &conn, ServerUser user, QWidget *parent)
    : QDialog(parent)
    , m_conn(conn)
    , m_user(std::move(user))
{
    setObjectName(u"wizNewDB"_s);
    createControls();
    Form_Load();
}

wizNewDB::~wizNewDB() = default;

// Runs the wizard modally on the stack and returns nothing, so a caller that needs to know whether
// a database was added has to look for itself.
void wizNewDB::Init(platform::ado::Connection &conn, const ServerUser &user, QWidget *parent)
{
    wizNewDB wizard(conn, user, parent);
    platform::ModalWait::Exec(wizard, u"wizNewDB"_s);
}

void wizNewDB::createControls()
{
    setWindowTitle(u"Quillbox :: Database Wizard"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    tabTab = new QStackedWidget;
    tabTab->setObjectName(u"tabTab"_s);
    // showPage puts the focus on the stack itself on the pages that have no text field to start
    // in.
    tabTab->setFocusPolicy(Qt::StrongFocus);
    const QString headings[] = {u"Add Database"_s,
                                u"Step 1 of 3: Type of Memo Database"_s,
                                u"Step 2 of 3: Database Title and Password Protection"_s,
                                u"Step 3 of 3: Summary"_s};
    std::array<QVBoxLayout *, 4> pages{};
    for (int i = 0; i < 4; ++i) {
        auto *page = new QWidget;
        pages[i] = new QVBoxLayout(page);
        pages[i]->addWidget(headingFrame(i, headings[i], page));
        tabTab->addWidget(page);
    }

    fillWelcomePage(*pages[0]);
    fillKindPage(*pages[1]);
    fillDataPage(*pages[2]);
    fillSummaryPage(*pages[3]);
    cmdHelp = new QPushButton(u"Help <F1>"_s);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        HelpSystem::ShowHelp(WizardHelpTopic, u"Main"_s);
    });
    const QString captions[] = {u"Cancel"_s, u"< &Back"_s, u"&Next >"_s, u"&Finish"_s};
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    // The index is the button's meaning in cmdWiz_Click: 0 Cancel, 1 Back, 2 Next, 3 Finish. Other
    // methods address the buttons by these numbers too, so the order of the captions must not
    // change alone.
    for (int i = 0; i < 4; ++i) {
        cmdWiz[i] = new QPushButton(captions[i]);
        cmdWiz[i]->setObjectName(u"cmdWiz(%1)"_s.arg(i));
        // Dialog buttons are auto-default in Qt; switching that off keeps Enter in a text field
        // from pressing one of these four.
        cmdWiz[i]->setAutoDefault(false);
        buttons->addWidget(cmdWiz[i]);
        connect(cmdWiz[i], &QPushButton::clicked, this, [this, i] { cmdWiz_Click(i); });
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabTab, 1);
    layout->addLayout(buttons);
    setFixedSize(platform::twipsToPixels(7920), platform::twipsToPixels(4470));
}

TWXFrame *wizNewDB::headingFrame(int index, const QString &caption, QWidget *page)
{
    auto *frame = new TWXFrame(page);
    frame->setObjectName(u"fraTop(%1)"_s.arg(index));
    QFont font = page->font();
    font.setBold(true);
    frame->setCaptionFont(font);
    frame->setCaption(caption);
    // The caption bar alone: the page's controls follow below it.
    frame->resize(frame->width(), frame->CaptionPixels());
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Kept so that finish can turn the summary page's heading into the result.
    fraTop[index] = frame;
    return frame;
}

void wizNewDB::fillWelcomePage(QVBoxLayout &page)
{
    page.addWidget(noteLabel(u"A Memo database holds your memos in a tree of folders. On the "
                             u"SQL Server several users can share "
                             "a public Memo database, or you keep a personal one for "
                             "yourself.\n\nThis wizard registers a new Memo "
                             "database in a few steps."_s));
    page.addStretch();
    chkInfo = new QCheckBox(u"Show this information again."_s);
    chkInfo->setObjectName(u"chkInfo"_s);
    page.addWidget(chkInfo);
    // Listens to clicked, which setChecked does not emit, so loading the stored state in Form_Load
    // does not write the setting back. Unticking stores "0", and the next wizard starts on page 1.
    connect(chkInfo, &QCheckBox::clicked, this, [this](bool on) {
        Global::WriteSetting(u"MsgAgainInfoNewDB"_s, on ? u"1"_s : u"0"_s);
    });
}

void wizNewDB::fillKindPage(QVBoxLayout &page)
{
    page.addWidget(noteLabel(
            u"Quillbox offers the possibility to create a personal or a public Memo database. \r\n"
            "You may be able to change type and access permissions via the Administration later "
            "at any time."_s));
    const QString kinds[] = {u"Public Memo Database"_s, u"Personal Memo Database"_s};
    const QString kindNotes[] = {
            u"A public Memo database is accessible to all users\r\nthat are part of the same user "
            "groups as the creator."_s,
            u"A personal Memo database is user-related\r\nand not accessible to other users."_s};
    // Both buttons end up under the same page widget, and Qt makes sibling radio buttons
    // exclusive. That is why the rest of the code asks optDBTyp[1] alone: checked means personal,
    // otherwise public.
    for (int i = 0; i < 2; ++i) {
        optDBTyp[i] = new QRadioButton(kinds[i]);
        optDBTyp[i]->setObjectName(u"optDBTyp(%1)"_s.arg(i));
        page.addWidget(optDBTyp[i]);
        auto *note = noteLabel(kindNotes[i]);
        note->setContentsMargins(24, 0, 0, 8);
        page.addWidget(note);
    }
    page.addStretch();
}

void wizNewDB::fillDataPage(QVBoxLayout &page)
{
    auto *form = new QFormLayout;
    txtDBName = new QLineEdit(u"New Memo Database"_s);
    txtDBName->setObjectName(u"txtDBName"_s);
    txtDBInf = new QLineEdit;
    txtDBInf->setObjectName(u"txtDBInf"_s);
    txtPWD = new QLineEdit;
    txtPWD->setObjectName(u"txtPWD"_s);
    txtPWDWdh = new QLineEdit;
    txtPWDWdh->setObjectName(u"txtPWDWdh"_s);
    for (QLineEdit *box : {txtPWD, txtPWDWdh}) {
        box->setEchoMode(QLineEdit::Password);
        // Outer blanks are dropped once editing ends, so " abc " and "abc" count as the same
        // password.
        connect(box, &QLineEdit::editingFinished, box, [box] {
            box->setText(box->text().trimmed());
        });
    }
    form->addRow(u"Title of Memo Database:"_s, txtDBName);
    form->addRow(u"Description (Optional):"_s, txtDBInf);
    form->addRow(u"* Password:"_s, txtPWD);
    form->addRow(u"Confirm Password:"_s, txtPWDWdh);
    page.addLayout(form);
    page.addWidget(
            noteLabel(u"* If you do not wish to have a password, leave these two fields blank."_s));
    page.addStretch();
    // The Next button does not exist yet while this page is built. The proposed title is set
    // before this connection is made, so the handler cannot run too early. A title of three spaces
    // trims to nothing and turns Next off.
    connect(txtDBName, &QLineEdit::textChanged, this, [this](const QString &text) {
        cmdWiz[2]->setEnabled(!text.trimmed().isEmpty());
    });
}

void wizNewDB::fillSummaryPage(QVBoxLayout &page)
{
    page.addWidget(noteLabel(
            u"The wizard possesses all necessary information now.\nPlease click on \"Finish\"."_s));
    for (int i = 0; i < 3; ++i) {
        lblAssist[i] = new QLabel;
        lblAssist[i]->setObjectName(u"lblAssist(%1)"_s.arg(i));
        page.addWidget(lblAssist[i]);
    }
    auto *result = new QHBoxLayout;
    picOK = new QLabel;
    picOK->setObjectName(u"picOK"_s);
    picOK->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32));
    PicErr = new QLabel;
    PicErr->setObjectName(u"PicErr"_s);
    PicErr->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32));
    lblSummary = new QLabel;
    lblSummary->setObjectName(u"lblSummary"_s);
    result->addWidget(picOK);
    result->addWidget(PicErr);
    result->addWidget(lblSummary, 1);
    page.addLayout(result);
    lblErr = new QLabel;
    lblErr->setObjectName(u"lblErr"_s);
    lblErr->setWordWrap(true);
    page.addWidget(lblErr);
    page.addStretch();
}

// Sets the starting state: page 0, result pictures hidden, Back and Finish off. The pictures stay
// hidden until finish shows one of them.
void wizNewDB::Form_Load()
{
    tabTab->setCurrentIndex(0);
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    PicErr->hide();
    picOK->hide();
    lblErr->clear();
    cmdWiz[1]->setEnabled(false);
    cmdWiz[3]->setEnabled(false);
    // Only the kinds the user may create can be chosen.
    const bool mayPublic = ServerUser::Covers(m_user.CanInsDB, false);
    const bool mayPersonal = ServerUser::Covers(m_user.CanInsDB, true);
    optDBTyp[0]->setEnabled(mayPublic);
    optDBTyp[1]->setEnabled(mayPersonal);
    // Public is the preselected kind wherever it is allowed; without that right the choice falls
    // on personal.
    optDBTyp[mayPublic ? 0 : 1]->setChecked(true);
    // A missing setting counts as "1", and just the exact text "0" skips the welcome page. The
    // skip goes through the Next button's code, so showPage runs and Back becomes available to
    // reach the welcome page after all.
    const bool showInfo = Global::ReadSetting(u"MsgAgainInfoNewDB"_s, u"1"_s).toString() != u"0"_s;
    chkInfo->setChecked(showInfo);
    if (!showInfo)
        cmdWiz_Click(2);
}

void wizNewDB::cmdWiz_Click(int index)
{
    switch (index) {
    case 0:
        reject();
        return;
    case 1:
        // Cannot go below page 0, because Back is disabled there by Form_Load and showPage.
        tabTab->setCurrentIndex(tabTab->currentIndex() - 1);
        // The summary page switched Next off, so stepping back from it has to switch it on again.
        cmdWiz[2]->setEnabled(true);
        break;
    case 2:
        // Trimmed on each Next, whatever the page, so the password comparison, the title lookup
        // and the summary all work on the same text that CreateDatabase reads later.
        txtDBName->setText(txtDBName->text().trimmed());
        txtPWD->setText(txtPWD->text().trimmed());
        txtPWDWdh->setText(txtPWDWdh->text().trimmed());
        // Page 2 is the one page with a check before leaving it. On refusal the return also skips
        // showPage, so the focus is not moved.
        if (tabTab->currentIndex() == 2 && !leavePage2())
            return;
        tabTab->setCurrentIndex(tabTab->currentIndex() + 1);
        break;
    case 3:
        finish();
        return;
    }
    showPage(tabTab->currentIndex());
}

// Compares the passwords first, which needs no server, and then asks the catalogue for the title
// among databases of the chosen kind. Two blank passwords are equal and pass, meaning no
// protection.
bool wizNewDB::leavePage2()
{
    if (txtPWD->text() != txtPWDWdh->text()) {
        Global::ShowMsg(u"The two passwords are not identical."_s, 48, CheckEntryTitle);
        return false;
    }
    bool taken = false;
    const bool checked = Global::Trap(u"wizNewDB"_s, [&] {
        taken = ServerCatalogue(m_conn, m_user)
                        .TitleTaken(txtDBName->text(), optDBTyp[1]->isChecked());
    });
    if (checked && taken)
        Global::ShowMsg(u"The title already exists.\r\rPlease enter a different title."_s,
                        48,
                        CheckEntryTitle);
    // A lookup that did not complete keeps the user on the page as well: taken is still false
    // then, so checked has to be tested along with it.
    return checked && !taken;
}

void wizNewDB::showPage(int page)
{
    cmdWiz[1]->setEnabled(page > 0);
    cmdWiz[3]->setEnabled(page == SummaryPage);
    if (page == SummaryPage) {
        cmdWiz[2]->setEnabled(false);
        // All three lines are written anew on each visit before the bullet is put in front, so
        // going back and forth does not pile up bullets. The password itself is not copied to the
        // page.
        lblAssist[0]->setText(u"Title: '"_s + txtDBName->text() + u"'"_s);
        lblAssist[1]->setText(optDBTyp[1]->isChecked() ? optDBTyp[1]->text() : optDBTyp[0]->text());
        lblAssist[2]->setText(u"Password Protection: "_s
                              + (txtPWD->text().isEmpty() ? u"<No>"_s : u"<Yes>"_s));
        for (QLabel *line : lblAssist)
            line->setText(u"\u2022 "_s + line->text());
    }
    if (page == 2) {
        txtDBName->setFocus();
        // With the whole title selected, typing replaces the proposed name at once.
        txtDBName->selectAll();
    } else {
        tabTab->setFocus();
    }
}

void wizNewDB::finish()
{
    // The button's caption is the state: the first click finds "&Finish" and tries to create, the
    // second finds "&Close" and ends the dialog. Changing the caption text means changing it in
    // both places. A failed attempt also leaves "&Close", so trying again takes a new wizard.
    if (cmdWiz[3]->text() == u"&Close"_s) {
        accept();
        return;
    }
    cmdWiz[3]->setText(u"&Close"_s);
    cmdWiz[0]->setEnabled(false);
    cmdWiz[1]->setEnabled(false);
    if (CreateDatabase()) {
        fraTop[SummaryPage]->setCaption(u"Finished."_s);
        picOK->show();
        lblSummary->setText(u"The new Memo Database was created successfully."_s);
    } else {
        fraTop[SummaryPage]->setCaptionFontColor(0x000000C0);
        fraTop[SummaryPage]->setCaption(u"Error on creating a new Memo database."_s);
        PicErr->show();
        lblSummary->setText(u"The Memo Database could not be created."_s);
    }
}

// Returns true just for Outcome::Done. Otherwise it puts the reason into lblErr and returns false,
// and finish adds the general failure text.
bool wizNewDB::CreateDatabase()
{
    // The values go in by position: title, description, personal flag, password.
    CatalogueProperties properties{txtDBName->text(),
                                   txtDBInf->text(),
                                   optDBTyp[1]->isChecked(),
                                   txtPWD->text()};
    try {
        switch (ServerCatalogue(m_conn, m_user).Create(properties)) {
        case ServerCatalogue::Outcome::Done:
            return true;
        // Can occur although page 2 found the title free, for instance when another user registers
        // the same title in between.
        case ServerCatalogue::Outcome::TitleTaken:
            lblErr->setText(u"The title already exists."_s);
            return false;
        default:
            lblErr->setText(u"You may not create a Memo database of this type."_s);
            return false;
        }
    } catch (const platform::ComError &error) {
        lblErr->setText(u"Error #%1\r\n%2"_s.arg(error.Number).arg(error.Description));
    } catch (const std::exception &error) {
        lblErr->setText(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void wizNewDB::keyPressEvent(QKeyEvent *event)
{
    // Keys that HelpKey does not take go on to QDialog, which for example closes the dialog on
    // Escape.
    if (!HelpSystem::HelpKey(event, WizardHelpTopic))
        QDialog::keyPressEvent(event);
}

} // namespace qx
