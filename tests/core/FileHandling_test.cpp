/*
 * Checks how path texts are split, cleaned and converted between relative and absolute form, for
 * Windows, UNC and Unix spellings. Most tests hand a table of input and expected output to one
 * shared loop that calls the static method under test. The conversion tests either pass a base
 * folder or rely on the default one, which is worked out from the current memo window's facts and
 * Global::DBPath. Both of these are program-wide state, so each test that sets them also resets
 * them before it ends.
 */
#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/MemoWindowFacts.h>

#include <platform/runtime/ComError.h>

#include <support/QtGtest.h>

#include <QDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QString bs = u"\\"_s;

// Makes the given facts those of the current memo window for the lifetime of the object. The
// destructor installs an empty provider rather than the former one, so two of these must follow
// each other in separate scopes and not be nested.
class CurrentMemoWindow
{
public:
    explicit CurrentMemoWindow(MemoWindowFacts facts)
    {
        // The lambda holds its own copy of the facts, because it is called long after the
        // constructor's argument is gone.
        MemoWindowFacts::setProvider([facts] { return std::optional(facts); });
    }
    ~CurrentMemoWindow() { MemoWindowFacts::setProvider({}); }
};

struct PathCase
{
    QString in, out;
};

// Runs the operation on each input. A failed expectation does not stop the loop, and the trace
// names the input it belongs to.
void expectEach(const std::initializer_list<PathCase> &cases,
                const std::function<QString(const QString &)> &operation)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(operation(c.in), c.out);
    }
}

} // namespace

TEST(FileHandlingPaths, SplitsFolderNameAndExtension)
{
    // The cut comes after the last separator of either kind, and that separator stays. In
    // /data/old\pics\a.png the last one is a backslash, so the mixed path is kept up to there. A
    // bare file name has no folder and gives empty text.
    expectEach({{uR"(C:\a\b.txt)"_s, uR"(C:\a\)"_s},
                {u"docs/x/y.htm"_s, u"docs/x/"_s},
                {u"file.txt"_s, QString()},
                {u"/home/jürgen/Notizen/a.qxr"_s, u"/home/jürgen/Notizen/"_s},
                {uR"(/data/old\pics\a.png)"_s, uR"(/data/old\pics\)"_s}},
               FileHandling::PathFromPathAndFileName);
    // The counterpart of the folder part: what follows the last separator, thus empty text for a
    // path that ends in one.
    expectEach({{uR"(C:\a\)"_s, QString()},
                {u"b.txt"_s, u"b.txt"_s},
                {u"/home/u/O'Neil.txt"_s, u"O'Neil.txt"_s},
                {uR"(Pics\a.png)"_s, u"a.png"_s}},
               FileHandling::FilenameFromPath);
    // Only a dot in the file name counts: the one in a.b or u.v belongs to a folder and yields no
    // extension. The last dot wins, so x.tar.gz gives .gz, and a name that starts with its only
    // dot is an extension as a whole.
    expectEach({{uR"(C:\a.b\letter)"_s, QString()},
                {u"x.tar.gz"_s, u".gz"_s},
                {u"/home/u.v/readme"_s, QString()},
                {u"/home/u/.bashrc"_s, u".bashrc"_s},
                {u"Bericht.Ärger.PDF"_s, u".PDF"_s}},
               FileHandling::FileExtensionFromPath);
}

TEST(FileHandlingPaths, AddPathSeparatorKeepsTheKindOfThePath)
{
    // The separator already in the path decides which one is appended, and a path that ends in one
    // is left alone. Without any separator to go by, as for "folder" or empty text, a forward
    // slash is used.
    expectEach({{uR"(C:\a)"_s, uR"(C:\a\)"_s},
                {u"docs/x"_s, u"docs/x/"_s},
                {u"/home/u/"_s, u"/home/u/"_s},
                {uR"(C:\a\)"_s, uR"(C:\a\)"_s},
                {u"folder"_s, u"folder/"_s},
                {QString(), u"/"_s}},
               FileHandling::AddPathSeparator);
}

TEST(FileHandlingPaths, CleanFileNameStrictAndLenient)
{
    // The list of forbidden characters is program-wide, so the test supplies its own and clears it
    // at the end.
    Global::InvalidFileNameChars = uR"(\/:?<>*|)"_s + QChar(24) + u"\"\r\n\t"_s;
    const QString name = u"  Re: what? a|b*c\"d\" e\tf "_s;
    // The lenient form still drops the bar, the asterisk, the quotes and the tab, but keeps the
    // colon, the question mark and the slash. Characters are removed without a replacement, so
    // "e\tf" becomes "ef", and outer blanks are trimmed.
    EXPECT_EQ(FileHandling::CleanFileName(name, false), u"Re: what? abcd ef"_s);
    EXPECT_EQ(FileHandling::CleanFileName(name, true), u"Re what abcd ef"_s);
    EXPECT_EQ(FileHandling::CleanFileName(u"a/b"_s, true), u"ab"_s);
    EXPECT_EQ(FileHandling::CleanFileName(u"a/b"_s, false), u"a/b"_s);
    Global::InvalidFileNameChars.clear();
}

TEST(FileHandlingPaths, GetLongPathLeavesPathsAsTheyAre)
{
    EXPECT_EQ(FileHandling::GetLongPath(u"/home/u/PROGRA~1/x"_s), u"/home/u/PROGRA~1/x"_s);
}

TEST(FileHandlingRelativePaths, WindowsTextsAgainstAnExplicitBase)
{
    const QString base = uR"(C:\Data\Memos\)"_s;
    const auto relative = [&](const QString &p) {
        return FileHandling::MakeRelativePath(p, base, bs);
    };
    // Folder names of Windows paths are compared without regard to case, so c:\data\memos counts
    // as the base. From C:\Data\Memos one step up reaches C:\Data, hence "..", and two steps reach
    // C:\Other. Another drive or a server has no relative form and comes back unchanged, as does a
    // path that is already relative.
    expectEach({{uR"(c:\data\memos\Pics\a.png)"_s, uR"(Pics\a.png)"_s},
                {uR"(C:\Data\Pics\a.png)"_s, uR"(..\Pics\a.png)"_s},
                {uR"(C:\Other\b.txt)"_s, uR"(..\..\Other\b.txt)"_s},
                {uR"(C:\Data)"_s, u".."_s},
                {uR"(D:\c.txt)"_s, uR"(D:\c.txt)"_s},
                {uR"(Pics\a.png)"_s, uR"(Pics\a.png)"_s},
                {uR"(\\srv\share\b.txt)"_s, uR"(\\srv\share\b.txt)"_s},
                {QString(), QString()}},
               relative);
    const auto absolute = [&](const QString &p) {
        return FileHandling::MakeAbsolutePath(p, base, bs);
    };
    // The base lies two folders below the drive: two steps up give C:\x, and a third has nowhere
    // to go and gives empty text. Paths with their own drive or server ignore the base.
    expectEach({{uR"(..\Pics\a.png)"_s, uR"(C:\Data\Pics\a.png)"_s},
                {uR"(..\..\x)"_s, uR"(C:\x)"_s},
                {uR"(..\..\..\x)"_s, QString()},
                {uR"(Pics\a.png)"_s, uR"(C:\Data\Memos\Pics\a.png)"_s},
                {uR"(\\srv\share\b.txt)"_s, uR"(\\srv\share\b.txt)"_s},
                {uR"(D:\c.txt)"_s, uR"(D:\c.txt)"_s},
                {QString(), QString()}},
               absolute);
}

TEST(FileHandlingRelativePaths, UncBaseKeepsItsServerPrefix)
{
    // The two leading backslashes belong to the server name and must survive the split into
    // folders. A different server shares nothing with the base, so that path stays absolute.
    const QString base = uR"(\\srv\share\memos\)"_s;
    EXPECT_EQ(FileHandling::MakeRelativePath(uR"(\\srv\share\pics\a.png)"_s, base, bs),
              uR"(..\pics\a.png)"_s);
    EXPECT_EQ(FileHandling::MakeAbsolutePath(uR"(..\pics\a.png)"_s, base, bs),
              uR"(\\srv\share\pics\a.png)"_s);
    EXPECT_EQ(FileHandling::MakeRelativePath(uR"(\\other\share\a.png)"_s, base, bs),
              uR"(\\other\share\a.png)"_s);
}

TEST(FileHandlingRelativePaths, PathsOfThisSystemRoundTrip)
{
    const QString base = u"/home/jürgen/Quillbox/"_s;
    const QString paths[] = {u"/home/jürgen/Quillbox/Bilder/ä b.png"_s,
                             u"/home/jürgen/Anhänge/O'Neil.pdf"_s,
                             u"/srv/x.txt"_s,
                             u"/home/jürgen/Quillbox"_s};
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QString relative = FileHandling::MakeRelativePath(path, base);
        EXPECT_FALSE(relative.startsWith(u'/')) << relative.toStdString();
        // cleanPath evens out a trailing slash or a "." step, so that the last path, the base
        // folder itself, can be compared without its slash.
        EXPECT_EQ(QDir::cleanPath(FileHandling::MakeAbsolutePath(relative, base)), path);
    }
    // The base has three folders, so three steps up reach the root before srv is entered.
    EXPECT_EQ(FileHandling::MakeRelativePath(u"/srv/x.txt"_s, base), u"../../../srv/x.txt"_s);
}

TEST(FileHandlingRelativePaths, ClimbingPastTheRootGivesEmptyText)
{
    // /home/u/ is two folders deep: two steps up land on the root and give /x, while the third
    // yields empty text instead of stopping at the root.
    EXPECT_EQ(FileHandling::MakeAbsolutePath(u"../../x"_s, u"/home/u/"_s), u"/x"_s);
    EXPECT_EQ(FileHandling::MakeAbsolutePath(u"../../../x"_s, u"/home/u/"_s), QString());
    EXPECT_EQ(FileHandling::MakeAbsolutePath(u"/etc/x"_s, u"/home/u/"_s), u"/etc/x"_s);
}

TEST(FileHandlingRelativePaths, SiblingFolderWithTheBaseAsPrefixIsNoChild)
{
    // "Memos" must not claim "MemosOld/a": that one lies beside the base.
    EXPECT_EQ(FileHandling::MakeRelativePath(u"/d/MemosOld/a"_s, u"/d/Memos"_s), u"../MemosOld/a"_s);
}

TEST(FileHandlingRelativePaths, DotDotAfterAFolderClimbsOutOfThatFolder)
{
    // The steps are applied in order: /x/y/z goes up to /x/y, down to /x/y/a, up again to /x/y and
    // then to b. Counting only the leading ".." would miss the second climb.
    EXPECT_EQ(FileHandling::MakeAbsolutePath(u"../a/../b"_s, u"/x/y/z/"_s), u"/x/y/b"_s);
}

TEST(FileHandlingRelativePaths, CaseMattersOnThisSystem)
{
    // On this system /d/Memos and /d/memos are two folders.
    EXPECT_EQ(FileHandling::MakeRelativePath(u"/d/memos/a"_s, u"/d/Memos/"_s), u"../memos/a"_s);
}

TEST(FileHandlingRelativePaths, DefaultBaseIsTheCurrentMemoDatabaseFolder)
{
    // Set for both halves, so the first one also proves that the folder of an open database file
    // takes precedence over this path.
    Global::DBPath = u"/home/u/Quillbox/"_s;
    {
        CurrentMemoWindow file({.IsSQLDB = false, .DBPfad = u"/srv/memos/Team.qxr"_s});
        EXPECT_EQ(FileHandling::MakeRelativePath(u"/srv/memos/att/a.pdf"_s), u"att/a.pdf"_s);
        EXPECT_EQ(FileHandling::MakeAbsolutePath(u"att/a.pdf"_s), u"/srv/memos/att/a.pdf"_s);
    }
    {
        // A server database has no file and therefore no folder of its own, so DBPath serves as
        // the base.
        CurrentMemoWindow server({.IsSQLDB = true, .DBPfad = QString()});
        EXPECT_EQ(FileHandling::MakeRelativePath(u"/home/u/Quillbox/a.pdf"_s), u"a.pdf"_s);
        EXPECT_EQ(FileHandling::MakeAbsolutePath(u"a.pdf"_s), u"/home/u/Quillbox/a.pdf"_s);
    }
    Global::DBPath.clear();
}

TEST(FileHandlingRelativePaths, DefaultBaseWithoutMemoWindowRaises)
{
    // Caught by hand because the error number matters here, which EXPECT_THROW cannot look at.
    try {
        FileHandling::MakeRelativePath(u"/a/b"_s);
        FAIL() << "no error raised";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, 91);
    }
    EXPECT_THROW(FileHandling::MakeAbsolutePath(u"a"_s), Error);
    // An empty path needs no base.
    EXPECT_EQ(FileHandling::MakeAbsolutePath(QString()), QString());
}
