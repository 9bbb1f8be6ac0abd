/*
 * Runs real programs through DOSOutputs and checks what comes back: the returned text, the chunks
 * sent by ReceiveOutputs, the stored Outputs, the way the run ended and the message shown on
 * failure. The first group calls ExecuteCommand directly, mostly with small shell scripts. The
 * second converts PDFs with KonvertierePDF, using either the usual extractor or a script put in
 * its place, and looks at the path and the temp folder afterwards. Global::TempFolder and the
 * extractor are shared by the whole process, so the fixture sets them back after each test.
 */
#include <core/DOSOutputs.h>

#include <core/Global.h>
#include <core/GlobalTempFolder.h>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

struct Captured
{
    QString result;
    QStringList chunks;
};

Captured capture(DOSOutputs &dos, const QStringList &command)
{
    Captured r;
    // The lambda writes into the local r by reference, so the connection has to be cut before this
    // function returns. Otherwise a later run of the same object would write into a dead variable.
    QObject::connect(&dos, &DOSOutputs::ReceiveOutputs, &dos, [&r](const QString &chunk) {
        r.chunks << chunk;
    });
    r.result = dos.ExecuteCommand(command);
    QObject::disconnect(&dos, &DOSOutputs::ReceiveOutputs, nullptr, nullptr);
    return r;
}

QStringList shell(const QString &script)
{
    return {u"/bin/sh"_s, u"-c"_s, script};
}

TEST(DOSOutputs, OutputArrivesInChunksThenOneEmpty)
{
    struct Case
    {
        const char *name;
        QString script;
        QString expected;
    };
    const QString sixHundred(600, u'x');
    // The first script prints 600 zeros and turns them into x. In the last one, sh -c without
    // further arguments sets $0 to the shell's own name, so /bin/sh comes back only if the quoted
    // script arrived as one argument.
    const Case cases[] = {
            {"600 bytes", u"printf '%0600d' 0 | tr 0 x"_s, sixHundred},
            {"silent command", u"true"_s, {}},
            {"errors merged with output", u"echo out; echo err >&2"_s, u"out\nerr\n"_s},
            {"quotes stay one argument", u"printf '%s' \"$0\""_s, u"/bin/sh"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DOSOutputs dos;
        const Captured r = capture(dos, shell(c.script));
        EXPECT_EQ(r.result, c.expected);
        EXPECT_EQ(dos.Outputs().toString(), c.expected);
        ASSERT_FALSE(r.chunks.isEmpty());
        // An empty chunk marks the end of the output. A silent command therefore sends exactly
        // that one chunk, and the join below yields an empty text.
        EXPECT_TRUE(r.chunks.last().isEmpty());
        EXPECT_EQ(r.chunks.mid(0, r.chunks.size() - 1).join(QString()), c.expected);
        for (const QString &chunk : r.chunks)
            EXPECT_LE(chunk.toLocal8Bit().size(), DOSOutputs::ReadChunk);
        EXPECT_EQ(dos.CommandLine(), shell(c.script));
    }
}

TEST(DOSOutputs, ArgumentsReachTheProgramUnsplit)
{
    DOSOutputs dos;
    const QString odd = u"a \"b\" c; rm -rf x $HOME"_s;
    // printf repeats its format for each remaining argument, so the bars show where arguments end.
    // Two arguments give two bars; splitting the odd text at its spaces would give more.
    EXPECT_EQ(dos.ExecuteCommand({u"/bin/printf"_s, u"%s|"_s, odd, u"2"_s}), odd + u"|2|"_s);
}

TEST(DOSOutputs, FailuresTellTheUserAndKeepTheLastOutput)
{
    struct Case
    {
        const char *name;
        QStringList command;
        QString message;
    };
    const Case cases[] = {
            {"missing program",
             {u"/nonexistent/qx-no-such-program"_s},
             u"File or command not found"_s},
            {"empty program", {QString()}, u"Command Line empty"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DOSOutputs dos;
        // A successful run comes first, so that there is an earlier output the failing run could
        // wrongly clear.
        dos.ExecuteCommand({u"/bin/echo"_s, u"kept"_s});
        test::MsgBoxAnswers answers;
        answers.answer(1);
        const Captured r = capture(dos, c.command);
        EXPECT_EQ(r.result, QString());
        // A program that never started sends no chunks, not even the empty one that ends a normal
        // run.
        EXPECT_TRUE(r.chunks.isEmpty());
        EXPECT_EQ(dos.Outputs().toString(), u"kept\n"_s);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().prompt, c.message);
    }
}

TEST(DOSOutputs, NoCommandAtAllIsRefused)
{
    DOSOutputs dos;
    test::MsgBoxAnswers answers;
    answers.answer(1);
    // Calling without a command gives the same message as a list whose program name is empty.
    EXPECT_EQ(dos.ExecuteCommand(), QString());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().prompt, u"Command Line empty"_s);
}

TEST(DOSOutputs, AHangingProgramIsEndedAtItsTimeout)
{
    DOSOutputs dos;
    dos.setTimeoutMs(300);
    QElapsedTimer clock;
    clock.start();
    // exec replaces the shell with sleep, so ending the started process ends the sleep as well.
    // What was printed before the timeout of 300 ms is still returned, and 5 seconds leave ample
    // room below the 30 of the sleep.
    EXPECT_EQ(dos.ExecuteCommand(shell(u"echo started; exec sleep 30"_s)), u"started\n"_s);
    EXPECT_LT(clock.elapsed(), 5000);
}

class KonvertierePDFTest : public testing::Test
{
protected:
    KonvertierePDFTest()
    {
        m_savedTemp = Global::TempFolder;
        // The closing slash is needed because file names are appended to TempFolder directly. The
        // folder lies inside m_dir and disappears with it.
        Global::TempFolder = m_dir.path() + u"/temp/"_s;
        QDir().mkpath(Global::TempFolder);
    }
    ~KonvertierePDFTest() override
    {
        // Without this, later tests in the same process would work with a deleted folder.
        Global::TempFolder = m_savedTemp;
        DOSOutputs::SetPdfExtractor({});
    }

    QString makePdf(const QString &path, const QString &text)
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        // With an empty text nothing is drawn, which still leaves a PDF with one blank page.
        if (!text.isEmpty()) {
            painter.setFont(QFont(u"DejaVu Sans"_s, 12));
            painter.drawText(QPointF(200, 400), text);
        }
        painter.end();
        return path;
    }

    // An extractor of the test's own: a shell script that gets "-layout", the PDF and the
    // text file's path, as the real one does.
    void useExtractor(const QByteArray &script)
    {
        const QString path = m_dir.path() + u"/extractor.sh"_s;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script + "\n");
        // The script must be complete and closed before it is run, and it needs the execute
        // permission set next, because it is started as a program.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DOSOutputs::SetPdfExtractor(path);
    }

    QTemporaryDir m_dir;
    QString m_savedTemp;
};

TEST_F(KonvertierePDFTest, TextLandsInANewTextFileInTheTempFolder)
{
    const QString pdf = makePdf(m_dir.path() + u"/Report \"Q3\".pdf"_s, u"Quarterly totals"_s);
    QString path = pdf;
    DOSOutputs dos;
    // The path goes in as the PDF and comes out as the text file on success, so pdf keeps the
    // original name for comparison. Only the end of the new name is checked, as something may
    // precede the PDF's own name.
    ASSERT_TRUE(dos.KonvertierePDF(path));
    EXPECT_NE(path, pdf);
    EXPECT_TRUE(path.startsWith(Global::TempFolder));
    EXPECT_TRUE(path.endsWith(u"Report \"Q3\".pdf.txt"_s));
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString extracted = QString::fromUtf8(text.readAll());
    // The extractor may pad the text with spaces and line breaks to keep the layout; simplified
    // reduces these to single spaces.
    EXPECT_TRUE(extracted.simplified().contains(u"Quarterly totals"_s)) << extracted.toStdString();
}

TEST_F(KonvertierePDFTest, APdfInTheTempFolderIsNotOverwritten)
{
    const QString pdf = makePdf(Global::TempFolder + u"Report.pdf"_s, u"Inside the temp folder"_s);
    QFile original(pdf);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    QString first = pdf, second = pdf;
    DOSOutputs dos;
    ASSERT_TRUE(dos.KonvertierePDF(first));
    // Converting the same PDF twice has to give two different text files, and neither may replace
    // the PDF lying in the same folder.
    ASSERT_TRUE(dos.KonvertierePDF(second));
    EXPECT_NE(first, second);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

TEST_F(KonvertierePDFTest, NoTextMeansFalseAndThePathKept)
{
    struct Case
    {
        const char *name;
        QString pdf;
    };
    QFile broken(m_dir.path() + u"/broken.pdf"_s);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.4\nnot really\n");
    broken.close();
    const Case cases[] = {
            {"a page without text", makePdf(m_dir.path() + u"/blank.pdf"_s, {})},
            {"a damaged file", broken.fileName()},
            {"a missing file", m_dir.path() + u"/gone.pdf"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString path = c.pdf;
        DOSOutputs dos;
        EXPECT_FALSE(dos.KonvertierePDF(path));
        EXPECT_EQ(path, c.pdf);
    }
    // The PDFs of these cases lie outside the temp folder, so any file found here would be a text
    // file left behind by a failed conversion.
    EXPECT_TRUE(QDir(Global::TempFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(KonvertierePDFTest, AMissingExtractorIsReported)
{
    DOSOutputs::SetPdfExtractor(u"/nonexistent/qx-extractor"_s);
    const QString pdf = makePdf(m_dir.path() + u"/Report.pdf"_s, u"Text"_s);
    QString path = pdf;
    test::MsgBoxAnswers answers;
    answers.answer(1);
    DOSOutputs dos;
    EXPECT_FALSE(dos.KonvertierePDF(path));
    EXPECT_EQ(path, pdf);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().prompt, u"File or command not found"_s);
}

// An extractor that never stops writing: into its text file, or as output. It is ended at the
// bound, and nothing of it is kept.
TEST_F(KonvertierePDFTest, AFloodingExtractorIsEndedAtTheBound)
{
    // $3 is the text file's path, after -layout and the PDF. The script prints nothing itself, so
    // the limit of 1048576 bytes has to take the growing file into account too.
    useExtractor("exec yes 'endless text' > \"$3\"");
    const QString pdf = makePdf(m_dir.path() + u"/Flood.pdf"_s, u"Text"_s);
    QString path = pdf;
    DOSOutputs dos;
    dos.setMaxOutputBytes(1 << 20);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(dos.KonvertierePDF(path));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(dos.lastEnd(), DOSOutputs::RunEnd::TooMuchOutput);
    EXPECT_EQ(path, pdf);
    EXPECT_TRUE(QDir(Global::TempFolder).entryList(QDir::Files).isEmpty());

    DOSOutputs output;
    output.setMaxOutputBytes(1 << 20);
    // Here the flood comes as ordinary output. Unlike the failed conversion, a command ended at
    // the bound still returns the part read so far, which must not exceed the limit.
    const QString kept = output.ExecuteCommand(shell(u"exec yes 'endless text'"_s));
    EXPECT_EQ(output.lastEnd(), DOSOutputs::RunEnd::TooMuchOutput);
    EXPECT_LE(kept.size(), 1 << 20);
    EXPECT_GT(kept.size(), 0);
}

// A hanging extractor: the window keeps working, the wait notice shows, and its Cancel ends
// the extractor at once.
TEST_F(KonvertierePDFTest, TheWaitNoticesCancelEndsAHangingExtractor)
{
    useExtractor("exec sleep 30");
    const QString pdf = makePdf(m_dir.path() + u"/Hang.pdf"_s, u"Text"_s);
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    int ticks = 0;
    bool cancelled = false;
    QTimer user;
    // KonvertierePDF doesn't return until the extractor has ended, so this timer can fire only if
    // events are handled meanwhile. It plays the user: it looks for the visible notice by its
    // object name and cancels it once.
    QObject::connect(&user, &QTimer::timeout, &user, [&] {
        ++ticks;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *notice = qobject_cast<QProgressDialog *>(top);
            if (notice && notice->objectName() == u"PdfWaitNotice" && notice->isVisible()
                && !cancelled) {
                cancelled = true;
                notice->cancel();
            }
        }
    });
    user.start(50);
    QString path = pdf;
    DOSOutputs dos;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(dos.KonvertierePDF(path));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(cancelled);
    // At 50 ms a tick, five ticks take about a quarter of a second. A notice that appeared and was
    // cancelled on the first tick would end the run too early for this check.
    EXPECT_GE(ticks, 5); // the event loop went on while the extractor ran
    EXPECT_EQ(dos.lastEnd(), DOSOutputs::RunEnd::Cancelled);
    EXPECT_EQ(path, pdf);
    EXPECT_TRUE(QDir(Global::TempFolder).entryList(QDir::Files).isEmpty());
}

} // namespace
