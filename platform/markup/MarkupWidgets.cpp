/*
 * Turns a parsed markup tree into nested Qt widgets. BuildMarkupWidget starts a Builder at the
 * root; addChildren passes each element through wrapped, which adds a margin holder where needed,
 * and element, which picks the builder for its name and recurses. Text style travels down as a
 * TextLook value that each level copies and adjusts, and is applied only where a label is made.
 * Widgets belong to their Qt parents, and the Builder itself lives only for the duration of the
 * build.
 */
#include "MarkupWidgets.h"

#include <platform/runtime/LinkLabel.h>

#include <QBoxLayout>
#include <QColor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// Values like '4', '3, 1, 1, 3' or '30,15,30,15': left, top, right, bottom.
std::array<double, 4> readFour(const QString &value)
{
    // Empty parts are skipped, so "4," counts as a single value. An empty string, or three values,
    // leaves all four at zero.
    const QStringList parts = value.split(u',', Qt::SkipEmptyParts);
    std::array<double, 4> out{};
    if (parts.size() == 1) {
        out.fill(parts[0].trimmed().toDouble());
    } else if (parts.size() == 2) {
        // Two values are horizontal and vertical: "3,5" gives left 3, top 5, right 3, bottom 5.
        out = {parts[0].trimmed().toDouble(),
               parts[1].trimmed().toDouble(),
               parts[0].trimmed().toDouble(),
               parts[1].trimmed().toDouble()};
    } else if (parts.size() >= 4) {
        for (int i = 0; i < 4; ++i)
            out[i] = parts[i].trimmed().toDouble();
    }
    return out;
}

QMargins readMargins(const QString &value)
{
    const auto four = readFour(value);
    // Layouts take no negative margins: an overlap is drawn as touching.
    auto clip = [](double v) {
        return qMax(0, qRound(v));
    };
    return {clip(four[0]), clip(four[1]), clip(four[2]), clip(four[3])};
}

// Empty or unknown text gives an invalid colour, which inherit, applyLook and the border's fill
// and line take as "not set".
QColor readColour(const QString &value)
{
    QColor colour = QColor::fromString(value.trimmed());
    return colour;
}

QPointF readPoint(const QString &value)
{
    const QStringList parts = value.split(u',');
    // Anything but exactly two values is read as the point 0,0.
    if (parts.size() != 2)
        return {};
    return {parts[0].trimmed().toDouble(), parts[1].trimmed().toDouble()};
}

// What a TextBlock hands down to its runs, and a panel to its TextBlocks.
struct TextLook
{
    // Empty, like a size of 0 or an invalid foreground, means that the label keeps its own value.
    // bold has no such unset state.
    QString family;
    bool bold = false;
    double size = 0;
    QColor foreground;
};

// Returns the parent's look with the node's own attributes laid over it. Applying the same node
// twice changes nothing more, which matters because the inline path does so for runs.
TextLook inherit(TextLook look, const MarkupNode &node)
{
    const QString family = node.attribute(u"TextBlock.FontFamily"_s,
                                          node.attribute(u"FontFamily"_s));
    if (!family.isEmpty())
        look.family = family;
    const QString weight = node.attribute(u"FontWeight"_s);
    // Any weight other than Bold switches bold off again, so a run marked Normal stands out inside
    // a bold block.
    if (!weight.isEmpty())
        look.bold = weight.compare(u"Bold"_s, Qt::CaseInsensitive) == 0;
    const double size = node.attribute(u"FontSize"_s).toDouble();
    // A missing, unreadable or out-of-range size leaves the inherited one: 12 is taken, 0 and 200
    // are not.
    if (size > 0 && size < 200)
        look.size = size;
    const QColor colour = readColour(node.attribute(u"Foreground"_s));
    if (colour.isValid())
        look.foreground = colour;
    return look;
}

void applyLook(QWidget &widget, const TextLook &look)
{
    QFont font = widget.font();
    if (!look.family.isEmpty())
        font.setFamily(look.family);
    font.setBold(look.bold);
    if (look.size > 0)
        font.setPixelSize(qRound(look.size));
    widget.setFont(font);
    if (look.foreground.isValid()) {
        QPalette colours = widget.palette();
        colours.setColor(QPalette::WindowText, look.foreground);
        // Links are painted with the Link role rather than WindowText, so both are set to let a
        // hyperlink follow Foreground.
        colours.setColor(QPalette::Link, look.foreground);
        widget.setPalette(colours);
    }
}

Qt::Alignment readAlignment(const MarkupNode &node)
{
    // With no flag set for a direction, the layout lets the widget fill its cell that way; a
    // missing or other value ends up so.
    Qt::Alignment alignment;
    const QString horizontal = node.attribute(u"HorizontalAlignment"_s);
    if (horizontal == u"Center")
        alignment |= Qt::AlignHCenter;
    else if (horizontal == u"Right")
        alignment |= Qt::AlignRight;
    else if (horizontal == u"Left")
        alignment |= Qt::AlignLeft;
    const QString vertical = node.attribute(u"VerticalAlignment"_s);
    if (vertical == u"Center")
        alignment |= Qt::AlignVCenter;
    else if (vertical == u"Bottom")
        alignment |= Qt::AlignBottom;
    else if (vertical == u"Top")
        alignment |= Qt::AlignTop;
    return alignment;
}

// A Border: background (solid or a linear gradient), frame line and corner radii.
class MarkupBorder final : public QWidget
{
public:
    MarkupBorder(const MarkupNode &node, QWidget *parent)
        : QWidget(parent)
    {
        m_lineColour = readColour(node.attribute(u"BorderBrush"_s));
        // Only the first of the four thicknesses is used: the frame line has one width all round.
        // Builder::border reads the same value for its inset.
        m_line = readFour(node.attribute(u"BorderThickness"_s))[0];
        m_radii = readFour(node.attribute(u"CornerRadius"_s));
        m_fill = readColour(node.attribute(u"Background"_s));
        for (const MarkupNode &child : node.children) {
            // The gradient comes as a property element among the children. Builder::element makes
            // no widget for that name, so it does not appear as content.
            if (child.element != u"Border.Background")
                continue;
            for (const MarkupNode &brush : child.children) {
                if (brush.element != u"LinearGradientBrush")
                    continue;
                // Points are fractions of the border's area. The defaults run from the top left to
                // the bottom right corner.
                m_start = readPoint(brush.attribute(u"StartPoint"_s, u"0,0"_s));
                m_end = readPoint(brush.attribute(u"EndPoint"_s, u"1,1"_s));
                for (const MarkupNode &stop : brush.children) {
                    // Offsets are clamped because QGradient accepts positions only from 0 to 1.
                    if (stop.element == u"GradientStop")
                        m_stops.append({qBound(0.0, stop.attribute(u"Offset"_s).toDouble(), 1.0),
                                        readColour(stop.attribute(u"Color"_s))});
                }
            }
        }
    }

    QGradientStops gradientStops() const { return m_stops; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A square border fills its whole rectangle, so that a one-pixel rule shows.
        const bool square = m_radii == std::array<double, 4>{};
        // The half-pixel inset puts a one-pixel line on pixel centres, so it stays crisp and
        // inside the widget.
        const QRectF area = square ? QRectF(rect()) : QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        if (square)
            path.addRect(area);
        else
            path = roundedPath(area);
        if (!m_stops.isEmpty()) {
            // Scales the fractions to the area: at 200 by 100, an end point of 0.5,1 lies 100 to
            // the right of and 100 below the top left corner.
            QLinearGradient gradient(area.left() + m_start.x() * area.width(),
                                     area.top() + m_start.y() * area.height(),
                                     area.left() + m_end.x() * area.width(),
                                     area.top() + m_end.y() * area.height());
            gradient.setStops(m_stops);
            // A gradient takes precedence; the plain Background is used only when there are no
            // stops.
            painter.fillPath(path, gradient);
        } else if (m_fill.isValid()) {
            painter.fillPath(path, m_fill);
        }
        if (m_line > 0 && m_lineColour.isValid()) {
            painter.setPen(QPen(m_lineColour, m_line));
            painter.drawPath(path);
        }
    }

private:
    QPainterPath roundedPath(const QRectF &r) const
    {
        // CornerRadius: top left, top right, bottom right, bottom left.
        const double limit = qMin(r.width(), r.height()) / 2;
        const double tl = qMin(m_radii[0], limit), tr = qMin(m_radii[1], limit),
                     br = qMin(m_radii[2], limit), bl = qMin(m_radii[3], limit);
        QPainterPath path;
        // Goes clockwise from the end of the top left corner. Qt measures angles counter-clockwise
        // from three o'clock, so 90 is the top of a circle and a sweep of -90 turns clockwise.
        path.moveTo(r.left() + tl, r.top());
        path.lineTo(r.right() - tr, r.top());
        path.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
        path.lineTo(r.right(), r.bottom() - br);
        path.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
        path.lineTo(r.left() + bl, r.bottom());
        path.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
        path.lineTo(r.left(), r.top() + tl);
        path.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
        path.closeSubpath();
        return path;
    }

    QColor m_fill;
    QColor m_lineColour;
    double m_line = 0;
    // Corner order, not side order: top left, top right, bottom right, bottom left. All zero
    // selects the square drawing.
    std::array<double, 4> m_radii{};
    QPointF m_start;
    QPointF m_end;
    QGradientStops m_stops;
};

class Builder
{
public:
    explicit Builder(const MarkupContext &context)
        : m_context(context)
    {}

    QWidget *element(const MarkupNode &node, const TextLook &look, QWidget *parent)
    {
        // The node's attributes are merged here, so the builders below receive a look that already
        // includes them.
        const TextLook mine = inherit(look, node);
        QWidget *widget = nullptr;
        if (node.element == u"Border")
            widget = border(node, mine, parent);
        else if (node.element == u"StackPanel")
            widget = stackPanel(node, mine, parent);
        else if (node.element == u"Grid")
            widget = grid(node, mine, parent);
        else if (node.element == u"ScrollViewer")
            widget = scrollViewer(node, mine, parent);
        else if (node.element == u"TextBlock")
            widget = textBlock(node, mine, parent);
        else if (node.element == u"Image")
            widget = image(node, parent);
        else if (node.element == u"Hyperlink" || node.element == u"Run")
            widget = textBlock(node, mine, parent);
        // An unknown element gives no widget, and its whole content is left out with it; callers
        // must expect null.
        if (!widget)
            return nullptr;
        widget->setObjectName(u"markup"_s + node.element);
        const double maxWidth = node.attribute(u"MaxWidth"_s).toDouble();
        if (maxWidth > 0)
            widget->setMaximumWidth(qRound(maxWidth));
        const double height = node.attribute(u"Height"_s).toDouble();
        // A Grid gets its height from its rows and content, so its own Height is not applied.
        if (height > 0 && node.element != u"Grid")
            widget->setFixedHeight(qRound(height));
        return widget;
    }

    // The children that are elements, laid into the layout with their alignment and margin.
    void addChildren(const MarkupNode &node,
                     const TextLook &look,
                     QWidget *owner,
                     QBoxLayout *layout)
    {
        for (const MarkupNode &child : node.children) {
            if (child.isText()) {
                // Blank text between tags is only indentation of the markup and would otherwise
                // add empty labels.
                if (!child.text.trimmed().isEmpty())
                    layout->addWidget(plainLabel(child.text.trimmed(), look, owner));
                continue;
            }
            if (QWidget *widget = wrapped(child, look, owner))
                layout->addWidget(widget, 0, readAlignment(child));
        }
    }

    // An element with a Margin sits in a holder that keeps the distance.
    QWidget *wrapped(const MarkupNode &node, const TextLook &look, QWidget *parent)
    {
        const QString margin = node.attribute(u"Margin"_s);
        // A StackPanel uses its Margin as its layout's contents margins; a holder as well would
        // apply the distance twice.
        if (margin.isEmpty() || node.element == u"StackPanel")
            return element(node, look, parent);
        auto *holder = new QWidget(parent);
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(readMargins(margin));
        // The holder has to exist first because it is the parent of the inner widget. If there
        // turns out to be none, the holder is deleted so that no empty box remains.
        QWidget *inner = element(node, look, holder);
        if (!inner) {
            delete holder;
            return nullptr;
        }
        layout->addWidget(inner, 0, readAlignment(node));
        return holder;
    }

private:
    QWidget *border(const MarkupNode &node, const TextLook &look, QWidget *parent)
    {
        auto *widget = new MarkupBorder(node, parent);
        auto *layout = new QVBoxLayout(widget);
        const double line = readFour(node.attribute(u"BorderThickness"_s))[0];
        QMargins padding = readMargins(node.attribute(u"Padding"_s));
        const int inset = qRound(line);
        // Keeps the content clear of the painted line: Padding 4 with BorderThickness 1 leaves 5
        // on each side.
        layout->setContentsMargins(padding + QMargins(inset, inset, inset, inset));
        layout->setSpacing(0);
        addChildren(node, look, widget, layout);
        return widget;
    }

    QWidget *stackPanel(const MarkupNode &node, const TextLook &look, QWidget *parent)
    {
        auto *widget = new QWidget(parent);
        const bool horizontal = node.attribute(u"Orientation"_s) == u"Horizontal";
        auto *layout = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(widget))
                                  : static_cast<QBoxLayout *>(new QVBoxLayout(widget));
        layout->setContentsMargins(readMargins(node.attribute(u"Margin"_s)));
        layout->setSpacing(0);
        addChildren(node, look, widget, layout);
        // The stretch takes up the spare width, so the children stay packed at the start instead
        // of spreading out.
        if (horizontal)
            layout->addStretch();
        return widget;
    }

    QWidget *grid(const MarkupNode &node, const TextLook &look, QWidget *parent)
    {
        auto *widget = new QWidget(parent);
        auto *layout = new QGridLayout(widget);
        layout->setContentsMargins({});
        layout->setSpacing(0);
        // Counts RowDefinition elements only; it numbers the rows that the Grid.Row values of the
        // children refer to.
        int row = 0;
        for (const MarkupNode &child : node.children) {
            if (child.element == u"Grid.RowDefinitions") {
                for (const MarkupNode &definition : child.children) {
                    if (definition.element != u"RowDefinition")
                        continue;
                    const QString height = definition.attribute(u"Height"_s);
                    // "2*" gives stretch 2, and a bare "*" has no number, reads as 0 and is raised
                    // to 1. A plain number is a minimum height, capped at 4000; other text such as
                    // "Auto" sets nothing, so the row follows its content.
                    if (height.endsWith(u'*'))
                        layout->setRowStretch(row, qMax(1, height.chopped(1).toInt()));
                    else if (height.toInt() > 0)
                        layout->setRowMinimumHeight(row, qMin(height.toInt(), 4000));
                    ++row;
                }
                continue;
            }
            if (child.isText())
                continue;
            // All cells go into column 0. A missing or unreadable Grid.Row is row 0, and the upper
            // bound keeps a huge number from creating a huge layout.
            if (QWidget *cell = wrapped(child, look, widget))
                layout->addWidget(cell, qBound(0, child.attribute(u"Grid.Row"_s).toInt(), 100), 0);
        }
        return widget;
    }

    QWidget *scrollViewer(const MarkupNode &node, const TextLook &look, QWidget *parent)
    {
        auto *area = new QScrollArea(parent);
        area->setFrameShape(QFrame::NoFrame);
        // The content follows the width of the viewport, which is what lets wrapped text inside it
        // reflow.
        area->setWidgetResizable(true);
        area->setBackgroundRole(QPalette::NoRole);
        // A missing or other value, such as "Auto", shows the scroll bar when it is needed.
        auto policy = [&](const QString &name) {
            const QString value = node.attribute(name);
            return value == u"Disabled" || value == u"Hidden" ? Qt::ScrollBarAlwaysOff
                   : value == u"Visible"                      ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAsNeeded;
        };
        area->setHorizontalScrollBarPolicy(policy(u"HorizontalScrollBarVisibility"_s));
        area->setVerticalScrollBarPolicy(policy(u"VerticalScrollBarVisibility"_s));
        auto *content = new QWidget;
        content->setAutoFillBackground(false);
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins({});
        addChildren(node, look, content, layout);
        // setWidget takes ownership, which is why content is created without a parent. Its layout
        // must already be in place, or the content would not be sized to show.
        area->setWidget(content);
        area->viewport()->setAutoFillBackground(false);
        return area;
    }

    // A TextBlock: its inline content line by line (LineBreak starts a new line).
    QWidget *textBlock(const MarkupNode &node, const TextLook &look, QWidget *parent)
    {
        auto *widget = new QWidget(parent);
        auto *lines = new QVBoxLayout(widget);
        lines->setContentsMargins(readMargins(node.attribute(u"Padding"_s)));
        lines->setSpacing(0);
        const bool wrap = node.attribute(u"TextWrapping"_s) == u"Wrap";
        // Null means that no line is open. currentLine creates one on demand and captures this
        // variable by reference, so resetting it to null is enough to start a new line.
        QHBoxLayout *line = nullptr;
        auto currentLine = [&]() {
            if (!line) {
                line = new QHBoxLayout;
                line->setSpacing(0);
                lines->addLayout(line);
            }
            return line;
        };
        const QString text = node.attribute(u"Text"_s);
        if (!text.isEmpty())
            currentLine()->addWidget(plainLabel(text, look, widget, wrap));
        if (node.element == u"Hyperlink" || node.element == u"Run") {
            addInline(node, look, widget, currentLine(), wrap);
        } else {
            // For "a", LineBreak, LineBreak, "b": the first break closes the line holding a, the
            // second finds no open line and adds an empty one as spacing, and b then opens a new
            // line.
            for (const MarkupNode &child : node.children) {
                if (child.element == u"LineBreak") {
                    // A break after a break is an empty line of the text's height.
                    if (line)
                        line->addStretch();
                    else
                        lines->addSpacing(QFontMetrics(widget->font()).height());
                    line = nullptr;
                    continue;
                }
                addInlineNode(child, look, widget, currentLine(), wrap);
            }
        }
        // The last line has no break behind it, so it gets its closing stretch here to stay on the
        // left.
        if (line)
            line->addStretch();
        return widget;
    }

    void addInline(const MarkupNode &node,
                   const TextLook &look,
                   QWidget *owner,
                   QHBoxLayout *line,
                   bool wrap)
    {
        // A link becomes one label whatever it contains, while a run has no widget of its own and
        // only passes its look on to its children.
        if (node.element == u"Hyperlink") {
            line->addWidget(hyperlink(node, look, owner));
            return;
        }
        for (const MarkupNode &child : node.children)
            addInlineNode(child, inherit(look, node), owner, line, wrap);
    }

    void addInlineNode(const MarkupNode &child,
                       const TextLook &look,
                       QWidget *owner,
                       QHBoxLayout *line,
                       bool wrap)
    {
        if (child.isText()) {
            // Text is not trimmed here, unlike in addChildren: a blank between two runs separates
            // words and must stay.
            if (!child.text.isEmpty())
                line->addWidget(plainLabel(child.text, look, owner, wrap));
        } else if (child.element == u"Image") {
            if (QWidget *picture = image(child, owner))
                line->addWidget(picture);
        } else if (child.element == u"Run" || child.element == u"Hyperlink") {
            // Elements other than Image, Run and Hyperlink are skipped at this level.
            addInline(child, inherit(look, child), owner, line, wrap);
        }
    }

    QLabel *plainLabel(const QString &text, const TextLook &look, QWidget *parent, bool wrap = false)
    {
        auto *label = new QLabel(parent);
        // Without a fixed format QLabel would guess, and text that looks like HTML would be
        // interpreted.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setWordWrap(wrap);
        applyLook(*label, look);
        return label;
    }

    QWidget *hyperlink(const MarkupNode &node, const TextLook &look, QWidget *parent)
    {
        auto *label = new LinkLabel(parent);
        label->setObjectName(u"markupHyperlink"_s);
        const QString tag = node.attribute(u"Tag"_s);
        label->setTextFormat(Qt::RichText);
        // The tag travels as the href and comes back as the argument of linkActivated. Tag and
        // text are both escaped because the label shows rich text; formatting nested in the link
        // is flattened by plainText.
        label->setText(u"<a href=\""_s + tag.toHtmlEscaped() + u"\">"_s
                       + node.plainText().toHtmlEscaped() + u"</a>"_s);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // MarkupLabel::hyperlink finds the link by this property, so the name must match there.
        label->setProperty("markupTag", tag);
        applyLook(*label, look);
        if (node.attribute(u"Click"_s) == u"MarkupClick") {
            // Copied into the lambda because m_context is only a reference that the link may
            // outlive.
            const auto click = m_context.click;
            QObject::connect(label, &QLabel::linkActivated, label, [click](const QString &href) {
                if (click)
                    click(href);
            });
        }
        return label;
    }

    QWidget *image(const MarkupNode &node, QWidget *parent)
    {
        auto *label = new QLabel(parent);
        label->setObjectName(u"markupImage"_s);
        // A Source that is not a number reads as 0, and the picture function is then asked for 0.
        const int number = node.attribute(u"Source"_s).toInt();
        label->setProperty("markupSource", number);
        if (m_context.image) {
            const QPixmap picture = m_context.image(number);
            // Without a picture the label stays, empty but still carrying its number in the
            // property.
            if (!picture.isNull())
                label->setPixmap(picture);
        }
        return label;
    }

    // Held by reference: the context must live as long as the Builder.
    const MarkupContext &m_context;
};

} // namespace

QWidget *BuildMarkupWidget(const MarkupNode &root, const MarkupContext &context, QWidget *parent)
{
    Builder builder(context);
    auto *widget = new QWidget(parent);
    widget->setObjectName(u"markupRoot"_s);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins({});
    // Only the children of root are built; its own name and attributes are not looked at. The
    // default TextLook leaves family, size and colour to the widgets until an element sets them.
    builder.addChildren(root, TextLook{}, widget, layout);
    return widget;
}

} // namespace qx::platform
