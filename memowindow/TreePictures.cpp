#include "TreePictures.h"

#include <platform/icons/Icons.h>


using namespace Qt::Literals::StringLiterals;

namespace qx::TreePictures {

namespace {


// The theme icon each tree picture shows while the program tags file has registered none.
void mapTreePicturesToTheme()
{
    static const bool mapped = [] {
        platform::Icons::ensureTheme();
        const struct
        {
            int number;
            const char16_t *themeName;
        } pictures[] = {
                {1, u"user-home"},         // the root
                {2, u"folder"},            // folder
                {3, u"folder-open"},       // open folder
                {4, u"edit-delete"},       // a folder waiting for its deletion
                {5, u"user-trash"},        // empty recycle bin
                {6, u"user-trash-full"},   // recycle bin with elements
                {8, u"dialog-password"},   // password mark
                {10, u"text-x-generic"},   // text memo
                {11, u"text-x-generic"},   // ... selected
                {12, u"edit-delete"},      // ... waiting for its deletion
                {15, u"x-office-spreadsheet"},
                {16, u"x-office-spreadsheet"},
                {17, u"edit-delete"},
                {18, u"x-office-document"}, // PDF memo
                {19, u"x-office-document"},
                {20, u"edit-delete"},
                {21, u"text-x-script"},     // code memo
                {22, u"text-x-script"},
                {23, u"edit-delete"},
        };
        for (const auto &p : pictures)
            platform::Icons::mapToTheme(u"Img"_s + QString::number(p.number),
                                        QString::fromUtf16(p.themeName));
        return true;
    }();
    Q_UNUSED(mapped)
}

} // namespace

QIcon picture(int number)
{
    mapTreePicturesToTheme();
    return platform::Icons::picture(u"Img"_s + QString::number(number));
}

} // namespace qx::TreePictures
