// The spell check dialog: shows each misspelt word of the memo's text with the dictionary's
// suggestions and applies the user's decision (change, change all, ignore once or all, cancel).
// It is application-modal and ends by itself when the memo or its window changes.
//
//   frmSpellCheck::Init({editor, stillTheSame, mayChange}, dictionaries, Global::MainWindow());
#pragma once

#include "SpellCheckRun.h"

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
QT_END_NAMESPACE

namespace qx::platform::spell {
class SpellDictionary;
class SpellDictionaryKeeper;
}

namespace qx {

class TWXProgress;

struct SpellCheckTarget
{
    platform::TextControl *editor = nullptr;
    SpellCheckRun::StillTheSame stillTheSame;
    bool mayChange = true; // false: locked or read-only, nothing is changed
};

class frmSpellCheck final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmSpellCheck)

public:
    frmSpellCheck(const SpellCheckTarget &target,
                  const platform::spell::SpellDictionary &dictionary,
                  QWidget *parent = nullptr);
    ~frmSpellCheck() override;

    // Takes the dictionary that dictionaries keep for the program run (opening it on the first
    // check), runs the check in the dialog and says when it is complete.
    static void Init(const SpellCheckTarget &target,
                     platform::spell::SpellDictionaryKeeper &dictionaries,
                     QWidget *parent = nullptr);

    SpellCheckRun::State state() const { return m_run.state(); }

    // The controls, named as the tests find them.
    QGroupBox *fraCheck = nullptr;
    QLineEdit *txtWrongWord = nullptr;
    QGroupBox *fraSuggestion = nullptr;
    QListWidget *lstSuggestions = nullptr;
    QLabel *lblInfo = nullptr;
    QLineEdit *txtNewWord = nullptr;
    // 0 Change, 1 Change All; 0 Ignore Once, 1 Ignore All.
    std::array<QPushButton *, 2> cmdChange{};
    std::array<QPushButton *, 2> cmdIgnore{};
    QPushButton *cmdAbort = nullptr;
    TWXProgress *Progress = nullptr;

public Q_SLOTS:
    void reject() override;

private:
    void createControls();
    void CheckText();
    void ShowWrongWord();
    void finish();
    void cmdChange_Click(int index);
    void cmdIgnore_Click(int index);
    void lstSuggestions_Click();
    void txtNewWord_Change();
    void watchTarget();

    const platform::spell::SpellDictionary &m_dictionary;
    SpellCheckRun m_run;
    QTimer *m_tmrScan = nullptr;
    QTimer *m_tmrWatch = nullptr;
};

} // namespace qx
