/*
 * Lists words of like meaning for a word and lets the user move from hit to hit before applying
 * one. Init fills the list and waits modally, while LookUp replaces the list with the hits of
 * another word and stores the previous one for Back. Selecting a row copies its text into txtSyn,
 * and apply returns whatever that field holds. The enabled state of two controls carries meaning:
 * a disabled lstResult holds only the placeholder, and a disabled cmdUndo tells LookUp to start
 * the history over.
 */
#include "frmThesaurus.h"

#include <controls/TWXLineHover.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/GlobalWebSearch.h>
#include <core/MSubclass.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// Also a marker: cmdUndo_Click compares a restored list's first entry with it to see whether that
// look-up had failed.
const QString NoSuggestions = u"(No suggestions)"_s;
const QString CaptionPrefix = u"Thesaurus: "_s;

QString onlineServiceName()
{
    const QString host = QUrl(Global::WebSearchService(u"WoertbSuche"_s)).host();
    return host.startsWith(u"www."_s) ? host.mid(4) : host;
}

} // namespace

frmThesaurus::frmThesaurus(QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmThesaurus"_s);
    setWindowTitle(u"Thesaurus:"_s);
    createControls();
    platform::IgnoreErrors([&] { Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false); });
}

frmThesaurus::~frmThesaurus() = default;

void frmThesaurus::createControls()
{
    txtSyn = new QLineEdit(this);
    txtSyn->setObjectName(u"txtSyn"_s);
    txtSyn->setFrame(false);
    // The filter sees keys before the field and the list do, which lets Enter start a look-up
    // there instead of reaching the dialog.
    txtSyn->installEventFilter(this);
    lstResult = new QListWidget(this);
    lstResult->setObjectName(u"lstResult"_s);
    lstResult->installEventFilter(this);
    cmdAction[0] = new QPushButton(u"Apply"_s, this);
    cmdAction[0]->setObjectName(u"cmdAction0"_s);
    cmdAction[0]->setDefault(false);
    cmdAction[0]->setAutoDefault(false);
    cmdAction[1] = new QPushButton(u"Cancel"_s, this);
    cmdAction[1]->setObjectName(u"cmdAction1"_s);
    cmdAction[1]->setAutoDefault(false);
    cmdUndo = new QPushButton(u"Back"_s, this);
    cmdUndo->setObjectName(u"cmdUndo"_s);
    cmdUndo->setAutoDefault(false);
    cmdUndo->setEnabled(false);
    hovLink = new TWXLineHover(this);
    hovLink->setObjectName(u"hovLink"_s);
    hovLink->setCaption(u"Search online in "_s + onlineServiceName());
    hovLink->setAutoWidth(true);
    // Freezes the size reached with the caption, so the grid can neither stretch nor squeeze the
    // link.
    hovLink->setFixedSize(hovLink->size());

    auto *grid = new QGridLayout(this);
    grid->addWidget(txtSyn, 0, 0, 1, 3);
    grid->addWidget(lstResult, 1, 0, 1, 3);
    grid->addWidget(hovLink, 2, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(cmdUndo, 3, 0);
    grid->addWidget(cmdAction[0], 3, 1);
    grid->addWidget(cmdAction[1], 3, 2);

    connect(cmdAction[0], &QPushButton::clicked, this, &frmThesaurus::apply);
    connect(cmdAction[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdUndo, &QPushButton::clicked, this, &frmThesaurus::cmdUndo_Click);
    connect(hovLink, &TWXLineHover::Click, this, &frmThesaurus::hovLink_Click);
    connect(lstResult, &QListWidget::currentRowChanged, this, &frmThesaurus::lstResult_Click);
    connect(lstResult, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // The text is taken out of the item before the call, because LookUp clears the list and
        // deletes the item with it.
        LookUp(item->text().trimmed());
    });
    connect(txtSyn, &QLineEdit::textChanged, this, &frmThesaurus::txtSyn_Change);
    // At 96 dpi, where a pixel is 15 twips, this makes 273 by 233 pixels.
    resize(platform::twipsToPixels(4095), platform::twipsToPixels(3495));
}

QString frmThesaurus::Init(const QString &aktWort)
{
    txtSyn->setText(aktWort);
    setShownWord(aktWort);
    const bool found = m_thesaurus.SuchSyn(aktWort);
    showHits(found, m_thesaurus.Ergebnis());
    // Selecting row 0 runs lstResult_Click, so the field then shows the first hit, and Apply
    // without another choice returns that hit. Without hits the field keeps aktWort.
    if (lstResult->isEnabled())
        lstResult->setCurrentRow(0);
    m_result.clear();
    platform::ModalWait::Exec(*this, u"frmThesaurus"_s);
    return result() == QDialog::Accepted ? m_result : QString();
}

void frmThesaurus::LookUp(const QString &word)
{
    MSubclass::Hourglass(true);
    // Back enabled: the history goes on; otherwise it starts over.
    if (!cmdUndo->isEnabled())
        m_history.clear();
    cmdUndo->setEnabled(true);
    // The shown word and its list must be saved before the list is cleared and setShownWord runs.
    // After a failed look-up the saved list is just the placeholder.
    HistoryEntry entry{m_shownWord, {}};
    for (int i = 0; i < lstResult->count(); ++i)
        entry.texts.append(lstResult->item(i)->text());
    m_history.append(entry);
    lstResult->clear();
    QString key;
    // Only the search key loses the part in parentheses; the title shows the word with it. If
    // stripping fails, key stays empty and the search runs with that.
    platform::IgnoreErrors([&] { key = Global::StripParenPart(word); });
    const bool found = m_thesaurus.SuchSyn(key);
    // On a miss the title and m_shownWord keep the previous word, so the next history entry
    // carries that word too.
    if (found)
        setShownWord(word);
    showHits(found, m_thesaurus.Ergebnis());
    // showHits has enabled the list by now, which lstResult_Click requires before it copies the
    // first hit to the field. After a miss the focus goes to the field for another try.
    if (found) {
        lstResult->setFocus();
        lstResult->setCurrentRow(0);
    } else {
        txtSyn->setFocus();
    }
    MSubclass::Hourglass(false);
}

void frmThesaurus::showHits(bool found, const QStringList &hits)
{
    lstResult->clear();
    if (found) {
        lstResult->addItems(hits);
        lstResult->setEnabled(true);
    } else {
        lstResult->addItem(NoSuggestions);
        lstResult->setEnabled(false);
    }
}

void frmThesaurus::setShownWord(const QString &word)
{
    m_shownWord = word;
    setWindowTitle(CaptionPrefix + word);
}

// With entries A and B stored, the first Back shows B and removes it. The second shows A, disables
// the button and leaves A stored, and the next LookUp clears it.
void frmThesaurus::cmdUndo_Click()
{
    if (m_history.isEmpty())
        return;
    const HistoryEntry entry = m_history.last();
    lstResult->clear();
    txtSyn->setText(entry.word);
    setShownWord(entry.word);
    lstResult->addItems(entry.texts);
    // The only entry stays stored until the next look-up starts the history over.
    if (m_history.size() == 1)
        cmdUndo->setEnabled(false);
    else
        m_history.removeLast();
    lstResult->setEnabled(lstResult->count() > 0 && lstResult->item(0)->text() != NoSuggestions);
}

void frmThesaurus::hovLink_Click()
{
    Global::WebSearch(txtSyn->text(), u"WoertbSuche"_s);
    // Going online ends the dialog as cancelled, so Init returns an empty string.
    reject();
}

void frmThesaurus::lstResult_Click()
{
    // The test for an enabled list keeps the placeholder out of the word field.
    if (QListWidgetItem *item = lstResult->currentItem(); item && lstResult->isEnabled())
        txtSyn->setText(item->text());
}

void frmThesaurus::txtSyn_Change()
{
    cmdAction[0]->setEnabled(!txtSyn->text().trimmed().isEmpty());
}

void frmThesaurus::apply()
{
    // Stored before accept, since Init hands out m_result once the modal wait is over.
    m_result = txtSyn->text();
    accept();
}

bool frmThesaurus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == txtSyn && enter) {
            LookUp(txtSyn->text().trimmed());
            return true;
        }
        if (watched == lstResult && enter) {
            if (QListWidgetItem *item = lstResult->currentItem())
                LookUp(item->text().trimmed());
            // Enter is consumed even with no current row, so it never travels on to the dialog.
            return true;
        }
        // Down leads from the field to the first hit. With a disabled list the key takes its
        // normal way.
        if (watched == txtSyn && key->key() == Qt::Key_Down && lstResult->isEnabled()) {
            lstResult->setFocus();
            lstResult->setCurrentRow(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmThesaurus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::IgnoreErrors([&] { lstResult->setFocus(); });
}

} // namespace qx
