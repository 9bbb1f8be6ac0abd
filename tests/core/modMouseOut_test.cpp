// The mouse-leave watch: the leave notice of the item reported before comes ahead of each new
// report, the pointer's real entering and leaving of widgets and rectangles reach the forms,
// and registrations keep their first entries.
#include <core/modMouseOut.h>

#include <platform/runtime/WindowHandle.h>
#include <support/QtGtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// What one form was told, in order, with all forms' notices in one shared log.
struct Notice
{
    QString form;
    int item = 0;
    int code = 0;
    bool operator==(const Notice &) const = default;
};

// GoogleTest picks this operator up and prints a failed comparison as, for example, "frmA(5, -3)"
// instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const Notice &n)
{
    return out << n.form.toStdString() << '(' << n.item << ", " << n.code << ')';
}

// Writes under its object name into a log it does not own, so the log has to outlive the form.
class RecordingForm final
    : public QWidget
    , public MouseOutForm
{
public:
    RecordingForm(const QString &name, std::vector<Notice> &log)
        : m_log(log)
    {
        setObjectName(name);
    }
    // The second parameter, although named Item, carries the code: a call with (5, -3) is logged
    // as item 5, code -3.
    void FlashEvent(int hwnd1, int Item) override { m_log.push_back({objectName(), hwnd1, Item}); }

private:
    std::vector<Notice> &m_log;
};

class MouseOutWatch : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registrations made while the watch is off are ignored, so this has to come before the
        // tests add their controls.
        watch.EnableMouseOut(true);
        first = new QWidget(&formA);
        first->setObjectName(u"lstMenu"_s);
        second = new QWidget(&formB);
        second->setObjectName(u"treMemo"_s);
    }

    int itemOf(QWidget *w) { return platform::WindowHandle(w); }

    // Members are destroyed in reverse order: the forms go first, while the log they refer to and
    // the watch they are registered with still exist. Keep both declared ahead of the forms.
    std::vector<Notice> log;
    modMouseOut watch;
    RecordingForm formA{u"frmA"_s, log};
    RecordingForm formB{u"frmB"_s, log};
    // Owned by formA and formB as their child widgets, so nothing here deletes them.
    QWidget *first = nullptr;
    QWidget *second = nullptr;
};

// sendEvent delivers before it returns, so the log can be checked straight away, without a real
// pointer or a running event loop.
void sendEnter(QWidget *w)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(w, &enter);
}

void sendLeave(QWidget *w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
}

// The position is relative to the widget. The event goes straight to it, so Qt does not look for a
// child under that point.
void sendMove(QWidget *w, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove,
                     at,
                     w->mapToGlobal(at),
                     Qt::NoButton,
                     Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

} // namespace

TEST_F(MouseOutWatch, EachReportFirstSendsTheLeaveNoticeOfThePreviousItem)
{
    watch.AddMouseOutWatch(first, &formA);
    watch.AddMouseOutWatch(second, &formB);
    const int one = itemOf(first);
    const int two = itemOf(second);
    const struct
    {
        const char *name;
        std::vector<std::pair<int, int>> reports;
        // The leave code follows from the code reported before: -1 is ended by -3 and -2 by -4. It
        // goes to the form of the earlier item, not of the new one. Item 0 has no form, so it only
        // ends what is pending.
        std::vector<Notice> expected;
    } cases[] = {
            {"over one, then over two: one hears -3 before two hears -1",
             {{one, -1}, {two, -1}},
             {{u"frmA"_s, one, -1}, {u"frmA"_s, one, -3}, {u"frmB"_s, two, -1}}},
            {"-2 on one, then item 0: one hears only -4",
             {{one, -2}, {0, -1}},
             {{u"frmA"_s, one, -2}, {u"frmA"_s, one, -4}}},
            {"-2 on one, then over two: -4 to one, the report to two",
             {{one, -2}, {two, -5}},
             {{u"frmA"_s, one, -2}, {u"frmA"_s, one, -4}, {u"frmB"_s, two, -5}}},
            {"item 0 with nothing before sends nothing", {{0, -1}}, {}},
            {"an item nobody registered is dropped and leaves nothing pending",
             {{4711, -1}, {0, -1}},
             {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Ends the item the previous case left pending, such as two after the first case, and the
        // clear below drops that notice. Otherwise it would turn up at the head of this case's
        // log.
        watch.MouseOutCallback(0, -1);
        log.clear();
        for (const auto &[item, code] : c.reports)
            EXPECT_EQ(watch.MouseOutCallback(item, code), 0);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(MouseOutWatch, AFormThatIsGoneEndsTheReportAndForgetsThePendingItems)
{
    auto *gone = new RecordingForm(u"frmGone"_s, log);
    // Created without a parent, so deleting the form does not take the control with it and the
    // test has to delete it itself.
    auto *onGone = new QWidget;
    watch.AddMouseOutWatch(onGone, gone);
    watch.AddMouseOutWatch(first, &formA);
    const int goneItem = itemOf(onGone);
    watch.MouseOutCallback(goneItem, -1);
    delete gone;
    log.clear();
    // The leave notice for the vanished form fails: the new report is not made.
    watch.MouseOutCallback(itemOf(first), -1);
    EXPECT_TRUE(log.empty());
    // The failed attempt has forgotten the pending items, so this report arrives alone, with no -3
    // ahead of it.
    watch.MouseOutCallback(itemOf(first), -1);
    EXPECT_EQ(log, (std::vector<Notice>{{u"frmA"_s, itemOf(first), -1}}));
    delete onGone;
}

TEST_F(MouseOutWatch, NothingIsRegisteredWhileTheWatchIsOff)
{
    watch.EnableMouseOut(false);
    watch.AddMouseOutWatch(first, &formA);
    watch.EnableMouseOut(true);
    // Switching the watch on later does not bring the skipped registration back, neither for
    // pointer events nor for direct reports.
    sendEnter(first);
    watch.MouseOutCallback(itemOf(first), -1);
    EXPECT_TRUE(log.empty());
}

TEST_F(MouseOutWatch, ThePointerEnteringAndLeavingWidgetsReachesTheirForms)
{
    watch.AddMouseOutWatch(first, &formA);
    watch.AddMouseOutWatch(second, &formB);
    sendEnter(first);
    sendLeave(first);
    sendEnter(second);
    // No leave of the second widget has come yet, so this enter first sends -3 to frmB and then -1
    // to frmA. The late leave must not end the first item, so the log stops at five notices.
    sendEnter(first);
    sendLeave(second); // late: the pointer is over the first already
    EXPECT_EQ(log,
              (std::vector<Notice>{{u"frmA"_s, itemOf(first), -1},
                                   {u"frmA"_s, itemOf(first), -3},
                                   {u"frmB"_s, itemOf(second), -1},
                                   {u"frmB"_s, itemOf(second), -3},
                                   {u"frmA"_s, itemOf(first), -1}}));
}

TEST_F(MouseOutWatch, OffOrUnhookedThePointerIsNotReported)
{
    watch.AddMouseOutWatch(first, &formA);
    watch.EnableMouseOut(false);
    sendEnter(first);
    sendLeave(first);
    EXPECT_TRUE(log.empty());
    // The watch is on again, so the silence that follows is the work of UnhookMouseOut and not of
    // the switch.
    watch.EnableMouseOut(true);
    watch.UnhookMouseOut();
    sendEnter(first);
    EXPECT_TRUE(log.empty());
}

TEST_F(MouseOutWatch, ARemovedControlIsNoLongerReported)
{
    watch.AddMouseOutWatch(first, &formA);
    sendEnter(first);
    // Removed while the pointer is still inside, so the item is pending at this moment. Neither
    // its leave, a new enter nor a direct report may reach the form afterwards.
    watch.RemoveMouseOutWatch(first);
    log.clear();
    sendLeave(first);
    sendEnter(first);
    watch.MouseOutCallback(itemOf(first), -1);
    EXPECT_TRUE(log.empty());
}

TEST_F(MouseOutWatch, ControlsWithoutInputAreWatchedByTheirRectangleInPixels)
{
    const struct
    {
        const char *name;
        QVariant scaleMode;
    } cases[] = {{"a form in twips", {}}, {"a picture box in pixels", modMouseOut::ScalePixels}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        QWidget container;
        container.setObjectName(u"frmOpenSQLDB"_s);
        // An invalid QVariant leaves the property unset, and the container then counts as measured
        // in twips.
        container.setProperty(modMouseOut::ScaleModeProperty, c.scaleMode);
        auto *label = new QLabel(u"Tab"_s, &container);
        label->setObjectName(u"lblTab(1)"_s);
        // Qt gives such a label no mouse events, so only the moves over its container can tell
        // whether the pointer is on it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setGeometry(100, 50, 80, 20);
        watch.PrepareMouseOut();
        // Over a twips form the twips are divided back; over pixels the values pass as they are.
        EXPECT_EQ(watch.ControlRectPixels(label, c.scaleMode.isValid()), QRect(100, 50, 80, 20));
        watch.AddMouseOutWatch(label, &formA);
        sendMove(&container, {10, 10});
        EXPECT_TRUE(log.empty());
        // The label covers x 100 to 179 and y 50 to 69. (120, 60) enters it, and (130, 61) is
        // still inside and not reported again, which leaves one notice.
        sendMove(&container, {120, 60});
        sendMove(&container, {130, 61});
        ASSERT_EQ(log.size(), 1u);
        // The id is read from the log because a rectangle is reported under a number other than
        // the label's window handle.
        const int rectId = log.front().item;
        EXPECT_NE(rectId, itemOf(label));
        EXPECT_EQ(log.front().code, -1);
        sendMove(&container, {10, 10});
        EXPECT_EQ(log.back(), (Notice{u"frmA"_s, rectId, -3}));
        sendMove(&container, {120, 60});
        // Leaving the container has to end the rectangle as well, although no move outside the
        // rectangle came before.
        sendLeave(&container);
        EXPECT_EQ(log.back(), (Notice{u"frmA"_s, rectId, -3}));
        watch.RemoveMouseOutWatch(label);
        log.clear();
        sendMove(&container, {120, 60});
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(MouseOutWatch, RegisteringTwiceKeepsTheFirstRegistration)
{
    watch.AddMouseOutWatch(first, &formA);
    watch.AddMouseOutWatch(first, &formB);
    watch.MouseOutCallback(itemOf(first), -1);
    // The notice names frmA, so the second call neither replaced the form nor added frmB as
    // another receiver.
    EXPECT_EQ(log, (std::vector<Notice>{{u"frmA"_s, itemOf(first), -1}}));
}

TEST_F(MouseOutWatch, TwoFormsOfOneKindKeepTheirOwnRegistrations)
{
    // Two memo windows name their trees alike: closing one leaves the other's watch.
    RecordingForm memoA{u"frmMemo"_s, log};
    RecordingForm memoB{u"frmMemo"_s, log};
    auto *treeA = new QWidget(&memoA);
    auto *treeB = new QWidget(&memoB);
    treeA->setObjectName(u"treMemo"_s);
    treeB->setObjectName(u"treMemo"_s);
    // Both keys are frmMemo_treMemo, so a removal that went by the key alone could take treeA's
    // registration. The assertion keeps that premise true.
    ASSERT_EQ(modMouseOut::ControlKey(treeA), modMouseOut::ControlKey(treeB));
    watch.AddMouseOutWatch(treeA, &memoA);
    watch.AddMouseOutWatch(treeB, &memoB);
    watch.RemoveMouseOutWatch(treeB);
    sendEnter(treeA);
    EXPECT_EQ(log, (std::vector<Notice>{{u"frmMemo"_s, itemOf(treeA), -1}}));
}

TEST(MouseOutControlKey, NamesFormControlAndIndex)
{
    QWidget form;
    form.setObjectName(u"frmOpenSQLDB"_s);
    const struct
    {
        QString name;
        // The parts are joined by "_" and an index in brackets becomes the last part: lblTab(1)
        // gives lblTab_1. An empty control or form name drops out together with its separator.
        QString key;
    } cases[] = {{u"lblTab(1)"_s, u"frmOpenSQLDB_lblTab_1"_s},
                 {u"treMemo"_s, u"frmOpenSQLDB_treMemo"_s},
                 {u"lstÄnderung"_s, u"frmOpenSQLDB_lstÄnderung"_s},
                 {{}, u"frmOpenSQLDB"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QWidget control(&form);
        control.setObjectName(c.name);
        EXPECT_EQ(modMouseOut::ControlKey(&control), c.key);
    }
    // Declared before its child so that the child is destroyed first; in the other order the form
    // would delete an object on the stack.
    QWidget unnamedForm;
    QWidget control(&unnamedForm);
    control.setObjectName(u"lstMenu"_s);
    EXPECT_EQ(modMouseOut::ControlKey(&control), u"lstMenu"_s);
}
