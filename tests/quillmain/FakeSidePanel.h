// A side panel as the later panels will be: the invokable routines the memo window calls by
// name, and the named controls it reaches into; it counts what it was asked.
#pragma once

#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace qx::test {

// Stands in for a side panel and records how it is used. Calls by name raise counters or append to
// lists, and a search fills or empties the hit list depending on findsHits. The object names set
// in the constructor are the keys by which outside code can find the controls, so they must not
// change.
class FakeSidePanel final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString LastSelectedNode MEMBER lastSelectedNode)

public:
    explicit FakeSidePanel(const QString &caption)
    {
        setWindowTitle(caption);
        hits = new platform::ReportList(this);
        hits->setObjectName(QStringLiteral("rctRep"));
        words = new QLineEdit(this);
        words->setObjectName(QStringLiteral("txtHit"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(hits);
        layout->addWidget(words);
        dock = new platform::CommandBars(this);
        dock->setObjectName(QStringLiteral("Dock"));
        // The buttons start disabled, so a test can tell whether something enabled them.
        for (const char *key : {"Edit", "Add", "Insert"})
            dock->addTool(QString::fromLatin1(key), platform::ToolKind::Button)->setEnabled(false);
        connect(dock, &platform::CommandBars::CommandClick, this, [this](platform::CommandTool *tool) {
            // A click on an unchecked Edit is recorded as "Edit=0".
            clicked << tool->key() + QLatin1Char('=') + QString::number(tool->Checked());
        });
    }

    Q_INVOKABLE void Init() { ++inits; }
    Q_INVOKABLE void Suchen()
    {
        ++searches;
        // Cleared first, so repeated searches never pile up hits and findsHits set to false leaves
        // an empty list.
        hits->clearRecords();
        if (findsHits)
            hits->addRecord();
    }
    Q_INVOKABLE void txtHit_KeyPress(int KeyAscii) { keys << KeyAscii; }

    platform::ReportList *hits = nullptr;
    QLineEdit *words = nullptr;
    platform::CommandBars *dock = nullptr;
    QString lastSelectedNode;
    int inits = 0;
    int searches = 0;
    bool findsHits = true;
    QList<int> keys;
    QStringList clicked;
};

} // namespace qx::test
