/*
 * Lets this process and a second one write 150 values each into the same registry key at the same
 * time, then checks that all 300 are there with their own numbers.
 */
#include <platform/registry/Registry.h>

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QProcess>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::registry;

// The writer program of this folder writes "<prefix><n>" = n for n = 0 .. count-1.
TEST(RegistryConcurrency, TwoProcessesWritingAtOnceLoseNoValue)
{
    // Has to exist before the writer starts, since the child inherits the settings folder through
    // its environment.
    qx::test::TestEnvironment env;
    const QString key = u"SOFTWARE\\Tarnwell\\Quillbox4"_s;
    constexpr int count = 150;

    QProcess other;
    other.start(QStringLiteral(QX_REGISTRY_WRITER), {key, u"other"_s, QString::number(count)});
    ASSERT_TRUE(other.waitForStarted(10000)) << other.errorString().toStdString();
    for (int n = 0; n < count; ++n)
        ASSERT_EQ(writeValue(CurrentUser, key, u"mine"_s + QString::number(n), Value::dword(n)),
                  Status::Ok);
    ASSERT_TRUE(other.waitForFinished(60000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();

    const Lookup<QList<NamedValue>> all = values(CurrentUser, key);
    ASSERT_TRUE(all.ok());
    // If one process wrote back a copy read before the other's last write, that value would be
    // gone and the count would fall below 300.
    EXPECT_EQ(all.value.size(), 2 * count);
    for (int n = 0; n < count; ++n) {
        EXPECT_EQ(readValue(CurrentUser, key, u"mine"_s + QString::number(n)).value.number,
                  quint64(n));
        EXPECT_EQ(readValue(CurrentUser, key, u"other"_s + QString::number(n)).value.number,
                  quint64(n));
    }
}
