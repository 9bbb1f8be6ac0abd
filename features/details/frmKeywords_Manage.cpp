// The keyword dialog's second page: the memo database's keyword list, with an entry line for
// new keywords, renaming in place and deleting (which takes the keyword off every element).
#include "frmKeywords.h"

#include "MessageStyles.h"
#include "KeywordStore.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalStyling.h>
#include <platform/ado/AdoError.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBStrings.h>
#include <platform/runtime/VirtualKeys.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace details;

using platform::ReportList;
using platform::ReportRow;

namespace {

// Must match the order in which the records of repWords are filled on the first page, where
// LoadLists adds the id and then the name.
enum KeywordItem { IdItem = 0, NameItem = 1 };

// Used as placeholder text, so the line's text() stays empty while the prompt shows and the prompt
// can't be stored as a keyword.
const QString EntryPrompt = u"Click here to insert a new keyword"_s;

// Separates the one refusal the user can cure by choosing another name from all other database
// errors, which are left to the trap.
bool isTaken(const platform::ado::DatabaseError &e)
{
    return e.Kind == platform::ado::ErrorKind::DuplicateKey;
}

} // namespace

QWidget *frmKeywords::createManagePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    auto *listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    txtNewWord = new QLineEdit(page);
    txtNewWord->setObjectName(u"txtNewWord"_s);
    txtNewWord->setPlaceholderText(EntryPrompt);
    txtNewWord->setMaxLength(255);
    // The filter sees a key before the line edit does, which is what allows Escape to be caught
    // there.
    txtNewWord->installEventFilter(this);
    listColumn->addWidget(txtNewWord);
    repWords = new ReportList(page);
    repWords->setObjectName(u"repWords"_s);
    setUpList(*repWords, u"Keyword List"_s, u"No keywords listed!"_s);
    // Rename and Delete act on the focused row alone, so more than one selected row would be
    // misleading.
    repWords->setMultipleSelection(false);
    repWords->setAllowEdit(true);
    // Only "Rename" starts an edit in the list; a click on a row just selects it.
    repWords->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listColumn->addWidget(repWords, 1);
    layout->addLayout(listColumn, 1);

    auto *buttons = new QVBoxLayout;
    const char16_t *texts[] = {u"Add", u"Rename", u"Delete"};
    const char16_t *tips[] = {u"Add new keyword", u"Rename keyword", u"Delete keyword"};
    for (int i = 0; i < 3; ++i) {
        cmdWords[i] = new QPushButton(QString::fromUtf16(texts[i]), page);
        cmdWords[i]->setObjectName(u"cmdWords%1"_s.arg(i));
        cmdWords[i]->setToolTip(QString::fromUtf16(tips[i]));
        cmdWords[i]->setAutoDefault(false);
        buttons->addWidget(cmdWords[i]);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // Add stores nothing itself. It empties the line and puts the cursor there; Enter, or a press
    // in the list, then stores what was typed.
    connect(cmdWords[0], &QPushButton::clicked, this, [this] { SetEntryPrompt(false); });
    connect(cmdWords[1], &QPushButton::clicked, this, &frmKeywords::renameFocused);
    connect(cmdWords[2], &QPushButton::clicked, this, [this] {
        DeleteKeyword();
        repWords->setFocus();
    });
    connect(txtNewWord, &QLineEdit::returnPressed, this, [this] {
        EnterPressed = true;
        AddNewRecord();
    });
    connect(repWords, &ReportList::MouseDown, this, [this] {
        // Typed but not yet stored: a press elsewhere in the list stores it.
        if (!txtNewWord->text().isEmpty())
            AddNewRecord();
    });
    connect(repWords, &ReportList::SelectionChanged, this, &frmKeywords::repWords_SelectionChanged);
    connect(repWords, &ReportList::ValueChanged, this, [this](const ReportRow &row, int) {
        repWords_ValueChanged(row);
    });
    connect(repWords, &ReportList::KeyUp, this, [this](int &keyCode, int) {
        // While a name is being edited the Delete key belongs to the text, so it must not delete
        // the keyword as well.
        if (keyCode == platform::VirtualKeys::KeyDelete && !repWords->isEditing()) {
            DeleteKeyword();
            repWords->setFocus();
        }
    });
    // The list is still empty at this point, which leaves Rename and Delete disabled until a row
    // is focused.
    repWords_SelectionChanged();
    return page;
}

bool frmKeywords::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtNewWord && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        EnterPressed = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                       && !(key->modifiers() & Qt::ShiftModifier);
        if (key->key() == Qt::Key_Escape) {
            // The entry is abandoned; the dialog stays open.
            repWords->setFocus();
            SetEntryPrompt(true);
            // Reporting the key as handled keeps it from reaching the dialog, which would close on
            // Escape.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Clearing is enough to bring the prompt back, as Qt shows a placeholder whenever the line is
// empty. Text not yet stored is lost, so callers read it first.
void frmKeywords::SetEntryPrompt(bool show)
{
    txtNewWord->clear();
    if (!show)
        txtNewWord->setFocus();
}

// Takes the text out and empties the line before anything is stored. If a press in the list calls
// this again while the save is still running, it finds an empty line and doesn't add the keyword
// twice. "  Invoice " is stored as "Invoice".
void frmKeywords::AddNewRecord()
{
    const QString typed = txtNewWord->text();
    EnterPressed = false;
    SetEntryPrompt(true);
    // A name of blanks only is no keyword; around a name blanks only hide it in searches.
    const QString name = platform::vb::Trim(typed);
    if (name.isEmpty())
        return;
    Save(/*IsINSERT*/ true, {}, name, /*MitPopulate*/ true);
}

// Ends in one of three ways: the name is taken and gets its own message, another error was trapped
// and nothing more happens, or the keyword is stored and shown focused. For a new keyword the id
// to focus is known only once Add returns it.
void frmKeywords::Save(bool IsINSERT, const QString &id, const QString &name, bool MitPopulate)
{
    QString shown = id;
    bool taken = false;
    const bool stored = Global::Trap(u"Save the keyword"_s, [&] {
        try {
            if (IsINSERT)
                shown = m_store->Add(name);
            else
                m_store->Rename(id, name);
        } catch (const platform::ado::DatabaseError &e) {
            if (!isTaken(e))
                throw;
            taken = true;
        }
    });
    // Has to be tested before stored: the duplicate is caught inside the trapped code, so for the
    // trap that call ended without an error.
    if (taken) {
        reportTakenName(name);
        return;
    }
    if (!stored)
        return;
    if (!MitPopulate)
        return;
    // A new keyword is in none of the lists yet, hence the full read. After a rename the edited
    // row is already there and only needs to be sorted in and focused.
    if (IsINSERT)
        LoadLists();
    SelectWordRow(shown);
    QApplication::processEvents();
}

void frmKeywords::reportTakenName(const QString &name)
{
    Global::ShowMsg(u"Keyword '"_s + name + u"' already exists.\r\rPlease check your entries and "
                                           u"change the name."_s,
                    vbExclamation,
                    u"This keyword already exists."_s);
    // After a refused rename the edited row still holds the refused name; reading again puts the
    // stored one back.
    LoadLists();
}

void frmKeywords::renameFocused()
{
    // Without a focused row, or on a row that has no record, there is nothing to edit.
    const ReportRow row = repWords->focusedRow();
    if (row && row.record())
        repWords->editItem(row, 1);
}

void frmKeywords::repWords_ValueChanged(const ReportRow &row)
{
    const platform::ReportRecord *record = row.record();
    if (!record)
        return;
    // Id and name are copied now, because the queued call below runs later from the event loop,
    // when the row may no longer be valid. Since the call is bound to this dialog, Qt drops it if
    // the dialog is destroyed first.
    const QString id = record->item(IdItem).value().toString();
    const QString name = platform::vb::Trim(record->item(NameItem).value().toString());
    // The list is still ending its edit: it is shown anew once the edit is over.
    QMetaObject::invokeMethod(
            this,
            [this, id, name] {
                // An empty name is refused before it is written: the stored name comes back.
                if (name.isEmpty()) {
                    // The reload rebuilds the rows and would leave the user without the keyword
                    // just edited, so it is focused again by its id.
                    LoadLists();
                    SelectWordRow(id);
                    return;
                }
                Save(/*IsINSERT*/ false, id, name, /*MitPopulate*/ true);
            },
            Qt::QueuedConnection);
}

void frmKeywords::repWords_SelectionChanged()
{
    const ReportRow row = repWords->focusedRow();
    const bool keyword = row && row.record();
    cmdWords[1]->setEnabled(keyword);
    cmdWords[2]->setEnabled(keyword);
}

// Shows the list anew and then looks the keyword up by id, since sorting may have moved it:
// renamed from "Alpha" to "Zulu" it goes from the top towards the end. With an empty or unknown id
// no row is focused here. The buttons are updated in either case.
void frmKeywords::SelectWordRow(const QString &ID)
{
    repWords->populate();
    if (!ID.isEmpty()) {
        for (int i = 0; i < repWords->rowCount(); ++i) {
            const ReportRow row = repWords->row(i);
            if (row.record() && row.record()->item(IdItem).value().toString() == ID) {
                repWords->ensureVisible(row);
                repWords->setFocusedRow(row);
                break;
            }
        }
    }
    repWords_SelectionChanged();
}

// Called from the Delete button and the Delete key. The store is asked about assignments before
// the question, so that the prompt can warn about them; the record leaves the list only after the
// store has deleted the keyword.
void frmKeywords::DeleteKeyword()
{
    const ReportRow row = repWords->focusedRow();
    const platform::ReportRecord *record = row.record();
    if (!record)
        return;
    const QString id = record->item(IdItem).value().toString();
    bool assigned = true; // a failed look counts as assigned: the warning is shown
    platform::IgnoreErrors([&] { assigned = m_store->IsAssigned(id); });
    QString prompt = u"Are you sure you want to delete this keyword?"_s;
    if (assigned)
        prompt += u"\r\rWarning:\rThis keyword has been assigned at least one memo.\rThe "
                  u"assignment is repealed by deleting the keyword."_s;
    // Any answer other than Yes, closing the box included, leaves the keyword alone.
    if (Global::ShowMsg(prompt, vbYesNoQuestion, u"Please confirm your deletion."_s) != vbYes) {
        repWords->redraw();
        return;
    }
    if (!Global::Trap(u"Delete the keyword"_s, [&] { m_store->Delete(id); }))
        return;
    // Only this page's list is adjusted; the lists of the assignment page are read again when its
    // tab is clicked.
    repWords->removeRecord(record->index());
    SelectWordRow({});
}

} // namespace qx
