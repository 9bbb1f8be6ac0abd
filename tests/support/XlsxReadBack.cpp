/*
 * Reads an xlsx file back into plain values for tests to compare. The archive stays in memory as
 * bytes, and each query takes out the XML parts it needs and walks them with a stream reader. Only
 * the shared strings and cell styles are parsed once, in the constructor, because cells refer to
 * both by index. The style number that cell returns is meant for style, which gives the font,
 * fill, borders and number format behind it.
 */
#include "XlsxReadBack.h"

#include "ZipMembers.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

namespace {

// The built-in number formats the tests meet.
QString builtInFormat(int id)
{
    // An id outside this list keeps its number, so 14 gives "builtin:14" and a failed comparison
    // shows which id was met.
    switch (id) {
    case 0:
        return u"General"_s;
    case 1:
        return u"0"_s;
    case 2:
        return u"0.00"_s;
    case 3:
        return u"#,##0"_s;
    case 4:
        return u"#,##0.00"_s;
    case 9:
        return u"0%"_s;
    case 10:
        return u"0.00%"_s;
    default:
        return u"builtin:"_s + QString::number(id);
    }
}

// One font of the style sheet, kept by position until the cell formats that refer to it are read.
struct Font
{
    QString name, color;
    double size = 0;
    bool bold = false, italic = false, underline = false, strike = false;
};

// Each side holds the name of its line style, empty when none is given. Of the colours only the
// left one is kept.
struct Borders
{
    QString left, right, top, bottom, leftColor;
};

} // namespace

XlsxReadBack::XlsxReadBack(QByteArray xlsx)
    : m_bytes(std::move(xlsx))
{
    QXmlStreamReader strings(member(u"xl/sharedStrings.xml"_s));
    QString current;
    bool inItem = false;
    while (!strings.atEnd()) {
        strings.readNext();
        // One si is one shared string, but rich text splits it into runs with a t each, so the
        // pieces are joined until the si ends: "Ab" and "cd" become the single entry "Abcd". An
        // empty si is stored as well, or the later indexes would shift.
        if (strings.isStartElement() && strings.name() == u"si") {
            inItem = true;
            current.clear();
        } else if (strings.isStartElement() && strings.name() == u"t" && inItem) {
            current += strings.readElementText();
        } else if (strings.isEndElement() && strings.name() == u"si") {
            m_strings.push_back(current);
            inItem = false;
        }
    }
    readStyles();
}

bool XlsxReadBack::isWorkbook() const
{
    // Tests only that the workbook part has content, not that it parses.
    return !member(u"xl/workbook.xml"_s).isEmpty();
}

QByteArray XlsxReadBack::member(const QString &name) const
{
    return zipMember(m_bytes, name);
}

QStringList XlsxReadBack::sheetNames() const
{
    // The names come in workbook order. The other methods do not use this order: their sheet
    // number is the one in the part's file name, as in sheet1.xml.
    QStringList names;
    QXmlStreamReader xml(member(u"xl/workbook.xml"_s));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"sheet")
            names.push_back(xml.attributes().value(u"name"_s).toString());
    }
    return names;
}

namespace {

// Relationship ids and their targets as members of the archive, from a part's .rels file.
QHash<QString, QString> relationTargets(const QByteArray &rels, const QString &partFolder)
{
    QHash<QString, QString> targets;
    QXmlStreamReader xml(rels);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        QString target = xml.attributes().value(u"Target"_s).toString();
        // A leading slash counts from the archive's root, anything else from the part's folder:
        // from xl/worksheets, "../drawings/drawing1.xml" becomes "xl/drawings/drawing1.xml".
        // Archive member names have no leading slash.
        if (target.startsWith(u'/'))
            target = target.mid(1);
        else
            target = QDir::cleanPath(partFolder + u'/' + target);
        targets.insert(xml.attributes().value(u"Id"_s).toString(), target);
    }
    return targets;
}

} // namespace

// Follows two steps of relationships, from the sheet to its drawing and from the drawing to the
// image files. There is one entry per one-cell or two-cell anchor, in file order, and none when
// the sheet has no drawing.
std::vector<XlsxPicture> XlsxReadBack::pictures(int sheet) const
{
    const QHash<QString, QString> sheetLinks
            = relationTargets(member(u"xl/worksheets/_rels/sheet%1.xml.rels"_s.arg(sheet)),
                              u"xl/worksheets"_s);
    QString drawing;
    for (const QString &target : sheetLinks)
        if (target.startsWith(u"xl/drawings/drawing"_s))
            drawing = target;
    if (drawing.isEmpty())
        return {};
    // The relations of xl/drawings/drawing1.xml stand in xl/drawings/_rels/drawing1.xml.rels.
    const QFileInfo part(drawing);
    const QHash<QString, QString> media
            = relationTargets(member(part.path() + u"/_rels/"_s + part.fileName() + u".rels"_s),
                              part.path());
    std::vector<XlsxPicture> pictures;
    QXmlStreamReader xml(member(drawing));
    bool inFrom = false;
    QString inside;
    while (!xml.atEnd()) {
        xml.readNext();
        // A two-cell anchor also has a "to" corner with the same col and row elements. Closing the
        // flag here keeps them from overwriting the position.
        if (xml.isEndElement() && xml.name() == u"from")
            inFrom = false;
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"twoCellAnchor" || name == u"oneCellAnchor") {
            pictures.emplace_back();
        } else if (pictures.empty()) {
            // Before the first anchor there is no entry for back() to return.
            continue;
        } else if (name == u"from") {
            inFrom = true;
        } else if (inFrom && (name == u"col" || name == u"row" || name == u"colOff"
                              || name == u"rowOff")) {
            // col and row count from zero; the offsets are in EMU, 914400 to the inch.
            const qint64 v = xml.readElementText().toLongLong();
            XlsxPicture &p = pictures.back();
            if (name == u"col")
                p.col = int(v);
            else if (name == u"row")
                p.row = int(v);
            else if (name == u"colOff")
                p.colOffset = v;
            else
                p.rowOffset = v;
        } else if (name == u"ext" && xml.attributes().hasAttribute(u"cx"_s)
                   && pictures.back().width == 0) {
            // The first non-zero size wins, so a later ext inside the same anchor does not replace
            // it. Asking for cx passes over the ext elements of extension lists, which carry a uri
            // instead.
            pictures.back().width = xml.attributes().value(u"cx"_s).toLongLong();
            pictures.back().height = xml.attributes().value(u"cy"_s).toLongLong();
        } else if (name == u"blip") {
            // The attribute is looked up by its qualified name, so the drawing must use the prefix
            // r. An id without a relation gives an empty name.
            pictures.back().media = media.value(xml.attributes().value(u"r:embed"_s).toString());
        }
    }
    return pictures;
}

QString XlsxReadBack::sheetXml(int sheet) const
{
    return QString::fromUtf8(member(u"xl/worksheets/sheet%1.xml"_s.arg(sheet)));
}

// Walks the sheet from its start on each call and stops at the first c whose r equals address
// exactly, such as "B3". A cell that the sheet leaves out comes back with exists still unset.
XlsxCell XlsxReadBack::cell(int sheet, const QString &address) const
{
    XlsxCell out;
    QXmlStreamReader xml(member(u"xl/worksheets/sheet%1.xml"_s.arg(sheet)));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"c" || xml.attributes().value(u"r"_s) != address)
            continue;
        out.exists = true;
        out.type = xml.attributes().value(u"t"_s).toString();
        out.style = xml.attributes().value(u"s"_s).toInt();
        // This loop visits only the direct children of the c and ends at its end tag. Each branch
        // must use up its element, or the next call would go down into it. For an inline string
        // the text of all its runs is joined.
        while (xml.readNextStartElement()) {
            if (xml.name() == u"f")
                out.formula = xml.readElementText();
            else if (xml.name() == u"v")
                out.value = xml.readElementText();
            else if (xml.name() == u"is")
                out.value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                xml.skipCurrentElement();
        }
        // With type s the value is an index into the shared strings, so "2" is replaced by the
        // third of them, and an index out of range by an empty string. Other types keep the text
        // of the file.
        if (out.type == u"s") {
            const int index = out.value.toInt();
            out.value = index >= 0 && index < m_strings.size() ? m_strings[index] : QString();
        }
        break;
    }
    return out;
}

XlsxStyle XlsxReadBack::style(int index) const
{
    // index is the position in cellXfs; one out of range gives a default style.
    return index >= 0 && size_t(index) < m_styles.size() ? m_styles[size_t(index)] : XlsxStyle();
}

void XlsxReadBack::readStyles()
{
    // One pass is enough because the format puts numFmts, fonts, fills and borders before cellXfs,
    // whose entries point back at them. The lists are needed only until those references are
    // resolved.
    QHash<int, QString> formats;
    std::vector<Font> fonts;
    std::vector<QString> fills;
    std::vector<Borders> borders;
    QXmlStreamReader xml(member(u"xl/styles.xml"_s));
    QString section;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == u"numFmts" || name == u"fonts" || name == u"fills" || name == u"borders"
            || name == u"cellXfs" || name == u"cellStyleXfs" || name == u"dxfs") {
            // The same element names occur in several sections: xf also in cellStyleXfs, font,
            // fill and border also in dxfs. Without the section those would be counted in and
            // every later index would be off.
            section = name.toString();
        } else if (name == u"numFmt") {
            formats.insert(a.value(u"numFmtId"_s).toInt(), a.value(u"formatCode"_s).toString());
        } else if (section == u"fonts" && name == u"font") {
            fonts.emplace_back();
        } else if (section == u"fonts" && !fonts.empty()) {
            Font &f = fonts.back();
            if (name == u"b")
                f.bold = true;
            else if (name == u"i")
                f.italic = true;
            else if (name == u"u")
                f.underline = true;
            else if (name == u"strike")
                f.strike = true;
            else if (name == u"sz")
                f.size = a.value(u"val"_s).toDouble();
            else if (name == u"name")
                f.name = a.value(u"val"_s).toString();
            else if (name == u"color")
                f.color = a.value(u"rgb"_s).toString();
        } else if (section == u"fills" && name == u"fill") {
            fills.emplace_back();
        } else if (section == u"fills" && name == u"fgColor" && !fills.empty()) {
            // The entry was added empty at the fill itself, so a fill without an rgb colour still
            // keeps its place in the count.
            fills.back() = a.value(u"rgb"_s).toString();
        } else if (section == u"borders" && name == u"border") {
            borders.emplace_back();
        } else if (section == u"borders" && !borders.empty()
                   && (name == u"left" || name == u"right" || name == u"top" || name == u"bottom")) {
            Borders &b = borders.back();
            const QString style = a.value(u"style"_s).toString();
            QString &side = name == u"left"    ? b.left
                            : name == u"right" ? b.right
                            : name == u"top"   ? b.top
                                               : b.bottom;
            side = style;
            // The colour is a child of the side. For a side without children the call stops at
            // that side's own end tag, so the next side is still read.
            if (name == u"left" && xml.readNextStartElement() && xml.name() == u"color")
                b.leftColor = xml.attributes().value(u"rgb"_s).toString();
        } else if (section == u"cellXfs" && name == u"xf") {
            XlsxStyle s;
            const int numFmt = a.value(u"numFmtId"_s).toInt();
            // A format defined in the file comes before the built-in ones: an id of 164 listed in
            // numFmts gives its code, while 2 without an entry gives "0.00".
            s.numberFormat = formats.contains(numFmt) ? formats.value(numFmt)
                                                      : builtInFormat(numFmt);
            // A missing id reads as 0 and so means the first entry, here and for fill and border
            // below. An id past the end leaves the style's defaults.
            const size_t font = a.value(u"fontId"_s).toUInt();
            if (font < fonts.size()) {
                const Font &f = fonts[font];
                s.fontName = f.name;
                s.fontSize = f.size;
                s.bold = f.bold;
                s.italic = f.italic;
                s.underline = f.underline;
                s.strike = f.strike;
                s.fontColor = f.color;
            }
            const size_t fill = a.value(u"fillId"_s).toUInt();
            if (fill < fills.size())
                s.fill = fills[fill];
            const size_t border = a.value(u"borderId"_s).toUInt();
            if (border < borders.size()) {
                const Borders &b = borders[border];
                s.leftBorder = b.left;
                s.rightBorder = b.right;
                s.topBorder = b.top;
                s.bottomBorder = b.bottom;
                s.leftBorderColor = b.leftColor;
            }
            // Each xf of cellXfs is stored in file order, as a cell's s is its position here.
            // Storing it before its children are read makes back() below this same entry.
            m_styles.push_back(s);
            // The alignment is a child of the xf.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"alignment") {
                    m_styles.back().horizontal = xml.attributes().value(u"horizontal"_s).toString();
                    m_styles.back().vertical = xml.attributes().value(u"vertical"_s).toString();
                }
                // Moves to the child's end tag, so that the loop stops at the end of this xf and
                // does not run into the next one.
                xml.skipCurrentElement();
            }
        }
    }
}

} // namespace qx::test
