// The folder content window: the user ticks, in a tree of the folder's text memos and folders,
// what goes into one document, which is then printed, previewed, sent by e-mail, exported
// into a file or handed to the word processor.
#pragma once

#include "FolderAssembly.h"
#include "FolderElements.h"

#include <core/Hook.h>
#include <platform/treeview/TreeChecks.h>

#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

namespace TWQXkit2 {
class cFormMinMax;
}

class TWXProgress;
struct MemoSession;

namespace platform {
class TextControl;
class TreeView;
} // namespace platform

namespace FolderContentHooks {
// Prints (print true) or previews a document in the storage format on the paper colour.
inline Hook<void(const QByteArray &document, bool print, int paperColour)> PrintOrPreview{
        "FolderContentHooks::PrintOrPreview"};
// Sends the assembled document by e-mail in format ("MSG", "TXT", "DOC", "RTF", "PDF", ...),
// its attachment named "Document"; false when it was not handed over.
inline Hook<bool(platform::TextControl &document, const QString &format)> SendAsMail{
        "FolderContentHooks::SendAsMail"};
} // namespace FolderContentHooks

class frmPrintExpSel final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmPrintExpSel)

public:
    // The memo window whose selected element the window shows: its session and that node.
    struct Folder
    {
        MemoSession *session = nullptr;
        QString Key;
        QString Text;
        int Picture = 0;
    };

    explicit frmPrintExpSel(Folder folder, QWidget *parent = nullptr);
    ~frmPrintExpSel() override;

    // Sets the window up for its mode and shows it modally; returns once it has closed. An
    // element that offers nothing gives a message and no window.
    void Init(bool Drucken, const QString &ExportDatei, int FilterFormat, const QString &Filter);

    // The mode that the arguments of Init choose.
    enum class Mode { Print, Preview, Send, Export, Word };
    static Mode ModeOf(bool Drucken, const QString &ExportDatei, int FilterFormat);

    QComboBox *cboVerzeichnis = nullptr;
    QCheckBox *chkPageNo = nullptr;
    QCheckBox *chkPageBreak = nullptr;
    std::array<QLabel *, 2> lblInf{};
    QFrame *shpBorder = nullptr;
    platform::TreeView *treTree = nullptr;
    std::array<QPushButton *, 3> cmdAktion{};
    QFrame *pnlPrint = nullptr;
    TWXProgress *Progress = nullptr;
    platform::TextControl *rtfText = nullptr;

    // The chosen items of the last action, item 0 the folder.
    const QList<FolderAssembly::PrintItem> &Items() const { return m_items; }
    bool IsReady() const { return m_isReady; }

    static constexpr int Unchecked = 20;
    static constexpr int PartlyChecked = 21;
    static constexpr int Checked = 22;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void Form_Load();
    // false: nothing to offer (the message was shown).
    bool setUp(bool Drucken, const QString &ExportDatei, int FilterFormat, const QString &Filter);
    void applyMode();
    FolderElements::Source source() const;
    void treTree_Expand(const platform::TreeNode &node);
    void treTree_MouseUp(int Button, int Shift, double X, double Y);
    void treTree_KeyDown(int &KeyCode, int Shift);
    void toggle(const platform::TreeNode &node);
    void optionChanged(const QString &setting, int value);
    void showHelp();

    // The action (cmdAktion(0)).
    void cmdAktion_Click();
    void PrepareDocument();
    void CollectChosenElements(const platform::TreeNode &node);
    void showProgressBox();
    void handOn();
    void exportToFile();
    QString itemsNoun() const;

    Folder m_folder;
    Mode m_mode = Mode::Print;
    bool m_drucken = false;
    QString m_exportDatei;
    int m_filterFormat = 0;
    QString m_filter;
    bool m_isReady = false;
    bool m_skipNextMouseUp = false;
    platform::TreeChecks m_checks{{Unchecked, PartlyChecked, Checked}};
    QList<FolderAssembly::PrintItem> m_items;
    // The size limiter, from the set-up to the start of the action.
    std::unique_ptr<TWQXkit2::cFormMinMax> m_sizeLimiter;
};

} // namespace qx
