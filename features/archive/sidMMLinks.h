// The memo links pane: a list of noted memo links that the user inserts into another memo
// ("Ins" takes the entry out, "InsAndHold" keeps it), removes ("Del") or follows ("Jump").
// The list lives in memory only; what inserting and following do is the host's.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QToolBar;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
class ReportList;
class ReportRow;
} // namespace qx::platform

namespace qx {

struct MemoLinksPaneHost
{
    // Inserts the link into the current memo; true when it went in (the dialog's OK).
    std::function<bool(const QString &sLink, const QString &sTitel)> insert;
    // The keyboard back to the memo once inserting is over.
    std::function<void()> focusTarget;
    std::function<void(const QString &sLink)> jump;
    std::function<bool()> isPaneClosed;
    std::function<void()> closePane;
    // The main window's status text for a tool under the mouse (null: none).
    std::function<void(platform::CommandTool *tool)> toolHover;
    std::function<void()> help;
};

class sidMMLinks final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(sidMMLinks)

public:
    // The picture number of a kind text; 0 (none) for a kind outside the table.
    static int IconOf(const QString &ZielArt);

    explicit sidMMLinks(MemoLinksPaneHost host, QWidget *parent = nullptr);
    ~sidMMLinks() override;

    void AddEntry(const QString &sTitel, const QString &ZielArt, const QString &sLink);
    void Dock_CommandClick(platform::CommandTool *Command);
    int entryCount() const;

    platform::CommandBars *Dock = nullptr;
    platform::ReportList *rctMMLinks = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Insertion { Remove, Keep };

    void createControls();
    void Form_Load();
    void insertFocused(Insertion how);
    void removeFocused();
    void removeRecord(int index);
    void jumpFocused();
    void runClickAction();
    void rctMMLinks_KeyDown(int &KeyCode, int Shift);
    void rctMMLinks_RowDblClick(const platform::ReportRow &Row, int Column);

    MemoLinksPaneHost m_host;
    QToolBar *m_bar = nullptr;
    int m_clickAction = 0; // "QXLinkAssClk"
    int m_serial = 0;      // tells an entry from its duplicates
};

} // namespace qx
