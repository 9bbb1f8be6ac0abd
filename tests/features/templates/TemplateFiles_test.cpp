// Template files: which folders are groups and which files templates, the kinds by extension,
// paths that stay in the template folder, the name rule, and code templates written and read
// back.
#include <features/templates/TemplateFiles.h>

#include <memosession/MemoContent.h>
#include <platform/runtime/Win1252.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

namespace TF = TemplateFiles;
namespace MC = MemoContent;

// Creates an empty file. The folder must be there already, because opening a QFile makes no
// directories. A failed ASSERT_TRUE leaves this helper and not the calling test, so the test goes
// on with the failure recorded.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A template folder ending with "/", as the setting holds it.
struct TemplateFolder
{
    // Owns the folder on disk and removes it with its content when the struct goes out of scope,
    // so each test starts from an empty folder.
    QTemporaryDir dir;
    QString path() const { return dir.path() + u"/"_s; }
    // mkpath also creates missing parents and succeeds when the folder exists already.
    void group(const QString &name) const { ASSERT_TRUE(QDir(dir.path()).mkpath(name)); }
    void file(const QString &relative) const { touch(path() + relative); }
};

// Puts a listing into a fixed order, so the tests do not depend on the order in which the file
// system returns names. The sort is case sensitive and goes by code unit: "Note.mcv" stands before
// "Note.qxv", and "Scan.mpv" before "Script.MCV".
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A header whose four margins all differ, with a negative one and a zero among them, so that
// swapped fields or a lost sign would show when the header is read back and compared.
MC::CodeMemoHeader sampleHeader()
{
    MC::CodeMemoHeader h;
    h.SyntaxKey = u"cpp"_s;
    h.Suffix = u"hpp"_s;
    h.BottomMargin = 720;
    h.LeftMargin = -15;
    h.RightMargin = 1440;
    h.TopMargin = 0;
    h.Landscape = true;
    h.NoColorPrint = false;
    h.Contrast = 255;
    return h;
}

} // namespace

TEST(TemplateFiles, GroupsAreTheFoldersThatDoNotBeginWithAPoint)
{
    TemplateFolder folder;
    folder.group(u"Letters"_s);
    folder.group(u"Offers"_s);
    folder.group(u".hidden"_s);
    folder.group(u"Grüße & Co"_s);
    folder.file(u"Loose.qxv"_s);
    // Four folders and one loose file were made. The folder with the leading point and the file
    // drop out, which leaves three, and the name with umlauts, a blank and an ampersand comes back
    // unchanged.
    EXPECT_EQ(sorted(TF::Groups(folder.path())),
              (QStringList{u"Grüße & Co"_s, u"Letters"_s, u"Offers"_s}));
    // A folder that does not exist and an empty setting both give an empty list.
    EXPECT_TRUE(TF::Groups(folder.path() + u"missing/"_s).isEmpty());
    EXPECT_TRUE(TF::Groups({}).isEmpty());
    // The setting may hold the folder without its closing separator.
    EXPECT_EQ(TF::Groups(folder.dir.path()).size(), 3);
}

TEST(TemplateFiles, TemplatesAreTheFilesOfTheFourExtensionsInAnyCase)
{
    TemplateFolder folder;
    folder.group(u"Letters"_s);
    // Six of these eight names are templates. "Readme.txt" has a foreign extension, and "qxv" has
    // no point and therefore no extension at all. "v1.2 Draft.qxv" has two points, and the last
    // one decides.
    for (const QString &name : {u"Invoice.mtv"_s,
                                u"Note.qxv"_s,
                                u"Note.mcv"_s,
                                u"Script.MCV"_s,
                                u"Scan.mpv"_s,
                                u"Readme.txt"_s,
                                u"v1.2 Draft.qxv"_s,
                                u"qxv"_s})
        folder.file(u"Letters/"_s + name);
    // A directory with a template's extension: the name alone must not make it a template.
    ASSERT_TRUE(QDir(folder.dir.path()).mkpath(u"Letters/Inner.qxv"_s));
    EXPECT_EQ(sorted(TF::TemplatesOf(folder.path(), u"Letters"_s)),
              (QStringList{u"Invoice.mtv"_s,
                           u"Note.mcv"_s,
                           u"Note.qxv"_s,
                           u"Scan.mpv"_s,
                           u"Script.MCV"_s,
                           u"v1.2 Draft.qxv"_s}));
    // The title loses just the last extension, so the point inside "v1.2" survives.
    EXPECT_EQ(TF::TitleOf(u"v1.2 Draft.qxv"_s), u"v1.2 Draft"_s);
    // Links to templates are templates; a FIFO or a link to a device is none.
    ASSERT_TRUE(QFile::link(folder.dir.filePath(u"Letters/Note.qxv"_s),
                            folder.dir.filePath(u"Letters/Linked.qxv"_s)));
    // The name and the extension fit, but the link's target is a device that can be read without
    // end.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, folder.dir.filePath(u"Letters/Zero.qxv"_s)));
    // Opening a FIFO for reading can block until somebody writes to it, so listing it as a
    // template could hang a reader. mkfifo takes the path as bytes in the file system's encoding,
    // hence encodeName.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.dir.filePath(u"Letters/Pipe.qxv"_s)), 0600), 0);
    EXPECT_EQ(sorted(TF::TemplatesOf(folder.path(), u"Letters"_s)),
              (QStringList{u"Invoice.mtv"_s,
                           u"Linked.qxv"_s,
                           u"Note.mcv"_s,
                           u"Note.qxv"_s,
                           u"Scan.mpv"_s,
                           u"Script.MCV"_s,
                           u"v1.2 Draft.qxv"_s}));
    // None of these is the plain name of a folder in the template folder. "Letters/.." leads back
    // to the template folder itself and ".." leads above it, so the listing has to be empty.
    for (const QString &group : {u".."_s, u"."_s, u"Letters/.."_s, QString()})
        EXPECT_TRUE(TF::TemplatesOf(folder.path(), group).isEmpty()) << group.toStdString();
}

TEST(TemplateFiles, TheKindFollowsTheExtensionWithoutRegardToCase)
{
    // The extensions come with their point and in mixed case. FolderType stands for "no template"
    // and is the answer to an unknown extension as well as to an empty one.
    const struct
    {
        const char16_t *extension;
        int type;
    } cases[] = {{u".qxv", MC::TextMemo},
                 {u".MTV", MC::CalcMemo},
                 {u".Mcv", MC::CodeMemo},
                 {u".mpv", MC::PdfMemo},
                 {u".txt", MC::FolderType},
                 {u"", MC::FolderType}};
    for (const auto &c : cases) {
        const QString extension = QString::fromUtf16(c.extension);
        SCOPED_TRACE(extension.toStdString());
        EXPECT_EQ(TF::TypeOfExtension(extension), c.type);
    }
    EXPECT_EQ(TF::ExtensionOfType(MC::TextMemo), u".qxv"_s);
    EXPECT_EQ(TF::ExtensionOfType(MC::CalcMemo), u".mtv"_s);
    EXPECT_EQ(TF::ExtensionOfType(MC::CodeMemo), u".mcv"_s);
    // The two directions are not symmetric: ".mpv" is recognised as PdfMemo, but PdfMemo gives no
    // extension back.
    EXPECT_TRUE(TF::ExtensionOfType(MC::PdfMemo).isEmpty());
}

TEST(TemplateFiles, ATemplatePathStaysInItsGroupFolder)
{
    // The test creates nothing under this root, so the path has to come from the strings alone.
    const QString root = u"/home/ana/Templates/"_s;
    EXPECT_EQ(TF::TemplatePath(root, u"Letters"_s, u"v1.2 Offer"_s, u".qxv"_s),
              u"/home/ana/Templates/Letters/v1.2 Offer.qxv"_s);
    // A root without its closing separator gets one, and the extension keeps the case it was given
    // in.
    EXPECT_EQ(TF::TemplatePath(u"/home/ana/Templates"_s, u"Letters"_s, u"Offer"_s, u".MTV"_s),
              u"/home/ana/Templates/Letters/Offer.MTV"_s);
    // Each row breaks one part while the other stays valid, so a refusal can be traced to that
    // part. The backslash is refused too, although POSIX systems do not treat it as a separator.
    const struct
    {
        const char *what;
        QString group, title;
    } refused[] = {{"the parent as group", u".."_s, u"Offer"_s},
                   {"the folder itself as group", u"."_s, u"Offer"_s},
                   {"a group with a separator", u"Letters/../.."_s, u"Offer"_s},
                   {"a group with a backslash", u"..\\.."_s, u"Offer"_s},
                   {"a title with a separator", u"Letters"_s, u"../../etc/passwd"_s},
                   {"no group", QString(), u"Offer"_s}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        // A refusal is an empty path, so a caller has to test for it before using the result.
        EXPECT_TRUE(TF::TemplatePath(root, c.group, c.title, u".qxv"_s).isEmpty());
    }
    EXPECT_TRUE(TF::TemplatePath({}, u"Letters"_s, u"Offer"_s, u".qxv"_s).isEmpty());
}

TEST(TemplateFiles, NamesTakeOnlyTheAllowedCharacters)
{
    // The two flags are the answers expected for the name as a title and as a group. They differ
    // for names with a leading point: Groups() would not list such a folder, whereas a title still
    // gets its extension, so ".." becomes the ordinary file name "...qxv". Umlauts and ß are
    // allowed but è is not, and blanks alone make no name.
    const struct
    {
        const char16_t *name;
        bool title, group;
    } cases[] = {{u"Offer 2024", true, true},
                 {u"ÄÖÜ äöü ß", true, true},
                 {u" Leading and trailing ", true, true},
                 {u"a-b_c!d@e.f", true, true},
                 {u".hidden", true, false},
                 {u"..", true, false},
                 {u"   ", false, false},
                 {u"", false, false},
                 {u"a/b", false, false},
                 {u"a\\b", false, false},
                 {u"O'Neil", false, false},
                 {u"Crème", false, false},
                 {u"tab\there", false, false}};
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(TF::IsValidTitle(name), c.title);
        EXPECT_EQ(TF::IsValidGroupName(name), c.group);
    }
}

TEST(TemplateFiles, ACodeTemplateReadsBackItsHeaderAndCode)
{
    const MC::CodeMemoHeader header = sampleHeader();
    const struct
    {
        const char *what;
        QString code;
        // Tells which encoding is expected. The euro sign has a place in Windows-1252, ő has none.
        bool inCodePage;
    } cases[] = {
            {"plain code", u"int main() {}\r\n"_s, true},
            {"code holding both separators", u"a ¿ b ¬ c¿¿¬\r\nend"_s, true},
            {"code with the euro sign", u"price = \"5 €\";"_s, true},
            {"code the code page lacks", u"// Erdős: 5 € ő"_s, false},
            {"no code", QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = TF::CodeTemplateBytes(header, c.code);
        // The layout of the file: the header, the separator ¬, the code and a closing CR LF.
        const QString written = MC::BuildCodeMemoHeader(header) + u"¬"_s + c.code + u"\r\n"_s;
        // One character outside the code page turns the whole file, header included, into UTF-8
        // with a byte order mark. Otherwise each character takes one byte.
        const QByteArray expected = c.inCodePage ? platform::ToWin1252(written)
                                                 : "\xEF\xBB\xBF" + written.toUtf8();
        EXPECT_EQ(bytes, expected) << (c.inCodePage ? "one byte a character" : "UTF-8 marked");
        const MC::CodeContentFile read = MC::ReadCodeContentFile(bytes);
        ASSERT_TRUE(read.Header.has_value());
        EXPECT_EQ(*read.Header, header);
        // Code that itself holds ¿ and ¬ comes back whole, so the reader has to end the header at
        // the first ¬ and leave later ones alone. The closing CR LF is not taken off: empty code
        // reads back as "\r\n".
        EXPECT_EQ(read.Code, c.code + u"\r\n"_s) << "unchanged but for the closing line end";
    }
}

TEST(TemplateFiles, CodeTemplatesOfOtherProgramsReadWithTheDefaultsOfWhatTheyLack)
{
    // The expected headers build on each other: each one copies the one before and sets just the
    // fields that its input adds, so the rest stays at the default.
    MC::CodeMemoHeader defaults;
    MC::CodeMemoHeader shortOne = defaults;
    shortOne.SyntaxKey = u"htm"_s;
    MC::CodeMemoHeader twoFields = shortOne;
    twoFields.Suffix = u"html"_s;
    // The expected result of "12px", "none", two empty fields and "7": leading digits count, so
    // "12px" gives 12, text without digits and empty fields give 0, and the nonzero 7 makes
    // Landscape true.
    MC::CodeMemoHeader lenient = twoFields;
    lenient.BottomMargin = 12;
    lenient.LeftMargin = 0;
    lenient.RightMargin = 0;
    lenient.TopMargin = 0;
    lenient.Landscape = true;
    const struct
    {
        const char *what;
        // In Windows-1252 the byte BF is ¿, which parts the fields, and AC is ¬, which ends the
        // header. Some literals are split because a hex escape takes in every hex digit after it:
        // "\xBF" directly followed by "12" would be read as one escape.
        QByteArray bytes;
        std::optional<MC::CodeMemoHeader> header;
        QString code;
    } cases[] = {
            {"one field", "htm\xAC<p>", shortOne, u"<p>"_s},
            {"two fields and no closing marks", "htm\xBFhtml\xAC<p>", twoFields, u"<p>"_s},
            {"numbers read as far as they go",
             "htm\xBFhtml\xBF"
             "12px\xBFnone\xBF\xBF\xBF"
             "7\xBF\xBF\xBF\xBF\xAC<p>",
             lenient,
             u"<p>"_s},
            {"many closing marks",
             "htm\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xAC<p>",
             [&] {
                 // Here the margin fields are present but empty, which reads as 0. In the rows
                 // with one or two fields they are absent, and the margins keep their defaults.
                 MC::CodeMemoHeader h = shortOne;
                 h.BottomMargin = 0;
                 h.LeftMargin = 0;
                 h.RightMargin = 0;
                 h.TopMargin = 0;
                 return h;
             }(),
             u"<p>"_s},
            {"no header at all", "SELECT 1;\r\n", std::nullopt, u"SELECT 1;\r\n"_s},
            {"code page text", "htm\xAC\x80 \xE4", shortOne, u"€ ä"_s},
            {"UTF-8 text without a mark", "htm\xC2\xAC\xE2\x82\xAC", shortOne, u"€"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The encoding has to be settled before the header is split. The bytes C2 AC are ¬ in
        // UTF-8, but read as Windows-1252 they would leave a stray character at the end of the key
        // "htm". The row with 80 and E4 is not valid UTF-8 and is read by the code page, as € and
        // ä.
        const MC::CodeContentFile read = MC::ReadCodeContentFile(c.bytes);
        // Compares the optionals themselves, so the row without ¬ passes just when no header was
        // found. Its text then comes back whole as code.
        EXPECT_EQ(read.Header, c.header);
        if (read.Header) {
            // No input holds this text, so it could reach the suffix only from the reader itself.
            EXPECT_NE(read.Header->Suffix, u"<PipeEnd>"_s);
        }
        EXPECT_EQ(read.Code, c.code);
    }
}
