// The thesaurus dialog: lists the words of like meaning of a word, looks further from a hit or
// a typed word, goes back, offers the online thesaurus, and gives back the word the user
// applies (with its notes, as shown).
//
//   frmThesaurus dialog(Global::MainWindow());
//   const QString word = dialog.Init(u"house"_s); // "" when cancelled
#pragma once

#include "clsThesaurus.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <array>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

class TWXLineHover;

class frmThesaurus final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmThesaurus)

public:
    explicit frmThesaurus(QWidget *parent = nullptr);
    ~frmThesaurus() override;

    // Lists the hits of aktWort, shows the dialog modally and returns the applied word.
    QString Init(const QString &aktWort);
    // The look-up of a hit or a typed word (double-click, Enter in the list or the field).
    void LookUp(const QString &word);

    // The controls, named as the tests find them.
    QLineEdit *txtSyn = nullptr;
    QListWidget *lstResult = nullptr;
    // 0 Apply, 1 Cancel.
    std::array<QPushButton *, 2> cmdAction{};
    QPushButton *cmdUndo = nullptr;
    TWXLineHover *hovLink = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct HistoryEntry
    {
        QString word;
        QStringList texts;
    };

    void createControls();
    void showHits(bool found, const QStringList &hits);
    void setShownWord(const QString &word);
    void cmdUndo_Click();
    void hovLink_Click();
    void lstResult_Click();
    void txtSyn_Change();
    void apply();

    clsThesaurus m_thesaurus;
    // The word whose hits are listed (the word field's tag).
    QString m_shownWord;
    QList<HistoryEntry> m_history;
    QString m_result;
};

} // namespace qx
