/*
 * Exercises both ends of the hand-over of a start argument to a running instance, and the window
 * tracking that it rests on. The receiving tests replace the main window's services with lambdas
 * that write into one shared list, feed raw bytes to ModSubClass::OnCopyData and compare the list,
 * so the order of service calls counts as much as their arguments. Message boxes get their answers
 * queued beforehand, and the record of shown boxes is checked afterwards. The sending and tracking
 * tests use widgets of their own; as the extended window is kept statically, each of them stops
 * its tracker before its widgets are destroyed.
 */
#include "FakeMainWindow.h"

#include <core/FormXtend.h>
#include <core/Global.h>
#include <core/MainWindowServices.h>
#include <core/ModSubClass.h>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidget>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

// The link tests derive variants from this braced form: toLower() gives a key that still counts,
// while mid(1) and chopped(1) each lose a brace and must be refused.
const QString Guid = u"{0A1B2C3D-0000-1111-2222-333344445555}"_s;

// Each recorded call is the service's name, a space and its argument, so a whole hand-over can be
// compared as one list of strings.
class HandOverReceiverTest : public ::testing::Test
{
protected:
    HandOverReceiverTest()
    {
        // Global's state is static and outlives a test, so a StartArgument left by an earlier one
        // would otherwise show up in the comparisons here.
        Global::ResetState();
        open.DBPfad = u"/home/u/Open.qxr"_s;
        // The path is read through the fixture when the lambda runs, so the copies of this window
        // that MemoWindows hands out report the same path.
        open.Activate = [this] {
            calls << u"Activate "_s + open.DBPfad;
        };
        MainWindowServices services;
        services.MemoWindows = [this] {
            return QList<OpenMemoWindow>{open};
        };
        services.OeffneMemo = [this](const QString &path) {
            calls << u"OeffneMemo "_s + path;
        };
        services.Jump2BookmarkFromOutside = [this](const QString &link) {
            calls << u"Jump "_s + link;
        };
        services.IsInTray = [this] {
            return inTray;
        };
        // Also updates inTray, so that IsInTray gives the new state later in the same hand-over.
        // The bool is written as a number: "SystemTray 0" means that the window comes back from
        // the tray.
        services.SystemTray = [this](bool toTray) {
            calls << u"SystemTray %1"_s.arg(toTray);
            inTray = toTray;
        };
        // Reads the member at call time, which lets a test set documents to 0 after the fixture
        // has been built.
        services.DocumentCount = [this] {
            return documents;
        };
        services.ImportMemoDocument = [this](const QString &file) {
            calls << u"Import "_s + file;
        };
        Global::SetMainWindowServices(services);
    }
    ~HandOverReceiverTest() override
    {
        // The lambdas hold a pointer to this fixture, so they must be taken out before it is gone;
        // a later call would reach a destroyed object.
        Global::SetMainWindowServices({});
        Global::ResetState();
    }

    OpenMemoWindow open;
    QStringList calls;
    bool inTray = true;
    int documents = 1;
};

} // namespace

// The order differs by kind of argument: a link jumps first and leaves the tray afterwards, while
// a memo document leaves the tray first and is imported afterwards.
TEST_F(HandOverReceiverTest, EachArgumentReachesItsService)
{
    // The path equals open.DBPfad, which is why this link activates the open window before the
    // jump and stays in the tray; otherLink names a database that is not open and brings the
    // window back.
    const QString openLink = u"L|/home/u/Open.qxr|7|"_s + Guid + u"|12"_s;
    const QString otherLink = u"L|/home/u/Other.qxr|7|"_s + Guid + u"|0"_s;
    const struct
    {
        // The row with an explicit length of 27 has 15 bytes of path, a zero and 11 more bytes.
        // The length keeps the zero inside the array, and just the part before it may reach
        // OeffneMemo.
        QByteArray data;
        QStringList expected;
        // What Global::StartArgument holds afterwards: empty for a database path, the full text
        // for a link, a memo document or /tray.
        QString startArgument;
    } cases[] = {
            // already open: activated, nothing opened, the program stays in the tray
            {"/home/u/Open.qxr", {u"Activate /home/u/Open.qxr"_s}, QString()},
            {"/home/u/New.qxr", {u"OeffneMemo /home/u/New.qxr"_s, u"SystemTray 0"_s}, QString()},
            {openLink.toUtf8(), {u"Activate /home/u/Open.qxr"_s, u"Jump "_s + openLink}, openLink},
            {otherLink.toUtf8(), {u"Jump "_s + otherLink, u"SystemTray 0"_s}, otherLink},
            {"/home/u/Memo.qxo",
             {u"SystemTray 0"_s, u"Import /home/u/Memo.qxo"_s},
             u"/home/u/Memo.qxo"_s},
            {"/tray", {u"SystemTray 0"_s}, u"/tray"_s},
            {QByteArray("/home/u/New.qxr\0/etc/passwd", 27),
             {u"OeffneMemo /home/u/New.qxr"_s, u"SystemTray 0"_s},
             QString()},
            {QString(u"/home/u/Überall.qxr"_s).toUtf8(),
             {u"OeffneMemo /home/u/Überall.qxr"_s, u"SystemTray 0"_s},
             QString()},
    };
    for (const auto &c : cases) {
        calls.clear();
        // An earlier row may have brought the window back, and with inTray still false the next
        // row's "SystemTray 0" could be missing.
        inTray = true;
        ModSubClass::OnCopyData(ModSubClass::InstanceMessage, c.data);
        EXPECT_EQ(calls, c.expected) << c.data.constData();
        EXPECT_EQ(Global::StartArgument, c.startArgument) << c.data.constData();
    }
}

// A bad link used to be dropped without a word; now its refusal says what is wrong with it.
TEST_F(HandOverReceiverTest, OtherMessageNumbersAreIgnoredAndBadLinksRefusedWithTheirReason)
{
    // A marker value: message number 5 is not InstanceMessage, so even a valid path must leave it
    // as it is. The check for empty calls further down covers this message too.
    Global::StartArgument = u"unchanged"_s;
    ModSubClass::OnCopyData(5, "/home/u/New.qxr");
    EXPECT_EQ(Global::StartArgument, u"unchanged"_s);
    // Each row spoils one part: text after a numeric id, a key that is no GUID, a link that ends
    // after its path, and an empty second field, which is reported as a missing kind of element.
    const struct
    {
        QString link;
        QString reason;
    } cases[] = {
            {u"L|/x.qxr|1; DROP TABLE|"_s + Guid, u"database id is neither a number nor a GUID"_s},
            {u"L|/x.qxr|1|not-a-guid"_s, u"element id is no GUID"_s},
            {u"L|/x.qxr"_s, u"fewer fields than a memo link"_s},
            {u"L||1|"_s + Guid, u"names no kind of element"_s},
    };
    test::MsgBoxAnswers answers;
    // One answer for each expected box, queued before the first hand-over because the boxes are
    // asked inside OnCopyData.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        answers.answer(1);
    for (const auto &c : cases)
        ModSubClass::OnCopyData(ModSubClass::InstanceMessage, c.link.toUtf8());
    EXPECT_TRUE(calls.isEmpty());
    // An assertion that ends the test, since the loop below uses the number of boxes as an index
    // into cases and would read past the array if there were more.
    ASSERT_EQ(answers.shown().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < answers.shown().size(); ++i) {
        SCOPED_TRACE(cases[i].link.toStdString());
        EXPECT_EQ(answers.shown()[i].title, u"Memo link"_s);
        EXPECT_TRUE(answers.shown()[i].prompt.contains(cases[i].reason));
        EXPECT_TRUE(answers.shown()[i].prompt.endsWith(cases[i].link));
    }
}

// Whatever another program writes to the hand-over socket: a service call, a refusal that says
// why, or (for what no argument names) nothing but the window coming back from the tray.
TEST_F(HandOverReceiverTest, HostileBytesEndInAServiceOrAReasonedRefusal)
{
    // A row with neither call nor reason accepts two outcomes, no call at all or just the return
    // from the tray. A row with a reason needs exactly one box as well.
    const struct
    {
        const char *what;
        // In the last row, 16 bytes are 11 visible characters, the four written zeros and the
        // literal's own terminator, so the key field holds nothing but zeros.
        QByteArray data;
        QString call;   // the service that ran, empty: none beyond the tray
        QString reason; // the refusal's reason, empty: no box
    } cases[] = {
            {"nothing", QByteArray(), {}, {}},
            {"a lone zero", QByteArray(1, '\0'), {}, {}},
            {"no UTF-8", QByteArray("\xff\xfe\xc3\x28.qxr"), u"OeffneMemo"_s, {}},
            {"255 bytes of 0xff", QByteArray(255, char(0xFF)), {}, {}},
            {"a link broken by a line break",
             ("L|/x.qxr|1|" + Guid + u"\n|DROP"_s).toUtf8(),
             {},
             u"control characters"_s},
            {"a link of separators only", QByteArray(200, '|').prepend("L"), {}, u"names no kind"_s},
            {"a link whose key is cut by a zero",
             QByteArray("L|/x.qxr|1|\0\0\0\0", 16),
             {},
             u"element id is no GUID"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        inTray = true;
        test::MsgBoxAnswers answers;
        if (!c.reason.isEmpty())
            answers.answer(1);
        ModSubClass::OnCopyData(ModSubClass::InstanceMessage, c.data);
        if (c.call.isEmpty()) {
            EXPECT_TRUE(calls.isEmpty() || calls == QStringList{u"SystemTray 0"_s})
                    << calls.join(u" | "_s).toStdString();
        } else {
            // Ends the test here if nothing was called, because first() on an empty list is not
            // allowed.
            ASSERT_FALSE(calls.isEmpty());
            // Just the beginning is compared: the path comes from bytes that are no UTF-8, so its
            // decoded text is left open.
            EXPECT_TRUE(calls.first().startsWith(c.call)) << calls.first().toStdString();
        }
        if (!c.reason.isEmpty()) {
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_TRUE(answers.shown()[0].prompt.contains(c.reason))
                    << answers.shown()[0].prompt.toStdString();
        }
    }
}

// The id may be a whole number, negative ones included, or a braced GUID, and the key may be in
// lower case. Fields after the key are optional and loose, so "x" passes, but "x" and "y" with a
// line break between them do not.
TEST(MemoLink, WellFormedLinksHaveANumberOrGuidIdAndAGuidKey)
{
    const struct
    {
        QString link;
        bool ok;
    } cases[] = {
            {u"L|/a b/Notes.qxr|3|"_s + Guid + u"|0"_s, true},
            {u"L|/a/Notes.qxr|-1|"_s + Guid.toLower(), true},
            // A file's identity is a GUID: the form every link to a memo file has.
            {u"L|M/home/jürgen/Notizen.qxr|{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}|"_s + Guid
                     + u"|0123456789ABCDEF0123456789ABCDEF|"_s,
             true},
            {u"L|T|17|"_s + Guid + u"|1_4_2_9_3|"_s, true}, // a cell block on a server
            {u"L|/a/Notes.qxr|3|"_s + Guid + u"|x"_s, true},
            {u"L|/a/Notes.qxr|3|"_s + Guid + u"|x\ny"_s, false},
            {u"L|/a/Notes.qxr|3.5|"_s + Guid, false},
            {u"L|/a/Notes.qxr|{not-a-guid}|"_s + Guid, false},
            {u"L|/a/Notes.qxr|3|"_s + Guid.mid(1), false},
            {u"X|/a/Notes.qxr|3|"_s + Guid, false},
            // A memo file's database id is the GUID of its Konfig row.
            {u"L|M/a/Notes.qxr|"_s + Guid + u"|"_s + Guid + u"|12"_s, true},
            {u"L|M/a/Notes.qxr|"_s + Guid.chopped(1) + u"|"_s + Guid, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ModSubClass::IsWellFormedMemoLink(c.link), c.ok) << qPrintable(c.link);
}

TEST(HandOverSender, ArgumentOverTheBufferIsRefusedNotCut)
{
    test::TestEnvironment env;
    QWidget window;
    // With this caption and a tracker on it, the window plays the running instance inside the
    // test's own process.
    window.setWindowTitle(ModSubClass::InstanceCaptionPrefix());
    FormXtend track;
    track.FormExtender_Start(&window);
    ASSERT_EQ(ModSubClass::ExtendedWindow(), &window);
    // 65,535 bytes would fit; two-byte characters count twice. Each refusal is told.
    test::MsgBoxAnswers answers;
    answers.answer(1).answer(1);
    // 32,768 characters of two bytes each make 65,536 bytes, one more than fits. A limit that
    // counted characters would let this argument through.
    EXPECT_FALSE(ModSubClass::SendToRunningInstance(QString(32768, u'ü')));
    EXPECT_FALSE(ModSubClass::SendToRunningInstance(QString(70000, u'x')));
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[0].title, u"Quillbox is already running."_s);
    EXPECT_TRUE(answers.shown()[1].prompt.contains(u"at most 65535 bytes"_s));
    EXPECT_LT(answers.shown()[1].prompt.size(), 1000); // the box shows the argument's beginning
    track.FormExtender_Stop();
    EXPECT_EQ(ModSubClass::ExtendedWindow(), nullptr);
}

// A second start used to wait two minutes for a running instance that did not answer, and then
// end without a word.
TEST(HandOverSender, ARunningInstanceThatDoesNotAnswerIsToldWithinTheWait)
{
    test::TestEnvironment env;
    QWidget window;
    // Text follows the prefix here, so the instance has to be recognised by the beginning of its
    // caption.
    window.setWindowTitle(ModSubClass::InstanceCaptionPrefix() + u"Notizen"_s);
    FormXtend track;
    track.FormExtender_Start(&window);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    // This thread does not serve its window while it sends: a running instance that is stuck.
    QElapsedTimer elapsed;
    elapsed.start();
    // The 200 replaces the default wait. The bound of 10,000 ms below is generous for a slow
    // machine and still far under the two minutes of the past.
    EXPECT_FALSE(ModSubClass::SendToRunningInstance(u"/home/zoë/Notizen.qxr"_s, 200));
    EXPECT_LT(elapsed.elapsed(), 10000);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].prompt, u"The running Quillbox did not answer."_s);
    EXPECT_EQ(answers.shown()[0].title, u"Quillbox is already running."_s);
    track.FormExtender_Stop();
}

// There is a single slot for the extended window: Start does nothing while it is taken, and Stop
// empties it whichever tracker calls it.
TEST(FormExtender, OneWindowAtATimeAndStopEndsWhateverIsExtended)
{
    test::TestEnvironment env;
    QWidget main, preview;
    FormXtend mainTrack, previewTrack;
    mainTrack.FormExtender_Start(&main);
    previewTrack.FormExtender_Start(&preview); // ignored while the main window is extended
    EXPECT_EQ(ModSubClass::ExtendedWindow(), &main);
    EXPECT_EQ(ModSubClass::RegisteredExtender(), &mainTrack);
    // previewTrack never got the slot, yet its Stop ends the main window's tracking. Code that
    // stops a tracker whose Start was ignored must expect this.
    previewTrack.FormExtender_Stop();
    EXPECT_EQ(ModSubClass::ExtendedWindow(), nullptr);
    EXPECT_EQ(ModSubClass::RegisteredExtender(), nullptr);
    previewTrack.FormExtender_Start(&preview);
    EXPECT_EQ(ModSubClass::ExtendedWindow(), &preview);
    previewTrack.FormExtender_Stop();
    // mainTrack was ended by the other tracker's call, not by its own Stop, and must still be able
    // to start again.
    mainTrack.FormExtender_Start(&main);
    EXPECT_EQ(ModSubClass::ExtendedWindow(), &main);
    mainTrack.FormExtender_Stop();
}

TEST(FormExtender, WindowStateChangesRaiseSystemCommands)
{
    test::TestEnvironment env;
    QWidget window;
    // Shown before the tracker starts, so that the events of showing do not count among the
    // commands.
    window.show();
    FormXtend track;
    track.FormExtender_Start(&window);
    QSignalSpy commands(&track, &FormXtend::SysCommand);
    window.setWindowState(Qt::WindowMinimized);
    window.setWindowState(Qt::WindowNoState);
    window.setWindowState(Qt::WindowMaximized);
    window.close();
    QList<int> seen;
    for (const QList<QVariant> &args : commands)
        seen << args.at(0).toInt();
    // In the order of the steps above: 1 for minimized, 3 for restored, 2 for maximized and 4 for
    // closed.
    EXPECT_EQ(seen, (QList<int>{1, 3, 2, 4}));
    // 13 is not passed on as a command, so the count stays at the four from above.
    track.RaiseSysCommand(13);
    EXPECT_EQ(commands.size(), 4);
    track.FormExtender_Stop();
}

namespace {

// Offers two windows with something to save, which makes the receiver ask about each before it
// opens another database.
class HandOverQuestionTest : public HandOverReceiverTest
{
protected:
    HandOverQuestionTest()
    {
        for (const QString &name : {u"Work"_s, u"Home"_s}) {
            OpenMemoWindow window;
            window.DBPfad = u"/home/u/"_s + name + u".qxr"_s;
            window.Caption = name;
            window.CurrentNodeTitle = name + u" memo"_s;
            window.SaveEnabled = true;
            // name is captured by value because the loop variable ends with its pass, while the
            // lambda is called much later.
            window.MemoSave = [this, name] {
                calls << u"MemoSave "_s + name;
            };
            changed.append(window);
        }
        // Starts from the services that the base fixture has set and replaces one of them; a fresh
        // object would lose the recording of OeffneMemo and SystemTray.
        MainWindowServices services = Global::MainWindowServicesInUse();
        services.MemoWindows = [this] {
            return changed;
        };
        Global::SetMainWindowServices(services);
    }

    test::FakeMainWindow mainWindow;
    QList<OpenMemoWindow> changed;
};

} // namespace

TEST_F(HandOverQuestionTest, CancelAtAnyQuestionEndsTheHandOver)
{
    test::MsgBoxAnswers answers;
    answers.answer(6).answer(2); // Yes for the first memo, Cancel for the second
    ModSubClass::OnCopyData(ModSubClass::InstanceMessage, "/home/u/New.qxr");
    // The first Yes is carried out and stands, although Cancel then ends the hand-over: the new
    // database is not opened and the window stays in the tray.
    EXPECT_EQ(calls, QStringList{u"MemoSave Work"_s});
    EXPECT_TRUE(inTray);
    ASSERT_EQ(answers.shown().size(), 2);
    // The title names the database by its Caption, the prompt names the memo by CurrentNodeTitle.
    EXPECT_EQ(answers.shown()[0].title, u"Changes in Work Database"_s);
    EXPECT_EQ(answers.shown()[0].prompt, u"Would you like to save the changes in 'Work memo'?"_s);
}

TEST_F(HandOverQuestionTest, NoToEveryQuestionOpensWithoutSaving)
{
    test::MsgBoxAnswers answers;
    answers.answer(7).answer(7);
    ModSubClass::OnCopyData(ModSubClass::InstanceMessage, "/home/u/New.qxr");
    // Same calls as with nothing to save, and no MemoSave among them.
    EXPECT_EQ(calls, (QStringList{u"OeffneMemo /home/u/New.qxr"_s, u"SystemTray 0"_s}));
}

TEST_F(HandOverReceiverTest, MemoDocumentWithoutOpenDatabaseIsNotImported)
{
    test::FakeMainWindow mainWindow;
    documents = 0;
    test::MsgBoxAnswers answers;
    answers.answer(1);
    ModSubClass::OnCopyData(ModSubClass::InstanceMessage, "/home/u/Memo.qxo");
    // The window still comes back from the tray; just the import is withheld, and the box tells
    // why.
    EXPECT_EQ(calls, QStringList{u"SystemTray 0"_s});
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Memo Document import errors."_s);
}

TEST(FormExtender, DeactivationAndMouseMovesRaiseTheirEvents)
{
    test::TestEnvironment env;
    QWidget window;
    window.setWindowTitle(u"Quillbox\u00A0Notes"_s);
    auto *child = new QWidget(&window);
    window.show();
    FormXtend track;
    track.FormExtender_Start(&window);
    QSignalSpy focus(&track, &FormXtend::FormFocus);
    QSignalSpy moves(&track, &FormXtend::GlobalMouseMove);

    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&window, &deactivate);
    QEvent activate(QEvent::WindowActivate); // by the keyboard: no button is down
    QCoreApplication::sendEvent(&window, &activate);
    // Two events were sent but one signal is expected, the deactivation with false; an activation
    // without a pressed button raises none.
    ASSERT_EQ(focus.size(), 1);
    EXPECT_FALSE(focus.at(0).at(0).toBool());

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent to the child and not to the window itself, since moves over the extended window's
    // children have to count too.
    QCoreApplication::sendEvent(child, &move);
    EXPECT_EQ(moves.size(), 1);
    QWidget other;
    QCoreApplication::sendEvent(&other, &move); // not the extended window's
    EXPECT_EQ(moves.size(), 1);
    track.FormExtender_Stop();
}
