// The memo tree's context menu: the pop-up for each kind of element, and the entries its type
// and the user's rights show, enable and tick.
#include <tree/TreeContextMenu.h>

#include <platform/commandbars/CommandBars.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::TreeContextMenu::Facts;
using qx::TreeContextMenu::Menu;

namespace {

// Checks the menu logic on plain data, with no tree and no database. A test fills a Facts record,
// Choose() turns it into a Menu, PopupKey() names the pop-up for that menu, and Prepare() sets the
// tools of a CommandBars object from the same facts. The Bars helper supplies those tools and
// reads their state back as a list of keys. This list drives both the building and the reading, so
// its order is also the order in which the expected entries must be written.
const QStringList ElementEntries{u"NeuMemoWas"_s,
                                 u"SubAnsicht"_s,
                                 u"ExpandKtx"_s,
                                 u"CollapseKtx"_s,
                                 u"RenameKtx"_s,
                                 u"DeleteKtx"_s,
                                 u"Expire"_s,
                                 u"SubExport"_s,
                                 u"SubImport"_s,
                                 u"SendMemoAsMailMSG"_s,
                                 u"OutlookElement"_s,
                                 u"QXPass"_s,
                                 u"Rights"_s};

// Create one for each case: Prepare() changes the tools in place, and state left by an earlier
// case would otherwise show up in the next one.
struct Bars
{
    Bars()
    {
        platform::CommandTool *popup = bars.addTool(u"ktxTreePopup"_s, platform::ToolKind::Popup);
        for (const QString &key : ElementEntries)
            popup->addItem(bars.addTool(key, platform::ToolKind::Button));
        // These stand outside the pop-up. The tests set Rename and Delete beforehand as input for
        // RenameKtx and DeleteKtx, and read MerkeLastMemo and TrashCLR afterwards as results.
        for (const char16_t *key : {u"Rename", u"Delete", u"MerkeLastMemo", u"TrashCLR"})
            bars.addTool(QString::fromUtf16(key), platform::ToolKind::Button);
    }
    // Hidden entries are left out and visible but disabled ones get "(off)", so a single list
    // comparison covers both properties.
    QStringList visible() const
    {
        QStringList keys;
        for (const QString &key : ElementEntries)
            if (bars.tool(key)->Visible())
                keys << key + (bars.tool(key)->Enabled() ? u""_s : u"(off)"_s);
        return keys;
    }
    bool rightsBeginGroup() const
    {
        // Asked of the entry inside the pop-up, not of the tool, because the separating line
        // belongs to the place in the menu.
        return bars.tool(u"ktxTreePopup"_s)->item(u"Rights"_s)->BeginGroup();
    }
    platform::CommandBars bars;
};

// Grants the four rights and leaves the rest at its defaults, so a case has to name just what
// differs, such as expanded or IsSQLDB. The key ends in a capital A, which the start element test
// compares with a small one.
Facts allRights(int picture)
{
    Facts f;
    f.picture = picture;
    f.dataKey = u"{00000000-0000-4000-8000-00000000000A}"_s;
    f.rRead = f.rEdit = f.rEditTestObOK = f.rExp = true;
    return f;
}

} // namespace

TEST(TreeContextMenu, TheBinTheBlockedElementAndTheOthersGetTheirOwnMenus)
{
    const struct
    {
        // Picture 8 counts only together with noAccess: refused with 8 asks for the password,
        // refused without it offers the rights menu, and 8 on a readable memo gives the normal
        // menu. The password prompt has no pop-up, hence its empty key.
        const char *name;
        Facts facts;
        Menu menu;
        QString popup;
    } cases[] = {
            {"bin", [] { Facts f; f.isBin = true; return f; }(), Menu::Trash, u"ktxTrash"_s},
            {"no read right",
             [] { Facts f = allRights(10); f.noAccess = true; return f; }(),
             Menu::RightsOnly,
             u"ktxNurRechte"_s},
            {"memo password",
             [] {
                 Facts f = allRights(10);
                 f.noAccess = true;
                 f.tagPicture = 8;
                 return f;
             }(),
             Menu::PasswordPrompt,
             QString()},
            {"tagged memo", [] { Facts f = allRights(10); f.tagPicture = 8; return f; }(),
             Menu::Element, u"ktxTreePopup"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TreeContextMenu::Choose(c.facts), c.menu);
        EXPECT_EQ(TreeContextMenu::PopupKey(c.menu), c.popup);
    }
}

TEST(TreeContextMenu, EmptyingTheBinNeedsSomethingInIt)
{
    // The two cases differ in nothing but the label, so the text of the bin's node decides:
    // "(Empty)" switches the command off, a number switches it on.
    for (const auto &[label, enabled] : {std::pair{u"Recycle Bin (Empty)"_s, false},
                                         std::pair{u"Recycle Bin (12)"_s, true}}) {
        SCOPED_TRACE(label.toStdString());
        Bars b;
        Facts f;
        f.isBin = true;
        f.text = label;
        TreeContextMenu::Prepare(Menu::Trash, f, b.bars);
        EXPECT_EQ(b.bars.tool(u"TrashCLR"_s)->Enabled(), enabled);
    }
}

TEST(TreeContextMenu, TheElementMenuFollowsTheKindAndTheRights)
{
    const struct
    {
        // Picture 1 is the root, 2 a folder, and 10, 15 and 21 are memos. Folders get SubAnsicht
        // and either ExpandKtx or CollapseKtx, depending on expanded; the root gets neither of
        // those two even though it is open. QXPass appears for memos only, and Rights just in the
        // case with IsSQLDB set.
        const char *name;
        Facts facts;
        bool renameEnabled, deleteEnabled;
        QStringList visible;
        // Expected for folders and the root even where Rights itself is hidden, because the line
        // follows the kind of element and not the visibility of the entry.
        bool rightsGroup;
    } cases[] = {
            {"text memo", allRights(10), true, true,
             {u"NeuMemoWas"_s, u"RenameKtx"_s, u"DeleteKtx"_s, u"Expire"_s, u"SubExport"_s,
              u"SubImport"_s, u"SendMemoAsMailMSG"_s, u"OutlookElement"_s, u"QXPass"_s},
             false},
            {"closed folder on a server",
             [] { Facts f = allRights(2); f.IsSQLDB = true; return f; }(), true, true,
             {u"NeuMemoWas"_s, u"SubAnsicht"_s, u"ExpandKtx"_s, u"RenameKtx"_s, u"DeleteKtx"_s,
              u"SubExport"_s, u"SubImport"_s, u"SendMemoAsMailMSG"_s, u"OutlookElement"_s,
              u"Rights"_s},
             true},
            {"open folder", [] { Facts f = allRights(2); f.expanded = true; return f; }(), true,
             true,
             {u"NeuMemoWas"_s, u"SubAnsicht"_s, u"CollapseKtx"_s, u"RenameKtx"_s,
              u"DeleteKtx"_s, u"SubExport"_s, u"SubImport"_s, u"SendMemoAsMailMSG"_s,
              u"OutlookElement"_s},
             true},
            {"root", [] { Facts f = allRights(1); f.expanded = true; return f; }(), true, false,
             {u"NeuMemoWas"_s, u"SubAnsicht"_s, u"RenameKtx"_s, u"SubExport"_s, u"SubImport"_s,
              u"SendMemoAsMailMSG"_s, u"OutlookElement"_s},
             true},
            {"memo read only, locked document",
             [] {
                 // Built from empty Facts, so the edit and export rights are missing. SubExport
                 // disappears, while the two sending entries stay visible and are switched off.
                 Facts f;
                 f.picture = 15;
                 f.rRead = true;
                 f.DokLockMode = 1;
                 return f;
             }(),
             false, false,
             {u"SendMemoAsMailMSG(off)"_s, u"OutlookElement(off)"_s, u"QXPass"_s}, false},
            {"memo in the bin",
             [] { Facts f = allRights(21); f.rEdit = f.rEditTestObOK = false; return f; }(),
             false, true,
             {u"DeleteKtx"_s, u"Expire"_s, u"SubExport"_s, u"SendMemoAsMailMSG"_s,
              u"OutlookElement"_s, u"QXPass"_s},
             false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Bars b;
        // Has to happen before Prepare(), which takes the state of these two tools over into
        // RenameKtx and DeleteKtx.
        b.bars.tool(u"Rename"_s)->setEnabled(c.renameEnabled);
        b.bars.tool(u"Delete"_s)->setEnabled(c.deleteEnabled);
        TreeContextMenu::Prepare(Menu::Element, c.facts, b.bars);
        EXPECT_EQ(b.visible(), c.visible);
        EXPECT_EQ(b.rightsBeginGroup(), c.rightsGroup) << "a line above the rights of folders";
    }
}

TEST(TreeContextMenu, TheRememberedStartElementIsPressed)
{
    const struct
    {
        const char *name;
        // Keys are compared without regard to case, so ...0a matches the ...0A from allRights().
        // With nothing remembered the root counts as the start element, and the entry is ticked
        // there and nowhere else.
        QString remembered;
        bool isFirstNode;
        int checked;
    } cases[] = {
            {"this element, other case", u"{00000000-0000-4000-8000-00000000000a}"_s, false, 1},
            {"another element", u"{00000000-0000-4000-8000-00000000000B}"_s, false, 0},
            {"none, on the root", QString(), true, 1},
            {"none, elsewhere", QString(), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Bars b;
        Facts f = allRights(10);
        f.MerkeLastDataKey = c.remembered;
        f.isFirstNode = c.isFirstNode;
        TreeContextMenu::Prepare(Menu::Element, f, b.bars);
        EXPECT_EQ(b.bars.tool(u"MerkeLastMemo"_s)->Checked(), c.checked);
    }
}
