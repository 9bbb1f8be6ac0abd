/*
 * Reads and edits INI files as lists of lines. load splits a file into lines that parseLine
 * classifies, findSection and findKey locate a line by index, and save writes the list back.
 * Readers parse the file on each call and keep nothing between calls. The writing functions pass a
 * small edit to editFile, which holds a lock file from before the load until after the save.
 */
#include "PrivateProfile.h"

#include <platform/runtime/Win1252.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ini {

namespace {

WriteFault &writeFaultSlot()
{
    // Empty until SetWriteFault fills it; save then asks it before touching the file.
    static WriteFault fault;
    return fault;
}

// One line of the file as it was read; edits keep every line they do not touch unchanged.
struct Line
{
    enum Kind { Other, Section, Entry };
    QString text;
    Kind kind = Other;
    QString name; // section name or key name, blanks trimmed
};

struct Document
{
    QList<Line> lines;
    // Line endings are stripped from the lines and remembered here for the whole document.
    bool crlf = false;
};

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Classifies one line while keeping its text untouched. Blank lines and lines starting with a
// semicolon are Other; a line without an equals sign is still an Entry, named by its whole trimmed
// text.
Line parseLine(const QString &text)
{
    Line line{text, Line::Other, {}};
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return line;
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        line.kind = Line::Section;
        // "[ Main ] x" and the unclosed "[Main" both give the name "Main"; anything after the
        // bracket is ignored.
        line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return line;
    }
    line.kind = Line::Entry;
    const qsizetype eq = t.indexOf(u'=');
    line.name = (eq < 0 ? t : t.left(eq)).trimmed();
    return line;
}

// Splits at the first equals sign, so "a=b=c" has the value "b=c". A key line without one yields
// an empty value, which ReadValue still reports as found.
QString entryValue(const Line &line)
{
    const qsizetype eq = line.text.indexOf(u'=');
    if (eq < 0)
        return {};
    QString value = line.text.mid(eq + 1).trimmed();
    // The size test keeps a lone quote character from being taken as both opening and closing
    // quote. Blanks inside the quotes survive, since trimming came first.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

std::optional<Document> load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = FromUtf8OrWin1252(file.readAll());
    Document doc;
    doc.crlf = text.contains(u"\r\n"_s);
    QStringList raw = text.split(u'\n');
    // A closing line break leaves an empty last piece. It is dropped because save ends every line
    // with a break, and the file would otherwise gain a blank line on each edit.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    for (QString &r : raw) {
        if (r.endsWith(u'\r'))
            r.chop(1);
        doc.lines.append(parseLine(r));
    }
    return doc;
}

bool save(const QString &path, const Document &doc)
{
    if (const WriteFault &fault = writeFaultSlot(); fault && fault(path))
        return false;
    const QString eol = doc.crlf ? u"\r\n"_s : u"\n"_s;
    QString text;
    for (const Line &line : doc.lines)
        text += line.text + eol;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The text goes out as UTF-8, whatever encoding it was read in. A failed write needs no check
    // here, because commit then returns false and leaves the old file in place.
    file.write(text.toUtf8());
    return file.commit();
}

// [first, end) of the section's lines after its header; first is -1 when it is missing.
std::pair<qsizetype, qsizetype> findSection(const Document &doc, const QString &section)
{
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        if (doc.lines[i].kind == Line::Section && sameName(doc.lines[i].name, section)) {
            qsizetype end = i + 1;
            while (end < doc.lines.size() && doc.lines[end].kind != Line::Section)
                ++end;
            return {i + 1, end};
        }
    }
    return {-1, -1};
}

qsizetype findKey(const Document &doc, std::pair<qsizetype, qsizetype> range, const QString &key)
{
    // The test for i >= 0 makes the {-1, -1} of a missing section come out as "not found", so
    // callers may pass findSection's result on unchecked.
    for (qsizetype i = range.first; i >= 0 && i < range.second; ++i) {
        if (doc.lines[i].kind == Line::Entry && sameName(doc.lines[i].name, key))
            return i;
    }
    return -1;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Edits run under a lock so that two programs writing one file do not lose each other's keys.
template<typename Edit>
bool editFile(const QString &fileName, Edit edit)
{
    // The edit callback changes the document and returns true, or returns false when there is
    // nothing to write. In that case the file stays untouched and the call still succeeds.
    const QString path = ResolvePath(fileName);
    QLockFile lock(path + u".lock"_s);
    // A lock older than ten seconds may be taken over as left behind; otherwise this waits up to
    // five seconds before giving up.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        return false;
    // Loaded only after the lock is held, so the edit starts from what the last writer saved. A
    // missing file starts as an empty document.
    Document doc = load(path).value_or(Document{});
    if (!edit(doc))
        return true;
    return save(path, doc);
}

} // namespace

QString ResolvePath(const QString &fileName)
{
    // A backslash also marks a path, so Windows-style relative names are taken as given, with
    // their separators converted.
    if (fileName.contains(u'/') || fileName.contains(u'\\'))
        return QDir::fromNativeSeparators(fileName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(fileName);
}

std::optional<QString> ReadValue(const QString &fileName, const QString &section, const QString &key)
{
    const std::optional<Document> doc = load(ResolvePath(fileName));
    if (!doc)
        return std::nullopt;
    const qsizetype at = findKey(*doc, findSection(*doc, section), key.trimmed());
    if (at < 0)
        return std::nullopt;
    return entryValue(doc->lines[at]);
}

QStringList KeyNames(const QString &fileName, const QString &section)
{
    QStringList names;
    const std::optional<Document> doc = load(ResolvePath(fileName));
    if (!doc)
        return names;
    const auto range = findSection(*doc, section);
    for (qsizetype i = range.first; i >= 0 && i < range.second; ++i) {
        const Line &line = doc->lines[i];
        if (line.kind == Line::Entry && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QStringList SectionNames(const QString &fileName)
{
    QStringList names;
    const std::optional<Document> doc = load(ResolvePath(fileName));
    if (!doc)
        return names;
    for (const Line &line : doc->lines) {
        if (line.kind == Line::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

bool WriteValue(const QString &fileName,
                const QString &section,
                const QString &key,
                const QString &value)
{
    // Refuses names that would read back as something else: a key starting with a bracket would
    // become a section, and one starting with a semicolon a comment. This happens before the file
    // or its lock is touched.
    if (hasLineBreak(section) || section.contains(u']') || hasLineBreak(key) || key.contains(u'=')
        || key.trimmed().startsWith(u'[') || key.trimmed().startsWith(u';') || hasLineBreak(value))
        return false;
    return editFile(fileName, [&](Document &doc) {
        const Line entry = parseLine(key + u'=' + value);
        auto range = findSection(doc, section);
        if (range.first < 0) {
            doc.lines.append(parseLine(u'[' + section + u']'));
            doc.lines.append(entry);
            return true;
        }
        if (const qsizetype at = findKey(doc, range, key.trimmed()); at >= 0) {
            // The whole line is replaced, so the key takes the caller's spelling and letter case.
            doc.lines[at] = entry;
            return true;
        }
        // After the section's last entry, so that blank lines before the next section stay.
        qsizetype insertAt = range.first;
        for (qsizetype i = range.first; i < range.second; ++i) {
            if (doc.lines[i].kind != Line::Other || !doc.lines[i].text.trimmed().isEmpty())
                insertAt = i + 1;
        }
        doc.lines.insert(insertAt, entry);
        return true;
    });
}

bool RemoveKey(const QString &fileName, const QString &section, const QString &key)
{
    return editFile(fileName, [&](Document &doc) {
        const qsizetype at = findKey(doc, findSection(doc, section), key.trimmed());
        if (at < 0)
            return false;
        // Removes the first match only; a later duplicate of the key would then be the one that is
        // read.
        doc.lines.removeAt(at);
        return true;
    });
}

bool RemoveSection(const QString &fileName, const QString &section)
{
    return editFile(fileName, [&](Document &doc) {
        const auto range = findSection(doc, section);
        if (range.first < 0)
            return false;
        // The range starts after the header, hence the step back by one. With the header at 3 and
        // the range {4, 7}, four lines go, from 3 to 6.
        doc.lines.remove(range.first - 1, range.second - range.first + 1);
        return true;
    });
}

void SetWriteFault(WriteFault fault)
{
    writeFaultSlot() = std::move(fault);
}

} // namespace qx::platform::ini
