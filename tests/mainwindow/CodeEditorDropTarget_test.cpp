/*
 * Checks how a code editor answers drags and drops, first as a bare decision and then through Qt
 * events. The table part hands made-up inputs to DecideDragOver and compares complete decisions,
 * without a widget. The fixture part registers a plain widget together with a fake memo window,
 * sends drag events to the widget and reads from the fake what reached the window: caret, drops
 * and the state of the text editor. The fake is the shared state: a test sets its type or
 * read-only flag before a drag and checks its fields afterwards.
 */
#include "FakeMemoWindow.h"

#include <mainwindow/CodeEditorDropTarget.h>

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

// An offer without the link effect, so that a decision that passes the offer on unchanged can be
// told from one that follows the keys.
constexpr int CopyOrMove = DropEffectCopy | DropEffectMove;
constexpr int All = DropEffectCopy | DropEffectMove | DropEffectLink;

// One row of the table. In the expected decision the effect comes first; the second value is true
// only when a text memo is current, the third only when the editor takes text or rich text.
struct DragCase
{
    const char *name;
    DragOverInput input;
    DragOverDecision expected;
};

// A text drag over an editable code editor; read-only and the current text memo keep their
// defaults, and the rows that need them set them on the result.
DragOverInput text(int shift, int offered = All)
{
    DragOverInput in;
    in.hasText = true;
    in.shift = shift;
    in.offered = offered;
    return in;
}

// The offer has no default here, because the result for files depends on what their source allows.
DragOverInput files(int shift, int offered)
{
    DragOverInput in;
    in.hasFiles = true;
    in.shift = shift;
    in.offered = offered;
    return in;
}

class DragOverTable : public testing::TestWithParam<DragCase>
{};

TEST_P(DragOverTable, EffectFollowsKeysReadOnlyAndSource)
{
    // Compares the decision as a whole, so a right effect with a wrong flag fails as well.
    EXPECT_EQ(DecideDragOver(GetParam().input), GetParam().expected);
}

// The keys are read together: Ctrl alone copies and Shift alone moves text, but both together
// link. Without a key text moves while files copy. The function at the end turns the name of a row
// into the name of its test, so the names have to be unique and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
        Drags,
        DragOverTable,
        testing::Values(
                DragCase{"TextNoKeyMoves", text(0), {DropEffectMove, false, true}},
                DragCase{"TextShiftMoves", text(DropShiftShift), {DropEffectMove, false, true}},
                DragCase{"TextCtrlCopies", text(DropShiftCtrl), {DropEffectCopy, false, true}},
                DragCase{"TextCtrlShiftLinks",
                         text(DropShiftCtrl | DropShiftShift),
                         {DropEffectLink, false, true}},
                DragCase{"TextAltKeepsTheOffer",
                         text(DropShiftAlt, CopyOrMove),
                         {CopyOrMove, false, true}},
                DragCase{"FileOnlyCopyOfferedCopies",
                         files(0, DropEffectCopy),
                         {DropEffectCopy, false, false}},
                // The files stay with their source: never a move.
                DragCase{"FileCopyOrMoveOfferedCopies",
                         files(0, CopyOrMove),
                         {DropEffectCopy, false, false}},
                DragCase{"FileShiftCopies", files(DropShiftShift, All), {DropEffectCopy, false, false}},
                DragCase{"FileCtrlShiftLinks",
                         files(DropShiftCtrl | DropShiftShift, All),
                         {DropEffectLink, false, false}},
                DragCase{"RichTextCtrlCopies",
                         [] {
                             DragOverInput i;
                             // hasText stays unset: rich text alone is enough and is treated like
                             // text.
                             i.hasRichText = true;
                             i.shift = DropShiftCtrl;
                             i.offered = All;
                             return i;
                         }(),
                         {DropEffectCopy, false, true}},
                DragCase{"ReadOnlyEditorTakesNothing",
                         [] {
                             // Starts from the Ctrl drag that copies in an editable editor, so the
                             // empty decision is the work of readOnly alone.
                             DragOverInput i = text(DropShiftCtrl);
                             i.readOnly = true;
                             return i;
                         }(),
                         {DropEffectNone, false, false}},
                DragCase{"PictureOnlyTakesNothing",
                         [] {
                             // Every effect is offered but no kind of content is set, so the offer
                             // alone must not lead to an effect.
                             DragOverInput i;
                             i.offered = All;
                             return i;
                         }(),
                         {DropEffectNone, false, false}},
                DragCase{"TextMemoCurrentSwitchesTheTextEditorOff",
                         [] {
                             // Ctrl would narrow this offer to a copy. The expected CopyOrMove
                             // shows that the keys are not applied while a text memo is current.
                             DragOverInput i = text(DropShiftCtrl, CopyOrMove);
                             i.textMemoCurrent = true;
                             return i;
                         }(),
                         {CopyOrMove, true, false}}),
        [](const testing::TestParamInfo<DragCase> &info) { return std::string(info.param.name); });

class CodeEditorDrops : public testing::Test
{
protected:
    // Type 21 stands for an element shown in the code editor; the text memo test replaces it with
    // 10. The editor is registered only after memo and editor are ready, and from then on its
    // drags are answered for this memo.
    void SetUp() override
    {
        memo.type = 21;
        editor.resize(300, 200);
        editor.show();
        target.RegUnregDragDrop(&editor, &memo, true);
    }

    struct Answer
    {
        bool accepted;
        Qt::DropAction action;
    };
    // Plays one step of a drag and returns the editor's answer to the move, not to the entry.
    // sendEvent returns only when the event has been handled, so the memo can be checked right
    // after the call. The entry carries the same data, offer and keys as the move. Each call
    // enters anew, so a test can change the memo between two calls.
    Answer dragMove(const QMimeData &data,
                    Qt::DropActions offered,
                    Qt::KeyboardModifiers keys,
                    QPoint pos = QPoint(10, 10))
    {
        // Qt sends moves and drops only to the widget that accepted the drag's entry.
        QDragEnterEvent enter(pos, offered, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&editor, &enter);
        QDragMoveEvent e(pos, offered, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&editor, &e);
        return {e.isAccepted(), e.dropAction()};
    }

    // The order matters: members are destroyed from the last to the first, so target goes while
    // the editor and the memo it was given still exist.
    FakeMemoWindow memo;
    QWidget editor;
    CodeEditorDropTarget target;
};

TEST_F(CodeEditorDrops, ARealDragOverTheEditorGetsTheEffectOfItsKeys)
{
    QMimeData data;
    data.setText(u"SELECT 1"_s);
    const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

    // All three effects are offered, so the action in the answer comes from the keys alone: Ctrl
    // gives a copy, Ctrl with Shift a link. The caret follows to the position of each accepted
    // move.
    const Answer ctrl = dragMove(data, all, Qt::ControlModifier);
    EXPECT_TRUE(ctrl.accepted);
    EXPECT_EQ(ctrl.action, Qt::CopyAction);
    EXPECT_EQ(memo.codeCaret, QPoint(10, 10));

    const Answer link = dragMove(data, all, Qt::ControlModifier | Qt::ShiftModifier, QPoint(20, 10));
    EXPECT_EQ(link.action, Qt::LinkAction);
    EXPECT_EQ(memo.codeCaret, QPoint(20, 10));

    // Changed without registering again, so the flag has to be read at each move. The caret stays
    // at (20, 10), where the drag before put it, and does not go to (30, 10).
    memo.codeReadOnly = true;
    const Answer none = dragMove(data, all, Qt::ControlModifier, QPoint(30, 10));
    EXPECT_FALSE(none.accepted);
    EXPECT_EQ(memo.codeCaret, QPoint(20, 10)) << "the caret stays on a read-only editor";
}

TEST_F(CodeEditorDrops, TheDropGoesToTheWindowThatRegisteredTheEditor)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(u"/tmp/a.txt"_s)});
    // The drag enters and moves before it drops, as a real one would.
    dragMove(data, Qt::CopyAction, Qt::ControlModifier, QPoint(5, 5));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&editor, &drop);
    EXPECT_EQ(memo.drops, 1);
    EXPECT_TRUE(memo.calls.contains(u"OLEDragDropAllround 2"_s));

    // The same call with false takes the editor out again. The second drop then reaches the widget
    // but not the memo, so the count stays at 1.
    target.RegUnregDragDrop(&editor, &memo, false);
    EXPECT_FALSE(target.isRegistered(&editor));
    QDropEvent later(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&editor, &later);
    EXPECT_EQ(memo.drops, 1);
}

TEST_F(CodeEditorDrops, ATextMemoAsCurrentElementSwitchesTheTextEditorOff)
{
    // Replaces the code type from SetUp. The offer is passed on as it came, and as only a copy is
    // offered, the answer is a copy even without a key.
    memo.type = 10;
    QMimeData data;
    data.setText(u"x"_s);
    const Answer e = dragMove(data, Qt::CopyAction, Qt::NoModifier);
    EXPECT_FALSE(memo.textEditorEnabled);
    EXPECT_TRUE(e.accepted);
    EXPECT_EQ(e.action, Qt::CopyAction);
    // Leaving or dropping ends the drag, and the text editor takes input again.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&editor, &leave);
    EXPECT_TRUE(memo.textEditorEnabled);
    // A second drag, so that both ways of ending one are tried: leaving above, dropping below. The
    // ASSERT makes sure the text editor is off again; otherwise the last check would hold without
    // the drop doing anything.
    dragMove(data, Qt::CopyAction, Qt::NoModifier);
    ASSERT_FALSE(memo.textEditorEnabled);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&editor, &drop);
    EXPECT_TRUE(memo.textEditorEnabled);
}

TEST_F(CodeEditorDrops, FileUrlsWithTheirTextAreAFileDragThatCopies)
{
    // As X11 delivers a file manager's drag: the URI list and the same URLs as text.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(u"/tmp/a.txt"_s)});
    data.setText(u"file:///tmp/a.txt"_s);
    const Answer e = dragMove(data, Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, QPoint(30, 10));
    EXPECT_TRUE(e.accepted);
    // A move is offered and no key is held, so plain text would be moved. The copy shows that the
    // URLs decide and the text beside them does not count.
    EXPECT_EQ(e.action, Qt::CopyAction);
    EXPECT_EQ(memo.codeCaret, QPoint()) << "a file drag does not move the caret";
}

} // namespace
