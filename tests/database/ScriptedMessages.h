// Answers the message boxes of the database flows in order and records what they showed; a
// box nobody expected fails the test, answers left over at the end fail it too.
#pragma once

#include <database/DatabaseMessages.h>

#include <support/QtGtest.h>

#include <QList>
#include <QString>

namespace qx::test {

struct ShownMessage
{
    QString prompt;
    int buttons = 0;
    QString title;
};

class ScriptedMessages final
{
public:
    ScriptedMessages()
    {
        DatabaseMessages::ShowHook = [this](const QString &prompt, int buttons, const QString &title) {
            m_shown.append({prompt, buttons, title});
            if (m_answers.isEmpty()) {
                ADD_FAILURE() << "unexpected message: " << title.toStdString() << " / " << prompt.toStdString();
                return 0;
            }
            return m_answers.takeFirst();
        };
    }
    ~ScriptedMessages()
    {
        DatabaseMessages::ShowHook = nullptr;
        EXPECT_TRUE(m_answers.isEmpty()) << m_answers.size() << " answers were not used";
    }
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    // 1 OK, 2 Cancel, 6 Yes, 7 No; an information box is answered with 1.
    ScriptedMessages &answer(int result)
    {
        m_answers.append(result);
        return *this;
    }
    const QList<ShownMessage> &shown() const { return m_shown; }
    QStringList titles() const
    {
        QStringList t;
        for (const ShownMessage &m : m_shown)
            t.append(m.title);
        return t;
    }

private:
    QList<int> m_answers;
    QList<ShownMessage> m_shown;
};

} // namespace qx::test
