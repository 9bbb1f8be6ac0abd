// A code memo's settings between the stored header, the code toolbar and the code editor.
#include "CodeMemoFixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

TEST(CodeMemoSettings, AHeaderShowsOnTheToolbarAndInTheEditorAndComesBackTheSame)
{
    test::StandInCodeWindow w;
    MemoContent::CodeMemoHeader h;
    h.SyntaxKey = u"SQL"_s; // the stored key in any letter case
    h.Suffix = u"sql-Grüße"_s;
    h.BottomMargin = 567;
    h.LeftMargin = 1134;
    h.RightMargin = 0;
    h.TopMargin = 1418;
    h.Landscape = true;
    h.NoColorPrint = true;
    h.Contrast = 255;
    CodeMemoSettings::Apply(w, h);
    EXPECT_EQ(w.dockFormat.tool(u"cboCodeSyntax"_s)->Text(), u"SQL"_s);
    EXPECT_EQ(w.editor->SchemeKey(), u".sql"_s);
    EXPECT_TRUE(w.dockFormat.tool(u"CodeMemberList"_s)->Enabled());
    EXPECT_EQ(w.editor->PrintSettings().MarginLeft, 1134);
    EXPECT_TRUE(w.editor->PrintSettings().Landscape);

    MemoContent::CodeMemoHeader expected = h;
    expected.SyntaxKey = u"sql"_s;
    EXPECT_EQ(CodeMemoSettings::Current(w), expected);

    // A key that no entry has keeps the scheme shown before.
    h.SyntaxKey = u"txt"_s;
    h.Suffix = u"txt"_s;
    CodeMemoSettings::Apply(w, h);
    EXPECT_EQ(w.dockFormat.tool(u"cboCodeSyntax"_s)->Text(), u"SQL"_s);
    EXPECT_EQ(w.editor->SchemeKey(), u".sql"_s);
    EXPECT_EQ(w.dockFormat.tool(u"CodeSfx"_s)->Text(), u"txt"_s);

    // The entry without a scheme stores an empty key, so the header begins with "¿".
    h.SyntaxKey.clear();
    CodeMemoSettings::Apply(w, h);
    EXPECT_EQ(w.dockFormat.tool(u"cboCodeSyntax"_s)->Text(), u"<Keine>"_s);
    EXPECT_FALSE(w.dockFormat.tool(u"CodeMemberList"_s)->Enabled());
    EXPECT_TRUE(MemoContent::BuildCodeMemoHeader(CodeMemoSettings::Current(w)).startsWith(u"¿txt¿"_s));
}

TEST(CodeMemoSettings, ThePageStandardReadsBothFlagFormsAndKeepsEveryValueOnAPage)
{
    const struct
    {
        const char *name;
        QString list;
        platform::CodePrintSettings expected;
    } cases[] = {
            {"new user row", u"1000|1000|1000|1000|0|0|0"_s, {}},
            {"written by the page dialog", u"567|1134|1418|850|True|False|128"_s,
             {1134, 1418, 850, 567, false, 128, true}},
            {"numbers as flags", u"1|2|3|4|1|-1|5"_s, {2, 3, 4, 1, true, 5, true}},
            {"short and broken", u"x|700"_s, {700, 0, 0, 0, false, 0, false}},
            {"out of range", u"-5|99999|0|0|0|0|999"_s,
             {platform::CodePrintSettings::MaxMargin, 0, 0, 0, false, 255, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MemoPageSetup::PrintOptions read
                = MemoPageSetup::ReadPrintOptions(MemoPageSetup::PageDialog::Code, c.list.split(u'|'));
        EXPECT_EQ(CodeMemoSettings::PrintSettingsOf(read), c.expected);
        // What the editor holds goes back to the dialogs as it came.
        EXPECT_EQ(CodeMemoSettings::PrintSettingsOf(CodeMemoSettings::PrintOptionsOf(c.expected)),
                  c.expected);
    }
}

} // namespace
