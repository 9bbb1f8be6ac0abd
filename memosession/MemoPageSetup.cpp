/*
 * Converts page settings between numbers and the string lists in which they are kept.
 * ReadPrintOptions and PrintOptionFields are counterparts and must agree on field positions: the
 * four margins come first for both kinds, and from index 4 on the layout depends on the kind. The
 * text page has its own pair of writers, one filling a list in place and one joining the values
 * into a single string.
 */
#include "MemoPageSetup.h"

#include "MemoContent.h"

#include <platform/runtime/VBConvert.h>
#include <platform/textcontrol/PageSettings.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoPageSetup {

PageDialog PageDialogFor(int elementType)
{
    switch (elementType) {
    case MemoContent::CalcMemo:
        return PageDialog::Calc;
    case MemoContent::CodeMemo:
        return PageDialog::Code;
    default:
        return PageDialog::Text;
    }
}

void StoreTextPageDefaults(QStringList &list, const platform::PageSettings &page)
{
    const std::pair<int, int> entries[] = {{0, page.MarginBottom},
                                           {1, page.MarginLeft},
                                           {2, page.MarginRight},
                                           {3, page.MarginTop},
                                           {6, page.Orientation},
                                           {4, page.PageWidth},
                                           {5, page.PageHeight}};
    // Index 6 comes before 4 and 5, so a list that holds only the margins first grows to seven
    // entries with 4 and 5 empty, and the next two passes fill them.
    for (const auto &[index, value] : entries) {
        while (list.size() <= index)
            list.append(QString());
        list[index] = QString::number(value);
    }
}

bool FlagOf(const QString &field)
{
    if (field.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (field.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    bool number = false;
    // Any non-zero number counts as set, so "1" and "-1" are both true. Text that is no number,
    // the empty string included, leaves number false.
    const double value = field.trimmed().toDouble(&number);
    return number && value != 0;
}

PrintOptions ReadPrintOptions(PageDialog kind, const QStringList &standard)
{
    // QStringList::value gives an empty string past the end, so a short list is read without a
    // range check. Val takes the leading number of a text, and int() cuts off decimals.
    const auto number = [&](int i) {
        return int(platform::vb::Val(standard.value(i)));
    };
    const auto flag = [&](int i) {
        return FlagOf(standard.value(i));
    };
    PrintOptions o;
    o.MarginBottom = number(0);
    o.MarginLeft = number(1);
    o.MarginRight = number(2);
    o.MarginTop = number(3);
    if (kind == PageDialog::Calc) {
        // Calculation memos store orientation as a number, where anything but 2 means portrait;
        // code memos store a flag at the same index.
        o.Landscape = number(4) == 2;
        o.GridLines = flag(5);
        o.ColumnHeaders = flag(6);
        o.RowHeaders = flag(7);
    } else {
        o.Landscape = flag(4);
        o.WithoutColours = flag(5);
        o.Contrast = number(6);
    }
    return o;
}

QStringList PrintOptionFields(PageDialog kind, const PrintOptions &o)
{
    const auto flag = [](bool on) {
        return on ? u"True"_s : u"False"_s;
    };
    QStringList fields{QString::number(o.MarginBottom),
                       QString::number(o.MarginLeft),
                       QString::number(o.MarginRight),
                       QString::number(o.MarginTop)};
    // Only the fields of the given kind are written: eight for a calculation memo, seven
    // otherwise. A new field belongs at the same index in ReadPrintOptions.
    if (kind == PageDialog::Calc)
        fields << QString::number(o.Landscape ? 2 : 1) << flag(o.GridLines)
               << flag(o.ColumnHeaders) << flag(o.RowHeaders);
    else
        fields << flag(o.Landscape) << flag(o.WithoutColours) << QString::number(o.Contrast);
    return fields;
}

// The orientation comes from the page size, not from page.Orientation: 11906 by 16838 ends in
// "|11906|16838|0", the same sheet turned in "|16838|11906|1". The positions match the indexes
// used by StoreTextPageDefaults.
QString ComposeTextStandard(const platform::PageSettings &page)
{
    return QStringList{QString::number(page.MarginBottom),
                       QString::number(page.MarginLeft),
                       QString::number(page.MarginRight),
                       QString::number(page.MarginTop),
                       QString::number(page.PageWidth),
                       QString::number(page.PageHeight),
                       QString::number(page.PageWidth >= page.PageHeight ? 1 : 0)}
            .join(u'|');
}

} // namespace qx::MemoPageSetup
