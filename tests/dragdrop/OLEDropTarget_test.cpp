// The drop target: one object for several windows, the order of its events and the data
// object each one carries, the button and key bits, the effect the host answers, its
// registration rules, and its creation by ProgID.
#include <dragdrop/OLEDropTarget.h>
#include <platform/com/ComObjects.h>
#include <platform/runtime/ComError.h>
#include <support/TestEnvironment.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform::com;

namespace {

// Checks what OLEDropTarget reports when Qt drag events reach its windows, and what it answers to
// Qt. No real drag runs: send() and leave() build the events and deliver them straight to a
// window, so the tests decide the order of enter, move, leave and drop. RecordingEvents stores
// every report as an entry here and may answer with an effect, which send() then reads back from
// the Qt event.
struct Event
{
    bool drop;
    // Holding the pointer keeps each wrapper alive, so a later wrapper cannot get the address of a
    // freed one and comparing them is reliable.
    std::shared_ptr<_DataObject> data;
    int effect;
    int button;
    int shift;
    QPointF at;
    int state;
};

// Keeps what the events brought; answers each with answerEffect when it is set.
class RecordingEvents final : public __OLEDropTarget
{
public:
    void OLEDragDrop(const std::shared_ptr<_DataObject> &Data,
                     int &Effect,
                     int Button,
                     int Shift,
                     float X,
                     float Y) override
    {
        // Stored before Effect is overwritten, so the entry shows what came in. A drop has no
        // state and gets -1.
        events.push_back({true, Data, Effect, Button, Shift, {X, Y}, -1});
        if (answerEffect)
            Effect = *answerEffect;
    }
    void OLEDragOver(const std::shared_ptr<_DataObject> &Data,
                     int &Effect,
                     int Button,
                     int Shift,
                     float X,
                     float Y,
                     int State) override
    {
        events.push_back({false, Data, Effect, Button, Shift, {X, Y}, State});
        if (answerEffect)
            Effect = *answerEffect;
    }
    std::vector<Event> events;
    std::optional<int> answerEffect;
};

// Link is left out, so that an answer with it can be tested as one that is not allowed.
constexpr Qt::DropActions Offered = Qt::CopyAction | Qt::MoveAction;

class DropTarget : public ::testing::Test
{
protected:
    DropTarget()
    {
        target.setEvents(&events);
        data.setText(u"abc"_s);
        for (QWidget *window : {&first, &second}) {
            window->resize(100, 80);
            // Away from the screen's corner, so that window and screen coordinates differ.
            window->move(200, 100);
        }
    }

    struct Answer
    {
        bool accepted;
        Qt::DropAction action;
    };
    // E may be the enter, move or drop event, as the three are built from the same arguments. The
    // answer is read only after delivery, because the receiver writes it into the event.
    template<class E>
    Answer send(QWidget &window,
                QPoint at = {10, 20},
                Qt::MouseButtons buttons = Qt::LeftButton,
                Qt::KeyboardModifiers keys = {})
    {
        E event(at, Offered, &data, buttons, keys);
        QApplication::sendEvent(&window, &event);
        return {event.isAccepted(), event.dropAction()};
    }
    void leave(QWidget &window)
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(&window, &event);
    }

    // Members are destroyed in reverse order: the windows go before the target, and the target
    // before the events object it was given a pointer to.
    RecordingEvents events;
    dragdrop::OLEDropTarget target;
    QWidget first;
    QWidget second;
    QMimeData data;
};

TEST_F(DropTarget, InAndOutIsEnterOverLeaveOnTheWrapperOfTheEntry)
{
    target.RegisterDropTarget(&first);
    send<QDragEnterEvent>(first);
    send<QDragMoveEvent>(first);
    send<QDragMoveEvent>(first);
    leave(first);
    ASSERT_EQ(events.events.size(), 4u);
    const int states[] = {DragEnter, DragOver, DragOver, DragLeave};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(events.events[i].drop);
        EXPECT_EQ(events.events[i].state, states[i]);
        // Enter, both moves and the leave must all carry one wrapper, the one made on entry.
        EXPECT_EQ(events.events[i].data, events.events[0].data);
    }
    const Event &gone = events.events[3];
    // A Qt leave event brings no buttons, keys or place, so the report has zeros for them.
    EXPECT_EQ(gone.button, 0);
    EXPECT_EQ(gone.shift, 0);
    EXPECT_EQ(gone.at, QPointF(0, 0));
    EXPECT_EQ(target.current(), nullptr) << "let go after the leave";
}

TEST_F(DropTarget, ADropComesOnANewWrapperAndNoLeaveFollows)
{
    target.RegisterDropTarget(&first);
    send<QDragEnterEvent>(first);
    const Answer drop = send<QDropEvent>(first);
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_TRUE(events.events[1].drop);
    // Both events hold their wrapper, so different pointers really mean two objects.
    EXPECT_NE(events.events[1].data, events.events[0].data);
    EXPECT_EQ(events.events[1].data->GetData(CF_TEXT).toString(), u"abc"_s);
    EXPECT_EQ(target.current(), nullptr);
    EXPECT_TRUE(drop.accepted);
}

TEST_F(DropTarget, TwoRegisteredWindowsFeedTheSameEvents)
{
    target.RegisterDropTarget(&first);
    target.RegisterDropTarget(&second);
    send<QDragEnterEvent>(first);
    // The second window gets its drop without an enter of its own, and it is reported all the
    // same.
    send<QDropEvent>(second);
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_FALSE(events.events[0].drop);
    EXPECT_TRUE(events.events[1].drop);
}

TEST_F(DropTarget, ButtonsKeysAndPlaceComeAsBitsAndScreenPixels)
{
    target.RegisterDropTarget(&first);
    send<QDragEnterEvent>(first, {10, 20}, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier);
    send<QDragMoveEvent>(first, {11, 21}, Qt::LeftButton | Qt::MiddleButton, Qt::AltModifier);
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_EQ(events.events[0].button, DropButtonRight);
    EXPECT_EQ(events.events[0].shift, DropKeyShift | DropKeyCtrl);
    // The place is sent in window coordinates and has to arrive in screen coordinates.
    EXPECT_EQ(events.events[0].at, QPointF(first.mapToGlobal(QPoint(10, 20))));
    EXPECT_EQ(events.events[1].button, DropButtonLeft | DropButtonMiddle);
    EXPECT_EQ(events.events[1].shift, DropKeyAlt);
}

TEST_F(DropTarget, TheEffectGoesInAsTheAllowedOnesAndOutAsTheAnswer)
{
    struct Case
    {
        const char *name;
        std::optional<int> answer;
        bool accepted;
        Qt::DropAction action;
    };
    // The source allows copy (1) and move (2), together 3. Left untouched, the 3 comes back and
    // copy is chosen. An answer of 2 gives move. 4 shares no bit with 3, so it is refused just
    // like 0.
    const Case cases[] = {
            {"untouched", std::nullopt, true, Qt::CopyAction},
            {"nothing", 0, false, Qt::IgnoreAction},
            {"move", 2, true, Qt::MoveAction},
            {"link, not allowed", 4, false, Qt::IgnoreAction},
    };
    target.RegisterDropTarget(&first);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        events.events.clear();
        events.answerEffect = c.answer;
        // This also proves that the leave at the end of the previous round let go of the wrapper.
        send<QDragMoveEvent>(first);
        ASSERT_EQ(events.events.size(), 0u) << "no entry, no data object: no event";
        const Answer move = send<QDragEnterEvent>(first);
        ASSERT_EQ(events.events.size(), 1u);
        EXPECT_EQ(events.events[0].effect, 1 | 2);
        EXPECT_EQ(move.accepted, c.accepted);
        // For a refused event only the refusal counts, so its action is not compared.
        if (c.accepted) {
            EXPECT_EQ(move.action, c.action);
        }
        // Without this the next round's first move would still find a data object and be reported.
        leave(first);
    }
}

TEST_F(DropTarget, ASecondRegistrationIsAnErrorAndARevokeIsSilent)
{
    target.RegisterDropTarget(&first);
    dragdrop::OLEDropTarget other;
    // The window is taken for the target that holds it as well as for a different one.
    for (_OLEDropTarget *again :
         {static_cast<_OLEDropTarget *>(&target), static_cast<_OLEDropTarget *>(&other)}) {
        try {
            again->RegisterDropTarget(&first);
            ADD_FAILURE() << "registered twice";
        } catch (const platform::ComError &error) {
            EXPECT_EQ(error.Number, ErrAlreadyRegistered);
        }
    }
    target.RevokeDropTarget(&first);
    // A second revoke and one for a window that was never registered must both pass without an
    // exception.
    target.RevokeDropTarget(&first);
    target.RevokeDropTarget(&second);
    send<QDragEnterEvent>(first);
    EXPECT_TRUE(events.events.empty()) << "a revoked window delivers nothing";
    // The revoke has freed the window for another target; an exception here would fail the test.
    other.RegisterDropTarget(&first);
}

TEST(DropTargetCreation, ComesFromItsModuleOrCannotBeCreated)
{
    _OLEDropTarget *target = nullptr;
    // Looks for the module in the given directory and hands back the object also as the typed
    // pointer.
    const auto object = CreateObjectAs(QString::fromLatin1(OLEDropTargetProgId),
                                       test::binDir(),
                                       target);
    EXPECT_NE(target, nullptr);
    // An empty directory stands for an installation without the module, so the same ProgID must
    // now fail.
    QTemporaryDir empty;
    try {
        CreateObject(QString::fromLatin1(OLEDropTargetProgId), empty.path());
        ADD_FAILURE() << "created without its module";
    } catch (const platform::ComError &error) {
        EXPECT_EQ(error.Number, ErrCannotCreate);
    }
}

} // namespace
