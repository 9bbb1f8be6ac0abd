/*
 * Checks that a desktop entry written from a program and its arguments gives exactly these back
 * when it is read as a desktop would read it. execLine picks the Exec value out of the text and
 * execArguments undoes escapes, quotes and percent signs on its own, without the code under test.
 * A mistake in the writer can therefore not cancel itself out in the reader.
 */
#include <platform/shell/DesktopEntry.h>

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QFile>

using namespace qx::platform::shell;
using namespace Qt::Literals::StringLiterals;

namespace {

// What a desktop makes of an Exec value: string escapes first, then quoting, then "%%".
QStringList execArguments(const QString &value)
{
    // This pass removes one level of backslashes, the one that belongs to string values; the
    // quoting level is left for the loop below. An n, t or r after the backslash gives a control
    // character, anything else stands for itself.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u'n' ? u'\n' : next == u't' ? u'\t' : next == u'r' ? u'\r' : next;
        } else {
            unescaped += value[i];
        }
    }
    // Field codes are expanded on the whole line, quoted or not: "%%" is one percent sign.
    unescaped.replace(u"%%"_s, u"\x01"_s);
    // Each pair of percent signs is a \x01 by now. The placeholder keeps it apart from a single %
    // and is turned back at the end.
    QStringList arguments;
    QString current;
    bool quoted = false, inArgument = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            // The opening quote alone starts an argument, so "" yields an empty one instead of
            // vanishing.
            quoted = inArgument = true;
        } else if (c == u' ') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // No blank follows the last argument, so it is added here.
    if (inArgument)
        arguments << current;
    for (QString &argument : arguments)
        argument.replace(u'\x01', u'%');
    return arguments;
}

QString execLine(const QString &text)
{
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u"Exec="_s))
            return line.mid(5);
    }
    // Without an Exec line the result is empty and the comparison in the test fails.
    return {};
}

} // namespace

TEST(DesktopEntry, ExecArgumentsComeBackUnchanged)
{
    // Each text holds something a shell or a desktop would treat specially: blanks, quotes, $,
    // backticks, backslashes, percent signs, line breaks. The empty one has to arrive as an
    // argument too.
    const QStringList arguments = {
            u"L|/home/u/My Notes.qxr|3|{0A1B2C3D-0000-1111-2222-333344445555}|0"_s,
            u"\"; rm -rf ~; echo \""_s,
            u"$(touch /tmp/x) `id` $HOME"_s,
            u"back\\slash\\\\double"_s,
            u"100% sure %f %u"_s,
            u"line\nbreak\ttab"_s,
            u"Überall ✓"_s,
            QString(),
    };
    for (const QString &argument : arguments) {
        DesktopEntry entry;
        entry.name = u"Memo"_s;
        // The blank in the path makes sure the program is quoted as well.
        entry.program = u"/opt/quill box/quillmain"_s;
        entry.arguments = {argument};
        const QString exec = execLine(DesktopEntryText(entry));
        // A raw line break would end the value early and turn the rest into a line of its own.
        EXPECT_FALSE(exec.contains(u'\n'));
        EXPECT_EQ(execArguments(exec), (QStringList{entry.program, argument})) << qPrintable(exec);
    }
}

TEST(DesktopEntry, PercentNeverFormsAFieldCode)
{
    EXPECT_EQ(QuoteExecArgument(u"%f"_s), u"\"%%f\""_s);
    // This is the quoting alone, with one backslash before the inner quote; the escaping of the
    // string value is not part of this result.
    EXPECT_EQ(QuoteExecArgument(u"a\"b"_s), u"\"a\\\"b\""_s);
}

TEST(DesktopEntry, FileHoldsNameCommentAndFolder)
{
    qx::test::TestEnvironment env;
    DesktopEntry entry;
    entry.name = u"Shopping list"_s;
    entry.comment = u"Quillbox Direct Link"_s;
    entry.program = u"/opt/quillbox/quillmain"_s;
    entry.workingFolder = u"/home/u"_s;
    const QString path = env.root() + u"/Shopping list.desktop"_s;
    ASSERT_TRUE(WriteDesktopEntry(path, entry));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(u"[Desktop Entry]\nType=Application\n"_s));
    EXPECT_TRUE(text.contains(u"\nName=Shopping list\n"_s));
    EXPECT_TRUE(text.contains(u"\nComment=Quillbox Direct Link\n"_s));
    EXPECT_TRUE(text.contains(u"\nPath=/home/u\n"_s));
    // The folder does not exist and is not created; the failure shows in the return value.
    EXPECT_FALSE(WriteDesktopEntry(env.root() + u"/missing/x.desktop"_s, entry));
}
