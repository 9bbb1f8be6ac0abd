// The code editor's own find and replace dialog: modeless, it searches the editor's text from
// the caret on and replaces the found text or every occurrence.
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace qx::platform {

class SyntaxEdit;

class FindReplaceDialog final : public QDialog
{
    Q_OBJECT

public:
    FindReplaceDialog(SyntaxEdit &editor, QWidget *parent);

    void setFindText(const QString &text);
    // Selects the next occurrence after the caret, from the top again at the end; false when
    // there is none (the dialog says so).
    bool findNext();
    // Replaces the selected occurrence and selects the next one.
    bool replace();
    // Replaces every occurrence as one undo step; the number replaced.
    int replaceAll();

private:
    bool findFirstFrom(int line, int index, bool wrap);
    bool selectionMatches() const;

    SyntaxEdit &m_editor;
    QLineEdit *txtFind = nullptr;
    QLineEdit *txtReplace = nullptr;
    QCheckBox *chkCase = nullptr;
    QCheckBox *chkWord = nullptr;
    QLabel *lblResult = nullptr;
};

} // namespace qx::platform
