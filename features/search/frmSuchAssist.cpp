/*
 * A dialog that puts a search query together as plain text in txtSuch. Keywords, special fields
 * and added words or dates each rewrite that text through the SearchAssistQuery functions, while
 * fill goes the other way and sets the controls from a query. m_filling keeps such programmatic
 * changes from being written back into the query, and m_fieldTags holds the token read for each
 * special field. Both closing buttons tidy the query and leave their index in m_result.
 */
#include "frmSuchAssist.h"

#include "SearchAssistQuery.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace Q = SearchAssistQuery;

namespace {

constexpr int HelpTopic = 12;
// Each 0 takes an optional digit and "_" stands for a blank, so an untouched field displays
// "__.__.__". That is why the code reads displayText and removes "." and "_" to see whether
// anything was typed.
const QString DateMask = u"00.00.00;_"_s;

// The special fields' labels, in their order; the attachments' label names the archive on a
// server.
const char16_t *const FieldLabels[] = {u"Description", u"Comment",
                                       u"File name or comment on attachments",
                                       u"Contents of archive files"};
// Which lblInfo labels the fields have.
constexpr int FieldLabelIndex[] = {5, 6, 7, 3};

} // namespace

frmSuchAssist::frmSuchAssist(MemoSession &session, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(u"frmSuchAssist"_s);
    setWindowTitle(u" Enhanced Search Dialog"_s);
    m_dateOrder = QueryDate::DateOrderOf(Global::DateFormat);
    // The controls must exist before Form_Load, which fills the option box and the keyword list.
    // The list in turn must be filled before fill can select keywords in it.
    createControls();
    Form_Load();
}

QPushButton *frmSuchAssist::clearButton(const QString &name)
{
    auto *button = new QPushButton(u"×"_s, this);
    button->setObjectName(name);
    button->setToolTip(u"Clear"_s);
    // Push buttons in a QDialog are auto-default, so Enter in a line edit would click one of them.
    // eventFilter gives Enter its own meaning here.
    button->setAutoDefault(false);
    button->setFixedWidth(28);
    return button;
}

void frmSuchAssist::createControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
            u"This tool allows you to make your search even more precise and to limit it more."_s, this);
    intro->setObjectName(u"lblInf0"_s);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // Files each label under its number in lblInfo, which Form_Load uses to reach two of them
    // later. The numbers do not follow the layout order.
    const auto label = [this](int index, const QString &text) {
        lblInfo[size_t(index)] = new QLabel(text, this);
        lblInfo[size_t(index)]->setObjectName(u"lblInfo%1"_s.arg(index));
        return lblInfo[size_t(index)];
    };
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns, 1);

    auto *keywords = new QVBoxLayout;
    auto *keywordTitle = new QHBoxLayout;
    keywordTitle->addWidget(label(8, u"Keywords"_s));
    keywordTitle->addWidget(label(4, u"(Multiple selection possible!)"_s));
    keywordTitle->addStretch();
    keywords->addLayout(keywordTitle);
    lstKeywords = new QListWidget(this);
    lstKeywords->setObjectName(u"lstKeywords"_s);
    lstKeywords->setSelectionMode(QAbstractItemView::MultiSelection);
    keywords->addWidget(lstKeywords);
    columns->addLayout(keywords, 2);

    auto *fields = new QGridLayout;
    for (int i = 0; i < Q::FieldCount; ++i) {
        // Each field takes two grid rows, the label above the edit and its clear button: field 1
        // uses rows 2 and 3.
        fields->addWidget(label(FieldLabelIndex[i], QString::fromUtf16(FieldLabels[i])), 2 * i, 0, 1, 2);
        txtSpecial[size_t(i)] = new QLineEdit(this);
        txtSpecial[size_t(i)]->setObjectName(u"txtSpecial%1"_s.arg(i));
        txtSpecial[size_t(i)]->installEventFilter(this);
        fields->addWidget(txtSpecial[size_t(i)], 2 * i + 1, 0);
        cmdEmpty[size_t(i)] = clearButton(u"cmdEmpty%1"_s.arg(i));
        fields->addWidget(cmdEmpty[size_t(i)], 2 * i + 1, 1);
        connect(txtSpecial[size_t(i)], &QLineEdit::textChanged, this, [this, i] { txtSpecial_Change(i); });
        connect(cmdEmpty[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdEmpty_Click(i); });
    }
    columns->addLayout(fields, 3);

    auto *criteria = new QGridLayout;
    criteria->addWidget(label(1, u"Search Option:"_s), 0, 0);
    cboAddWord = new QComboBox(this);
    cboAddWord->setObjectName(u"cboAddWord"_s);
    criteria->addWidget(cboAddWord, 0, 1);
    criteria->addWidget(label(0, u"Search Key:"_s), 1, 0);
    auto *key = new QHBoxLayout;
    txtAddWord = new QLineEdit(this);
    txtAddWord->setObjectName(u"txtAddWord"_s);
    txtAddWord->installEventFilter(this);
    key->addWidget(txtAddWord);
    mskDat = new QLineEdit(this);
    mskDat->setObjectName(u"mskDat"_s);
    mskDat->installEventFilter(this);
    // Shares its place with txtAddWord; the chosen search option decides which of the two is
    // shown.
    mskDat->hide();
    key->addWidget(mskDat);
    cmdAdd = new QPushButton(u"Add Criteria"_s, this);
    cmdAdd->setObjectName(u"cmdAdd"_s);
    cmdAdd->setAutoDefault(false);
    key->addWidget(cmdAdd);
    criteria->addLayout(key, 1, 1);
    criteria->addWidget(label(2, u"Complete query:"_s), 2, 0);
    auto *query = new QHBoxLayout;
    txtSuch = new QLineEdit(this);
    txtSuch->setObjectName(u"txtSuch"_s);
    query->addWidget(txtSuch);
    cmdEmptySearch = clearButton(u"cmdEmptySearch"_s);
    query->addWidget(cmdEmptySearch);
    criteria->addLayout(query, 2, 1);
    layout->addLayout(criteria);

    auto *buttons = new QHBoxLayout;
    cmdHelp = new QPushButton(u"Help <F1>"_s, this);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    cmdHelp->setAutoDefault(false);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    cmdAktion[1] = new QPushButton(u"&Apply"_s, this);
    cmdAktion[1]->setObjectName(u"cmdAktion1"_s);
    cmdAktion[1]->setEnabled(false);
    cmdAktion[0] = new QPushButton(u"C&ancel"_s, this);
    cmdAktion[0]->setObjectName(u"cmdAktion0"_s);
    for (QPushButton *b : cmdAktion) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // The answers that tests (and the modal wait) read off the buttons.
    cmdAktion[0]->setProperty("modalResult", 0);
    cmdAktion[1]->setProperty("modalResult", 1);

    // activated comes only from a choice by the user, so setCurrentIndex in Form_Load does not run
    // the handler or move the focus.
    connect(cboAddWord, &QComboBox::activated, this, [this] { cboAddWord_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmSuchAssist::cmdAdd_Click);
    connect(cmdAktion[0], &QPushButton::clicked, this, [this] { cmdAktion_Click(0); });
    connect(cmdAktion[1], &QPushButton::clicked, this, [this] { cmdAktion_Click(1); });
    connect(cmdEmptySearch, &QPushButton::clicked, this, &frmSuchAssist::cmdEmptySearch_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] { HelpSystem::ShowHelp(HelpTopic, u"Main"_s); });
    connect(lstKeywords, &QListWidget::itemSelectionChanged, this, &frmSuchAssist::lstKeywords_ItemClick);
    connect(mskDat, &QLineEdit::textChanged, this, &frmSuchAssist::mskDat_Change);
    // Not held back by m_filling, so Apply follows the query text also when fill or
    // cmdEmptySearch_Click changes it.
    connect(txtSuch, &QLineEdit::textChanged, this, [this](const QString &text) {
        cmdAktion[1]->setEnabled(!text.isEmpty());
    });
    resize(platform::twipsToPixels(7935), platform::twipsToPixels(5175));
}

void frmSuchAssist::Form_Load()
{
    platform::IgnoreErrors([&] { Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false); });
    platform::IgnoreErrors([&] {
        if (m_session.IsSQLDB) {
            txtSpecial[Q::ArchiveText]->clear();
            // By FieldLabelIndex, lblInfo[7] belongs to the third special field and lblInfo[3] to
            // the fourth.
            lblInfo[7]->setText(u"File name or comment on Archives"_s);
        } else {
            // A memo file keeps no archive.
            lblInfo[3]->hide();
            cmdEmpty[Q::ArchiveText]->hide();
            txtSpecial[Q::ArchiveText]->hide();
        }
    });
    platform::IgnoreErrors([&] {
        for (const Q::SearchOption &option : Q::SearchOptions)
            cboAddWord->addItem(QString::fromUtf16(option.text));
        cboAddWord->setCurrentIndex(0);
    });
    platform::IgnoreErrors([&] { mskDat->setInputMask(DateMask); });
    platform::IgnoreErrors([&] {
        // Leaves only this lambda; without a connection the keyword list stays empty.
        if (!m_session.DB)
            return;
        const QString table = m_session.MemoTable + u"_KWList"_s;
        // No order is asked for, so the keywords are listed as the database returns them.
        for (platform::ado::Recordset rs = m_session.DB->Execute(
                     u"SELECT %1.Bez FROM %1"_s.arg(table));
             !rs.IsEOF();
             rs.MoveNext())
            lstKeywords->addItem(rs.Value(0).toString());
    });
}

void frmSuchAssist::Init(const QString &S)
{
    fill(S);
    platform::ModalWait::Exec(*this, u"frmSuchAssist"_s);
}

// Sets the controls from the query S. Without m_filling, each setText and setSelected would run a
// handler that rewrites txtSuch halfway through. A field without a token in S keeps its text, and
// a keyword missing from the list is not selected but stays in the query, because S itself is put
// into txtSuch unchanged.
void frmSuchAssist::fill(const QString &S)
{
    m_filling = true;
    const Q::Tokens tokens = Q::ReadTokens(S);
    for (int i = 0; i < Q::FieldCount; ++i) {
        if (!tokens.tags[size_t(i)].isEmpty()) {
            txtSpecial[size_t(i)]->setText(tokens.fields[size_t(i)]);
            m_fieldTags[size_t(i)] = tokens.tags[size_t(i)];
        }
    }
    for (const QString &keyword : tokens.keywords) {
        // MatchFixedString alone ignores case, so the second flag is needed to find only the
        // exactly equal keyword.
        const QList<QListWidgetItem *> found = lstKeywords->findItems(keyword, Qt::MatchFixedString
                                                                                   | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            found.first()->setSelected(true);
    }
    txtSuch->setText(S);
    m_filling = false;
}

QString frmSuchAssist::queryText() const
{
    return txtSuch->text();
}

bool frmSuchAssist::dateShown() const
{
    // isHidden tells whether the field itself was hidden, whatever the state of the dialog;
    // isVisible would also be false while the dialog is not on screen.
    return !mskDat->isHidden();
}

// Shows the edit that suits the option and hides the other. Choosing a date option empties the
// date field each time, which cmdAdd_Click relies on after adding a date.
void frmSuchAssist::cboAddWord_Click()
{
    platform::IgnoreErrors([&] {
        const bool date = Q::SearchOptions[size_t(cboAddWord->currentIndex())].isDate;
        txtAddWord->setVisible(!date);
        mskDat->setVisible(date);
        if (date) {
            resetDateField();
            mskDat->setFocus();
            mskDat->selectAll();
        } else {
            txtAddWord->setFocus();
            txtAddWord->selectAll();
        }
    });
}

void frmSuchAssist::resetDateField()
{
    mskDat->setInputMask(DateMask);
    mskDat->clear();
}

void frmSuchAssist::cmdAdd_Click()
{
    // The box has index -1 while nothing is chosen; the first option is taken then.
    const int option = std::max(0, cboAddWord->currentIndex());
    if (!dateShown()) {
        const QString query = Q::AddWord(txtSuch->text(), option, txtAddWord->text());
        // A null query means that nothing was added: the query stays as it is and the typed text
        // is selected to be corrected.
        if (query.isNull()) {
            txtAddWord->selectAll();
        } else {
            txtSuch->setText(query);
            txtAddWord->clear();
        }
        txtAddWord->setFocus();
        return;
    }
    // Enter in the date field comes here with the focus still in it, so the check on leaving the
    // field has not run yet.
    mskDat_LostFocus();
    const QString query = Q::AddDate(txtSuch->text(), option, mskDat->displayText(), m_dateOrder);
    if (!query.isNull()) {
        txtSuch->setText(query);
        cboAddWord_Click(); // which resets the date field
    }
    mskDat->setFocus();
}

void frmSuchAssist::cmdAktion_Click(int Index)
{
    // Done before closing for Cancel too, so queryText returns the tidied text either way;
    // m_result, "0" or "1", tells the two apart.
    txtSuch->setText(Q::Tidy(txtSuch->text()));
    m_result = QString::number(Index);
    done(Index == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void frmSuchAssist::cmdEmpty_Click(int Index)
{
    platform::IgnoreErrors([&] {
        // Clearing a field that holds text sends textChanged, and txtSpecial_Change then passes
        // the empty text on to the query.
        txtSpecial[size_t(Index)]->clear();
        txtSpecial[size_t(Index)]->setFocus();
    });
}

void frmSuchAssist::cmdEmptySearch_Click()
{
    platform::IgnoreErrors([&] {
        // Keeps the clearing of the fields and the selection from writing to the query that was
        // just emptied.
        m_filling = true;
        txtSuch->clear();
        resetDateField();
        lstKeywords->clearSelection();
        // Their tokens went with the query.
        for (int i = 0; i < Q::FieldCount; ++i) {
            txtSpecial[size_t(i)]->clear();
            m_fieldTags[size_t(i)].clear();
        }
        m_filling = false;
        mskDat->setFocus();
        // The focus ends in whichever edit is shown: here in the word field, and back in the date
        // field if that one is visible.
        txtAddWord->setFocus();
        if (dateShown())
            mskDat->setFocus();
    });
}

void frmSuchAssist::lstKeywords_ItemClick()
{
    if (m_filling || lstKeywords->count() == 0)
        return;
    // The item just toggled is taken to be the current one, and its new state tells ToggleToken
    // whether it is now selected. Selecting "Tax" passes the token "{K:Tax}" with true.
    const QListWidgetItem *item = lstKeywords->currentItem();
    if (!item)
        return;
    txtSuch->setText(Q::ToggleToken(txtSuch->text(), u"{K:"_s + item->text() + u'}', item->isSelected()));
}

// Checks the date when the field loses the focus or the date is about to be added. An unchanged
// result leaves the field alone, an empty one resets it, and any other replaces what was typed.
void frmSuchAssist::mskDat_LostFocus()
{
    const QString shown = mskDat->displayText();
    const QString checked = Q::CheckDate(shown, QDate::currentDate());
    if (checked == shown)
        return;
    if (checked.isEmpty()) {
        // "__.__.__" leaves nothing after the removal, so an untouched field can be left freely;
        // "31.02.__" leaves "3102" and counts as typed.
        const bool typed = !QString(shown).remove(u'.').remove(u'_').isEmpty();
        resetDateField();
        // A date that does not exist: the user types it again.
        if (typed) {
            mskDat->setFocus();
            mskDat->selectAll();
        }
        return;
    }
    // Sends textChanged, so mskDat_Change may move the focus on to the Add button.
    mskDat->setText(checked);
}

void frmSuchAssist::mskDat_Change()
{
    platform::IgnoreErrors([&] {
        // When the focus leaves the date field this way, FocusOut makes eventFilter run
        // mskDat_LostFocus on the finished date.
        if (Q::IsCompleteDate(mskDat->displayText()))
            cmdAdd->setFocus();
    });
}

void frmSuchAssist::txtSpecial_Change(int Index)
{
    if (m_filling)
        return;
    // Runs on each change of the text, so the query follows the typing. The remembered token goes
    // along with the field's letter and its new text.
    txtSuch->setText(Q::ChangeField(txtSuch->text(),
                                    QChar(Q::FieldLetters[size_t(Index)]),
                                    txtSpecial[size_t(Index)]->text(),
                                    m_fieldTags[size_t(Index)]));
}

// Enter on a filled field adds its text, Enter on an empty one applies the query and closes. As a
// successful add empties the field, words can be entered one after another and finished with one
// more Enter.
void frmSuchAssist::addOrApply(const QString &fieldText)
{
    if (!fieldText.isEmpty())
        cmdAdd_Click();
    else
        cmdAktion_Click(1);
}

bool frmSuchAssist::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == mskDat) {
        // The event is not consumed: it goes on to the base class below, and the line edit still
        // handles its own loss of focus.
        platform::IgnoreErrors([&] { mskDat_LostFocus(); });
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtAddWord) {
                addOrApply(txtAddWord->text());
                // Consumes the key, so neither the line edit nor the dialog acts on the same
                // Enter.
                return true;
            }
            if (watched == mskDat) {
                addOrApply(QString(mskDat->displayText()).remove(u'.').remove(u'_'));
                return true;
            }
            for (QLineEdit *field : txtSpecial) {
                if (watched == field) {
                    // There is nothing to add here, since txtSpecial_Change has already put the
                    // text into the query; a further step on Apply is left to the user.
                    cmdAktion[1]->setFocus();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSuchAssist::keyPressEvent(QKeyEvent *event)
{
    if (HelpSystem::HelpKey(event, HelpTopic))
        return;
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Escape with reject alone, which leaves the query untidied and
        // m_result unset.
        cmdAktion_Click(0);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qx
