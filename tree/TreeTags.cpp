/*
 * Builds the tag menu and the picture set of the memo tree from property bags. A user bag, when
 * given, decides which tags appear, in which order and under which names, while the pictures come
 * from the program bag in either case. Counts and positions pass through one range check, so an
 * unusable value counts as absent and never reaches a loop bound or a tool key.
 */
#include "TreeTags.h"

#include <core/TagsFile.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/DataText.h>
#include <platform/runtime/PropertyBag.h>

#include <QPixmap>
#include <QSet>

#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx::TreeTags {

namespace {

const QString TreeCategory = u"Tree"_s;

// The bag's whole number under key; nothing when it has none that fits 16 bits.
std::optional<int> number(const platform::PropertyBag &bag, const QString &key)
{
    const QVariant value = bag.ReadProperty(key);
    bool ok = false;
    const double d = value.toDouble(&ok);
    // The range is tested before the conversion, because converting a double that int cannot hold
    // is undefined. A fraction is cut off: 2.7 gives 2.
    if (!value.isValid() || !ok || d < std::numeric_limits<qint16>::min()
        || d > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(d);
}

platform::CommandTool *treeTool(platform::CommandBars &bars, const QString &key, const QString &caption)
{
    platform::CommandTool *tool = bars.addTool(key, platform::ToolKind::Button);
    tool->setCaption(caption);
    tool->setCategory(TreeCategory);
    return tool;
}

} // namespace

QList<int> DefaultMenu()
{
    return {178, 179, 26, 237, 213, 214, 215};
}

Menu UserMenu(const platform::PropertyBag &user)
{
    Menu menu;
    QSet<int> seen;
    // With a count of 4 and the positions 5, unreadable, 7 and 0, the second round sees 5 again
    // and sets corrupt, the third adds 7 and the fourth ends the list: tags 5 and 7. Starting at 0
    // makes an unreadable first position end the menu.
    int tag = 0;
    const int count = number(user, TagsFile::CountKey).value_or(0);
    for (int i = 1; i <= count; ++i) {
        // An unreadable position keeps the number before it.
        tag = number(user, TagsFile::PosKey(i)).value_or(tag);
        if (tag == 0)
            break;
        if (seen.contains(tag)) {
            menu.corrupt = true;
            continue;
        }
        seen.insert(tag);
        menu.tags.append(tag);
    }
    return menu;
}

QString TagName(const platform::PropertyBag *user, const platform::PropertyBag *program, int tag)
{
    // The user bag replaces the program bag as a whole: a name missing there gives an empty text,
    // without a second look in the program bag.
    const platform::PropertyBag *names = user ? user : program;
    return names ? names->ReadProperty(TagsFile::BezKey(tag)).toString() : QString();
}

QIcon Picture(const platform::PropertyBag &program, int number)
{
    QPixmap picture;
    // Missing data or data that is no PNG gives a null icon, which RegisterTreePictures tests for.
    if (!picture.loadFromData(program.ReadProperty(TagsFile::ImgKey(number)).toByteArray(), "PNG"))
        return {};
    return QIcon(picture);
}

platform::CommandTool *AddTagTool(platform::CommandBars &bars,
                                  int tag,
                                  const QString &caption,
                                  const platform::PropertyBag &program)
{
    const QString key = u"T"_s + QString::number(tag);
    // A tag's name is the user's text, not a caption with a mnemonic.
    platform::CommandTool *tool = treeTool(bars, key, platform::plainCaption(caption));
    tool->setPicture(key, Picture(program, tag));
    return tool;
}

bool BuildTagMenu(platform::CommandBars &bars,
                  const platform::PropertyBag &program,
                  const platform::PropertyBag *user)
{
    platform::CommandTool *popup = bars.tool(u"NodeTag"_s);
    if (!popup)
        return false;
    const Menu menu = user ? UserMenu(*user) : Menu{DefaultMenu(), false};
    QList<platform::CommandTool *> tags;
    tags.reserve(menu.tags.size());
    // The key "T0" used below cannot meet a tag's tool, since UserMenu stops at 0 and the default
    // menu holds no 0.
    for (const int tag : menu.tags)
        tags.append(AddTagTool(bars, tag, TagName(user, &program, tag), program));
    popup->addItems(tags);
    popup->addItem(treeTool(bars, u"T0"_s, u"Without Tag"_s));
    platform::CommandTool *edit = treeTool(bars, u"KennEdit"_s, u"Tags &Customize..."_s);
    // The theme name is mapped before the picture is fetched under the same name.
    platform::Icons::mapToTheme(u"TagEdt"_s, u"document-edit-symbolic"_s);
    edit->setPicture(u"TagEdt"_s, platform::Icons::picture(u"TagEdt"_s));
    popup->addItem(edit, /*beginGroup*/ true);
    return menu.corrupt;
}

void RegisterTreePictures(const platform::PropertyBag &program)
{
    const int count = number(program, TagsFile::CountKey).value_or(0);
    for (int i = 1; i <= count; ++i) {
        const QIcon picture = Picture(program, i);
        // A number without a usable picture is skipped and does not end the loop, so later
        // pictures keep their own numbers.
        if (!picture.isNull())
            platform::Icons::addPicture(TagsFile::ImgKey(i), picture);
    }
}

} // namespace qx::TreeTags
