// Which memo databases the main window opens at start, for each kind of start argument.
#include <mainwindow/StartDatabases.h>

#include <support/QtGtest.h>

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// What one run of the opener did: each action as "kind:argument" in call order, so a single list
// comparison checks the choice, the order and the absence of extra calls.
struct Opened
{
    QStringList calls;
    QString argumentAfter;
};

// Takes the argument by value because Open may change the string it is given; the copy as Open
// leaves it is returned in argumentAfter.
Opened openWith(QString argument,
                const QHash<QString, QString> &settings,
                const QStringList &existing)
{
    Opened run;
    qx::StartDatabases::Actions a;
    // A key missing from the map gives the caller's own default, as with settings that were not
    // written yet.
    a.readSetting = [&](const QString &key, const QVariant &def) {
        return QVariant(settings.value(key, def.toString()));
    };
    a.fileExists = [&](const QString &path) {
        return existing.contains(path);
    };
    a.openFile = [&](const QString &path) {
        run.calls.append(u"file:"_s + path);
    };
    a.openServer = [&](const QString &id) {
        run.calls.append(u"server:"_s + id);
    };
    a.jumpToLink = [&](const QString &link) {
        run.calls.append(u"link:"_s + link);
    };
    a.reportMissingFile = [&](const QString &path) {
        run.calls.append(u"missing:"_s + path);
    };
    qx::StartDatabases::Open(argument, a);
    run.argumentAfter = argument;
    return run;
}

TEST(StartDatabases, OpensTheArgumentOrTheAutostartList)
{
    // The values cover the entry forms: a path opens as a file, "7|Team" as server 7 with the part
    // after the bar dropped, "|Ohne" as a server with an empty id. The fourth path is not in files
    // and is passed over without a report, and the fifth still opens.
    const QHash<QString, QString> list{{u"AStartE1"_s, u"/m/a.qxr"_s},
                                       {u"AStartE2"_s, u"7|Team"_s},
                                       {u"AStartE3"_s, u"|Ohne"_s},
                                       {u"AStartE4"_s, u"/m/fehlt.qxr"_s},
                                       {u"AStartE5"_s, u"/m/b.qxr"_s}};
    const QStringList files{u"/m/a.qxr"_s, u"/m/b.qxr"_s, u"/m/Groß.QXR"_s};
    const QStringList autostart{u"file:/m/a.qxr"_s, u"server:7"_s, u"server:"_s, u"file:/m/b.qxr"_s};
    // A database path is used up, found or not, and leaves the argument empty. A link with a
    // capital L is followed but stays in the argument. Other arguments stay too and lead to the
    // autostart list. The upper-case .QXR shows that the ending is matched without regard to case.
    const struct
    {
        QString argument;
        QStringList calls;
        QString after;
    } cases[] = {
            {u"/m/Groß.QXR"_s, {u"file:/m/Groß.QXR"_s}, {}},
            {u"/m/weg.qxr"_s, {u"missing:/m/weg.qxr"_s}, {}},
            {u"L|T|x|1|{A}|0"_s, {u"link:L|T|x|1|{A}|0"_s}, u"L|T|x|1|{A}|0"_s},
            {u"l|T|x"_s, autostart, u"l|T|x"_s},
            {{}, autostart, {}},
            {u"/tray"_s, autostart, u"/tray"_s},
            {u"/m/doc.qxo"_s, autostart, u"/m/doc.qxo"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        const Opened run = openWith(c.argument, list, files);
        EXPECT_EQ(run.calls, c.calls);
        EXPECT_EQ(run.argumentAfter, c.after);
    }
}

TEST(StartDatabases, AutostartListEndsAtItsFirstEmptyEntry)
{
    // The first entry is missing, so the list ends before the second, although that file exists.
    QHash<QString, QString> list{{u"AStartE2"_s, u"/m/a.qxr"_s}};
    EXPECT_TRUE(openWith({}, list, {u"/m/a.qxr"_s}).calls.isEmpty());
    for (int i = 1; i <= 9; ++i)
        list.insert(u"AStartE"_s + QString::number(i), u"/m/%1.qxr"_s.arg(i));
    QStringList files;
    for (int i = 1; i <= 9; ++i)
        files.append(u"/m/%1.qxr"_s.arg(i));
    const QStringList calls = openWith({}, list, files).calls;
    // Nine entries are set and all nine files exist, but only the first eight are read.
    ASSERT_EQ(calls.size(), 8);
    EXPECT_EQ(calls.first(), u"file:/m/1.qxr"_s);
    EXPECT_EQ(calls.last(), u"file:/m/8.qxr"_s);
}

} // namespace
