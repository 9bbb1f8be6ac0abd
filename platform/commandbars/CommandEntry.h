// One appearance of a tool on a bar or in a pop-up. Its own state combines with the tool's:
// it shows only while both are visible and works only while both are enabled.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace qx::platform {

class CommandTool;

class CommandEntry final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CommandEntry)

public:
    CommandEntry(CommandTool *tool, bool beginGroup, QObject *parent);

    CommandTool *tool() const;
    QString key() const;

    bool BeginGroup() const { return m_beginGroup; }
    void setBeginGroup(bool beginGroup);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // An item caption replaces the tool's caption for this entry only; empty = the tool's.
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // What the user gets: the entry's and the tool's state together.
    bool isEffectivelyEnabled() const;
    bool isEffectivelyVisible() const;
    QString effectiveCaption() const;

Q_SIGNALS:
    void changed();

private:
    QPointer<CommandTool> m_tool;
    bool m_beginGroup = false;
    bool m_enabled = true;
    bool m_visible = true;
    QString m_caption;
};

} // namespace qx::platform
