/*
 * Checks how the errors of an export run turn into a log text and a count. Each row feeds its
 * events in order to one ExportEditorErrors object, then compares both results. The run kind
 * decides what counts as a repetition: a structured run goes by the memo's key, a report run by
 * the error number.
 */
#include <features/exchange/ExportEditorErrors.h>

#include <support/QtGtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

struct Event
{
    int number;
    QString key;
};

// Takes the place of the reported message for number 20058, so "kaputt" does not appear in those
// entries.
const QString Head = u"20058: Document head is not readable (perhaps hard defect, manually copy "
                     u"the document.)"_s;

} // namespace

// In the report row 7, 7, 9, 7 the second 7 is dropped, but the last is logged again because 9
// came between, giving three entries.
TEST(ExportEditorErrors, EachRunKindLogsAndCountsItsOwnWay)
{
    const struct
    {
        const char *name;
        ExportEditorErrors::Kind kind;
        std::vector<Event> events;
        QString log;
        int count;
    } cases[] = {
            {"structured: the first error of a memo only",
             ExportEditorErrors::Structured,
             {{7, u"{a}"_s}, {9, u"{a}"_s}, {9, u"{b}"_s}},
             u"7: kaputt\r\nRoot/{a}\r\n\r\n9: kaputt\r\nRoot/{b}\r\n\r\n"_s,
             2},
            {"structured: 53 is neither logged nor counted",
             ExportEditorErrors::Structured,
             {{53, u"{a}"_s}, {7, u"{a}"_s}},
             u"7: kaputt\r\nRoot/{a}\r\n\r\n"_s,
             1},
            {"structured: an unreadable head",
             ExportEditorErrors::Structured,
             {{20058, u"{a}"_s}},
             Head + u"\r\n\r\nRoot/{a}\r\n\r\n"_s,
             1},
            {"report: a number is logged and counted once while it repeats",
             ExportEditorErrors::Report,
             {{7, u"{a}"_s}, {7, u"{b}"_s}, {9, u"{b}"_s}, {7, u"{c}"_s}},
             u"7: kaputt\r\n\r\n9: kaputt\r\n\r\n7: kaputt\r\n\r\n"_s,
             3},
            {"report: 53 is counted without an entry",
             ExportEditorErrors::Report,
             {{53, u"{a}"_s}, {20058, u"{b}"_s}},
             Head + u"\r\n\r\n"_s,
             2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, since it remembers earlier errors.
        ExportEditorErrors errors(c.kind);
        for (const Event &e : c.events)
            errors.report(e.number, u"kaputt"_s, e.key, u"Root/"_s + e.key);
        EXPECT_EQ(errors.log(), c.log);
        EXPECT_EQ(errors.count(), c.count);
    }
}
