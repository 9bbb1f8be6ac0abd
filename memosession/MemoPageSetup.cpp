#include "MemoPageSetup.h"

#include "MemoContent.h"

#include <platform/syntaxedit/CodePrintSettings.h>
#include <platform/textcontrol/PageSettings.h>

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

namespace {

void setEntry(QStringList &list, int index, const QString &value)
{
    while (list.size() <= index)
        list.append(QString());
    list[index] = value;
}

} // namespace

void StoreTextPageDefaults(QStringList &list, const platform::PageSettings &page)
{
    const std::pair<int, int> entries[] = {{0, page.MarginBottom},
                                           {1, page.MarginLeft},
                                           {2, page.MarginRight},
                                           {3, page.MarginTop},
                                           {6, page.Orientation},
                                           {4, page.PageWidth},
                                           {5, page.PageHeight}};
    for (const auto &[index, value] : entries)
        setEntry(list, index, QString::number(value));
}

void StoreCodePageDefaults(QStringList &list, const platform::CodePrintSettings &print)
{
    const int margins[] = {print.MarginBottom, print.MarginLeft, print.MarginRight, print.MarginTop};
    for (int i = 0; i < 4; ++i)
        setEntry(list, i, QString::number(margins[i]));
    setEntry(list, 4, print.Landscape ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace qx::MemoPageSetup
