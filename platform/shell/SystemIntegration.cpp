/*
 * Registers the program's file types with the desktop and manages login start entries, all by
 * writing small text files in the user's folders. DesktopIntegration puts the steps in order,
 * MimeAppsList edits the list of defaults in memory, and the free functions supply the paths and
 * the reading and writing. No state is kept between calls: what is asked for or edited is read
 * from disk anew, so changes by other programs are seen. Errors travel up as text, and the first
 * one ends the operation.
 */
#include "SystemIntegration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::shell {

namespace {

// Serves as the file name under "applications" and as the id in "mimeapps.list". With another
// value, registrations already on disk would no longer be recognised or removed.
const QString DesktopId = u"quillbox.desktop"_s;
const QString PackageFile = u"quillbox.xml"_s;
const QString DefaultsGroup = u"[Default Applications]"_s;
constexpr int MimeDatabaseMilliseconds = 20000;

QString dataHome()
{
    // The generic location is the folder that programs share. An application's own subfolder is
    // not where the desktop looks for these files.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString desktopFilePath()
{
    return dataHome() + u"/applications/"_s + DesktopId;
}

QString packagePath()
{
    return dataHome() + u"/mime/packages/"_s + PackageFile;
}

QString mimeAppsPath()
{
    return configHome() + u"/mimeapps.list"_s;
}

QString autostartPath(const QString &name)
{
    return configHome() + u"/autostart/"_s + name + u".desktop"_s;
}

std::optional<QString> readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

// QSaveFile replaces the file only at commit(), so a failed write leaves the old content whole.
// This matters for "mimeapps.list", which holds other programs' settings too.
QString writeText(const QString &path, const QString &text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return u"The folder of \"%1\" cannot be made."_s.arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return u"\"%1\" cannot be written: %2"_s.arg(path, file.errorString());
    return {};
}

// A file that is already gone counts as removed, so a repeated removal succeeds.
QString removeFile(const QString &path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        return u"\"%1\" cannot be removed."_s.arg(path);
    return {};
}

// The desktop ids of one type's default entry in "mimeapps.list", and the edits of it. Every
// other line of the file is kept as it stands.
class MimeAppsList
{
public:
    explicit MimeAppsList(const QString &text)
        : m_lines(text.split(u'\n'))
    {
        // A text that ends in a newline splits into one empty string too many. Dropping it
        // balances the newline that text() adds; otherwise the file would grow by a blank line at
        // each rewrite.
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
    }

    QStringList defaults(const QString &type) const
    {
        const qsizetype line = entryLine(type);
        if (line < 0)
            return {};
        // The ids stand in order of preference: "type=a.desktop;b.desktop;" gives a.desktop, then
        // b.desktop. The closing semicolon would add an empty id if empty parts were kept.
        return m_lines[line].mid(m_lines[line].indexOf(u'=') + 1).split(u';', Qt::SkipEmptyParts);
    }

    // An empty list drops the type's line, and an existing line is replaced where it stands. A new
    // one goes directly under the group's header, since the end of the file may belong to another
    // group.
    void setDefaults(const QString &type, const QStringList &ids)
    {
        const qsizetype line = entryLine(type);
        if (ids.isEmpty()) {
            if (line >= 0)
                m_lines.removeAt(line);
            return;
        }
        const QString entry = type + u'=' + ids.join(u';') + u';';
        if (line >= 0) {
            m_lines[line] = entry;
            return;
        }
        qsizetype group = m_lines.indexOf(DefaultsGroup);
        if (group < 0) {
            m_lines.append(DefaultsGroup);
            group = m_lines.size() - 1;
        }
        m_lines.insert(group + 1, entry);
    }

    QString text() const { return m_lines.join(u'\n') + u'\n'; }

private:
    // The same type may also stand in another group, such as "[Added Associations]", so each
    // header line switches the search on or off. The first match counts; -1 means none.
    qsizetype entryLine(const QString &type) const
    {
        bool inGroup = false;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const QString line = m_lines[i].trimmed();
            if (line.startsWith(u'['))
                inGroup = line == DefaultsGroup;
            else if (inGroup && line.section(u'=', 0, 0).trimmed() == type)
                return i;
        }
        return -1;
    }

    QStringList m_lines;
};

QString mimePackageText()
{
    QString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   u"<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"_s;
    for (const FileType &type : ProgramFileTypes()) {
        // The arg() with three values fills the places in one pass, so a "%1" inside a value is
        // not taken for a place. Escaping keeps characters such as & and < from breaking the XML.
        text += u"  <mime-type type=\"%1\">\n    <comment>%2</comment>\n"
                u"    <glob pattern=\"%3\"/>\n  </mime-type>\n"_s
                        .arg(type.mimeType.toHtmlEscaped(),
                             type.description.toHtmlEscaped(),
                             type.pattern.toHtmlEscaped());
    }
    return text + u"</mime-info>\n"_s;
}

// The desktop reads the packages only from the database the tool builds from them. Without the
// tool the package still takes effect at the desktop's next update.
QString updateMimeDatabase()
{
    const QString tool = QStandardPaths::findExecutable(u"update-mime-database"_s);
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {dataHome() + u"/mime"_s});
    // Blocks the caller for up to 20 seconds. The wait also fails for a tool that could not start;
    // kill() ends one still running and does nothing to one that has ended.
    if (!process.waitForFinished(MimeDatabaseMilliseconds)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        return u"The desktop's file types could not be updated: %1"_s.arg(
                QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    }
    return {};
}

class DesktopIntegration final : public SystemIntegration
{
public:
    // An entry written for a copy of the program at another path gives false, even while the
    // defaults still name the desktop id.
    bool ownsFileTypes(const QString &program) const override
    {
        const std::optional<QString> entry = readText(desktopFilePath());
        if (!entry || !SameFile(ExecArguments(*entry).value(0), program))
            return false;
        const MimeAppsList defaults(readText(mimeAppsPath()).value_or(QString()));
        for (const FileType &type : ProgramFileTypes()) {
            if (defaults.defaults(type.mimeType).value(0) != DesktopId)
                return false;
        }
        return true;
    }

    // The defaults are written after the desktop entry they name, so a failure on the way does not
    // make them point to an entry that was never written. Files written before a failure stay.
    QString registerFileTypes(const QString &program) override
    {
        if (QString error = writeText(packagePath(), mimePackageText()); !error.isEmpty())
            return error;
        DesktopEntry entry;
        entry.name = u"Quillbox"_s;
        entry.comment = u"Memo databases and memo documents"_s;
        entry.program = program;
        entry.fieldCode = u"%f"_s;
        for (const FileType &type : ProgramFileTypes())
            entry.mimeTypes.append(type.mimeType);
        if (QString error = writeText(desktopFilePath(), DesktopEntryText(entry)); !error.isEmpty())
            return error;
        MimeAppsList defaults(readText(mimeAppsPath()).value_or(QString()));
        for (const FileType &type : ProgramFileTypes()) {
            // Moves the program to the front and keeps the others behind it:
            // "a.desktop;quillbox.desktop;" becomes "quillbox.desktop;a.desktop;". Removing the id
            // first prevents a duplicate when registering again.
            QStringList ids = defaults.defaults(type.mimeType);
            ids.removeAll(DesktopId);
            ids.prepend(DesktopId);
            defaults.setDefaults(type.mimeType, ids);
        }
        if (QString error = writeText(mimeAppsPath(), defaults.text()); !error.isEmpty())
            return error;
        return updateMimeDatabase();
    }

    QString removeFileTypes() override
    {
        if (const std::optional<QString> text = readText(mimeAppsPath())) {
            MimeAppsList defaults(*text);
            for (const FileType &type : ProgramFileTypes()) {
                QStringList ids = defaults.defaults(type.mimeType);
                // No removal means that the type's default names only other programs, and the line
                // stays untouched. If the program's id was the sole one, the list is now empty and
                // setDefaults() deletes the line.
                if (ids.removeAll(DesktopId) > 0)
                    defaults.setDefaults(type.mimeType, ids);
            }
            if (QString error = writeText(mimeAppsPath(), defaults.text()); !error.isEmpty())
                return error;
        }
        for (const QString &path : {desktopFilePath(), packagePath()}) {
            if (QString error = removeFile(path); !error.isEmpty())
                return error;
        }
        // The built database still holds the types of the deleted package until it is rebuilt.
        return updateMimeDatabase();
    }

    std::optional<QStringList> autostartCommand(const QString &name) const override
    {
        const std::optional<QString> text = readText(autostartPath(name));
        if (!text)
            return std::nullopt;
        QStringList command = ExecArguments(*text);
        // An entry from which no program can be read is reported like a missing one, so a returned
        // list has a usable first element.
        if (command.isEmpty() || command.first().isEmpty())
            return std::nullopt;
        return command;
    }

    QString writeAutostart(const QString &name, const DesktopEntry &entry) override
    {
        return writeText(autostartPath(name), DesktopEntryText(entry));
    }

    QString removeAutostart(const QString &name) override
    {
        return removeFile(autostartPath(name));
    }
};

} // namespace

bool SameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // The canonical path resolves symbolic links and is empty for a missing file. Without the
    // check for empty, two different missing files would count as one.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Package, desktop entry and defaults are all built from this list. After a type is added,
// ownsFileTypes() is false until the next registration; after one is dropped, removeFileTypes() no
// longer clears its default.
const QList<FileType> &ProgramFileTypes()
{
    static const QList<FileType>
            types{{u"application/x-quillbox-database"_s, u"Quillbox Database"_s, u"*.qxr"_s},
                  {u"application/x-quillbox-document"_s, u"Quillbox Document"_s, u"*.qxo"_s},
                  {u"application/x-quillbox-reference"_s, u"Quillbox Reference"_s, u"*.qxkit"_s}};
    return types;
}

std::unique_ptr<SystemIntegration> MakeDesktopIntegration()
{
    return std::make_unique<DesktopIntegration>();
}

} // namespace qx::platform::shell
