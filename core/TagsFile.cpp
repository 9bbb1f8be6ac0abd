/*
 * Reads and writes property bags as whole files and builds the bag that stores the user's tag
 * menu. The key functions name the entries, so reader and writer have to use the same ones.
 * UserBag copies the count and the names missing from the menu out of a source bag, and Write puts
 * a finished bag on disk through a temporary file.
 */
#include "TagsFile.h"

#include "Global.h"
#include "ProgramFolder.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/OutsideFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace qx::TagsFile {

namespace {
const QString Source = u"TagsFile"_s;
}

QString ImgKey(int picture)
{
    return u"Img"_s + QString::number(picture);
}

QString BezKey(int tag)
{
    return u"Bez"_s + QString::number(tag);
}

QString PosKey(int position)
{
    return u"Pos"_s + QString::number(position);
}

QString ProgramPath()
{
    return Global::ProgramFolder() + u"/res/tagse.dat"_s;
}

QString UserPath()
{
    return Global::SettingPath + u"System/tagsUsr.dat"_s;
}

const platform::PropertyBag *SourceBag(const platform::PropertyBag *program)
{
    // The caller does not own the result; a pointer into Global::TagsBag holds only as long as
    // that bag is not replaced.
    return Global::TagsBag ? Global::TagsBag.get() : program;
}

platform::PropertyBag UserBag(const QList<MenuEntry> &menu, const platform::PropertyBag &source)
{
    platform::PropertyBag bag;
    // Kept as a QVariant so that the number's kind is written back unchanged; toInt() serves the
    // loop limit only.
    const QVariant count = source.ReadProperty(CountKey);
    bag.WriteProperty(CountKey, count);
    QSet<int> inMenu;
    int position = 0;
    for (const MenuEntry &entry : menu) {
        bag.WriteProperty(BezKey(entry.tag), entry.caption);
        bag.WriteProperty(PosKey(++position), double(entry.tag));
        inMenu.insert(entry.tag);
    }
    // With Count 28 and a menu of tags 26 and 0, positions 1 and 2 hold 26 and 0. Tags 25, 27 and
    // 28 then follow at positions 3 to 5, each with position value 0 and its old name.
    for (int tag = FirstTag; tag <= count.toInt(); ++tag) {
        if (inMenu.contains(tag))
            continue;
        bag.WriteProperty(BezKey(tag), source.ReadProperty(BezKey(tag)));
        bag.WriteProperty(PosKey(++position), QVariant::fromValue(qint16(0)));
    }
    return bag;
}

platform::PropertyBag Read(const QString &path)
{
    // Tested first, so that a missing file raises 53 and not the 13 of an unreadable one.
    if (!QFileInfo::exists(path))
        throw platform::ComError(53, u"File not found: "_s + path, Source);
    // A file larger than any bag is never read into memory, nor one that is no file at all.
    const platform::OutsideRead read
            = platform::ReadOutsideFile(path, platform::PropertyBag::MaxContentsBytes);
    if (!read.ok())
        throw platform::ComError(13, u"Type mismatch: "_s + path, Source);
    platform::PropertyBag bag;
    bag.setContents(read.Bytes);
    return bag;
}

bool Write(const QString &path, const platform::PropertyBag &bag)
{
    // The result is not looked at, because a folder that could not be made lets the open below
    // fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = bag.Contents();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace qx::TagsFile
