#include "MemoPageSetup.h"

#include "MemoContent.h"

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

void StoreTextPageDefaults(QStringList &list, const platform::PageSettings &page)
{
    const std::pair<int, int> entries[] = {{0, page.MarginBottom},
                                           {1, page.MarginLeft},
                                           {2, page.MarginRight},
                                           {3, page.MarginTop},
                                           {6, page.Orientation},
                                           {4, page.PageWidth},
                                           {5, page.PageHeight}};
    for (const auto &[index, value] : entries) {
        while (list.size() <= index)
            list.append(QString());
        list[index] = QString::number(value);
    }
}

} // namespace qx::MemoPageSetup
