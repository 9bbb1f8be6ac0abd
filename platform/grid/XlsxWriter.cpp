/*
 * Turns the grid's workbook into .xlsx bytes with libxlsxwriter, by way of a file in a temporary
 * folder. XlsxWorkbook() opens the library's workbook, hands the sheets one after another to a
 * SheetWriter and reads the file back once the workbook is closed. All sheets share one
 * FormatCache, since formats belong to the workbook and not to a sheet. Within a sheet the layout
 * goes first and the cells last, because a merge writes into its cells. The grid counts rows and
 * columns from 1 and the library from 0, so 1 is taken off cell positions on the way. The first
 * recorded error makes the result empty.
 */
#include "XlsxWriter.h"

#include "GridUnits.h"
#include "Workbook.h"
#include "XlsxFormats.h"
#include "XlsxPictures.h"
#include "formula/ExcelFormula.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

constexpr quint32 White = 0xFFFFFF;
// Longer text is cut before it reaches the library, which refuses a string above this length; that
// refusal would fail the whole export.
constexpr qsizetype MaxCellText = 32767;
constexpr qsizetype MaxCommentText = 32767;
// A workbook's widest column (characters) and highest row (points); the grid allows more.
constexpr double MaxWorkbookColumnWidth = 255;
constexpr double MaxWorkbookRowHeight = 409;

// Characters a workbook's XML cannot hold go; line breaks and tabs stay.
QByteArray cellText(const QString &text, qsizetype limit = MaxCellText)
{
    // The limit counts UTF-16 units of the cleaned text, before the change to UTF-8: 40000 plain
    // letters leave as 32767, and control characters that were dropped do not use up any of the
    // limit.
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            clean += c;
    return clean.left(limit).toUtf8();
}

// Several grid styles share one library line: 2 and 12 both come out dashed, 13 and above medium,
// and whatever is left, such as 1 or 6, thin. Among these only 0 draws nothing, so a style not
// listed here still leaves a visible line.
quint8 borderStyle(int style)
{
    switch (style) {
    case 0:
        return LXW_BORDER_NONE;
    case 2:
    case 12:
        return LXW_BORDER_DASHED;
    case 3:
        return LXW_BORDER_DOTTED;
    case 4:
        return LXW_BORDER_DASH_DOT;
    case 5:
        return LXW_BORDER_DASH_DOT_DOT;
    default:
        return style >= 13 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    }
}

// The library takes 0 for "no colour": black has a value of its own.
lxw_color_t libraryColor(quint32 rgb)
{
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// A value that is neither right nor centre falls to left; vertical() falls to bottom in the same
// way.
quint8 horizontal(quint8 align)
{
    return align == AlignRight    ? LXW_ALIGN_RIGHT
           : align == AlignCenter ? LXW_ALIGN_CENTER
                                  : LXW_ALIGN_LEFT;
}

quint8 vertical(quint8 align)
{
    return align == AlignTop       ? LXW_ALIGN_VERTICAL_TOP
           : align == AlignVCenter ? LXW_ALIGN_VERTICAL_CENTER
                                   : LXW_ALIGN_VERTICAL_BOTTOM;
}

// One workbook format per distinct look: cells that look alike share it.
class FormatCache final
{
public:
    FormatCache(lxw_workbook *workbook, const GridLocale &locale)
        : m_workbook(workbook)
        , m_locale(locale)
    {}

    // The key holds everything make() reads from the format. A property newly set there has to
    // join the key too, or cells that differ only in it would all get the look of whichever came
    // first. The cell type is not in the key itself; it can count only through the number format.
    lxw_format *of(const CellFormat &f)
    {
        const QString numberFormat = XlsxFormats::numberFormat(f, m_locale);
        // The five switches are packed into one number, a bit each: bold with underline gives 1 +
        // 4 = 5, word wrap alone 16.
        QString key = f.fontName + u'|' + QString::number(f.fontSize) + u'|'
                      + QString::number(int(f.bold) | int(f.italic) << 1 | int(f.underline) << 2
                                        | int(f.strikeout) << 3 | int(f.wordWrap) << 4)
                      + u'|' + QString::number(f.foreColor) + u'|' + QString::number(f.backColor)
                      + u'|' + QString::number(f.hAlign) + QString::number(f.vAlign) + u'|'
                      + numberFormat;
        for (const Border &b : f.borders)
            key += u'|' + QString::number(b.style) + u':' + QString::number(b.color);
        auto it = m_formats.constFind(key);
        if (it == m_formats.constEnd())
            it = m_formats.insert(key, make(f, numberFormat));
        return it.value();
    }

private:
    // The format belongs to the workbook, which frees it in workbook_close(); the pointers in the
    // cache must not be used after that. What is not set here keeps the library's default.
    lxw_format *make(const CellFormat &f, const QString &numberFormat) const
    {
        lxw_format *x = workbook_add_format(m_workbook);
        format_set_font_name(x, f.fontName.toUtf8().constData());
        // A size of 0 or below is replaced by 10 points, so no font without a height gets into the
        // file.
        format_set_font_size(x, f.fontSize > 0 ? f.fontSize : 10);
        if (f.bold)
            format_set_bold(x);
        if (f.italic)
            format_set_italic(x);
        if (f.underline)
            format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (f.strikeout)
            format_set_font_strikeout(x);
        // Black is left out, as text is black in a format that names no font colour.
        if (const quint32 rgb = XlsxFormats::rgbOf(f.foreColor); rgb != 0)
            format_set_font_color(x, libraryColor(rgb));
        // White is the sheet's own ground: a fill would hide the grid lines.
        if (const quint32 rgb = XlsxFormats::rgbOf(f.backColor); rgb != White) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, libraryColor(rgb));
        }
        // The same library call serves both directions: the constant decides whether the
        // horizontal or the vertical alignment is set, so the second call leaves the first one in
        // force.
        format_set_align(x, horizontal(f.hAlign));
        format_set_align(x, vertical(f.vAlign));
        if (f.wordWrap)
            format_set_text_wrap(x);
        if (numberFormat != u"General")
            format_set_num_format(x, numberFormat.toUtf8().constData());
        using SetSide = void (*)(lxw_format *, uint8_t);
        using SetColor = void (*)(lxw_format *, lxw_color_t);
        // The order must match the indexes of CellFormat::borders: 0 is left, 1 right, 2 top and 3
        // bottom. A change on one side only would draw lines on the wrong edges.
        static const std::array<std::pair<SetSide, SetColor>, 4> sides{{
                {format_set_left, format_set_left_color},
                {format_set_right, format_set_right_color},
                {format_set_top, format_set_top_color},
                {format_set_bottom, format_set_bottom_color},
        }};
        for (size_t s = 0; s < sides.size(); ++s) {
            const Border &b = f.borders[s];
            // A side without a style gets no colour either, although of() still counts that colour
            // in the key.
            if (b.style == 0)
                continue;
            sides[s].first(x, borderStyle(b.style));
            sides[s].second(x, libraryColor(XlsxFormats::rgbOf(b.color)));
        }
        return x;
    }

    lxw_workbook *m_workbook;
    // Held by reference, so the locale must outlive the cache.
    const GridLocale &m_locale;
    QHash<QString, lxw_format *> m_formats;
};

// Writes one sheet's cells and layout; remembers the first thing the library refused.
class SheetWriter final
{
public:
    // Only references and pointers are kept: the sheet, the cache and the resolver have to live
    // until write() has returned.
    SheetWriter(const Sheet &sheet,
                lxw_worksheet *target,
                FormatCache &formats,
                const XlsxLinkResolver &links)
        : m_sheet(sheet)
        , m_ws(target)
        , m_formats(formats)
        , m_links(links)
    {}

    // Spans have to go before the cells: a merge puts an empty text into its first cell, and
    // writeCell() then writes the real content over it. In the other order the merge would wipe
    // that content. An error does not stop the sheet; the remaining parts are still written and
    // the first error is returned.
    lxw_error write()
    {
        writeColumns();
        writeRows();
        writeSpans();
        // The counts serve unchanged as the zero-based position of the first cell that scrolls:
        // with 2 frozen rows, index 2 is the grid's third row.
        if (m_sheet.frozenRows() > 0 || m_sheet.frozenColumns() > 0)
            worksheet_freeze_panes(m_ws,
                                   lxw_row_t(m_sheet.frozenRows()),
                                   lxw_col_t(m_sheet.frozenColumns()));
        std::vector<std::pair<int, int>> cells;
        m_sheet.forEachCell({1, 1, m_sheet.maxColumns(), m_sheet.maxRows()},
                            [&](int c, int r, const Cell &) { cells.emplace_back(c, r); });
        // Reading a formula's result may compute others: the cells are walked afterwards.
        for (const auto &[c, r] : cells)
            writeCell(c, r, *m_sheet.cellAt(c, r));
        return m_error;
    }

private:
    // Later errors are dropped, so the final message names the first one. Writing a url and
    // inserting a picture do not report here, because a refusal there has a fallback or is
    // accepted.
    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
            m_error = e;
    }

    // The look of a whole band, for its empty cells; nothing for the grid's defaults.
    lxw_format *bandFormat(const CellFormat &f)
    {
        return f == CellFormat() ? nullptr : m_formats.of(f);
    }

    void writeColumns()
    {
        const int count = m_sheet.maxColumns();
        // Neighbouring columns with the same width, visibility and format go out as one range,
        // each compared with the first of the run. If columns 1 to 3 match and 4 differs, first is
        // 1 and last is 3, the library gets 0 to 2, and the next run starts at 4.
        const auto same = [&](int a, int b) {
            return m_sheet.columnWidth(a) == m_sheet.columnWidth(b)
                   && m_sheet.columnHidden(a) == m_sheet.columnHidden(b)
                   && m_sheet.columnFormat(a) == m_sheet.columnFormat(b);
        };
        for (int first = 1; first <= count;) {
            int last = first;
            while (last < count && same(first, last + 1))
                ++last;
            lxw_row_col_options options{};
            options.hidden = m_sheet.columnHidden(first);
            // Both count widths in characters of the standard font.
            check(worksheet_set_column_opt(m_ws,
                                           lxw_col_t(first - 1),
                                           lxw_col_t(last - 1),
                                           std::min(m_sheet.columnWidth(first),
                                                    MaxWorkbookColumnWidth),
                                           bandFormat(m_sheet.columnFormat(first)),
                                           &options));
            first = last + 1;
        }
    }

    void writeRows()
    {
        // Gives the height for rows that get no call of their own below; LXW_FALSE keeps unused
        // rows visible.
        worksheet_set_default_row(m_ws, m_sheet.defaultRowHeight(), LXW_FALSE);
        for (const auto &[row, entry] : m_sheet.rowEntries()) {
            // An entry with a negative size that is neither hidden nor formatted adds nothing to
            // the default set above, so it is passed over, as are rows outside the sheet.
            if (row < 1 || row > m_sheet.maxRows()
                || (entry.size < 0 && !entry.hidden && entry.format == 0))
                continue;
            lxw_row_col_options options{};
            options.hidden = entry.hidden;
            // The height comes from rowHeight() and not from entry.size, which can be negative in
            // an entry that is written only for its format or because it is hidden.
            check(worksheet_set_row_opt(m_ws,
                                        lxw_row_t(row - 1),
                                        std::min(m_sheet.rowHeight(row), MaxWorkbookRowHeight),
                                        bandFormat(m_sheet.rowFormat(row)),
                                        &options));
        }
    }

    void writeSpans()
    {
        for (const CellRange &span : m_sheet.spans()) {
            // The library refuses to merge a single cell, and the error would fail the export.
            if (span.col == span.col2 && span.row == span.row2)
                continue;
            // The look of the span's first cell is used for the whole merged area.
            check(worksheet_merge_range(m_ws,
                                        lxw_row_t(span.row - 1),
                                        lxw_col_t(span.col - 1),
                                        lxw_row_t(span.row2 - 1),
                                        lxw_col_t(span.col2 - 1),
                                        "",
                                        m_formats.of(m_sheet.format(span.col, span.row))));
        }
    }

    void writeCell(int col, int row, const Cell &cell)
    {
        const auto r = lxw_row_t(row - 1);
        const auto c = lxw_col_t(col - 1);
        const CellFormat f = m_sheet.format(col, row);
        lxw_format *xf = m_formats.of(f);
        // A link is a formula too, so it has to be tested first: its text goes to the resolver and
        // not to ExcelFormula(). Other formulas travel with their computed value, and cell.value
        // is used only where there is no formula.
        if (cell.formula && cell.formula->isLink())
            writeLink(r, c, cell.formula->text(col, row), xf);
        else if (cell.formula)
            writeFormula(r, c, *cell.formula, m_sheet.value(col, row), f, xf, col, row);
        else
            writeValue(r, c, cell.value, f, xf);
        // The note is added to whatever the branches above wrote, and so is the picture. A picture
        // also needs the cell type Picture: bytes held by a cell of another type are not written.
        if (!cell.note().isEmpty())
            check(worksheet_write_comment(m_ws, r, c, cellText(cell.note(), MaxCommentText)));
        if (f.type == CellType::Picture && !cell.picture().isEmpty())
            writePicture(col, row, cell.picture(), f.hAlign);
    }

    // The picture over its cell or span, at the size the grid shows it. One that cannot be
    // decoded, or that the library refuses also as PNG, is left out: the rest is written.
    void writePicture(int col, int row, const QByteArray &bytes, quint8 hAlign)
    {
        const std::optional<CellRange> span = m_sheet.spanAt(col, row);
        if (span && (span->col != col || span->row != row))
            return; // covered by a span: the grid shows no picture there either
        // Without a span the area is the cell itself, so the two loops below run once each.
        const CellRange area = span.value_or(CellRange::cell(col, row));
        // The same area is measured twice: grid in the grid's pixels at full size, book in the
        // workbook's pixels after the caps. A column 300 characters wide counts with 300 in the
        // first and 255 in the second; xlsxPicture() takes both to give the offsets and scales.
        QSizeF grid(0, 0), book(0, 0);
        // Hidden bands count at their size: the workbook hides the picture with them.
        for (int c = area.col; c <= area.col2; ++c) {
            const double width = m_sheet.columnWidth(c);
            grid.rwidth() += widthToPixels(width);
            book.rwidth() += workbookColumnPixels(std::min(width, MaxWorkbookColumnWidth));
        }
        for (int r = area.row; r <= area.row2; ++r) {
            const double height = m_sheet.rowHeight(r);
            grid.rheight() += heightToPixels(height);
            book.rheight() += workbookRowPixels(std::min(height, MaxWorkbookRowHeight));
        }
        // The picture is tried as loaded and, if the library refuses it, once more as PNG. No
        // result from xlsxPicture() ends the attempt at once. Neither case reaches check(), so a
        // picture cannot fail the sheet.
        for (const XlsxPictureFile file : {XlsxPictureFile::AsLoaded, XlsxPictureFile::Png}) {
            const std::optional<XlsxPicture> picture = xlsxPicture(bytes, grid, book, hAlign, file);
            if (!picture)
                return;
            lxw_image_options options{};
            options.x_offset = picture->xOffset;
            options.y_offset = picture->yOffset;
            options.x_scale = picture->xScale;
            options.y_scale = picture->yScale;
            // The picture moves and sizes with its cells, and hidden rows and columns take effect
            // only after it has been placed. This fits the sums above, which count hidden bands at
            // their full size.
            options.object_position = LXW_OBJECT_MOVE_AND_SIZE_AFTER;
            const lxw_error e = worksheet_insert_image_buffer_opt(
                    m_ws,
                    lxw_row_t(row - 1),
                    lxw_col_t(col - 1),
                    reinterpret_cast<const unsigned char *>(picture->file.constData()),
                    size_t(picture->file.size()),
                    &options);
            if (e == LXW_NO_ERROR)
                return;
        }
    }

    void writeLink(lxw_row_t r, lxw_col_t c, const QString &formula, lxw_format *xf)
    {
        // Calling an empty std::function throws, hence the test of m_links. Without a resolver, or
        // when it returns nothing, the title is cut out of the formula and the cell becomes plain
        // text; an empty url also leads to plain text, with the resolver's title.
        const std::optional<XlsxLink> link = m_links ? m_links(formula) : std::nullopt;
        const QString title = link ? link->title : Formula::linkTitle(formula);
        if (link && !link->url.isEmpty()) {
            const lxw_error e = worksheet_write_url_opt(m_ws,
                                                        r,
                                                        c,
                                                        link->url.toUtf8().constData(),
                                                        xf,
                                                        cellText(title).constData(),
                                                        nullptr);
            // A link the workbook cannot hold (too long, too many) keeps its title.
            if (e == LXW_NO_ERROR)
                return;
        }
        check(worksheet_write_string(m_ws, r, c, cellText(title).constData(), xf));
    }

    void writeFormula(lxw_row_t r,
                      lxw_col_t c,
                      const Formula &formula,
                      const Value &result,
                      const CellFormat &f,
                      lxw_format *xf,
                      int col,
                      int row)
    {
        // A formula that has no spreadsheet form is replaced by its result, written like a typed
        // value, so the rules for check boxes and dates in writeNumber() apply to it too.
        const std::optional<QString> excel = ExcelFormula(formula, col, row);
        if (!excel) {
            writeValue(r, c, result, f, xf);
            return;
        }
        const QByteArray text = excel->toUtf8();
        // The result goes with the formula, for programs that do not recalculate on opening.
        switch (result.kind()) {
        case Value::Number:
            check(worksheet_write_formula_num(m_ws, r, c, text.constData(), xf, result.asNumber()));
            return;
        // This library call takes the stored result as text, so a boolean goes along as the word
        // TRUE or FALSE.
        case Value::Boolean:
            check(worksheet_write_formula_str(m_ws,
                                              r,
                                              c,
                                              text.constData(),
                                              xf,
                                              result.asBoolean() ? "TRUE" : "FALSE"));
            return;
        case Value::Error:
            check(worksheet_write_formula_str(m_ws,
                                              r,
                                              c,
                                              text.constData(),
                                              xf,
                                              errorText(result.asError()).toUtf8().constData()));
            return;
        // Here cellText() cuts only the stored result; the formula's own length was already
        // limited by ExcelFormula().
        default:
            check(worksheet_write_formula_str(m_ws,
                                              r,
                                              c,
                                              text.constData(),
                                              xf,
                                              cellText(result.asText()).constData()));
        }
    }

    void writeValue(lxw_row_t r, lxw_col_t c, const Value &v, const CellFormat &f, lxw_format *xf)
    {
        switch (v.kind()) {
        // An empty cell that the sheet holds is still written, because a blank with a format
        // carries its fill and borders.
        case Value::Empty:
            check(worksheet_write_blank(m_ws, r, c, xf));
            return;
        case Value::Boolean:
            check(worksheet_write_boolean(m_ws, r, c, v.asBoolean(), xf));
            return;
        case Value::Text:
            check(worksheet_write_string(m_ws, r, c, cellText(v.asText()).constData(), xf));
            return;
        // Without a formula beside it, an error goes out as an ordinary string with the error's
        // text.
        case Value::Error:
            check(worksheet_write_string(m_ws,
                                         r,
                                         c,
                                         errorText(v.asError()).toUtf8().constData(),
                                         xf));
            return;
        case Value::Number:
            writeNumber(r, c, v.asNumber(), f, xf);
            return;
        }
    }

    // The cell's type decides what a number becomes: a boolean in a check box, a calendar number
    // in a date cell, the number itself elsewhere. In a check box each value but 0 is TRUE, so 2
    // is as good as 1.
    void writeNumber(lxw_row_t r, lxw_col_t c, double n, const CellFormat &f, lxw_format *xf)
    {
        if (f.type == CellType::CheckBox) {
            check(worksheet_write_boolean(m_ws, r, c, n != 0, xf));
            return;
        }
        if (f.type == CellType::Date) {
            // A day the workbook's calendar has no number for stays the text the cell shows.
            if (const std::optional<double> serial = XlsxFormats::workbookDate(n)) {
                check(worksheet_write_number(m_ws, r, c, *serial, xf));
            } else {
                const QString shown = CellText::display(Value::number(n), f, m_sheet.locale());
                check(worksheet_write_string(m_ws, r, c, cellText(shown).constData(), xf));
            }
            return;
        }
        check(worksheet_write_number(m_ws, r, c, n, xf));
    }

    const Sheet &m_sheet;
    lxw_worksheet *m_ws;
    FormatCache &m_formats;
    const XlsxLinkResolver &m_links;
    lxw_error m_error = LXW_NO_ERROR;
};

QString libraryError(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

// On success error is left as it came in; it is set only on the returns with empty bytes.
QByteArray XlsxWorkbook(const Workbook &workbook,
                        const QString &workFolder,
                        const XlsxLinkResolver &links,
                        QString &error)
{
    // The X's are replaced by random characters, so exports that share workFolder do not meet in
    // one folder. The folder is deleted with its content when job goes out of scope, whichever
    // return is taken.
    QTemporaryDir job(workFolder + u"/xlsx-XXXXXX"_s);
    if (!job.isValid()) {
        error = u"No folder for the workbook could be made."_s;
        return {};
    }
    const QByteArray path = QFile::encodeName(job.filePath(u"workbook.xlsx"_s));
    // The library's own temporary files are sent to the same folder, so they are removed together
    // with the workbook.
    QByteArray scratch = QFile::encodeName(job.path());
    lxw_workbook_options options{};
    options.tmpdir = scratch.data();
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book) {
        error = u"The workbook could not be started."_s;
        return {};
    }
    QStringList names;
    for (int s = 1; s <= workbook.sheetCount(); ++s)
        names.push_back(workbook.sheet(s).name());
    // The loop below pairs names[s - 1] with sheet s, so the list must keep its length and order
    // here.
    names = XlsxFormats::sheetNames(names);

    FormatCache formats(book, workbook.locale());
    lxw_error failed = LXW_NO_ERROR;
    for (int s = 1; s <= workbook.sheetCount() && failed == LXW_NO_ERROR; ++s) {
        lxw_worksheet *ws = workbook_add_worksheet(book, names[s - 1].toUtf8().constData());
        if (!ws) {
            // The library gives only a null pointer here and no code, so a general one is set to
            // stop the export and give the message a text.
            failed = LXW_ERROR_PARAMETER_VALIDATION;
            break;
        }
        failed = SheetWriter(workbook.sheet(s), ws, formats, links).write();
    }
    // Closing writes the file and frees the workbook, also after a failure.
    const lxw_error closed = workbook_close(book);
    // An error from the sheets takes precedence over one from closing, which counts only if all
    // sheets went well.
    if (failed == LXW_NO_ERROR)
        failed = closed;
    if (failed != LXW_NO_ERROR) {
        error = u"The workbook could not be written: "_s + libraryError(failed);
        return {};
    }
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"The written workbook could not be read: "_s + file.errorString();
        return {};
    }
    // The bytes are in memory before the locals are destroyed; file, declared after job, is closed
    // before the folder is removed.
    return file.readAll();
}

} // namespace qx::platform::grid
