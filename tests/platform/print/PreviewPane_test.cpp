// The zoom of the print previews: the entry each zoom command steps to, and which commands a
// chosen entry leaves enabled.
#include <platform/print/PreviewPane.h>

#include <support/QtGtest.h>

#include <QAction>
#include <QPrinter>

using namespace Qt::Literals::StringLiterals;
using qx::platform::print::PreviewPane;

TEST(PreviewZoom, EachCommandStepsTheEntryShownByItsTable)
{
    const struct
    {
        QString entry, in, out;
    } cases[] = {
            {u"200%"_s, u"200%"_s, u"150%"_s},
            {u"150%"_s, u"200%"_s, u"100%"_s},
            {u"100%"_s, u"150%"_s, u"75%"_s},
            {u"Original Size"_s, u"150%"_s, u"75%"_s},
            {u"75%"_s, u"100%"_s, u"50%"_s},
            {u"50%"_s, u"75%"_s, u"25%"_s},
            {u"25%"_s, u"50%"_s, u"25%"_s},
            {u"Page Width"_s, u"100%"_s, u"100%"_s},
            {u"Page Height"_s, u"100%"_s, u"100%"_s},
            {u"87%"_s, u"87%"_s, u"87%"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        EXPECT_EQ(PreviewPane::NextZoomEntry(c.entry, true), c.in);
        EXPECT_EQ(PreviewPane::NextZoomEntry(c.entry, false), c.out);
    }
}

TEST(PreviewZoom, PercentEntriesEnableTheCommandsWithinTheLimitsAndFittedOnesNeither)
{
    QPrinter printer;
    PreviewPane pane(printer);
    const struct
    {
        QString entry;
        int percent; // 0: fitted, whatever it comes to
        bool zoomIn, zoomOut;
    } cases[] = {
            {u"200%"_s, 200, false, true},
            {u"100%"_s, 100, true, true},
            {u"Original Size"_s, 100, true, true},
            {u"25%"_s, 25, true, false},
            {u"Page Width"_s, 0, false, false},
            {u"Page Height"_s, 0, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        pane.applyZoom(c.entry);
        EXPECT_EQ(pane.zoomEntry(), c.entry);
        if (c.percent > 0) {
            EXPECT_EQ(pane.zoomPercent(), c.percent);
        }
        EXPECT_EQ(pane.command(u"ZoomIn"_s)->isEnabled(), c.zoomIn);
        EXPECT_EQ(pane.command(u"ZoomOut"_s)->isEnabled(), c.zoomOut);
    }
}
