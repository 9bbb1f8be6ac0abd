/*
 * Builds the find and replace dialog and runs its searches on the editor it was given. All
 * searches go through one helper that reads the text and options from the fields at that moment,
 * so a change takes effect at the next click. The editor holds the found text as its selection,
 * and replacing works on that. The dialog keeps only a reference, so the editor must outlive its
 * use.
 */
#include "FindReplaceDialog.h"

#include "SyntaxEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

FindReplaceDialog::FindReplaceDialog(SyntaxEdit &editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setObjectName(u"FindReplace"_s);
    setWindowTitle(u"Find and Replace"_s);
    auto *form = new QFormLayout;
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(u"txtFind"_s);
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(u"txtReplace"_s);
    form->addRow(u"Fi&nd what:"_s, txtFind);
    form->addRow(u"Re&place with:"_s, txtReplace);
    chkCase = new QCheckBox(u"Match &case"_s, this);
    chkCase->setObjectName(u"chkCase"_s);
    chkWord = new QCheckBox(u"Match &whole word only"_s, this);
    chkWord->setObjectName(u"chkWord"_s);
    lblResult = new QLabel(this);
    // The label repeats the searched text, which could otherwise be shown as markup when it looks
    // like HTML.
    lblResult->setTextFormat(Qt::PlainText);
    lblResult->setObjectName(u"lblResult"_s);

    auto *buttons = new QDialogButtonBox(this);
    auto *next = buttons->addButton(u"&Find Next"_s, QDialogButtonBox::ActionRole);
    next->setObjectName(u"cmdFindNext"_s);
    // Makes Enter in a text field search for the next occurrence.
    next->setDefault(true);
    auto *one = buttons->addButton(u"&Replace"_s, QDialogButtonBox::ActionRole);
    one->setObjectName(u"cmdReplace"_s);
    auto *all = buttons->addButton(u"Replace &All"_s, QDialogButtonBox::ActionRole);
    all->setObjectName(u"cmdReplaceAll"_s);
    auto *close = buttons->addButton(QDialogButtonBox::Close);
    connect(next, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    connect(one, &QPushButton::clicked, this, &FindReplaceDialog::replace);
    connect(all, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(chkCase);
    layout->addWidget(chkWord);
    layout->addWidget(lblResult);
    layout->addWidget(buttons);
}

void FindReplaceDialog::setFindText(const QString &text)
{
    txtFind->setText(text);
    // With the text selected, typing replaces it at once.
    txtFind->selectAll();
}

// Starts a new search at the given place and selects what it finds. The editor remembers these
// options, and its own findNext() in replaceAll() continues with them.
bool FindReplaceDialog::findFirstFrom(int line, int index, bool wrap)
{
    return m_editor.findFirst(txtFind->text(),
                              /*re*/ false,
                              chkCase->isChecked(),
                              chkWord->isChecked(),
                              wrap,
                              /*forward*/ true,
                              line,
                              index,
                              /*show*/ true);
}

bool FindReplaceDialog::findNext()
{
    lblResult->clear();
    if (txtFind->text().isEmpty())
        return false;
    int line = 0, index = 0;
    // After a hit the caret stands at the end of the selection, so searching from there moves on
    // to the following occurrence instead of finding the same one again.
    m_editor.getCursorPosition(&line, &index);
    if (findFirstFrom(line, index, /*wrap*/ true))
        return true;
    lblResult->setText(u"\"%1\" was not found."_s.arg(txtFind->text()));
    return false;
}

// Keeps replace() from overwriting a selection that has nothing to do with the search. With case
// ignored, a selected "Foo" matches "foo".
bool FindReplaceDialog::selectionMatches() const
{
    if (!m_editor.hasSelectedText())
        return false;
    return m_editor.selectedText().compare(txtFind->text(),
                                           chkCase->isChecked() ? Qt::CaseSensitive
                                                                : Qt::CaseInsensitive)
           == 0;
}

// With no matching selection the first click only finds, and the second replaces. The result tells
// whether another occurrence was found, not whether one was replaced.
bool FindReplaceDialog::replace()
{
    if (m_editor.isReadOnly())
        return false;
    if (selectionMatches())
        m_editor.replaceSelectedText(txtReplace->text());
    return findNext();
}

int FindReplaceDialog::replaceAll()
{
    lblResult->clear();
    if (m_editor.isReadOnly() || txtFind->text().isEmpty())
        return 0;
    int count = 0;
    // Must be paired with endUndoAction() below, so the loop must not return early; otherwise
    // later edits would join the same undo step.
    m_editor.beginUndoAction();
    // From the top without wrapping, so that a replacement that contains the searched text is
    // never found again.
    for (bool found = findFirstFrom(0, 0, /*wrap*/ false); found; found = m_editor.findNext()) {
        // Replaces the hit, and the search goes on behind the new text: "a" to "aa" turns "aba"
        // into "aabaa" with a count of 2.
        m_editor.replace(txtReplace->text());
        ++count;
    }
    m_editor.endUndoAction();
    lblResult->setText(u"%1 replaced."_s.arg(count));
    return count;
}

} // namespace qx::platform
