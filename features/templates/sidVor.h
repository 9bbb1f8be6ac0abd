// The templates panel (navigation tab 4 of a memo window): the template files of the template
// folder by group or type, with a new memo from a template, inserting one into the open memo,
// saving the open memo as one, the details dialog and deleting.
#pragma once

#include <QList>
#include <QWidget>

#include <memory>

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

class TemplatesPanelHost;

class sidVor final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(sidVor)

public:
    explicit sidVor(std::unique_ptr<TemplatesPanelHost> host, QWidget *parent = nullptr);
    ~sidVor() override;

    // Reads the template folder afresh and focuses the row of the key group "|" title (letter
    // case counts), else the first template row. The memo window calls it without a key on
    // every switch to the templates tab; the save dialog with the template it wrote.
    Q_INVOKABLE void Init(const QString &GemerkteZeile = {});

    // Asks, then deletes the focused template and its group folder once that is empty.
    void DeleteTemplate();

    platform::CommandBars *Dock = nullptr;
    platform::ReportList *rctRep = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The template that the focused row names; for a group row only its group.
    struct Selected
    {
        int type = 0;
        QString title;
        QString group;
        QString path;
    };

    void Form_Load();
    void createTools();
    void Dock_CommandClick(platform::CommandTool *Command);
    void runCommand(const QString &key, platform::CommandTool *Command);
    void updateCommandStates();
    bool templateRowFocused() const;
    Selected selected() const;
    void addTemplate(const Selected &chosen);
    void insertTemplate(const Selected &chosen);
    void newMemo(const Selected &chosen);
    void showDetails(const Selected &chosen);
    void groupBy(int n);
    void keepPictureRoom();
    void sortBy(bool up);
    void setCaption(int count);
    void rctRep_KeyDown(int &KeyCode, int Shift);
    void rctRep_RowDblClick(const platform::ReportRow &row);
    void rctRep_MouseUp();

    std::unique_ptr<TemplatesPanelHost> m_host;
    QList<QToolBar *> m_bars;
    bool m_doubleClicked = false;
};

} // namespace qx
