#include "OleColor.h"

#include <QGuiApplication>

#include <array>

namespace qx::OleColor {

namespace {

struct SystemRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// keep-in-sync: system colour indexes 0 to 24, in the system's order.
constexpr std::array<SystemRole, 25> systemRoles{{
        {QPalette::Active, QPalette::Button},            // scroll bar
        {QPalette::Active, QPalette::Dark},              // desktop
        {QPalette::Active, QPalette::Highlight},         // active caption
        {QPalette::Inactive, QPalette::Highlight},       // inactive caption
        {QPalette::Active, QPalette::Window},            // menu
        {QPalette::Active, QPalette::Base},              // window
        {QPalette::Active, QPalette::Shadow},            // window frame
        {QPalette::Active, QPalette::WindowText},        // menu text
        {QPalette::Active, QPalette::Text},              // window text
        {QPalette::Active, QPalette::HighlightedText},   // caption text
        {QPalette::Active, QPalette::Window},            // active border
        {QPalette::Inactive, QPalette::Window},          // inactive border
        {QPalette::Active, QPalette::Mid},               // application workspace
        {QPalette::Active, QPalette::Highlight},         // highlight
        {QPalette::Active, QPalette::HighlightedText},   // highlight text
        {QPalette::Active, QPalette::Button},            // button face
        {QPalette::Active, QPalette::Dark},              // button shadow
        {QPalette::Disabled, QPalette::Text},            // grey text
        {QPalette::Active, QPalette::ButtonText},        // button text
        {QPalette::Inactive, QPalette::HighlightedText}, // inactive caption text
        {QPalette::Active, QPalette::Light},             // button highlight
        {QPalette::Active, QPalette::Shadow},            // 3D dark shadow
        {QPalette::Active, QPalette::Midlight},          // 3D light
        {QPalette::Active, QPalette::ToolTipText},       // info text
        {QPalette::Active, QPalette::ToolTipBase},       // info background
}};

} // namespace

QColor SystemColor(int index, const QPalette &palette)
{
    if (index < 0 || index >= int(systemRoles.size()))
        return Qt::black;
    const SystemRole &r = systemRoles[size_t(index)];
    return palette.color(r.group, r.role);
}

QColor TranslateColor(quint32 ole, const QPalette &palette)
{
    if (isSystemColor(ole))
        return SystemColor(int(ole & 0xFFu), palette);
    return QColor(int(ole & 0xFFu), int((ole >> 8) & 0xFFu), int((ole >> 16) & 0xFFu));
}

QColor TranslateColor(quint32 ole)
{
    return TranslateColor(ole, QGuiApplication::palette());
}

} // namespace qx::OleColor
