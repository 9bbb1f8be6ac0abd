#include "FontViewDLG.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Win1252.h>

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

QString faceName(const QString &name)
{
    return platform::FromWin1252(platform::ToWin1252(name.left(FontViewDLG::MaxFaceName)));
}

} // namespace

int FontViewDLG::FontHeight() const
{
    const int dpi = m_hDC ? m_hDC->logicalDpiY() : 0;
    const double height = std::nearbyint(-double(m_fontSize) * dpi / 72.0);
    // Sizes whose height leaves the 32-bit range are beyond any font: clamp.
    return int(std::clamp(height,
                          double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

int FontViewDLG::PointsFromTenths(int tenths)
{
    return int(std::nearbyint(tenths / 10.0));
}

bool FontViewDLG::Show()
{
    QFont font(faceName(m_fontName));
    const int height = FontHeight();
    if (height != 0) {
        const double dpi = m_hDC->logicalDpiY();
        // The dialog lists whole points, as the height reads on the device.
        font.setPointSizeF(std::max(1.0, std::nearbyint(std::abs(double(height)) * 72.0 / dpi)));
    } else {
        font.setPointSizeF(QApplication::font().pointSizeF());
    }
    font.setBold(m_bold);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    font.setStrikeOut(m_strikeOut);

    QFontDialog dialog(font);
    dialog.setObjectName(u"FontViewDLG"_s);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // The dialog lists only the faces this machine has: a bold or italic of a family without
    // that face shows as its plain face. Unless the user picks another style, it stays.
    const QFont shown = dialog.currentFont();
    if (platform::ModalWait::Exec(dialog, u"fontdialog"_s) != QDialog::Accepted) {
        if (m_cancelError)
            throw platform::ComError(18, u"User interrupt occurred"_s);
        return false;
    }

    const QFont chosen = dialog.selectedFont();
    if (chosen.style() != shown.style() || chosen.weight() != shown.weight()) {
        m_bold = chosen.weight() >= QFont::Bold;
        m_italic = chosen.italic();
    }
    m_underline = chosen.underline();
    m_strikeOut = chosen.strikeOut();
    m_fontName = faceName(chosen.family());
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF()
                                                  : QFontInfo(chosen).pointSizeF();
    m_fontSize = PointsFromTenths(int(std::nearbyint(points * 10)));
    return true;
}

} // namespace qx
