// The text memo editor with the command families of this library plugged into its command
// handler as the program plugs them in: insertions, table commands with a table-size chooser
// on the test's window, the table dialogs, and form fields.
#pragma once

#include "TextMemoFixture.h"

#include <editors/text/InputFieldCommands.h>
#include <editors/text/TableCommands.h>
#include <editors/text/TableDialogs.h>
#include <editors/text/TableSizeChooser.h>
#include <editors/text/TextInsertions.h>
#include <platform/textcontrol/TextTables.h>

namespace qx::test {

class TextFamiliesFixture : public TextMemoFixture
{
protected:
    void SetUp() override
    {
        TextMemoFixture::SetUp();
        TextMemoHooks::Fields = InputFieldCommands::Run;
        TextMemoHooks::Insertions = TextInsertions::Run;
        TextMemoHooks::TableDialogs = TableDialogs::Run;
        TextMemoHooks::Tables = [this](TextMemoHost &h, platform::CommandTool &tool) {
            return TableCommands::Run(h, tool, &chooser);
        };
    }
    void TearDown() override
    {
        TextMemoHooks::Fields = {};
        TextMemoHooks::Insertions = {};
        TextMemoHooks::TableDialogs = {};
        TextMemoHooks::Tables = {};
        TextMemoFixture::TearDown();
    }

    platform::TextTables &tables() { return editor().tables(); }
    // A table of rows x columns at the end of the text, the caret in its first cell.
    int table(int rows, int columns)
    {
        editor().setSelStart(editor().textLength());
        return editor().tableInsert(rows, columns, -1);
    }

    QList<QSize> inserted; // rows x columns that the chooser asked for
    TableSizeChooser chooser{host.window, [this](int rows, int columns) {
                                 inserted.append(QSize(columns, rows));
                                 editor().tableInsert(rows, columns, -1);
                             }};
};

} // namespace qx::test
