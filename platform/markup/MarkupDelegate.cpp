/*
 * Draws markup entries of an item view by turning the markup into HTML and laying it out in a
 * QTextDocument. MarkupToRichText parses the text and writes the node tree out recursively; paint
 * and sizeHint build the document through the same layOut, so the reserved size matches what is
 * drawn.
 */
#include "MarkupDelegate.h"

#include "MarkupNode.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

void appendRich(const MarkupNode &node, QString &out)
{
    if (node.isText()) {
        out += node.text.toHtmlEscaped();
        return;
    }
    if (node.element == u"LineBreak") {
        out += u"<br>"_s;
        return;
    }
    // Closing tags are prepended so that they mirror the opening ones: a red bold run gives span,
    // b, text, /b, /span. Children are written in between and so inherit both.
    QString open;
    QString close;
    const QColor colour = QColor::fromString(node.attribute(u"Foreground"_s).trimmed());
    if (colour.isValid()) {
        // The colour is written from the parsed QColor, never from the attribute itself, so no raw
        // markup gets into the HTML.
        open += u"<span style=\"color:"_s + colour.name() + u"\">"_s;
        close.prepend(u"</span>"_s);
    }
    if (node.attribute(u"FontWeight"_s) == u"Bold") {
        open += u"<b>"_s;
        close.prepend(u"</b>"_s);
    }
    out += open + node.attribute(u"Text"_s).toHtmlEscaped();
    for (const MarkupNode &child : node.children)
        appendRich(child, out);
    out += close;
}

void layOut(QTextDocument &document, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    document.setDefaultFont(option.font);
    document.setDocumentMargin(2);
    document.setHtml(MarkupToRichText(index.data(Qt::DisplayRole).toString()));
}

} // namespace

QString MarkupToRichText(const QString &markup)
{
    QString out;
    appendRich(ParseMarkup(markup), out);
    return out;
}

void MarkupDelegate::paint(QPainter *painter,
                           const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // With the text cleared, the style draws only the rest of the item, such as background and
    // selection; otherwise the raw markup would show beneath the document.
    item.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    QTextDocument document;
    layOut(document, option, index);
    painter->save();
    painter->translate(option.rect.topLeft());
    document.drawContents(painter, QRectF(0, 0, option.rect.width(), option.rect.height()));
    painter->restore();
}

QSize MarkupDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTextDocument document;
    layOut(document, option, index);
    return document.size().toSize();
}

} // namespace qx::platform
