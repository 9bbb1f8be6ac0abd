// One document of a folder's chosen memos: separators, heading boxes, the four contents styles
// and their page numbers, and the page-number footer.
#include <features/exchange/FolderAssembly.h>

#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextProperties.h>
#include <platform/textcontrol/TextTables.h>

#include <support/QtGtest.h>

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using FolderAssembly::PrintItem;
using platform::TextControl;

namespace {

// Separates the levels in an item's path; headings show a backslash in its place.
const QString Sep = QString(QChar(0x00BF));
const QChar Nbsp(0x00A0);

// The tests first fill items, with the memo contents in stored, and then call assemble(), which
// writes the text into document and the page numbers back into items.
class FolderAssemblyTest : public ::testing::Test
{
protected:
    // The folder is always items[0], so the first memo added is items[1].
    FolderAssemblyTest() { items.append({u"{F}"_s, u"Folder"_s, u"Folder"_s, 0, false}); }

    void addMemo(const QString &title, const QString &text, const QString &path = {})
    {
        // The list only grows, so its size gives a key not used before, even when a test appends
        // items directly in between.
        const QString key = u"{M%1}"_s.arg(items.size());
        TextControl scratch;
        scratch.setText(text);
        stored.insert(key, scratch.saveToMemory(TextControl::FormatStorageUnicode));
        // The path keeps ordinary blanks while the title gets unbroken ones, which lets a test
        // tell a contents entry from a heading.
        items.append({key,
                      path.isEmpty() ? u"Folder"_s + Sep + title : path,
                      QString(title).replace(u' ', Nbsp),
                      0,
                      true});
    }

    FolderAssembly::Assembled assemble(int contents, bool pageBreak)
    {
        const auto read = [this](const QString &key) -> std::optional<QByteArray> {
            // An item that a test appends without stored bytes ends up here, as a memo without
            // content.
            if (!stored.contains(key))
                return std::nullopt;
            return stored.value(key);
        };
        return FolderAssembly::Prepare(document, items, {contents, pageBreak}, read);
    }

    int pageBreaks() const
    {
        int breaks = 0;
        // The policy is a set of flags, so the bit is tested rather than the whole value compared.
        for (QTextBlock b = document.document()->begin(); b.isValid(); b = b.next())
            breaks += (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ? 1
                                                                                                : 0;
        return breaks;
    }

    QStringList lines() const { return document.text().split(u'\n'); }

    // Finds the first occurrence and moves the selection there. Pass text from a memo's body: a
    // title would be found in the contents first.
    int pageOfText(const QString &text)
    {
        const int at = int(document.text().indexOf(text));
        document.setSelStart(at);
        return document.currentPage();
    }

    TextControl document;
    QList<PrintItem> items;
    QHash<QString, QByteArray> stored;
};

} // namespace

// Breaks stand between memos and not before the first, so three memos give two breaks and three
// pages.
TEST_F(FolderAssemblyTest, PageBreaksSeparateTheMemosWithoutTitles)
{
    addMemo(u"One"_s, u"First text"_s);
    addMemo(u"Two"_s, u"Second text"_s);
    addMemo(u"Three"_s, u"Third text"_s);
    assemble(FolderAssembly::NoContents, true);
    EXPECT_EQ(pageBreaks(), 2);
    EXPECT_EQ(document.pageCount(), 3);
    EXPECT_FALSE(document.text().contains(u"One"_s));
    const QList<int> pages{items[1].Page, items[2].Page, items[3].Page};
    EXPECT_EQ(pages, (QList<int>{1, 2, 3}));
}

TEST_F(FolderAssemblyTest, WithoutPageBreaksTwoEmptyLinesSeparateTheMemos)
{
    addMemo(u"One"_s, u"First text"_s);
    addMemo(u"Two"_s, u"Second text"_s);
    assemble(FolderAssembly::NoContents, false);
    EXPECT_EQ(pageBreaks(), 0);
    EXPECT_EQ(document.text(), u"First text\n\nSecond text"_s);
}

// The separators on both sides of the empty memo remain: two line breaks, nothing, then two more,
// hence four in a row.
TEST_F(FolderAssemblyTest, AMemoWithoutContentGivesOnlyItsSeparator)
{
    addMemo(u"One"_s, u"First text"_s);
    items.append({u"{EMPTY}"_s, u"Folder"_s + Sep + u"Empty"_s, u"Empty"_s, 0, true});
    addMemo(u"Three"_s, u"Third text"_s);
    assemble(FolderAssembly::NoContents, false);
    EXPECT_EQ(document.text(), u"First text\n\n\n\nThird text"_s);
}

TEST_F(FolderAssemblyTest, EachMemoStandsUnderItsHeadingWithAContents)
{
    addMemo(u"Grüße an alle"_s, u"Body"_s, u"Folder"_s + Sep + u"Sub"_s + Sep + u"Grüße an alle"_s);
    assemble(FolderAssembly::Simple, true);
    EXPECT_TRUE(document.text().contains(u"Folder\\Sub\\Grüße an alle\nBody"_s))
            << document.text().toStdString();
    // The contents keep a title's blanks unbroken; the heading shows the path as it is.
    EXPECT_TRUE(document.document()->toRawText().contains(u"\tGrüße"_s + Nbsp + u"an"_s));
    EXPECT_EQ(document.tables().ids().size(), 1);
}

// The contents fills page 1, so the folder and its first memo both show page 2. Formal and Elegant
// put a leader of dots or underscores before the number, which is why their expected start ends at
// the tab.
TEST_F(FolderAssemblyTest, ContentsEntriesShowTitleAndPageInEachStyle)
{
    const struct
    {
        const char *name;
        int style;
        QString firstEntry;
    } cases[] = {
            {"Formal", FolderAssembly::Formal, u"\tFolder\t"_s},
            {"Classic", FolderAssembly::Classic, u"\tFolder\t 2"_s},
            {"Elegant", FolderAssembly::Elegant, u"\tFolder\t"_s},
            {"Simple", FolderAssembly::Simple, u"\tFolder  2"_s},
    };
    addMemo(u"One"_s, u"First text"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass assembles into the same document, so the previous style's text must be
        // replaced, or the first lines would still be the old ones.
        const FolderAssembly::Assembled done = assemble(c.style, true);
        EXPECT_EQ(done.ContentsPages, 1);
        const QStringList shown = lines();
        // In the Simple style the entries begin on the second line.
        const QString first = c.style == FolderAssembly::Simple ? shown.value(1) : shown.value(0);
        EXPECT_TRUE(first.startsWith(c.firstEntry)) << first.toStdString();
        EXPECT_TRUE(first.endsWith(u" 2"_s)) << first.toStdString();
        if (c.style == FolderAssembly::Formal) {
            EXPECT_TRUE(first.contains(u"....."_s));
        }
        if (c.style == FolderAssembly::Elegant) {
            EXPECT_TRUE(first.contains(u"_____"_s));
        }
        EXPECT_EQ(pageOfText(u"First text"_s), 2);
    }
}

TEST_F(FolderAssemblyTest, AContentsOfTwoPagesPutsTheFirstMemoOnPageThree)
{
    for (int i = 1; i <= 90; ++i)
        addMemo(u"Memo %1"_s.arg(i), u"Text of memo %1."_s.arg(i));
    const FolderAssembly::Assembled done = assemble(FolderAssembly::Formal, true);
    // The page numbers below hold only for a contents of two pages, so the test stops here
    // otherwise.
    ASSERT_EQ(done.ContentsPages, 2);
    const QStringList shown = lines();
    const QString entry = shown.value(1);
    EXPECT_TRUE(entry.startsWith(u"\tMemo 1\t"_s)) << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"...."_s)) << entry.toStdString();
    EXPECT_TRUE(entry.endsWith(u" 3"_s)) << entry.toStdString();
    EXPECT_EQ(pageOfText(u"Text of memo 1."_s), 3);
    EXPECT_TRUE(shown.value(90).endsWith(u" 92"_s)) << shown.value(90).toStdString();
    EXPECT_EQ(pageOfText(u"Text of memo 90."_s), 92);
}

TEST_F(FolderAssemblyTest, TitlesThatLookLikeMarkersSurvive)
{
    addMemo(u"§-1 and §-2"_s, u"Body §-0"_s);
    addMemo(u"Second"_s, u"More"_s);
    assemble(FolderAssembly::Classic, true);
    const QString text = document.text();
    EXPECT_TRUE(text.contains(u"\t§-1 and §-2\t 2"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Folder\\§-1 and §-2\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Body §-0"_s));
    EXPECT_TRUE(lines().value(2).endsWith(u" 3"_s)) << lines().value(2).toStdString();
}

// A folder has no page of its own but shares that of the memo after it: the outer folder and One
// are on page 1, Sub and Two on page 2.
TEST_F(FolderAssemblyTest, AFolderEntryTakesTheNextPage)
{
    addMemo(u"One"_s, u"First text"_s);
    items.append({u"{SUB}"_s, u"Folder"_s + Sep + u"Sub"_s, u"Sub"_s, 0, false});
    addMemo(u"Two"_s, u"Second text"_s, u"Folder"_s + Sep + u"Sub"_s + Sep + u"Two"_s);
    assemble(FolderAssembly::NoContents, true);
    EXPECT_EQ(items[0].Page, 1);
    EXPECT_EQ(items[2].Page, 2);
    EXPECT_EQ(items[3].Page, 2);
}

TEST_F(FolderAssemblyTest, TheFooterCountsThePages)
{
    addMemo(u"One"_s, u"First text"_s);
    addMemo(u"Two"_s, u"Second text"_s);
    assemble(FolderAssembly::Formal, true);
    FolderAssembly::AddPageNumberFooter(document, true);
    // The first page has a footer of its own, and the checks below expect it to be empty, which
    // keeps the number off that page.
    EXPECT_EQ(document.headerFooter() & (TextControl::Footer | TextControl::FirstFooter),
              TextControl::Footer | TextControl::FirstFooter);
    QTextDocument *footer = document.footerDocument();
    ASSERT_TRUE(footer);
    // One contents page and two memos make the three pages.
    EXPECT_EQ(footer->toPlainText(), u"Page 1 of 3"_s);
    EXPECT_TRUE(document.firstFooterDocument() == nullptr
                || document.firstFooterDocument()->isEmpty());
    // Plain text could read the same, so the fragments are searched for real fields. intProperty
    // gives 0 where the property is not set, which skips the ordinary words.
    QList<int> kinds;
    for (QTextBlock b = footer->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const int kind = it.fragment().charFormat().intProperty(
                        platform::TextProperty::FieldKind))
                kinds << kind;
    EXPECT_EQ(kinds, (QList<int>{TextControl::FieldPageNumber, TextControl::FieldPageCount}));
}

// A leader that is too long would push the page number onto a second line, so each of the four
// entries (Folder, One, Sub, Two) must be laid out as one line.
TEST_F(FolderAssemblyTest, ContentsLinesFitOnOneLineAsPrinted)
{
    addMemo(u"One"_s, u"First text"_s);
    items.append({u"{SUB}"_s, u"Folder"_s + Sep + u"Sub"_s, u"Sub"_s, 0, false});
    addMemo(u"Two"_s, u"Second text"_s, u"Folder"_s + Sep + u"Sub"_s + Sep + u"Two"_s);
    for (const int style :
         {FolderAssembly::Formal, FolderAssembly::Classic, FolderAssembly::Elegant}) {
        SCOPED_TRACE(style);
        assemble(style, true);
        // As the preview and the printer get it: through the stored bytes.
        TextControl printed;
        printed.loadFromMemory(document.saveToMemory(TextControl::FormatStorageUnicode),
                               TextControl::FormatStorageUnicode);
        printed.setViewMode(TextControl::PageView);
        QTextBlock line = printed.document()->begin();
        for (int i = 0; i < 4; ++i, line = line.next()) {
            // The rectangle is not used; asking for it makes the layout reach this block, so that
            // lineCount() has lines to count.
            printed.document()->documentLayout()->blockBoundingRect(line);
            EXPECT_EQ(line.layout()->lineCount(), 1) << line.text().toStdString();
        }
    }
}
