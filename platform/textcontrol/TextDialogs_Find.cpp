// Find and replace: a dialog beside the text that searches it from the caret.
#include "TextDialogs.h"

#include "TextControl.h"
#include "TextControlError.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::TextDialogs {

namespace {

// Each search starts from the control's own caret or selection, and a match is shown by selecting
// it there. The dialog keeps no position of its own, so the user can click or type in the text
// between two searches.
class FindReplaceDialog final : public QDialog
{
public:
    FindReplaceDialog(TextControl &control, SearchEnd end, QWidget *parent)
        : QDialog(parent)
        , m_control(&control)
        , m_end(end)
    {
        setObjectName(u"dlgFindReplace"_s);
        setWindowTitle(u"Find and Replace"_s);
        // Closing destroys the dialog, so a pointer kept to it must not be used after that.
        setAttribute(Qt::WA_DeleteOnClose);
        auto *form = new QFormLayout;
        m_find = new QLineEdit(this);
        m_find->setObjectName(u"txtFind"_s);
        form->addRow(u"Find what:"_s, m_find);
        m_replace = new QLineEdit(this);
        m_replace->setObjectName(u"txtReplace"_s);
        form->addRow(u"Replace with:"_s, m_replace);
        m_case = new QCheckBox(u"Match case"_s, this);
        m_case->setObjectName(u"chkCase"_s);
        m_words = new QCheckBox(u"Whole words only"_s, this);
        m_words->setObjectName(u"chkWords"_s);
        m_up = new QRadioButton(u"Up"_s, this);
        m_up->setObjectName(u"optUp"_s);
        // Not kept as a member: the two buttons exclude each other within the dialog, so m_up
        // unchecked means down.
        auto *down = new QRadioButton(u"Down"_s, this);
        down->setChecked(true);
        auto *options = new QGridLayout;
        options->addWidget(m_case, 0, 0);
        options->addWidget(m_words, 1, 0);
        options->addWidget(m_up, 0, 1);
        options->addWidget(down, 1, 1);
        m_status = new QLabel(this);
        m_status->setTextFormat(Qt::PlainText);
        m_status->setObjectName(u"lblStatus"_s);
        auto *buttons = new QVBoxLayout;
        for (const auto &[name, text, slot] :
             {std::tuple{u"cmdFindNext"_s, u"Find Next"_s, &FindReplaceDialog::findNext},
              std::tuple{u"cmdReplace"_s, u"Replace"_s, &FindReplaceDialog::replaceOne},
              std::tuple{u"cmdReplaceAll"_s, u"Replace All"_s, &FindReplaceDialog::replaceAll}}) {
            auto *button = new QPushButton(text, this);
            button->setObjectName(name);
            connect(button, &QPushButton::clicked, this, slot);
            buttons->addWidget(button);
        }
        auto *close = new QPushButton(u"Close"_s, this);
        close->setObjectName(u"cmdClose"_s);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        buttons->addWidget(close);
        buttons->addStretch();
        auto *left = new QVBoxLayout;
        left->addLayout(form);
        left->addLayout(options);
        left->addWidget(m_status);
        auto *layout = new QHBoxLayout(this);
        layout->addLayout(left, 1);
        layout->addLayout(buttons);
        // Only the first line of the selection is offered, as the field holds a single line: a
        // selection of "one" and "two" on separate lines gives "one".
        m_find->setText(control.selText().section(u'\n', 0, 0));
    }

private:
    QTextDocument::FindFlags flags(bool backward) const
    {
        QTextDocument::FindFlags f;
        if (m_case->isChecked())
            f |= QTextDocument::FindCaseSensitively;
        if (m_words->isChecked())
            f |= QTextDocument::FindWholeWords;
        if (backward)
            f |= QTextDocument::FindBackward;
        return f;
    }

    // The next match from the caret on, starting over at the other end once.
    void findNext() { findMatch(); }

    // Selects the next match and tells whether there was one. With an empty search text, or once
    // the control is gone, nothing happens and the status stays as it was.
    bool findMatch()
    {
        if (!m_control || m_find->text().isEmpty())
            return false;
        QTextDocument *document = m_control->document();
        const bool backward = m_up->isChecked();
        // A search from a cursor with a selection goes on behind it, or before it when searching
        // up, so repeated presses move from match to match.
        QTextCursor found = document->find(m_find->text(), m_control->textCursor(), flags(backward));
        if (found.isNull() && m_end == SearchEnd::Report) {
            bool cancelDisplay = false;
            // The handler receives cancelDisplay by reference and can set it to keep the message
            // out of the dialog.
            Q_EMIT m_control->Error(TextControlError::SearchCompleted,
                                    u"The search is completed."_s,
                                    cancelDisplay);
            if (!cancelDisplay)
                m_status->setText(u"The search is completed."_s);
            return false;
        }
        if (found.isNull()) {
            // The second search covers the whole document from its start, or from its end when
            // searching up. It can therefore come back to the match that is already selected, if
            // that is the only one.
            QTextCursor start(document);
            if (backward)
                start.movePosition(QTextCursor::End);
            found = document->find(m_find->text(), start, flags(backward));
        }
        if (found.isNull()) {
            m_status->setText(u"\"%1\" was not found."_s.arg(m_find->text()));
            return false;
        }
        m_status->clear();
        m_control->setTextCursor(found);
        return true;
    }

    // Compares with the same case setting as the search, so a selection that differs in case alone
    // is replaced unless case has to match.
    bool selectionMatches() const
    {
        const QString selected = m_control->textCursor().selectedText();
        return selected.compare(m_find->text(), m_case->isChecked() ? Qt::CaseSensitive
                                                                    : Qt::CaseInsensitive)
               == 0;
    }

    // Replaces the selection only if it is the text searched for, then moves to the next match.
    // The first press without a matching selection thus just finds one, and the user sees each
    // place before it changes.
    void replaceOne()
    {
        if (!m_control || m_control->editMode() != TextControl::Editable)
            return;
        if (selectionMatches())
            m_control->setSelText(m_replace->text());
        findMatch();
    }

    // Runs from the start of the document to its end, whatever the caret and the direction chosen,
    // and makes one undo step of all replacements.
    void replaceAll()
    {
        if (!m_control || m_control->editMode() != TextControl::Editable || m_find->text().isEmpty())
            return;
        QTextDocument *document = m_control->document();
        int count = 0;
        m_control->beginUndoGroup();
        QTextCursor at(document);
        for (;;) {
            QTextCursor found = document->find(m_find->text(), at, flags(false));
            if (found.isNull())
                break;
            found.insertText(m_replace->text());
            // The cursor now stands behind the inserted text, so the replacement itself is not
            // searched. Replacing "a" by "aa" in "a a" gives "aa aa" with a count of 2, where
            // searching from the old place would never end.
            at = found;
            ++count;
        }
        m_control->endUndoGroup();
        m_status->setText(u"%1 replaced."_s.arg(count));
    }

    // Becomes null when the control is destroyed, which can happen while this modeless dialog is
    // still open; the search and replace methods check it before they use it.
    QPointer<TextControl> m_control;
    SearchEnd m_end = SearchEnd::StartOver;
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replace = nullptr;
    QCheckBox *m_case = nullptr;
    QCheckBox *m_words = nullptr;
    QRadioButton *m_up = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace

QDialog *FindReplace(TextControl &control, SearchEnd end)
{
    // The control's window is the parent, so the dialog stays above it and is destroyed with it if
    // it was not closed before.
    auto *dialog = new FindReplaceDialog(control, end, control.window());
    dialog->show();
    return dialog;
}

} // namespace qx::platform::TextDialogs
