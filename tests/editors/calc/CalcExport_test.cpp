// The file name an export writes to: the format's extension is added unless the name ends in
// it already, in any letter case.
#include <editors/calc/CalcExport.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks which path an export writes to for a chosen name and the extension of the format. Each
// NameCase is one parameter of the suite: answer and extension go into TargetPath, and path is
// what must come back.
struct NameCase
{
    // Becomes the suffix of the test's name, so it has to be unique in the suite and made of ASCII
    // letters, digits or underscores.
    const char *name;
    QString answer;
    QString extension;
    QString path;
};

class CalcExportTarget : public testing::TestWithParam<NameCase>
{};

} // namespace

TEST_P(CalcExportTarget, AddsTheExtensionOnlyWhenTheNameDoesNotEndInIt)
{
    EXPECT_EQ(qx::CalcExport::TargetPath(GetParam().answer, GetParam().extension), GetParam().path);
}

// What counts is the end of the whole name: /tmp/Report.xlsx does not end in .xls, so it becomes
// /tmp/Report.xlsx.xls, and a foreign extension such as .txt is neither cut off nor swapped.
INSTANTIATE_TEST_SUITE_P(
        Names,
        CalcExportTarget,
        testing::Values(
                NameCase{"UpperCaseKept", u"/tmp/Report.XLS"_s, u".xls"_s, u"/tmp/Report.XLS"_s},
                NameCase{"NewerExcelNameGetsXls",
                         u"/tmp/Report.xlsx"_s,
                         u".xls"_s,
                         u"/tmp/Report.xlsx.xls"_s},
                NameCase{"NoExtension", u"/tmp/Report"_s, u".csv"_s, u"/tmp/Report.csv"_s},
                NameCase{"OtherFormatsExtension",
                         u"/tmp/Report.txt"_s,
                         u".csv"_s,
                         u"/tmp/Report.txt.csv"_s},
                NameCase{"WebPage", u"/tmp/Seite.HTM"_s, u".htm"_s, u"/tmp/Seite.HTM"_s}),
        [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });
