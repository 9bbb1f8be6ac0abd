// Every road by which the running program reads a file that the user names or drops, handed a
// FIFO and a link to /dev/zero: each is refused within a second with a message naming the file
// and what it is, under a memory ceiling and with nothing waiting on the FIFO, and the memo
// database and the open memo stay as they were.
#include <core/DOSOutputs.h>
#include <features/exchange/DroppedData.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/textcontrol/TextControl.h>

#include <support/CpuClock.h>
#include <support/GridDropEvents.h>
#include <support/HostileFiles.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cctype>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

int memoCount(test::RunningProgram &program)
{
    return program.database().Execute(u"SELECT COUNT(*) FROM Memos"_s).Value(0).toInt();
}

struct Road
{
    const char *name;
    const char *extension; // what the file is named, so that the road takes it
    // Opens what the road starts from; the memo it made, if any, is left open.
    std::function<void(test::RunningProgram &)> prepare;
    // Hands path to the road, with the answers its questions need before the message.
    std::function<void(test::RunningProgram &, const QString &path)> take;
};

void insertPicture(test::RunningProgram &program, const QString &path)
{
    program.answers().chooseFile(path).answer(1);
    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertImage"_s);
}

// A file dropped on the text memo: refused before the window asks how to take it.
void dropOnText(test::RunningProgram &program, const QString &path)
{
    program.answers().answer(1);
    program.memoWindow().OnDropFiles(0, {path}, 1, 100, 50);
    QCoreApplication::processEvents();
}

const Road Roads[] = {
        {"Insert Picture into a text memo",
         ".png",
         [](test::RunningProgram &p) { p.newTextMemo(u"Bild"_s); },
         insertPicture},
        {"Insert Picture into a calculation memo",
         ".png",
         [](test::RunningProgram &p) { p.newCalcMemo(u"Tabelle"_s); },
         insertPicture},
        {"a new memo from a file",
         ".qxv",
         {},
         [](test::RunningProgram &p, const QString &path) {
             p.answers().answer(1);
             p.memoWindow().NewMemoFromFile(MemoContent::TextMemo, path, u"Aus Datei"_s, {});
         }},
        {"a memo document imported",
         ".qxo",
         {},
         [](test::RunningProgram &p, const QString &path) {
             p.answers().answer(1);
             p.memoWindow().ImportMemoDocument(path);
         }},
        {"a text file dropped on a text memo",
         ".txt",
         [](test::RunningProgram &p) { p.newTextMemo(u"Ablage"_s); },
         dropOnText},
        {"a PDF dropped on a text memo",
         ".pdf",
         [](test::RunningProgram &p) { p.newTextMemo(u"Ablage"_s); },
         dropOnText},
};

class OutsideFileRoads : public testing::TestWithParam<Road>
{
protected:
    OutsideFileRoads()
    {
        // An extractor that is there and does nothing: the road must not come to run it.
        DOSOutputs::SetPdfExtractor(u"/bin/false"_s);
    }
    ~OutsideFileRoads() override { DOSOutputs::SetPdfExtractor({}); }

    test::RunningProgram program;
    QTemporaryDir dir;
};

TEST_P(OutsideFileRoads, AFifoAndALinkToAnEndlessDeviceAreRefusedAtOnceNamingWhatTheyAre)
{
    const Road &road = GetParam();
    const QString extension = QString::fromLatin1(road.extension);
    const struct
    {
        QString file;
        const char *kind;
    } cases[] = {{dir.filePath(u"Rohr"_s + extension), "a FIFO"},
                 {dir.filePath(u"Null"_s + extension), "a device"}};
    test::makeFifo(cases[0].file);
    test::makeLink(u"/dev/zero"_s, cases[1].file);
    if (road.prepare)
        road.prepare(program);
    const int memos = memoCount(program);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString text = program.hasMemoWindow()
                                             && program.memoWindow().aktNode.Picture
                                                        == MemoContent::TextMemo
                                     ? program.editor().text()
                                     : QString();
        const qsizetype shown = program.answers().shown().size();
        bool waited = false;
        double cpu = 0;
        {
            const test::HostileReadGuard guard(c.file);
            const test::CpuClock clock;
            road.take(program, c.file);
            cpu = clock.elapsed();
            waited = guard.waitedOnFifo();
        }
        EXPECT_LT(cpu, 1000);
        EXPECT_FALSE(waited) << "the road opened the FIFO and waited on it";
        ASSERT_GT(program.answers().shown().size(), shown);
        const QString prompt = program.answers().shown().last().prompt;
        EXPECT_TRUE(prompt.contains(QString::fromLatin1(c.kind))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(c.file)) << prompt.toStdString();
        EXPECT_EQ(memoCount(program), memos);
        if (!text.isNull()) {
            EXPECT_EQ(program.editor().text(), text);
        }
        EXPECT_EQ(program.answers().pending(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoad,
                         OutsideFileRoads,
                         testing::ValuesIn(Roads),
                         [](const testing::TestParamInfo<Road> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// Dropped mail files that are no files do not become mails: they are dropped as files, which
// the memo keeps as attachments, unread.
TEST(OutsideFileRoadsOfMail, AMailFileThatIsAFifoOrADeviceBecomesAnAttachmentUnread)
{
    test::RunningProgram program;
    QTemporaryDir dir;
    program.newTextMemo(u"Post"_s);
    const QString fifo = dir.filePath(u"Rohr.eml"_s);
    const QString zero = dir.filePath(u"Null.eml"_s);
    test::makeFifo(fifo);
    test::makeLink(u"/dev/zero"_s, zero);
    for (const QString &file : {fifo, zero}) {
        SCOPED_TRACE(file.toStdString());
        const int memos = memoCount(program);
        const qsizetype shown = program.answers().shown().size();
        bool waited = false;
        double cpu = 0;
        {
            const test::HostileReadGuard guard(file);
            const test::CpuClock clock;
            program.memoWindow().OLEDragDropAllround(DroppedData::read(*test::filesData({file})),
                                                     1,
                                                     0);
            QCoreApplication::processEvents();
            cpu = clock.elapsed();
            waited = guard.waitedOnFifo();
        }
        EXPECT_LT(cpu, 1000);
        EXPECT_FALSE(waited) << "the drop opened the FIFO and waited on it";
        EXPECT_EQ(memoCount(program), memos) << "no mail memo";
        EXPECT_EQ(program.answers().shown().size(), shown);
    }
}

// A text file dropped on a text memo is decoded as every text from outside is: a byte-order
// mark decides, then UTF-8, then Windows-1252; a text that holds NUL is refused, not cut.
TEST(OutsideFileRoadsOfText, ADroppedTextFileKeepsEveryCharacterOrIsRefused)
{
    test::RunningProgram program;
    QTemporaryDir dir;
    program.newTextMemo(u"Ablage"_s);
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : u"Grüße aus Köln"_s)
        utf16 += QByteArray(1, char(c.unicode() & 0xFF)) + QByteArray(1, char(c.unicode() >> 8));
    const struct
    {
        const char *name;
        QString file;
        QString shown; // null: refused
    } cases[] = {
            {"UTF-16 with its mark", write(u"utf16.txt"_s, utf16), u"Grüße aus Köln"_s},
            {"Windows-1252",
             write(u"ansi.txt"_s,
                   "Gr\xF6\xDF"
                   "e"),
             u"Größe"_s},
            {"holding NUL", write(u"nul.txt"_s, QByteArray("vorher\0nachher", 14)), QString()},
    };
    constexpr int Embed = 30;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program.editor().setText({});
        const qsizetype shown = program.answers().shown().size();
        if (c.shown.isNull()) {
            program.answers().answer(Embed).answer(1);
            program.memoWindow().OnDropFiles(0, {c.file}, 1, 100, 50);
            QCoreApplication::processEvents();
            ASSERT_EQ(program.answers().shown().size(), shown + 2);
            const QString prompt = program.answers().shown().last().prompt;
            EXPECT_TRUE(prompt.contains(u"NUL"_s)) << prompt.toStdString();
            EXPECT_TRUE(prompt.contains(c.file)) << prompt.toStdString();
            EXPECT_EQ(program.editor().text(), QString());
        } else {
            program.answers().answer(Embed);
            program.memoWindow().OnDropFiles(0, {c.file}, 1, 100, 50);
            QCoreApplication::processEvents();
            EXPECT_EQ(program.answers().shown().size(), shown + 1);
            EXPECT_TRUE(program.editor().text().contains(c.shown))
                    << program.editor().text().toStdString();
        }
    }
    // Closing asks about the embedded texts; they are not kept.
    program.answers().answer(7);
}

} // namespace
