/*
 * Checks the texts of the error message: the prompt, the markup of its details and the window
 * title. Each test builds an error object, passes it to ComposeErrorReport with a context, an
 * extra text, a number and a version, and compares the resulting parts. No window is opened, since
 * the report is plain data. The conversion of line breaks into markup is a separate function with
 * its own table.
 */
#include <core/GlobalMessages.h>

#include <platform/runtime/ComError.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {
// Starts the details when they add something to the prompt, namely the original description behind
// a special text.
const QString ShortHeader = u"<u><b>Reporting system for maintenance purposes:</b></u> <br>"_s;
// Starts the details when they merely repeat the prompt. The expected header thus tells which of
// the two ways the report took.
const QString LongHeader = ShortHeader + u"<br>"_s;

// A line of 0 means that no line is known, and the title then leaves out its "Line:" part.
platform::ErrObject error(int number, const QString &description, int line = 0)
{
    platform::ErrObject e;
    e.Number = number;
    e.Description = description;
    e.Line = line;
    return e;
}
} // namespace

TEST(ShowMsgDetails, LineBreaksBecomeMarkupButALoneLineFeedStays)
{
    // A carriage return with its line feed counts as one break, and a carriage return alone is a
    // break too. Order matters: "\n\r" is a lone line feed that stays, followed by a break. Markup
    // in the input passes through, so outside text has to be escaped before it gets here.
    const struct
    {
        QString in, out;
    } cases[] = {
        {u"one\r\ntwo\rthree\nfour"_s, u"one<br>two<br>three\nfour"_s},
        {u"\r\n\r\n"_s, u"<br><br>"_s},
        {u"\n\r"_s, u"\n<br>"_s},
        {u"<b>Path</b>"_s, u"<b>Path</b>"_s},
        {{}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(Global::DetailsMarkup(c.in), c.out);
    }
}

TEST(ErrorReportText, SpecialTextsReplaceTheMessageAndTheDetailsKeepTheDescription)
{
    const QString raw = u"Row handle referred to a deleted row."_s;
    const struct
    {
        // Unsigned so that the codes can be written in hexadecimal. The cast to int below turns
        // those from 0x80000000 upwards negative, for example 0x80040E23 into -2147217885, which
        // is also how the title shows them.
        quint32 number;
        QString prompt;
    } cases[] = {
        {0x80040E38u, u"The data has just been changed/saved concurrently by a user.\r\n\r\n"
                      "You must cancel your entry to send the updated data."_s},
        {3705u, u"The data could not be updated, due to previous unsuccessful action.\r\n\r\n"
                "Please close the editing window and try this action again."_s},
        {40009u, u"No current row. Presumably, a/some required field(s) are not filled in. "
                 "Check your last entry and fill empty fields with data."_s},
        {0x80040E23u, u"The Record was deleted in the meantime."_s},
        {0x80004005u, u"Processing errors, for more information see 'Details'"_s},
        {0x80040E14u, u"Processing errors, for more information see 'Details'"_s},
        {0x80040E21u, u"Quillbox has stopped the process because you and another have been "
                      "trying to modify the same data at the same time.\r\n\r\nIf necessary, "
                      "please close the editing window and open it again to check the changes "
                      "of the other user."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        const auto report = Global::ComposeErrorReport(u"frmMemo.SaveMemo"_s, {}, 0,
                                                       error(int(c.number), raw), u"4.0.203"_s);
        EXPECT_EQ(report.Prompt, c.prompt);
        // The user sees the special text, but the raw description must not get lost, so it follows
        // in the details.
        EXPECT_EQ(report.Details, ShortHeader + raw);
    }
}

// An element id that is no GUID (a damaged database, a hostile link) used to be reported as
// another user's concurrent change.
TEST(ErrorReportText, ParameterValueThatDoesNotFitSaysSo)
{
    // Carries the same number as the concurrent change in the test above. What tells the two apart
    // is the source set on the next line.
    platform::ErrObject bad = error(int(0x80040E21u), u"Parameter 1: \"kaputt\" is no GUID."_s);
    bad.Source = u"ADODB.Parameter"_s;
    const auto report = Global::ComposeErrorReport(u"Node Selection"_s, {}, 0, bad, u"4.0.203"_s);
    EXPECT_EQ(report.Prompt,
              u"Quillbox has stopped the process because a value does not fit the database: "
              u"Parameter 1: \"kaputt\" is no GUID."_s);
    EXPECT_FALSE(report.Prompt.contains(u"another"_s));
    // The quotes around the value are escaped in the details, which are markup, while the prompt
    // shows them as they are.
    EXPECT_EQ(report.Details, ShortHeader + bad.Description.toHtmlEscaped());
}

TEST(ErrorReportText, PromptDetailsAndTitleFollowNumberContextAndExtraText)
{
    const struct
    {
        const char *name;
        // The context appears as the procedure in the title and can change the message as well:
        // one containing lowercase "rtf" has a text of its own for 321. The extra text is added to
        // the description after a single carriage return.
        QString context, extraText;
        // With 0 the report relies on the number in the error object. With -666 only the extra
        // text is shown, still after its carriage return, and the title keeps the object's number,
        // 5 in that row. In an rtf context the argument itself goes into the title, as 321 or
        // -666, and -666 leaves the description in place.
        int number;
        platform::ErrObject err;
        // Prompt and details differ by more than the header: "Type <mismatch>" stays readable in
        // the prompt and becomes "Type &lt;mismatch&gt;" in the details. The carriage return
        // before the extra text remains in both. A description as short as "?!" is not worth
        // repeating, so there the details take the special text.
        QString prompt, details, title;
    } cases[] = {
        {"plain error: description shown and repeated after the long header", u"cDB.Open"_s, {},
         0, error(3021, u"Either BOF or EOF is True."_s, 118), u"Either BOF or EOF is True."_s,
         LongHeader + u"Either BOF or EOF is True."_s,
         u"Error 3021, Procedure: \"cDB.Open\", Line: 118, v4.0.203"_s},
        {"extra text after one carriage return", u"cDB.Open"_s, u"C:\\Memos\\Müller's.qxr"_s, 0,
         error(53, u"File not found"_s), u"File not found\rC:\\Memos\\Müller's.qxr"_s,
         LongHeader + u"File not found\rC:\\Memos\\Müller's.qxr"_s,
         u"Error 53, Procedure: \"cDB.Open\", v4.0.203"_s},
        {"Jet named as the product", u"x"_s, {}, 0,
         error(3044, u"Microsoft Jet database engine: Microsoft Jet"_s),
         u"Quillbox database engine: Quillbox"_s,
         LongHeader + u"Quillbox database engine: Quillbox"_s,
         u"Error 3044, Procedure: \"x\", v4.0.203"_s},
        {"-666 leaves the extra text alone", u"frmMDI.Import"_s, u"Nothing to import."_s, -666,
         error(5, u"Invalid procedure call"_s, 12), u"\rNothing to import."_s,
         LongHeader + u"\rNothing to import."_s,
         u"Error 5, Procedure: \"frmMDI.Import\", Line: 12, v4.0.203"_s},
        {"short description: the special text is repeated", u"x"_s, {}, 0,
         error(int(0x80040E23u), u"?!"_s), u"The Record was deleted in the meantime."_s,
         LongHeader + u"The Record was deleted in the meantime."_s,
         u"Error -2147217885, Procedure: \"x\", v4.0.203"_s},
        {"rtf context, 321: invalid file, numbered by the argument", u"rtfText.Load"_s, {}, 321,
         error(75, u"Path/File access error"_s, 40), u"File can not be opened. Invalid file."_s,
         ShortHeader + u"Path/File access error"_s,
         u"Error 321, Procedure: \"rtfText.Load\", Line: 40, v4.0.203"_s},
        {"rtf context keeps the message at -666", u"rtfText.Load"_s, {}, -666,
         error(75, u"Path/File access error"_s), u"Path/File access error"_s,
         LongHeader + u"Path/File access error"_s,
         u"Error -666, Procedure: \"rtfText.Load\", v4.0.203"_s},
        {"capitalised RTF is no rtf context", u"RTFText.Load"_s, {}, 321,
         error(75, u"Path/File access error"_s), u"Path/File access error"_s,
         LongHeader + u"Path/File access error"_s,
         u"Error 75, Procedure: \"RTFText.Load\", v4.0.203"_s},
        {"markup in outside text is escaped in the details only", u"cLink.Open"_s,
         u"<a href='x'>y</a>"_s, 0, error(13, u"Type <mismatch> & more"_s),
         u"Type <mismatch> & more\r<a href='x'>y</a>"_s,
         LongHeader + u"Type &lt;mismatch&gt; &amp; more\r&lt;a href='x'&gt;y&lt;/a&gt;"_s,
         u"Error 13, Procedure: \"cLink.Open\", v4.0.203"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto report =
            Global::ComposeErrorReport(c.context, c.extraText, c.number, c.err, u"4.0.203"_s);
        EXPECT_EQ(report.Prompt, c.prompt);
        EXPECT_EQ(report.Details, c.details);
        EXPECT_EQ(report.Title, c.title);
    }
}

TEST(ErrorReportText, ProgramVersionHasThreeParts)
{
    // The reports above are given a fixed version of this form, such as 4.0.203, so that their
    // titles do not change with the program.
    EXPECT_EQ(Global::ProgramVersion().split(u'.').size(), 3);
}
