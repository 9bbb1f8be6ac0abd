// FontViewDLG: the font dialog. Preset the properties, call Show, read the choice back from
// the same properties.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QPaintDevice;
QT_END_NAMESPACE

namespace qx {

class FontViewDLG final
{
public:
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool value) { m_cancelError = value; }
    bool Italic() const { return m_italic; }
    void setItalic(bool value) { m_italic = value; }
    bool StrikeOut() const { return m_strikeOut; }
    void setStrikeOut(bool value) { m_strikeOut = value; }
    bool Underline() const { return m_underline; }
    void setUnderline(bool value) { m_underline = value; }
    bool Bold() const { return m_bold; }
    void setBold(bool value) { m_bold = value; }
    // Whole points.
    int FontSize() const { return m_fontSize; }
    void setFontSize(int value) { m_fontSize = value; }
    // The face name passes the ANSI code page (what it lacks becomes "?"), 32 characters at
    // most.
    QString FontName() const { return m_fontName; }
    void setFontName(const QString &value) { m_fontName = value; }
    // Kept for callers: the dialog is shown without an owner.
    int Owner() const { return m_owner; }
    void setOwner(int hWnd) { m_owner = hWnd; }
    // A colour reference; this dialog offers no colour, so Show leaves it as preset.
    int Color() const { return m_color; }
    void setColor(int value) { m_color = value; }
    // The device whose vertical resolution turns FontSize into the starting height; none
    // starts at the default height.
    void sethDC(const QPaintDevice *hDC) { m_hDC = hDC; }

    // Modal; True when the user confirmed a font. A style the dialog cannot show for the
    // preset face (an italic of a family without one) stays preset unless the user picks
    // another. A dialog ended without a choice raises error 18 when CancelError is set.
    bool Show();

    // The starting height in device pixels, negative: −FontSize × dpi ÷ 72, halves to even;
    // 0 (the default height) without a device.
    int FontHeight() const;
    // Whole points from a size in tenths of a point, halves to even: 105 gives 10, 115 gives 12.
    static int PointsFromTenths(int tenths);

    static constexpr int MaxFaceName = 32;

private:
    QString m_fontName;
    const QPaintDevice *m_hDC = nullptr;
    int m_fontSize = 0;
    int m_color = 0;
    int m_owner = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    bool m_cancelError = false;
};

} // namespace qx
