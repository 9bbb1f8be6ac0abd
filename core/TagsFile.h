// The tags files of the memo tree: the program tags file "res/tagse.dat" delivered in the
// program folder (the tree's pictures and the tags' default names) and the user tags file
// "System/tagsUsr.dat" in the settings folder (the order and names of the user's tag menu).
// Each holds the contents of one property bag (platform/runtime/PropertyBag.h shows the bytes),
// written and read whole. The memo tree reads both; the tags panel writes the user's.
//
// Keys (numbers in decimal without leading zeros):
//   "Count"          16-bit integer: pictures of the program file; in the user file the upper
//                    limit of the menu positions
//   "Img" + i        the program file's picture i (the bytes of a PNG file), i = 1 .. Count
//   "Bez" + n        the name of tag n
//   "Pos" + i        the user file's tag number at menu position i (from 1); 0 ends the menu
#pragma once

#include <platform/runtime/PropertyBag.h>

#include <QList>
#include <QString>

namespace qx::TagsFile {

inline const QString CountKey = QStringLiteral("Count");
// Pictures below this number are the tree's own; tags start here.
inline constexpr int FirstTag = 25;
QString ImgKey(int picture);
QString BezKey(int tag);
QString PosKey(int position);

// The program folder's "res/tagse.dat" and the settings folder's "System/tagsUsr.dat".
QString ProgramPath();
QString UserPath();

// Where the tags' names and "Count" come from: the user tags bag (Global::TagsBag) once
// there is one, else the program's bag; null when neither is loaded.
const platform::PropertyBag *SourceBag(const platform::PropertyBag *program);

// One entry of the tag menu: a tag number (0 for "Without Tag") and its caption.
struct MenuEntry
{
    int tag = 0;
    QString caption;
};

// The user tags bag that keeps a tag menu, its keys in this order:
//   "Count"                 as the source bag holds it, value and kind unchanged;
//   per entry i of menu     "Bez" + its tag (the caption, text), "Pos" + i (the tag, double);
//   per tag n from FirstTag to Count that menu leaves out, ascending:
//                           "Bez" + n as the source bag holds it, "Pos" + the next position
//                           (0, 16-bit).
// The menu ends with the entry of "Without Tag": its position holds the 0 where the reader
// stops, so the names of the tags outside the menu are kept without being read as entries.
platform::PropertyBag UserBag(const QList<MenuEntry> &menu, const platform::PropertyBag &source);

// The bag the file holds. Raises ComError 53 for a missing file and 13 for one that cannot be
// read or holds no bag (larger than a bag may be, damaged, cut short).
platform::PropertyBag Read(const QString &path);
// Makes the bag's contents the whole file. The old file is replaced only by a complete new
// one, so a failing write keeps it; false then.
bool Write(const QString &path, const platform::PropertyBag &bag);

} // namespace qx::TagsFile
