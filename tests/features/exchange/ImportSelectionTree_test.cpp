// The import wizard's folder tree: which files it lists with which picture, check marks that
// follow their children, clicks that toggle only on a node's pictures, and listing that never
// follows a directory link.
#include <features/exchange/ImportSelectionTree.h>

#include <platform/treeview/TreeView.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

struct ListedCase
{
    const char *name;
    const char16_t *file;
    // The chosen lists run together into one string, with a dot before each extension.
    const char16_t *extensions;
    bool listed;
    // Compared only when the file is expected to be listed.
    int picture;
};

class ImportListing : public ::testing::TestWithParam<ListedCase>
{};

// Both functions are called on the class itself, so no tree and no files on disk are needed.
TEST_P(ImportListing, ListsByTheExtensionInsideTheChosenLists)
{
    const ListedCase &c = GetParam();
    EXPECT_EQ(ImportSelectionTree::IsListed(QString::fromUtf16(c.file),
                                            QString::fromUtf16(c.extensions)),
              c.listed);
    if (c.listed) {
        // The second argument is the picture wanted for HTML files. report.htm takes it, while
        // main.c is still shown as text.
        EXPECT_EQ(ImportSelectionTree::PictureOf(QString::fromUtf16(c.file),
                                                 ImportSelectionTree::CodePicture),
                  c.picture);
    }
}

// An extension is looked for anywhere inside the string of chosen lists, not compared entry by
// entry. So ".c" is found within ".cpp" and ".rt" within ".rtf", and both files are listed as
// text, while ".doc" occurs nowhere in the list it is given.
INSTANTIATE_TEST_SUITE_P(
        Files,
        ImportListing,
        ::testing::Values(
                ListedCase{"CInsideCpp",
                           u"main.c",
                           u"..bas.cpp.htm",
                           true,
                           ImportSelectionTree::TextPicture},
                ListedCase{"NoExtensionNever", u"README", u"..txt.log", false, 0},
                ListedCase{"BeginningOfRtf",
                           u"x.rt",
                           u"..rtf.txt.log",
                           true,
                           ImportSelectionTree::TextPicture},
                ListedCase{"DocNotAmongText", u"x.doc", u"..rtf.txt.log", false, 0},
                ListedCase{"CaseIgnored", u"X.RTF", u"..rtf", true, ImportSelectionTree::RtfPicture},
                ListedCase{"HtmlAsCode",
                           u"report.htm",
                           u"..htm.html.htx",
                           true,
                           ImportSelectionTree::CodePicture}),
        [](const auto &info) { return std::string(info.param.name); });

TEST(ImportSelectionTree, TickingADocumentMarksItsAncestorsAndALinkLoopEnds)
{
    QTemporaryDir disk;
    QDir(disk.path()).mkpath(u"A/B"_s);
    QFile one(disk.filePath(u"A/B/one.txt"_s));
    ASSERT_TRUE(one.open(QIODevice::WriteOnly));
    one.write("x");
    one.close();
    // A second document beside B that stays unticked, so that A can become only partly checked.
    QFile two(disk.filePath(u"A/two.txt"_s));
    ASSERT_TRUE(two.open(QIODevice::WriteOnly));
    two.write("y");
    two.close();
    // The link leads from B back to the top folder. Following it would give A/B/loop/A/B/loop and
    // so on without end.
    ASSERT_TRUE(QFile::link(disk.path(), disk.filePath(u"A/B/loop"_s)));

    platform::TreeView view;
    ImportSelectionTree tree(view);
    tree.setFilter(u"..txt"_s, ImportSelectionTree::CodePicture);
    tree.Reload(disk.path(), u"disk"_s);
    const platform::TreeNode root = view.firstNode();
    // Needed before firstChild(): A is the only entry at the top.
    ASSERT_EQ(root.children(), 1);
    const platform::TreeNode a = root.firstChild();
    a.setExpanded(true);
    platform::TreeNode b = a.firstChild();
    ASSERT_EQ(b.text(), u"B"_s);
    b.setExpanded(true);
    // The link is not listed: one.txt is all B holds.
    ASSERT_EQ(b.children(), 1);
    view.setSelectedNode(b.firstChild());
    view.setFocus();
    int space = 32;
    // 32 is the space key. The signal is emitted directly, so the test depends neither on a shown
    // window nor on the keyboard focus.
    Q_EMIT view.KeyDown(space, 0);
    // B's only child is ticked, so B is checked in full. A also holds the unticked two.txt and is
    // checked in part, and that state passes on to the root.
    EXPECT_EQ(b.tagPicture(), ImportSelectionTree::Checked);
    EXPECT_EQ(a.tagPicture(), ImportSelectionTree::PartlyChecked);
    EXPECT_EQ(root.tagPicture(), ImportSelectionTree::PartlyChecked);
    const ImportSelectionTree::Gathered gathered = tree.CollectDocuments();
    EXPECT_EQ(gathered.ImportList, QStringList{u"A/B/one.txt"_s});
    // Slashes plus one: A/B/one.txt has two slashes, which gives 3.
    EXPECT_EQ(gathered.ImportMinDepth, 3);
    EXPECT_EQ(gathered.CountText, 1);
}

// Where a click lands on a folder one level down, from the left edge of its row's item.
struct ClickCase
{
    const char *name;
    // Works out the click's position from the item's left edge and the width of one picture, both
    // known only once the window is laid out. Lambdas without captures convert to this pointer.
    int (*x)(int itemLeft, int picture);
    bool toggles;
};

class ImportTreeClick : public ::testing::TestWithParam<ClickCase>
{};

TEST_P(ImportTreeClick, TogglesOnlyOnTheNodesPictures)
{
    QTemporaryDir disk;
    QDir(disk.path()).mkpath(u"A/B"_s);
    platform::TreeView view;
    view.resize(400, 300);
    ImportSelectionTree tree(view);
    tree.setFilter(u"..txt"_s, ImportSelectionTree::CodePicture);
    tree.Reload(disk.path(), u"disk"_s);
    view.show();
    // The row's rectangle is meaningful only after the window has been shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const platform::TreeNode a = view.firstNode().firstChild();
    ASSERT_EQ(a.text(), u"A"_s);
    // The same row as node a, fetched as a Qt item because visualItemRect() asks for one.
    QTreeWidgetItem *item = view.topLevelItem(0)->child(0);
    const QRect row = view.visualItemRect(item);
    const int picture = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    const QPoint at(GetParam().x(row.left(), picture), row.center().y());
    // Sent to the viewport, which receives an item view's mouse events and whose coordinates
    // visualItemRect() uses.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(a.tagPicture(),
              GetParam().toggles ? ImportSelectionTree::Checked : ImportSelectionTree::Unchecked);
    // A is the root's only child, so the root takes on the same state in either case and is never
    // partly checked here.
    EXPECT_EQ(view.firstNode().tagPicture(),
              GetParam().toggles ? ImportSelectionTree::Checked : ImportSelectionTree::Unchecked);
}

// With pictures 16 pixels wide the clicks land at 4 left of the item, then 9, 27 and 62 to the
// right of its edge: before the node, on the first picture, on the second, and beyond both on the
// caption.
INSTANTIATE_TEST_SUITE_P(
        Places,
        ImportTreeClick,
        ::testing::Values(
                ClickCase{"InTheIndentation", [](int left, int) { return left - 4; }, false},
                ClickCase{"OnTheFolderPicture",
                          [](int left, int p) { return left + p / 2 + 1; },
                          true},
                ClickCase{"OnTheCheckPicture",
                          [](int left, int p) { return left + p * 3 / 2 + 3; },
                          true},
                ClickCase{"OnTheCaption", [](int left, int p) { return left + 2 * p + 30; }, false}),
        [](const auto &info) { return std::string(info.param.name); });

TEST(ImportSelectionTree, EachKindOfNodeShowsAPictureOfItsOwn)
{
    platform::TreeView view;
    ImportSelectionTree tree(view);
    // Draws a picture by its number at 16 pixels. Images are compared by their pixels, which icons
    // do not offer.
    const auto image = [&](int number) {
        return view.pictureSource()(number).pixmap(16).toImage();
    };
    const int kinds[] = {ImportSelectionTree::DrivePicture,
                         ImportSelectionTree::FolderPicture,
                         ImportSelectionTree::OpenFolderPicture,
                         ImportSelectionTree::RtfPicture,
                         ImportSelectionTree::WordPicture,
                         ImportSelectionTree::TextPicture,
                         ImportSelectionTree::HtmlPicture,
                         ImportSelectionTree::CodePicture,
                         ImportSelectionTree::Unchecked,
                         ImportSelectionTree::PartlyChecked,
                         ImportSelectionTree::Checked};
    // A number without a picture would give a null image, and the message names that number.
    for (int number : kinds)
        EXPECT_FALSE(image(number).isNull()) << number;
    // A Word document is no memo waiting for its deletion, an HTML page no spreadsheet.
    EXPECT_NE(image(ImportSelectionTree::WordPicture),
              QIcon::fromTheme(u"edit-delete"_s).pixmap(16).toImage());
    // The three kinds that are easily confused in the list must differ in pixels, not only in
    // number.
    EXPECT_NE(image(ImportSelectionTree::HtmlPicture), image(ImportSelectionTree::TextPicture));
    EXPECT_NE(image(ImportSelectionTree::TextPicture), image(ImportSelectionTree::CodePicture));
}
