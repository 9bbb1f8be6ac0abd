// A memo database of either kind with two users' sessions and a few elements, a main window for
// message boxes, and the host through which the details features reach their memo window.
#pragma once

#include <features/details/DetailsHost.h>

#include <core/FakeMainWindow.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSessionFixture.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>

#include <QDateTime>
#include <QTest>

#include <memory>

namespace qx::test {

// Text typed key by key, non-ASCII characters too.
inline void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class DetailsTest : public MemoSessionTest
{
protected:
    void SetUp() override
    {
        MemoSessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        other = bind(QStringLiteral("Zoë d'Arc"));
        me = bind(QStringLiteral("Jürgen O'Neil"));
        memo = addMemo(QStringLiteral("Müller's Angebot"));
        secondMemo = addMemo(QStringLiteral("Brief an Zoë"));
        for (MemoSession *s : {me.get(), other.get()})
            open(*s, memo);
    }

    QString addMemo(const QString &title, const QString &parent = MemoSchema::RootID)
    {
        const QString id = MemoSchema::NewGuid();
        insertTextMemo(conn(), table(), id, parent, title, QDateTime::currentDateTime(), me->UserID);
        return id;
    }

    // The session's current element as the memo window's opening leaves it.
    static void open(MemoSession &s, const QString &id, int type = 10, bool edit = true)
    {
        s.aktNode = MemoNode{id, id, QStringLiteral("Müller's Angebot"), type};
        s.rRead = true;
        s.rEdit = s.rEditTestObOK = edit;
        s.rDel = true;
    }

    DetailsHost host(MemoSession &s)
    {
        DetailsHost h;
        h.session = &s;
        h.DialogOwner = [this] { return &window; };
        h.NoAccessShown = [this] { return noAccess; };
        h.HideDetailsPane = [this] { ++paneHidden; };
        return h;
    }

    FakeMainWindow window;
    std::unique_ptr<MemoSession> me;
    std::unique_ptr<MemoSession> other;
    QString memo;
    QString secondMemo;
    bool noAccess = false;
    int paneHidden = 0;
};

} // namespace qx::test
