/*
 * Queues twenty jobs of two files each with limits of 1, 3 and 64 pending jobs, and collects what
 * the callbacks report. The outcomes must arrive in job order under each limit. finish() has to
 * run before the list is compared, since it hands out the outcomes still waiting.
 */
#include <features/exchange/OrderedFileWrites.h>

#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(OrderedFileWrites, OutcomesComeBackInTheOrderOfTheJobsWithEachFailureOnItsOwn)
{
    for (const int maxPending : {1, 3, 64}) {
        SCOPED_TRACE(maxPending);
        QTemporaryDir dir;
        const QDir d(dir.path());
        QStringList told;
        {
            OrderedFileWrites writes(maxPending);
            for (int i = 0; i < 20; ++i) {
                // Job 7 has a file in a missing folder: it stops there, the others go on.
                const QString folder = i == 7 ? u"missing/"_s : QString();
                // The files of a job are written in turn and the first failure ends the job: 7.a
                // has no folder, so 7.b is not written although its own path is fine, and the
                // callback gets one error.
                writes.write({{d.filePath(folder + u"%1.a"_s.arg(i)), "a" + QByteArray::number(i)},
                              {d.filePath(u"%1.b"_s.arg(i)), "b"}},
                             [&told, i](const QString &error) {
                                 told << (error.isEmpty() ? QString::number(i) : u"error"_s);
                             });
            }
            if (maxPending == 1) {
                EXPECT_GE(told.size(), 19); // handed back while the next jobs came
            }
            writes.finish();
        }
        QStringList expected;
        for (int i = 0; i < 20; ++i)
            expected << (i == 7 ? u"error"_s : QString::number(i));
        EXPECT_EQ(told, expected);
        EXPECT_EQ(test::readFile(d.filePath(u"12.a"_s)), "a12");
        EXPECT_FALSE(QFile::exists(d.filePath(u"7.b"_s)));
        EXPECT_TRUE(QFile::exists(d.filePath(u"8.b"_s)));
    }
}
