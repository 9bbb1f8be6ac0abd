// The keyword dialog: which keywords the current element carries ("Assignment") and the
// keyword list of the memo database itself ("* Manage Keywords *"). Every move and every change
// is written at once; closing only closes the window.
#pragma once

#include <QDialog>

#include <array>
#include <memory>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QPushButton;
class QTabWidget;
QT_END_NAMESPACE

namespace qx::platform {
class ReportList;
class ReportRow;
} // namespace qx::platform

namespace qx {

struct MemoSession;
class KeywordStore;

class frmKeywords final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmKeywords)

public:
    frmKeywords(MemoSession &session, QWidget *parent = nullptr);
    ~frmKeywords() override;

    // The dialog for the session's current element, modal over owner.
    static void Show(MemoSession &session, QWidget *owner);

    // Reads all three lists again from the store.
    void LoadLists();
    // Shows list i (0 available, 1 assigned) anew with its buttons.
    void RefreshList(int i);
    // Moves the selected rows of list S to the other list: assigns (S 0) or removes (S 1).
    void MoveEntry(int S);
    // The entry line's text as a new keyword, when it holds one; the prompt comes back.
    void AddNewRecord();
    // Stores the keyword of the row (IsINSERT: a new one named name; else the keyword id gets
    // name) and shows the list with it focused.
    void Save(bool IsINSERT, const QString &id, const QString &name, bool MitPopulate);
    // Deletes the focused keyword of the list after the question.
    void DeleteKeyword();
    // The keyword list shown anew, with the keyword id focused when given.
    void SelectWordRow(const QString &ID);
    // Empties the entry line: with show its prompt shows, else it takes the focus for typing.
    void SetEntryPrompt(bool show);

    QTabWidget *tabEdit = nullptr;
    std::array<platform::ReportList *, 2> rep{};
    std::array<QPushButton *, 3> cmdMove{};
    QLineEdit *txtFilter = nullptr;
    platform::ReportList *repWords = nullptr;
    // The entry row of the keyword list, where a new keyword is typed.
    QLineEdit *txtNewWord = nullptr;
    std::array<QPushButton *, 3> cmdWords{};
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;
    // The last key that reached the entry or the list was Enter without Shift.
    bool EnterPressed = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    QWidget *createAssignmentPage();
    QWidget *createManagePage();
    void setUpList(platform::ReportList &list, const QString &caption, const QString &emptyText);
    void tabEdit_Click(int index);
    void rep_MouseDown(int index);
    void rep_SelectionChanged(int index);
    void resetAssignments();
    void repWords_SelectionChanged();
    void repWords_ValueChanged(const platform::ReportRow &row);
    void renameFocused();
    // A store refused the name: the warning, then the lists as the store has them.
    void reportTakenName(const QString &name);

    MemoSession &m_session;
    std::unique_ptr<KeywordStore> m_store;
    QString m_elementId;
};

} // namespace qx
