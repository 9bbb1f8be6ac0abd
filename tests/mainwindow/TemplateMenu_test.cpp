// The template menu of the new-memo pop-up: its group sub-menus from the template folder, and
// each group's template entries with their pictures and parameters, rebuilt as menus open.
#include <mainwindow/TemplateMenu.h>

#include <features/templates/TemplateFiles.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::CommandTool;
using platform::ToolKind;

namespace {

// Each test gets its own temporary template folder and a dock holding nothing but the pop-up, so
// key numbers start afresh and leftovers in the dock can be counted.
struct TemplateMenuFixture : ::testing::Test
{
    QTemporaryDir folder;
    platform::CommandBars dock;
    CommandTool *menu = dock.addTool(u"SubVLNeuMemo"_s, ToolKind::Popup);

    // The trailing slash matters, because file() appends the relative name directly to this path.
    QString vorlPath() const { return folder.path() + u"/"_s; }
    // The assertion leaves just this helper when it fails; the test itself carries on.
    void group(const QString &name) { ASSERT_TRUE(QDir(folder.path()).mkpath(name)); }
    // Creates an empty file. QFile makes no directories, so group() has to come first for a file
    // inside a group.
    void file(const QString &relative)
    {
        QFile f(vorlPath() + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The true flag fills the top menu with the groups; openGroup() passes false to fill one
    // group's sub-menu.
    void openMenu() { TemplateMenu::FillTemplateMenu(dock, *menu, true, vorlPath()); }
    // Finds the group among the entries of the last openMenu(), so that call must come first. An
    // unknown caption records a failure and returns null, which callers check before they use the
    // result.
    CommandTool *openGroup(const QString &caption)
    {
        for (const platform::CommandEntry *entry : menu->items()) {
            if (entry->tool() && entry->tool()->Caption() == caption) {
                TemplateMenu::FillTemplateMenu(dock, *entry->tool(), false, vorlPath());
                return entry->tool();
            }
        }
        ADD_FAILURE() << "no group " << caption.toStdString();
        return nullptr;
    }
    static QStringList itemKeys(const CommandTool &popup)
    {
        QStringList keys;
        for (const platform::CommandEntry *entry : popup.items())
            keys << entry->tool()->key();
        return keys;
    }
    // Compares the caption as the menu holds it, with "&" doubled, and returns null if nothing
    // matches.
    static const CommandTool *entryCaptioned(const CommandTool &popup, const QString &caption)
    {
        for (const platform::CommandEntry *entry : popup.items())
            if (entry->tool()->Caption() == caption)
                return entry->tool();
        return nullptr;
    }
};

} // namespace

// Neither the hidden .git folder nor the template lying loose beside the groups may produce an
// entry, so two keys remain.
TEST_F(TemplateMenuFixture, EachGroupFolderIsASubMenuNumberedInFolderOrder)
{
    group(u"Letters"_s);
    group(u"Offers"_s);
    group(u".git"_s);
    file(u"Loose.qxv"_s);
    openMenu();
    ASSERT_EQ(itemKeys(*menu), (QStringList{u"SubVLO1"_s, u"SubVLO2"_s}));
    // Numbered in the order the file system lists the folders, with no sorting of its own.
    const QStringList groups = TemplateFiles::Groups(vorlPath());
    // Keys count from 1 and the folder list from 0, hence groups.at(n - 1).
    for (int n = 1; n <= 2; ++n) {
        const CommandTool *sub = dock.tool(u"SubVLO"_s + QString::number(n));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->kind(), ToolKind::Popup);
        EXPECT_EQ(sub->Caption(), groups.at(n - 1));
    }
}

TEST_F(TemplateMenuFixture, AGroupListsItsTemplatesWithPictureAndParameter)
{
    group(u"Letters"_s);
    file(u"Letters/Invoice.mtv"_s);
    file(u"Letters/Note.qxv"_s);
    file(u"Letters/Readme.txt"_s);
    file(u"Letters/Tom & Jerry.mcv"_s);
    openMenu();
    const CommandTool *letters = openGroup(u"Letters"_s);
    ASSERT_NE(letters, nullptr);
    ASSERT_EQ(letters->items().size(), 3) << "the .txt file is no template";
    const QStringList keys = itemKeys(*letters);
    // In VLM1_0 to VLM1_2 the first number is that of the group, counted from 1, and the second
    // that of the template in it, counted from 0.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(keys.at(n), u"VLM1_%1"_s.arg(n));
    const CommandTool *invoice = entryCaptioned(*letters, u"Invoice"_s);
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->PictureName(), u"MemoGrid"_s);
    // The parameter joins group, base name and suffix with "|", and the suffix keeps its dot. It
    // holds the file name unescaped, so "Tom & Jerry" has one "&" here but two in the caption.
    EXPECT_EQ(invoice->Parameter().toString(), u"Letters|Invoice|.mtv"_s);
    const CommandTool *note = entryCaptioned(*letters, u"Note"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->PictureName(), u"Memo"_s);
    // An "&" of a file name is shown, not taken as an accelerator mark.
    const CommandTool *tom = entryCaptioned(*letters, u"Tom && Jerry"_s);
    ASSERT_NE(tom, nullptr);
    EXPECT_EQ(tom->Parameter().toString(), u"Letters|Tom & Jerry|.mcv"_s);
    EXPECT_EQ(tom->PictureName(), u"MemoGrid"_s);
}

// Opening a group again must neither repeat its entries nor read the folder anew; opening the
// template menu is what makes both groups and files fresh.
TEST_F(TemplateMenuFixture, AGroupIsListedOncePerOpeningOfTheTemplateMenu)
{
    group(u"Letters"_s);
    file(u"Letters/Note.qxv"_s);
    openMenu();
    openGroup(u"Letters"_s);
    openGroup(u"Letters"_s);
    ASSERT_EQ(itemKeys(*dock.tool(u"SubVLO1"_s)), QStringList{u"VLM1_0"_s}) << "listed once";

    file(u"Letters/Offer.qxv"_s);
    openGroup(u"Letters"_s);
    EXPECT_EQ(dock.tool(u"SubVLO1"_s)->items().size(), 1) << "kept until the menu opens again";

    group(u"Offers"_s);
    openMenu();
    EXPECT_EQ(menu->items().size(), 2) << "a new group shows";
    const CommandTool *letters = openGroup(u"Letters"_s);
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->items().size(), 2) << "a new file shows";
    // The entries of the last opening went from the dock with their group.
    int entries = 0;
    // Note and Offer make two. The Offers group was never opened and adds none, and the SubVL keys
    // do not start with VLM. A third hit would be an entry left over from the previous opening.
    for (const CommandTool *tool : dock.tools())
        entries += tool->key().startsWith(u"VLM") ? 1 : 0;
    EXPECT_EQ(entries, 2);
}

TEST_F(TemplateMenuFixture, AMissingTemplateFolderGivesAnEmptyMenu)
{
    group(u"Letters"_s);
    openMenu();
    ASSERT_EQ(menu->items().size(), 1);
    // The folder vanishes after a successful fill, so the next opening has to remove the old group
    // from the menu and its tool from the dock as well.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    openMenu();
    EXPECT_TRUE(menu->items().isEmpty());
    EXPECT_EQ(dock.tool(u"SubVLO1"_s), nullptr);
}
