// LibreOffice with its spreadsheet part, for the tests of the Excel 97-2003 workbooks: where
// it is missing they skip, under CI=true they fail (scripts/install-deps installs it there).
#pragma once

#include <platform/office/OfficeConverter.h>
#include <support/TestEnvironment.h>

#include <QTemporaryDir>

namespace qx::test {

// An .xls file read back as the newer workbook, so that its cells can be looked at.
inline QByteArray xlsAsXlsx(const QString &program, const QByteArray &xls)
{
    QTemporaryDir work;
    const platform::office::ConversionResult back
            = platform::office::Converter(program, work.path())
                      .convert({xls,
                                QStringLiteral("xls"),
                                QStringLiteral("MS Excel 97"),
                                QStringLiteral("xlsx"),
                                QStringLiteral("Calc MS Excel 2007 XML")});
    return back.Output;
}

} // namespace qx::test

#define QX_REQUIRE_OFFICE_SPREADSHEET(program) \
    const QString program = ::qx::platform::office::FindProgram(); \
    if (program.isEmpty() || !::qx::platform::office::HasSpreadsheetPart(program)) { \
        if (::qx::test::ciRun()) \
            FAIL() << "LibreOffice's spreadsheet part is not installed under CI"; \
        GTEST_SKIP() << "LibreOffice's spreadsheet part is not installed"; \
    } \
    do { \
    } while (0)
