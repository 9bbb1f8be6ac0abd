// A bar of a command host (menu bar, toolbar or status bar): its entries in order.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace qx::platform {

class CommandEntry;
class CommandTool;

enum class BarKind { MenuBar, ToolBar, StatusBar };

class CommandBar final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CommandBar)

public:
    CommandBar(const QString &key, BarKind kind, QObject *parent);

    const QString &key() const { return m_key; }
    BarKind kind() const { return m_kind; }
    QString Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // A disabled toolbar keeps its entries' own states; none of them works until it is
    // enabled again.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    CommandEntry *addEntry(CommandTool *tool, bool beginGroup = false);
    // Drops the entries that show the tool (the host deletes the tool); they are deleted
    // once control returns to the event loop. Returns them.
    QList<CommandEntry *> removeEntriesOf(const CommandTool *tool);
    const QList<CommandEntry *> &entries() const { return m_entries; }
    // The first entry of the tool with this key, or nullptr.
    CommandEntry *entry(const QString &key) const;
    // Entries counted from 1, as the bars number them; nullptr outside 1..count.
    CommandEntry *entryAt(int position) const;
    int count() const { return int(m_entries.size()); }

Q_SIGNALS:
    void enabledChanged(bool enabled);

private:
    QString m_key;
    BarKind m_kind;
    QString m_title;
    bool m_enabled = true;
    QList<CommandEntry *> m_entries;
};

} // namespace qx::platform
