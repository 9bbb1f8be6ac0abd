// The details panel of a memo window (fDetails, in the details pane): the current element's
// description, keywords, comments and, while the hot-key tool is installed, the user's hot key
// for it, one tab each. Only the open tab is read, whenever the window opens an element, the
// tab changes or the panel's own commands changed something.
#pragma once

#include "DetailsHost.h"

#include <core/Hook.h>

#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
class ReportList;
} // namespace qx::platform

namespace qx {

class CommentStore;
class HotKeyPane;
class LimitedTextEdit;
struct MemoSession;

// Shows the list of the hot keys in use in the session's memo database, modally over owner;
// the program's start-up sets it.
inline Hook<void(MemoSession &session, QWidget *owner)> ShowHotkeyListHook{
        "sidDetails::ShowHotkeyListHook"};

class sidDetails final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(sidDetails)

public:
    enum Tab { DescriptionTab = 0, KeywordsTab = 1, CommentsTab = 2, HotKeyTab = 3 };

    explicit sidDetails(DetailsHost host, QWidget *parent = nullptr);
    ~sidDetails() override;

    // Reloads the open tab for the memo window's current element. A description typed and not
    // saved is first saved (AutoSave) or asked about: a refresh never drops it silently.
    Q_INVOKABLE void RefreshSideDaten();
    // The key name of KeyB after the modifier names of KeyA (KeyA 222: the name alone).
    static void KeysToText(quint8 KeyA, quint8 KeyB, QString &strKeyText);

    DetailsHost oParent;

    QLabel *lblHead = nullptr;
    QToolButton *SideChoiceDock = nullptr;
    QTabBar *tabDetails = nullptr;
    platform::CommandBars *Dock = nullptr;
    LimitedTextEdit *txtBeschreib = nullptr;
    platform::ReportList *rctKeyW = nullptr;
    platform::ReportList *rctComments = nullptr;
    HotKeyPane *panTapper = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void createControls();
    void createTools();
    void setHeading();
    void tabDetails_Click(int index);
    void Dock_CommandClick(platform::CommandTool *Command);
    void refresh();
    QString elementKey() const;
    bool isEditable() const;
    void enableTool(const QString &key, bool enabled);

    // The description tab.
    void refreshDescription(bool editable);
    void txtBeschreib_GotFocus();
    void txtBeschreib_Change();
    void saveDescription();
    // A typed description of the element shown before: saved, or asked about.
    void keepPendingDescription();

    // The keywords tab.
    void setUpKeywordList();
    void refreshKeywords(bool editable);

    // The comments tab (sidDetails_Comments.cpp).
    void setUpCommentList();
    void refreshComments(bool editable);
    void rctComments_SelectionChanged();
    void rctComments_KeyDown(int &KeyCode, int Shift);
    void rctComments_KeyUp(int &KeyCode, int Shift);
    void OpenCommentEditor(bool bNew);
    void deleteComment();
    static void SelectRowByID(platform::ReportList &list, const QString &id);

    // The hot-key tab (sidDetails_HotKey.cpp).
    void refreshHotKey(bool editable);
    void SaveHotKey();

    QStackedWidget *m_content = nullptr;
    std::unique_ptr<CommentStore> m_comments;
    bool m_commentEnter = false;
    // The description as the box held it when the user began to change it (the box's tag),
    // and the element, title and edit right it was read for.
    QString m_descriptionTag;
    QString m_descriptionElement;
    QString m_descriptionTitle;
    bool m_descriptionRight = false;
    bool m_keepingDescription = false;
};

} // namespace qx
