// A written .xlsx workbook read back the way a spreadsheet program reads it: sheet names,
// cells with their values, formulas and styles, and each sheet's XML for the layout.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace qx::test {

struct XlsxStyle
{
    QString numberFormat; // the format code, "General" for none
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QString fontColor; // "FFRRGGBB", "" when none
    QString fill;      // the solid fill's "FFRRGGBB", "" when none
    QString leftBorder, rightBorder, topBorder, bottomBorder; // "thin", "dashed", "" ...
    QString leftBorderColor;
    QString horizontal, vertical; // "center", "top", "" ...
};

struct XlsxCell
{
    bool exists = false;
    QString type;    // the t attribute: "s" shared string, "b", "str", "" number
    QString formula; // without "="
    QString value;   // the <v> text, shared strings resolved
    int style = 0;
};

// A picture of a sheet's drawing: the cell its top left corner stands in (from 0), its offset
// in that cell and its extent, in EMU (9525 a pixel), and the media member that holds it.
struct XlsxPicture
{
    int col = -1;
    int row = -1;
    qint64 colOffset = 0;
    qint64 rowOffset = 0;
    qint64 width = 0;
    qint64 height = 0;
    QString media; // "xl/media/image1.png"
};

class XlsxReadBack final
{
public:
    explicit XlsxReadBack(QByteArray xlsx);

    bool isWorkbook() const;
    QStringList sheetNames() const;
    QByteArray member(const QString &name) const;
    // Sheets count from 1; addresses are A1 text.
    QString sheetXml(int sheet) const;
    XlsxCell cell(int sheet, const QString &address) const;
    XlsxStyle style(int index) const;
    // The pictures of the sheet's drawing, found through the sheet's and the drawing's links.
    std::vector<XlsxPicture> pictures(int sheet) const;
    XlsxStyle styleOf(int sheet, const QString &address) const
    {
        return style(cell(sheet, address).style);
    }

private:
    void readStyles();

    QByteArray m_bytes;
    QStringList m_strings;
    std::vector<XlsxStyle> m_styles;
};

} // namespace qx::test
