// The main window's tag quick menu "NodeTag" as the tags panel edits it: one entry per tag, the
// button tool "T" + the tag number, in menu order; then "T0" ("Without Tag") and, last,
// "KennEdit" ("Tags &Customize..."). While the program runs the menu is the master of the order
// and of the names of the tags in it: the tool "T" + n exists exactly while tag n is in it.
#pragma once

#include <core/TagsFile.h>

#include <QList>
#include <QString>

namespace qx::platform {
class CommandBars;
class CommandTool;
class PropertyBag;
} // namespace qx::platform

namespace qx {

class TagQuickMenu final
{
public:
    // mainBars: the main window's command host Dock.
    explicit TagQuickMenu(platform::CommandBars &mainBars);

    // The tags of the menu in menu order: every entry but the last two.
    QList<int> tags() const;
    // The caption of the tool "T" + tag; empty when there is none.
    QString caption(int tag) const;
    bool contains(int tag) const;

    void rename(int tag, const QString &caption);
    // Deletes the tool "T" + tag; its entry leaves the menu, the elements keep their tag.
    void remove(int tag);
    // Takes the entry at position from out of the menu and puts it in again at position to
    // (both from 1, to counted after the removal).
    void move(int from, int to);
    // A new tool for tag (caption, the program bag's picture), inserted at position (from 1).
    // False when no tool could be made (the tag is in the menu already, or no menu).
    bool insert(int position, int tag, const QString &caption, const platform::PropertyBag &program);
    // The position (from 1) before "Without Tag": where a tag goes after the others.
    int endPosition() const;

    // What the user tags file keeps of the menu: every entry but the last, so the tags and then
    // "Without Tag" (tag 0), each with the caption of its tool.
    QList<TagsFile::MenuEntry> fileEntries() const;

    // The tag number of a key "T" + n; -1 for any other key.
    static int tagOfKey(const QString &key);
    static QString keyOfTag(int tag);

private:
    platform::CommandTool *popup() const;
    // The tag numbers of the entries, in order; the last `dropped` entries left out.
    QList<int> entryTags(int dropped) const;

    platform::CommandBars &m_bars;
};

} // namespace qx
