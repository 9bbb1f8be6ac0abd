// The tags of the memo tree: the tag menu "NodeTag" of the main window built from the tags
// bags (core/TagsFile.h names their keys), the tags' names and the tree's pictures.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace qx::platform {
class CommandBars;
class CommandTool;
class PropertyBag;
} // namespace qx::platform

namespace qx::TreeTags {

// The tag menu of a user without a user tags file.
QList<int> DefaultMenu();

// The user's tag menu: the tag numbers from position 1 on until one is 0, each number once.
// A position without a readable number repeats the number before it (at the first position
// it ends the menu). corrupt: some number came more than once.
struct Menu
{
    QList<int> tags;
    bool corrupt = false;
};
Menu UserMenu(const platform::PropertyBag &user);

// The name of the tag: "Bez" + tag of the user bag when there is one, else of the program
// bag; empty when there is none.
QString TagName(const platform::PropertyBag *user, const platform::PropertyBag *program, int tag);

// Picture number of the program bag; null when it holds none.
QIcon Picture(const platform::PropertyBag &program, int number);

// The tool "T" + tag of the "Tree" category that sets the tag: captioned, with the program
// bag's picture of the tag under the picture name "T" + tag. Not yet in any menu.
platform::CommandTool *AddTagTool(platform::CommandBars &bars,
                                  int tag,
                                  const QString &caption,
                                  const platform::PropertyBag &program);

// Appends to the pop-up "NodeTag" one tool "T" + n for each tag of the menu (the user's, or the
// default one without a user bag) with its name and picture, then "T0" ("Without Tag") and
// "KennEdit" ("Tags &Customize...") after a separator; all of the "Tree" category. True when
// the user's menu named a tag twice (it shows once).
bool BuildTagMenu(platform::CommandBars &bars,
                  const platform::PropertyBag &program,
                  const platform::PropertyBag *user);

// Registers the program bag's pictures 1 to "Count" as the tree's pictures "Img" + number of
// the picture registry, which every memo tree shows (their picture source).
void RegisterTreePictures(const platform::PropertyBag &program);

} // namespace qx::TreeTags
