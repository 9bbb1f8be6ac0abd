// TWXProgress: a rounded, shaded progress bar 360 twips high whose percentage caption travels
// with the fill. The shading is painted once per relayout; an update only moves and sizes the
// bar's elements.
#pragma once

#include "TwxControl.h"

#include <QList>
#include <QRect>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace qx {

class ProgressBox;
class ProgressOval;

class TWXProgress final : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWXProgress)

public:
    // The control's fixed height, in twips.
    static constexpr int BarHeight = 360;
    // ShownPercent before the caption was first written.
    static constexpr int NoneShown = -1;
    // ShownPercent once the full bar has been drawn.
    static constexpr int FullShown = 101;

    explicit TWXProgress(QWidget *parent = nullptr);
    ~TWXProgress() override;

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    void Reset();
    // A system colour (high byte 0x80) as the colour it stands for; other values unchanged.
    quint32 WinColor(quint32 VBColor) const;
    int MaxValue() const { return m_MaxValue; }
    // Values below 1 count as 1: a bar cannot be full at nothing.
    void setMaxValue(int value);
    // Negative values count as 0, more than 255 % as 255 %.
    void UpdateTo(int CurrentValue);
    void Dither(quint32 BackgColor, quint32 ProgressColor, quint32 CaptionColor);

    quint32 BackColor() const { return m_BackColor; }
    void setBackColor(quint32 value);
    quint32 ForeColor() const { return m_ForeColor; }
    void setForeColor(quint32 value);
    quint32 CaptionColor() const { return m_CaptionColor; }
    void setCaptionColor(quint32 value);

    int FullWidth() const { return m_FullWidth; }
    int Percent() const { return m_Percent; }
    int FillWidth() const { return m_FillWidth; }
    int ShownPercent() const { return m_ShownPercent; }

    // Geometry of an element by name ("PICBar", "picPnt", "PICProg", "LBLPer", "ShpR",
    // "shpHid", "ShpBack1", "ShpBack2"), in twips of its container.
    QRect twipsGeometry(const QString &element) const;
    QString caption() const;
    // The fill colour of one of the oval shapes.
    quint32 shapeFill(const QString &element) const;

    // The shades of the 256 bands, top to bottom, of the trough and of the fill.
    static QList<quint32> TroughShades(quint32 base);
    static QList<quint32> FillShades(quint32 fill);
    // About 75, 50 and 50 below the fill colour; about 6 above it, at most 255 each.
    static quint32 DarkestFill(quint32 fill);
    static quint32 Highlight(quint32 fill);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Relayout();
    quint32 component(quint32 ole, int shift) const { return (WinColor(ole) >> shift) & 0xFF; }

    ProgressBox *PICBar = nullptr;
    ProgressBox *picPnt = nullptr;
    ProgressBox *PICProg = nullptr;
    QLabel *LBLPer = nullptr;
    ProgressOval *ShpR = nullptr;
    ProgressOval *shpHid = nullptr;
    ProgressOval *ShpBack1 = nullptr;
    ProgressOval *ShpBack2 = nullptr;

    int m_MaxValue = 100;
    int m_FullWidth = 0;
    int m_Percent = 0;
    int m_FillWidth = 0;
    int m_ShownPercent = NoneShown;
    quint32 m_BackColor = 0x00FF8080;
    quint32 m_ForeColor = 0x008848C0;
    quint32 m_CaptionColor = 0x00C0FFFF;
    quint32 m_highlight = 0;
    bool m_inRelayout = false;
};

} // namespace qx
