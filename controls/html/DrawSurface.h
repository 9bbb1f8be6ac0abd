// The HTML view's drawing surface: a page at 96 dots per inch with a pen position, the font
// and colours in force, text measuring and drawing, lines, boxes and pictures. Only a window of
// the page is kept as a picture (the whole page unless told otherwise), so a page of any size
// costs the memory of what is shown. Colours are OLE colours (0x00BBGGRR, system colours by
// index with the top bit set).
#pragma once

#include "HtmlElement.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>

namespace qx::html {

// How wide and high a text is in a font. The surface measures with Qt's font metrics; layout
// tests put fixed cells in their place.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;
    virtual double width(const QString &text, const QFont &font) const = 0;
    virtual double height(const QString &text, const QFont &font) const = 0;
};

// Every character a fixed cell: for tables of boxes that do not depend on the fonts installed.
class FixedTextMetrics final : public TextMetrics
{
public:
    FixedTextMetrics(double characterWidth = 7, double lineHeight = 13)
        : m_width(characterWidth)
        , m_height(lineHeight)
    {}
    double width(const QString &text, const QFont &) const override
    {
        return m_width * text.size();
    }
    double height(const QString &, const QFont &) const override { return m_height; }

private:
    double m_width;
    double m_height;
};

class DrawSurface
{
public:
    static constexpr int DotsPerInch = 96;

    explicit DrawSurface(QSize size = {1, 1});

    // Measuring with Qt's metrics when unset.
    void setMetrics(std::shared_ptr<const TextMetrics> metrics);

    // A page of that size, kept whole.
    void resize(QSize size);
    // A page of that size of which only the window (in page pixels) is kept; the next pass
    // draws it anew.
    void setPage(QSize page, QRect window);
    int ScaleWidth() const { return m_page.width(); }
    int ScaleHeight() const { return m_page.height(); }
    // The part of the page the picture holds, in page pixels.
    QRect window() const { return m_window; }
    // The window as drawn so far.
    const QImage &image() const;

    // Retained: the picture is kept between passes. Unretained drawing is never seen (the next
    // Cls replaces it), so it only moves the pen.
    bool AutoRedraw = true;

    // Fills the picture with the background colour, draws the surface's own picture at its top
    // left when it has one, and puts the pen at (0, 0).
    void Cls();
    void setPicture(const QImage &picture) { m_picture = picture; }
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour) { m_backColor = colour; }
    Colour ForeColor() const { return m_foreColor; }
    void setForeColor(Colour colour) { m_foreColor = colour; }

    QString FontName() const { return m_font.family(); }
    // False, the font unchanged, when the desktop has no font of that name.
    bool setFontName(const QString &name);
    float FontSize() const { return float(m_font.pointSizeF()); }
    // False, the size unchanged, outside 1 to 2160 points.
    bool setFontSize(float points);
    bool Bold() const { return m_font.bold(); }
    void setBold(bool on) { m_font.setBold(on); }
    bool Italic() const { return m_font.italic(); }
    void setItalic(bool on) { m_font.setItalic(on); }
    bool Underline() const { return m_font.underline(); }
    void setUnderline(bool on) { m_font.setUnderline(on); }
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    double CurrentX = 0;
    double CurrentY = 0;

    // The advance of the text, and the height of one line of the font.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    // Draws the text with its top left at the pen and moves the pen right by its width.
    void Print(const QString &text);
    // A one-pixel line without its end pixel.
    void Line(int x1, int y1, int x2, int y2, Colour colour);
    // A filled box, both corners included.
    void FilledBox(int x1, int y1, int x2, int y2, Colour colour);
    void PaintPicture(const QImage &picture, int x, int y, int width, int height);
    // Paints with the painter on the picture (a gradient).
    template<typename Paint>
    void paint(Paint &&painting)
    {
        if (AutoRedraw)
            painting(painter());
    }

    // Whether a box in page pixels reaches into the window of a retained pass: what does not is
    // never drawn.
    bool shows(const QRectF &box) const;

    // Pictures are measured in hundredths of a millimetre.
    static double HimetricToPixels(double himetric) { return himetric * DotsPerInch / 2540.0; }

private:
    // One painter stays open over the picture while drawing goes on: opening one per word
    // would cost more than the drawing.
    QPainter &painter();
    void endPainting() const;
    void replacePicture(QImage picture);
    QColor colourOf(Colour colour) const;

    QSize m_page;
    QRect m_window;
    QImage m_image;
    QImage m_picture;
    QFont m_font;
    Colour m_backColor = 0x8000000Fu;
    Colour m_foreColor = 0;
    std::shared_ptr<const TextMetrics> m_metrics;
    mutable std::unique_ptr<QPainter> m_painter;
    mutable QHash<QString, bool> m_knownFamilies;
};

} // namespace qx::html
