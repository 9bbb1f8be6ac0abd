/*
 * Checks the text of an editor piece by piece in a modal dialog and lets the user settle each
 * wrong word. Init builds the dialog and starts two timers: one drives CheckText through short
 * slices of m_run, the other asks whether the text under check is still valid. A wrong word stops
 * the scan timer and fills the fields. The Change and Ignore handlers hand the decision to m_run
 * and start the timer again. Each way out of the check goes through finish, and the state of
 * m_run, not the dialog code, tells Init whether to announce completion.
 */
#include "frmSpellCheck.h"

#include <controls/TWXProgress.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/MSubclass.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/spell/SpellDictionary.h>
#include <platform/spell/SpellDictionaryKeeper.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int InformationOk = 64;
constexpr int ExclamationOk = 48;
// Shown as an ordinary list entry when there is nothing to suggest. lstSuggestions_Click
// recognises it by its text, so both places must use this one constant.
const QString NoSuggestions = u"No suggestions found."_s;
// Pieces examined between two looks at the window: keeps it responsive on long memos.
constexpr int PiecesPerSlice = 200;

} // namespace

// m_run gets a lambda that reads m_dictionary, which is held by reference: the dictionary must
// outlive the dialog. target.editor is dereferenced here, so it must not be null; Init tests that
// first.
frmSpellCheck::frmSpellCheck(const SpellCheckTarget &target,
                             const platform::spell::SpellDictionary &dictionary,
                             QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dictionary(dictionary)
    , m_run(
              *target.editor,
              [this](const QString &piece) { return m_dictionary.isSpelledRight(piece); },
              target.stillTheSame,
              target.mayChange)
{
    setObjectName(u"frmSpellCheck"_s);
    setWindowTitle(u"   Check Spelling..."_s);
    // The whole program waits: nothing else may change the memo while the check selects in it.
    setWindowModality(Qt::ApplicationModal);
    createControls();
    m_tmrScan = new QTimer(this);
    m_tmrScan->setObjectName(u"tmrScan"_s);
    // With interval 0 the timer fires on each pass of the event loop once waiting events are
    // handled, so clicks and repaints get their turn between two slices.
    m_tmrScan->setInterval(0);
    connect(m_tmrScan, &QTimer::timeout, this, &frmSpellCheck::CheckText);
    m_tmrWatch = new QTimer(this);
    m_tmrWatch->setObjectName(u"tmrWatch"_s);
    // Five looks a second notice a changed target even while the scan timer rests and the user is
    // still deciding.
    m_tmrWatch->setInterval(200);
    connect(m_tmrWatch, &QTimer::timeout, this, &frmSpellCheck::watchTarget);
    // Queued, so that watchTarget runs from the event loop and not in the middle of the editor's
    // destruction.
    connect(target.editor,
            &QObject::destroyed,
            this,
            &frmSpellCheck::watchTarget,
            Qt::QueuedConnection);
    platform::IgnoreErrors(
            [&] { Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false); });
}

frmSpellCheck::~frmSpellCheck() = default;

void frmSpellCheck::createControls()
{
    fraCheck = new QGroupBox(u"Not in Dictionary "_s, this);
    fraCheck->setObjectName(u"fraCheck"_s);
    txtWrongWord = new QLineEdit(fraCheck);
    txtWrongWord->setObjectName(u"txtWrongWord"_s);
    txtWrongWord->setFrame(false);
    txtWrongWord->setReadOnly(true);
    (new QVBoxLayout(fraCheck))->addWidget(txtWrongWord);

    fraSuggestion = new QGroupBox(u"Suggestions "_s, this);
    fraSuggestion->setObjectName(u"fraSuggestion"_s);
    lstSuggestions = new QListWidget(fraSuggestion);
    lstSuggestions->setObjectName(u"lstSuggestions"_s);
    lblInfo = new QLabel(u"Replace with"_s, fraSuggestion);
    lblInfo->setObjectName(u"lblInfo"_s);
    lblInfo->setTextFormat(Qt::PlainText);
    txtNewWord = new QLineEdit(fraSuggestion);
    txtNewWord->setObjectName(u"txtNewWord"_s);
    txtNewWord->setFrame(false);
    lblInfo->setBuddy(txtNewWord);
    auto *suggestionLayout = new QVBoxLayout(fraSuggestion);
    suggestionLayout->addWidget(lstSuggestions);
    suggestionLayout->addWidget(lblInfo);
    suggestionLayout->addWidget(txtNewWord);

    const auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // QDialog makes its buttons auto-default, and Enter in the replacement field would then
        // press one of them. Switched off, a decision needs a deliberate click.
        b->setAutoDefault(false);
        return b;
    };
    cmdChange[0] = button(u"Change"_s, u"cmdChange0"_s);
    cmdChange[1] = button(u"Change All"_s, u"cmdChange1"_s);
    cmdIgnore[0] = button(u"&Ignore Once"_s, u"cmdIgnore0"_s);
    cmdIgnore[1] = button(u"I&gnore All"_s, u"cmdIgnore1"_s);
    cmdAbort = button(u"Cancel"_s, u"cmdAbort"_s);
    Progress = new TWXProgress(this);
    Progress->setObjectName(u"Progress"_s);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {cmdChange[0], cmdChange[1], cmdIgnore[0], cmdIgnore[1]})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdAbort);
    auto *grid = new QGridLayout(this);
    grid->addWidget(fraCheck, 0, 0);
    grid->addWidget(fraSuggestion, 1, 0);
    grid->addLayout(buttons, 0, 1, 2, 1);
    grid->addWidget(Progress, 2, 0, 1, 2);

    for (int i = 0; i < 2; ++i) {
        connect(cmdChange[i], &QPushButton::clicked, this, [this, i] { cmdChange_Click(i); });
        connect(cmdIgnore[i], &QPushButton::clicked, this, [this, i] { cmdIgnore_Click(i); });
    }
    connect(cmdAbort, &QPushButton::clicked, this, &frmSpellCheck::reject);
    // Reacts to the current row, so arrow keys and setCurrentRow fill the replacement field just
    // as a mouse click does.
    connect(lstSuggestions,
            &QListWidget::currentRowChanged,
            this,
            &frmSpellCheck::lstSuggestions_Click);
    connect(txtNewWord, &QLineEdit::textChanged, this, &frmSpellCheck::txtNewWord_Change);
    // The field starts empty and has sent no textChanged yet, so the Change buttons are set to
    // their disabled start state by hand.
    txtNewWord_Change();
}

void frmSpellCheck::Init(const SpellCheckTarget &target,
                         platform::spell::SpellDictionaryKeeper &dictionaries,
                         QWidget *parent)
{
    if (!target.editor)
        return;
    MSubclass::Hourglass(true);
    const platform::spell::SpellDictionary &dictionary = dictionaries.dictionary();
    if (!dictionary.isOpen()) {
        QApplication::beep();
        // The busy cursor is taken back before the message on this path too, as each true needs
        // its false.
        MSubclass::Hourglass(false);
        Global::ShowMsg(u"The spell checker is available on this PC only if a Hunspell dictionary "
                        u"is installed."_s,
                        InformationOk,
                        u"The Spell Checker is not available."_s);
        return;
    }
    const bool ofTheLocale = dictionary.isOfTheLocale();
    frmSpellCheck dialog(target, dictionary, parent);
    MSubclass::Hourglass(false);
    // Said once for the whole check: another language's dictionary reports most words.
    if (!ofTheLocale)
        Global::ShowMsg(u"The desired dictionary is not installed.\rPlease install the Hunspell "
                        u"dictionary of your language."_s,
                        ExclamationOk,
                        u"Action not executable."_s);
    // The timers start only after the language message, so no text is scanned and no word selected
    // before the user has read it.
    dialog.m_tmrScan->start();
    dialog.m_tmrWatch->start();
    platform::ModalWait::Exec(dialog, u"frmSpellCheck"_s);
    dialog.m_tmrScan->stop();
    dialog.m_tmrWatch->stop();
    // Only a run in state Finished is announced; a check ended in another state closes without a
    // word.
    if (dialog.state() == SpellCheckRun::State::Finished)
        Global::ShowMsg(u"The spell check has been completed."_s,
                        InformationOk,
                        u"For your information!"_s);
}

// One tick of the scan timer. A text of 450 pieces without a wrong word needs at least three
// ticks, as a slice covers at most 200. The timer runs on while the state is Scanning; Waiting
// hands over to the user, and whatever else comes back ends the dialog.
void frmSpellCheck::CheckText()
{
    // Read anew for each slice, so a count altered by a replacement is taken in. The lower bound
    // of 1 keeps the bar's range from being zero for an empty text.
    Progress->setMaxValue(std::max(1, m_run.pieceCount()));
    const SpellCheckRun::State state = m_run.scan(PiecesPerSlice);
    Progress->UpdateTo(m_run.piecesDone());
    if (state == SpellCheckRun::State::Scanning)
        return;
    m_tmrScan->stop();
    if (state == SpellCheckRun::State::Waiting)
        ShowWrongWord();
    else
        finish();
}

void frmSpellCheck::ShowWrongWord()
{
    txtWrongWord->clear();
    lstSuggestions->clear();
    txtNewWord->clear();
    const QString word = m_run.wrongWord();
    txtWrongWord->setText(word);
    const QStringList suggestions = m_dictionary.suggestions(word);
    if (suggestions.isEmpty()) {
        // The replacement field stays empty here, which keeps both Change buttons disabled until
        // the user types a word.
        lstSuggestions->addItem(NoSuggestions);
    } else {
        lstSuggestions->addItems(suggestions);
        lstSuggestions->setCurrentRow(0);
        txtNewWord->setText(suggestions.first());
    }
    txtNewWord->setFocus();
}

// Trimming serves only this test: three blanks count as empty, so a word cannot be replaced by
// nothing or by blanks. Where mayChange is false, the buttons stay disabled whatever is typed.
void frmSpellCheck::txtNewWord_Change()
{
    const bool enabled = m_run.mayChange() && !txtNewWord->text().trimmed().isEmpty();
    cmdChange[0]->setEnabled(enabled);
    cmdChange[1]->setEnabled(enabled);
}

void frmSpellCheck::lstSuggestions_Click()
{
    const QListWidgetItem *item = lstSuggestions->currentItem();
    if (!item)
        return;
    txtNewWord->setText(item->text() == NoSuggestions ? QString() : item->text());
}

void frmSpellCheck::cmdChange_Click(int index)
{
    // The buttons stay enabled while the scan goes on, since the field keeps its text until the
    // next wrong word. This test drops a second click that arrives before a new word is waiting.
    if (m_run.state() != SpellCheckRun::State::Waiting)
        return;
    if (index == 1)
        m_run.changeAll(txtNewWord->text());
    else
        m_run.change(txtNewWord->text());
    txtNewWord->setFocus();
    m_tmrScan->start();
}

void frmSpellCheck::cmdIgnore_Click(int index)
{
    if (m_run.state() != SpellCheckRun::State::Waiting)
        return;
    if (index == 1)
        m_run.ignoreAll();
    else
        m_run.ignore();
    txtNewWord->setFocus();
    m_tmrScan->start();
}

// Cancel, Esc and the window's close button all arrive here. The run is cancelled first because
// finish takes the dialog's result code from its state.
void frmSpellCheck::reject()
{
    m_run.cancel();
    finish();
}

void frmSpellCheck::watchTarget()
{
    if (!m_run.isStillValid())
        finish();
}

void frmSpellCheck::finish()
{
    // Both timers stop first, so neither can call back into a dialog that is being closed.
    m_tmrScan->stop();
    m_tmrWatch->stop();
    m_run.clearSelection();
    txtWrongWord->clear();
    lstSuggestions->clear();
    txtNewWord->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{lblInfo,
                                                       fraCheck,
                                                       fraSuggestion,
                                                       cmdChange[0],
                                                       cmdChange[1],
                                                       cmdIgnore[0],
                                                       cmdIgnore[1],
                                                       cmdAbort})
        w->setEnabled(false);
    done(m_run.state() == SpellCheckRun::State::Finished ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace qx
