// The text control's views: the page view's pages with header and footer, printing them,
// zoom, and the mouse reaching the text the view shows.
#include "SampleDocument.h"

#include <platform/textcontrol/PageLayout.h>
#include <platform/textcontrol/PagePainter.h>
#include <platform/textcontrol/TableGeometry.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>

#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// Lines of the sample text that one page of the default page settings holds.
int linesPerPage(TextControl &control)
{
    // Page view comes first because the line height and the page breaks are measured in this mode.
    // The helper leaves the control in page view with its one-line text, so callers clear the text
    // before they fill in their own.
    control.setViewMode(TextControl::PageView);
    qx::test::fillPages(control, 1);
    const QTextBlock block = control.document()->begin();
    control.document()->documentLayout()->blockBoundingRect(block);
    const qreal line = block.layout()->lineAt(0).height();
    PageLayout layout;
    layout.update(*control.document(), control.pageSettings());
    // A line that fits only in part belongs to the next page, hence the rounding down: a text
    // height of 50.7 lines counts as 50.
    return int(std::floor(layout.textHeight() / line));
}

// Non-white pixels of the viewport inside rect.
int inkIn(TextControl &control, const QRectF &rect)
{
    // Grabbing the viewport renders it afresh, so the count reflects the scroll position at the
    // time of the call. Rectangles passed in must have been taken at that same position or be
    // shifted to match it.
    const QImage image = control.viewport()->grab().toImage();
    int ink = 0;
    // The rectangle is widened to whole pixels and then cut to the image, since pixelColor is not
    // valid outside it. A rectangle wholly out of view gives an empty area and a count of 0. The
    // bounds of a QRect are inclusive, hence the <= in both loops.
    const QRect area = rect.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixelColor(x, y).lightness() < 160;
    }
    return ink;
}

} // namespace

TEST(TextControlView, PageViewPaginatesAThirtyPageMemoWithHeaderAndFooterOnEveryPage)
{
    TextControl control;
    control.resize(1000, 800);
    const int perPage = linesPerPage(control);
    // Guards the arithmetic that follows: a wrong line height would make 30 * perPage meaningless
    // and the page count check misleading.
    ASSERT_GT(perPage, 20);
    control.setText(QString());
    // Fills exactly 30 pages to the last line. That makes the count below sensitive to a single
    // line in either direction, and lets one added line at the end of the test open page 31.
    qx::test::fillPages(control, 30 * perPage);
    control.setViewMode(TextControl::PageView);
    control.show();
    ASSERT_EQ(control.pageCount(), 30);

    // No page ends inside a line.
    PageLayout layout;
    // This PageLayout is computed separately from the control, from the same document and
    // settings, so its slices can be compared with the blocks' own rectangles in document
    // coordinates.
    layout.update(*control.document(), control.pageSettings());
    for (QTextBlock block = control.document()->begin(); block.isValid(); block = block.next()) {
        const QRectF rect = control.document()->documentLayout()->blockBoundingRect(block);
        const int page = layout.pageOf(rect.top());
        // The page is chosen by the block's top, and its bottom must lie within the same slice.
        // Half a unit is allowed for fractional line heights.
        EXPECT_LE(rect.bottom(), layout.slices().at(page).bottom + 0.5) << block.text().toStdString();
    }

    // The first and the last page show header and footer.
    for (const int page : {0, 29}) {
        SCOPED_TRACE(page);
        // The page's lower part in view, its header just above the view's top.
        const QRectF first = control.pageRect(0);
        // The difference between two page tops does not depend on the current scroll position. The
        // scroll position is in twips, 15 to the pixel, so for page 0 this is (0 + 300) * 15 =
        // 4500, which moves the sheet 300 pixels up and brings its footer into view.
        control.setScrollPos(0, int(control.pageRect(page).top() - first.top() + 300) * 15);
        const QRectF sheet = control.pageRect(page).translated(0, 0);
        const QRectF text = control.textArea(page);
        // Header and footer are the bands between the sheet's edge and the text area. Each band
        // stays a pixel away from both borders so that the sheet's outline is not counted as ink.
        const QRectF header(text.left(), sheet.top() + 1, text.width(), text.top() - sheet.top() - 2);
        const QRectF footer(text.left(), text.bottom() + 1, text.width(),
                            sheet.bottom() - text.bottom() - 2);
        EXPECT_GT(inkIn(control, footer), 20);
        // Scrolls 300 pixels back up to show the header. The header rectangle was computed before
        // this step, so it has to be moved down by the same 300 pixels to lie over the header
        // again.
        control.setScrollPos(0, int(control.pageRect(page).top() - first.top()) * 15);
        EXPECT_GT(inkIn(control, header.translated(0, 300)), 20);
    }
    // One line more starts page 31.
    QTextCursor end(control.document());
    end.movePosition(QTextCursor::End);
    end.insertText(u"\nnoch eine Zeile"_s);
    EXPECT_EQ(control.pageCount(), 31);
}

TEST(TextControlView, APageBreakBeforeAParagraphStartsANewPage)
{
    TextControl control;
    control.setText(u"eins\nzwei\ndrei"_s);
    // Only the break policy is set in this format, and merging leaves the paragraph's other
    // properties alone. Block 1 is "zwei", so page 1 holds "eins" and page 2 holds "zwei" and
    // "drei", which is why the caret in block 2 reports page 2.
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(control.document()->findBlockByNumber(1)).mergeBlockFormat(breakBefore);
    EXPECT_EQ(control.pageCount(), 2);
    QTextCursor third(control.document()->findBlockByNumber(2));
    control.setTextCursor(third);
    EXPECT_EQ(control.currentPage(), 2);
}

TEST(TextControlView, PrintingBreaksThePagesAsThePageViewShowsThem)
{
    TextControl control;
    const int perPage = linesPerPage(control);
    control.setText(QString());
    // Three pages with the last one a line short: at 50 lines to a page this is 149 lines. A
    // printer layout that fitted fewer lines on each page than the view does would soon need a
    // fourth page.
    qx::test::fillPages(control, 3 * perPage - 1);
    control.setViewMode(TextControl::PageView);
    ASSERT_EQ(control.pageCount(), 3);
    QByteArray pdf;
    {
        // The inner scope matters: the writer is destroyed before the buffer it writes to, and
        // both are gone before the bytes are counted, so the PDF is complete by then.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        control.print(writer);
    }
    // Counts the page objects by the character after "/Type /Page". A plain search would also
    // match "/Type /Pages", the node of the page tree, and give a number that is too high.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page>"),
              3);
}

TEST(TextControlView, ClicksReachTheCharacterUnderTheMouseInEveryView)
{
    const struct
    {
        const char *what;
        int viewMode;
        int zoom;
    } views[] = {
            {"normal", TextControl::NormalWrap, 100},
            {"normal zoomed in", TextControl::NormalWrap, 150},
            {"page view", TextControl::PageView, 100},
            {"page view zoomed out", TextControl::PageView, 75},
            {"page view zoomed in", TextControl::PageView, 200},
            {"without wrap", TextControl::NormalNoWrap, 90},
    };
    for (const auto &v : views) {
        SCOPED_TRACE(v.what);
        TextControl control;
        control.resize(900, 600);
        control.setText(u"Erste Zeile\nZweite Zeile mit dem Wort Größe darin\nDritte"_s);
        control.setViewMode(v.viewMode);
        control.setZoom(v.zoom);
        control.show();
        // Aims into the middle of the word: "Größe" starts at 38, so the target is 40, between "r"
        // and "ö". A position inside a word on the second line shows errors in both directions,
        // which a click at the text's start could hide.
        const int target = int(control.text().indexOf(u"Größe"_s)) + 2;
        QTextCursor at(control.document());
        at.setPosition(target);
        const QRect caret = control.cursorRect(at);
        // One pixel to the right of the caret keeps the click on the near half of the following
        // character, so rounding to the closest caret position still gives the target, even at 75
        // %.
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, caret.center() + QPoint(1, 0));
        EXPECT_EQ(control.textCursor().position(), target);
        // The mapping goes both ways.
        const QPointF document(40, 20);
        // The conversion to the viewport and back must return the starting point at each zoom and
        // in each view mode. The narrow tolerance leaves room for floating point error but not for
        // rounding to whole pixels.
        const QPointF back = control.viewportToDocument(control.documentToViewport(document));
        EXPECT_NEAR(back.x(), document.x(), 0.01);
        EXPECT_NEAR(back.y(), document.y(), 0.01);
    }
}

TEST(TextControlView, ZoomStaysInItsRangeAndReportsItsChanges)
{
    TextControl control;
    QSignalSpy zoomed(&control, &TextControl::ZoomChanged);
    control.setZoom(125);
    EXPECT_EQ(control.zoom(), 125);
    control.setZoom(125);
    control.setZoom(5);
    EXPECT_EQ(control.zoom(), TextControl::MinZoom);
    control.setZoom(9999);
    EXPECT_EQ(control.zoom(), TextControl::MaxZoom);
    // Four calls, three reports: setting 125 a second time changes nothing and stays silent, while
    // 5 and 9999 are clamped to the limits and each reported once.
    EXPECT_EQ(zoomed.count(), 3);

    // The control's own means: Ctrl with the mouse wheel.
    control.setZoom(100);
    control.resize(400, 300);
    control.show();
    // An angle delta of 240 is two notches of 120. Going from 100 to 120 therefore means ten
    // percentage points for each notch.
    QWheelEvent wheel(QPointF(50, 50), control.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, 240), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(control.viewport(), &wheel);
    EXPECT_EQ(control.zoom(), 120);
}

TEST(TextControlView, ZoomedTextIsDrawnLarger)
{
    TextControl control;
    control.resize(600, 300);
    control.setFrameStyle(QFrame::NoFrame);
    control.setText(u"Größe"_s);
    control.show();
    // Returns the rightmost dark column of the viewport, counted from its left edge. The text
    // starts near that edge, so this column stands for the text's width and should double along
    // with the zoom.
    const auto inkWidth = [&] {
        const QImage image = control.viewport()->grab().toImage();
        int right = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).lightness() < 128)
                    right = std::max(right, x);
            }
        }
        return right;
    };
    // The caret must not be mistaken for text. At position 0 it stands left of the word and cannot
    // be the rightmost column, and without focus it is not expected to blink between the two
    // measurements.
    control.setSelStart(0);
    control.clearFocus();
    const int normal = inkWidth();
    control.setZoom(200);
    const int twice = inkWidth();
    // The allowance covers what does not scale exactly, such as glyph hinting and antialiasing: a
    // normal width of 40 accepts 80 plus or minus 12.
    EXPECT_NEAR(twice, 2 * normal, normal / 5 + 4);
}

TEST(TextControlView, ContentWidthIsTheWidestLineOfUnwrappedText)
{
    TextControl measure;
    measure.resize(1200, 200); // 18,000 twips: nothing a cell holds wraps
    measure.setText(u"kurz\nein etwas längerer Text"_s);
    const int wide = measure.contentWidth();
    measure.setText(u"kurz"_s);
    const int narrow = measure.contentWidth();
    EXPECT_GT(narrow, 0);
    // The longer line has 23 characters against 4 in "kurz", so a factor of three holds in a
    // proportional font as well. Staying below the control's own 18,000 twips shows that the text
    // is measured and not the viewport.
    EXPECT_GT(wide, 3 * narrow);
    EXPECT_LT(wide, 18000);
}

TEST(TextControlView, AHeaderOrFooterOpenedForEditingIsBroughtIntoView)
{
    TextControl control;
    control.resize(700, 400);
    control.show();
    control.setViewMode(TextControl::PageView);
    control.setHeaderFooter(TextControl::Header | TextControl::Footer);
    // The footer is opened first, so the header is then asked for after the view has been brought
    // to the footer.
    for (const int kind : {int(TextControl::Footer), int(TextControl::Header)}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(control.activateHeaderFooter(kind));
        // The editor is looked up by its object name inside the viewport. This is done in each
        // pass, as nothing here requires the second pass to reuse the first one's editor.
        auto *editor = control.viewport()->findChild<TextControl *>(u"HeaderFooter"_s);
        ASSERT_NE(editor, nullptr);
        const QRect shown = control.viewport()->rect();
        EXPECT_GE(editor->geometry().top(), shown.top());
        EXPECT_LE(editor->geometry().bottom(), shown.bottom());
    }
}

TEST(TextControlView, AHeaderStandsAtItsDistanceFromTheSheetsTopEdge)
{
    // The first inked row of the header, in pixels below the sheet's top edge.
    const auto headerInkRow = [](int distance) {
        TextControl control;
        control.resize(1000, 800);
        control.setViewMode(TextControl::PageView);
        control.setHeaderFooter(TextControl::Header);
        control.headerDocument()->setPlainText(u"Kopfzeile Kopfzeile"_s);
        control.setHeaderFooterDistance(TextControl::Header, distance);
        control.show();
        const QRectF sheet = control.pageRect(0);
        const QRectF text = control.textArea(0);
        const QImage image = control.viewport()->grab().toImage();
        // Starts one row below the sheet's edge so that its outline is not taken for text, and
        // stops at the text area, which keeps the search within the header's band.
        for (int y = int(sheet.top()) + 1; y < int(text.top()); ++y) {
            for (int x = int(text.left()); x < int(text.right()) && x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 160)
                    return y - sheet.top();
        }
        // Stands for a header without any ink, and the ASSERT_GT checks below stop the test on it.
        // It is written as a double because both return statements of the lambda must deduce the
        // same type.
        return -1.0;
    };
    // In pixels the distances are 567 / 15 = 37.8 and 1134 / 15 = 75.6. Ink begins somewhat below
    // a line's top edge, so a single value needs the wide tolerance of 8. That offset cancels out
    // in the difference, which is held to 1.5.
    const qreal near = headerInkRow(567);
    const qreal far = headerInkRow(1134);
    ASSERT_GT(near, 0);
    ASSERT_GT(far, 0);
    // 15 twips to the pixel at 100 %.
    EXPECT_NEAR(far - near, (1134 - 567) / 15.0, 1.5);
    EXPECT_NEAR(near, 567 / 15.0, 8);
}

// A page that ends in a table ends in front of a row's top line: the line starts the next page,
// and the page before it shows the line at its end too, so both parts of the table are closed.
TEST(TextControlView, ATableGoingOnOntoTheNextPageIsClosedOnBothPages)
{
    TextControl control;
    control.resize(1000, 1200);
    control.setViewMode(TextControl::PageView);
    control.show();
    TextTables &tables = control.tables();
    const int id = tables.insert(160, 4);
    for (int row = 1; row <= 160; ++row)
        tables.setCellText(id, row, 1, u"Zeile %1"_s.arg(row));
    ASSERT_GE(control.pageCount(), 3); // so that the view scrolls the second page to its top
    QApplication::processEvents();     // the scroll bars take the pages

    PageLayout layout;
    layout.update(*control.document(), control.pageSettings());
    // The end of the first page in document coordinates. The test needs it to coincide with the
    // top of a table row, which the search through the row starts checks.
    const qreal cut = layout.slices().at(0).bottom;
    auto *table = qobject_cast<QTextTable *>(control.document()->rootFrame()->childFrames().first());
    ASSERT_TRUE(table);
    const QList<TableGeometry::RowStart> rows = TableGeometry::RowStarts(*table);
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const auto &r) {
        return std::abs(r.box - cut) < 0.5;
    });
    ASSERT_NE(row, rows.cend()) << "the first page ends at " << cut;
    // The second page must not begin above the row found at the cut, or part of the previous row
    // would be shown twice.
    EXPECT_GT(layout.slices().at(1).top, row->box - 0.5);

    // Dark across the table along the first page's last pixel row and the second's first.
    const QRectF tableBox = control.document()->documentLayout()->frameBoundingRect(table);
    // Scrolls the page into view and maps a vertical document position to the viewport: the offset
    // from the top of the page's slice, times the scale between the layout's text height and the
    // one on screen, added to the text area's top.
    const auto lineAt = [&](int page, qreal documentY) {
        control.setScrollPos(0, int(control.pageRect(page).top() - control.pageRect(0).top()) * 15);
        const QRectF text = control.textArea(page);
        const qreal scale = text.height() / layout.textHeight();
        const qreal y = text.top() + (documentY - layout.slices().at(page).top) * scale;
        const qreal left = text.left() + (tableBox.left() - layout.documentOrigin()) * scale;
        // Leaves out four pixels at each side so that the table's outer vertical borders do not
        // count. The height of 1 may become two rows once the rectangle is aligned to whole
        // pixels.
        const QRectF across(left + 4, y, tableBox.width() * scale - 8, 1);
        // A line at a fractional place is shaded over two pixel rows.
        const QImage image = control.viewport()->grab().toImage();
        const QRect area = across.toAlignedRect().intersected(image.rect());
        int dark = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            bool shaded = false;
            for (int y = area.top(); y <= area.bottom() && !shaded; ++y)
                shaded = image.pixelColor(x, y).lightness() < 230;
            dark += shaded;
        }
        // Nine tenths of the columns are enough. A row's cell text or the vertical borders alone
        // could not darken that much of the width, while small gaps in the line do no harm.
        return dark > 0.9 * area.width();
    };
    // The last strip of page one lies a unit before the cut, the first strip of page two right at
    // it. Both have to show the line, although the row starts only once in the document.
    EXPECT_TRUE(lineAt(0, cut - 1)) << "the first page's part of the table is closed";
    EXPECT_TRUE(lineAt(1, cut)) << "the second page's part starts with its line";
}

// The lines a paragraph carries on to the next page are drawn there one by one (the text
// layout would also put the line before into a PDF's text): the page looks as the layout draws
// it, which it still does when a selection lies in the paragraph, in the flow and in a
// coloured cell alike.
TEST(TextControlView, APageThatAParagraphRunsOnToLooksAsTheLayoutDrawsIt)
{
    for (const bool inCell : {false, true}) {
        SCOPED_TRACE(inCell ? "in a coloured cell" : "in the text's flow");
        TextControl control;
        control.setViewMode(TextControl::PageView);
        const QStringList words = qx::test::numberedWords(1500);
        if (inCell) {
            TextTables &tables = control.tables();
            const int id = tables.insert(1, 2, 0);
            tables.setCellText(id, 1, 2, words.join(u' '));
            tables.setCellAttribute(id, 1, 2, TextTables::CellBackColor, 0x80FFFF);
        } else {
            control.setText(words.join(u' '));
        }
        PageLayout layout;
        layout.update(*control.document(), control.pageSettings());
        ASSERT_GE(layout.pageCount(), 2);
        // Holds the numbers of the blocks that run on from the page before, as the lookup by block
        // number further down shows. Just one is expected, since a single paragraph holds the 1500
        // words.
        const QList<int> continued = layout.slices().at(1).continued;
        ASSERT_EQ(continued.size(), 1);

        PageParts parts;
        parts.Body = control.document();
        const PagePainter pages(layout, parts);
        // Paints the page with index 1, the second one, onto a white image of the page's size.
        // Both calls differ only in the paint context, so a difference between the images can come
        // only from the way the text is drawn.
        const auto paint = [&](const QAbstractTextDocumentLayout::PaintContext &context) {
            QImage image(layout.pageSize().toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            pages.paint(painter, 1, context, {});
            return image;
        };
        const QImage lineByLine = paint({});
        QAbstractTextDocumentLayout::PaintContext selected;
        QAbstractTextDocumentLayout::Selection selection;
        // Selects one character at the start of the continued paragraph. The selection's format is
        // left at its default, so it changes the way of drawing without changing the colours.
        selection.cursor = QTextCursor(control.document()->findBlockByNumber(continued.first()));
        selection.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        selected.selections.append(selection); // a format that looks like none
        const QImage byLayout = paint(selected);
        EXPECT_EQ(lineByLine, byLayout);
        // Two empty pages would compare equal too, so the image is also checked against a blank
        // one.
        QImage blank(lineByLine.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_NE(lineByLine, blank) << "the page shows its text";
    }
}
