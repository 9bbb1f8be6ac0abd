// The search assistant: a modal dialog that composes query text for the memo window's search
// box. It offers the special searches (description, comment, attachments, archive contents,
// keywords) as fields and adds word and date criteria one by one; the whole query stays
// editable. It never searches and never writes: it reads the keyword list once.
//
//   frmSuchAssist dialog(session, window);
//   dialog.Init(box.trimmed());                       // shown modally until Apply or Cancel
//   if (dialog.applied()) box = dialog.queryText();
#pragma once

#include "QueryDate.h"

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

struct MemoSession;

class frmSuchAssist final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmSuchAssist)

public:
    frmSuchAssist(MemoSession &session, QWidget *parent = nullptr);

    // Fills the fields from the query S, puts S into the query field and shows the dialog
    // modally; returns when Apply, Cancel or the window's frame closed it.
    void Init(const QString &S);
    // After Init: the query text, and whether Apply closed the dialog.
    QString queryText() const;
    bool applied() const { return m_result == QLatin1String("1"); }

    // The controls, named as the tests find them.
    QListWidget *lstKeywords = nullptr;
    std::array<QLineEdit *, 4> txtSpecial{};
    std::array<QPushButton *, 4> cmdEmpty{};
    std::array<QLabel *, 9> lblInfo{};
    QComboBox *cboAddWord = nullptr;
    QLineEdit *txtAddWord = nullptr;
    QLineEdit *mskDat = nullptr;
    QPushButton *cmdAdd = nullptr;
    QLineEdit *txtSuch = nullptr;
    QPushButton *cmdEmptySearch = nullptr;
    // 0 Cancel, 1 Apply.
    std::array<QPushButton *, 2> cmdAktion{};
    QPushButton *cmdHelp = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    QPushButton *clearButton(const QString &name);
    void Form_Load();
    void fill(const QString &S);
    void cboAddWord_Click();
    void cmdAdd_Click();
    void cmdAktion_Click(int Index);
    void cmdEmpty_Click(int Index);
    void cmdEmptySearch_Click();
    void lstKeywords_ItemClick();
    void mskDat_LostFocus();
    void mskDat_Change();
    void txtSpecial_Change(int Index);
    void resetDateField();
    bool dateShown() const;
    // Enter in the word or the date field: adds the criterion, or applies without one.
    void addOrApply(const QString &fieldText);

    MemoSession &m_session;
    QueryDate::DateOrder m_dateOrder = QueryDate::DateOrder::DayMonthYear;
    // The token each special field wrote last.
    std::array<QString, 4> m_fieldTags;
    // "X" while Init fills the fields: their changes write nothing.
    bool m_filling = false;
    // The Tag of Cancel: "1" after Apply, "0" otherwise.
    QString m_result = QStringLiteral("0");
};

} // namespace qx
