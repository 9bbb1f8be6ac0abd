/*
 * Lets assistive technology see and press the links inside a label's rich text. The label finds
 * them by laying its text out again in a document of its own, which gives the text, target and
 * area of each. Its accessible interface offers them as children, each known by its number in that
 * list, and pressing one goes through activateLink() to the label's linkActivated signal. The list
 * is worked out anew at each call, so a child describes whatever link now stands at its number and
 * turns invalid when the text has fewer links.
 */
#include "LinkLabel.h"
#include "WidgetItemAccessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QHash>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

namespace qx::platform {

namespace {

// One link of the label, known by its place in the text.
class LinkAccessible final : public WidgetActionItemAccessible<LinkLabel>
{
public:
    LinkAccessible(LinkLabel *label, int index)
        : WidgetActionItemAccessible(label)
        , m_index(index)
    {}

    bool isValid() const override { return m_widget && m_index < m_widget->links().size(); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? link().text : QString();
    }
    QRect rect() const override { return isValid() ? onScreen(link().area) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        if (!isValid())
            return invalidState();
        QAccessible::State s;
        s.invisible = !m_widget->isVisible();
        s.disabled = !m_widget->isEnabled();
        s.focusable = true;
        s.linked = true;
        return s;
    }

    // Offers no action while the label is disabled or the link is gone. doAction() checks against
    // this list, so a late press from a client then does nothing.
    QStringList actionNames() const override
    {
        return isValid() && m_widget->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &actionName) override
    {
        if (actionNames().contains(actionName))
            m_widget->activateLink(link().href);
    }

private:
    // value() gives an empty link if the number is out of range, where at() would assert.
    LinkLabel::Link link() const { return m_widget->links().value(m_index); }

    int m_index;
};

class LinkLabelAccessible final : public QAccessibleWidget
{
public:
    explicit LinkLabelAccessible(LinkLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    ~LinkLabelAccessible() override
    {
        // The link objects were registered under their own ids and have to be deleted with the
        // label's interface.
        for (QAccessible::Id id : std::as_const(m_links))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        QString given = QAccessibleWidget::text(t);
        // A name set for the label wins; otherwise the name is the shown text without its markup
        // and with runs of white space collapsed.
        if (t != QAccessible::Name || !given.isEmpty())
            return given;
        const QString shown = label()->text();
        return (Qt::mightBeRichText(shown) ? QTextDocumentFragment::fromHtml(shown).toPlainText()
                                           : shown)
                .simplified();
    }
    int childCount() const override { return int(label()->links().size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A number not asked for before gives id 0, which finds no interface, so the link is made
        // below. An id whose interface has been deleted ends the same way and is replaced by the
        // insert.
        if (QAccessibleInterface *known = QAccessible::accessibleInterface(m_links.value(index)))
            return known;
        auto *link = new LinkAccessible(label(), index);
        m_links.insert(index, QAccessible::registerAccessibleInterface(link));
        return link;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_links.cbegin(); it != m_links.cend(); ++it) {
            // Compares the objects themselves. One whose number is now past the last link is no
            // longer a child and gets -1.
            if (child && QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < childCount() ? it.key() : -1;
        }
        return -1;
    }

private:
    LinkLabel *label() const { return static_cast<LinkLabel *>(widget()); }

    mutable QHash<int, QAccessible::Id> m_links;
};

QAccessibleInterface *labelFactory(const QString &className, QObject *object)
{
    auto *label = qobject_cast<LinkLabel *>(object);
    // Qt asks with the class name of the object and then with those of its superclasses, so labels
    // of a subclass are served when the walk reaches LinkLabel.
    if (!label || className != QLatin1String(LinkLabel::staticMetaObject.className()))
        return nullptr;
    return new LinkLabelAccessible(label);
}

// Where the label draws a stretch of a block's text: its first line's part of it.
QRectF fragmentArea(const QTextDocument &document, const QTextBlock &block, int from, int to)
{
    const QRectF blockArea = document.documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(from) : QTextLine();
    // Without a laid-out line at that position the whole block stands in for the link's area.
    if (!line.isValid())
        return blockArea;
    const qreal left = line.cursorToX(from);
    const qreal right = line.lineNumber() == layout->lineForTextPosition(to).lineNumber()
                                ? line.cursorToX(to)
                                : line.naturalTextWidth();
    return QRectF(blockArea.x() + left, blockArea.y() + line.y(), right - left, line.height());
}

} // namespace

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
    // The static makes the first label install the factory and the later ones skip it.
    static const bool installed = [] {
        QAccessible::installFactory(labelFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

// Returns the links in text order, with areas in the label's own coordinates. Each call parses and
// lays out the whole text, so a caller that needs several links should keep the list.
QList<LinkLabel::Link> LinkLabel::links() const
{
    QList<Link> found;
    if (textFormat() == Qt::PlainText
        || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text())))
        return found;
    // Laid out as the label lays out its text: in its contents, aligned as it aligns.
    QTextDocument document;
    document.setDefaultFont(font());
    document.setHtml(text());
    const QRect contents = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextOption option = document.defaultTextOption();
    // Turns leading and trailing alignment into left or right for the label's layout direction.
    option.setAlignment(QStyle::visualAlignment(layoutDirection(), alignment()));
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    document.setDefaultTextOption(option);
    // The width decides where lines wrap and so the document's height, which the vertical offset
    // below depends on.
    document.setTextWidth(contents.width());
    QPointF offset = contents.topLeft();
    // With contents 40 high and a document 16 high, centred text starts 12 down and bottom-aligned
    // text 24 down; otherwise it starts at the top.
    if (alignment() & Qt::AlignVCenter)
        offset.ry() += (contents.height() - document.size().height()) / 2;
    else if (alignment() & Qt::AlignBottom)
        offset.ry() += contents.height() - document.size().height();

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // An anchor without a target only marks a place in the text and cannot be followed.
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            // Fragments count from the start of the document, the block's layout from the start of
            // the block: a fragment at 25 in a block at 20 starts at 5.
            const int from = fragment.position() - block.position();
            const int to = from + fragment.length();
            const QRect area = fragmentArea(document, block, from, to).translated(offset).toRect();
            // A link whose text changes its format is one link in several fragments.
            if (!found.isEmpty() && found.last().href == format.anchorHref() && from > 0
                && found.last().area.top() == area.top()) {
                // A link reading "see this" with "this" in bold arrives as "see " and "this"; the
                // second part is added to the first and the area grows over both. A part that
                // starts a new block or lies on another line stays an entry of its own.
                found.last().text += fragment.text();
                found.last().area = found.last().area.united(area);
                continue;
            }
            found.append({fragment.text(), format.anchorHref(), area});
        }
    }
    return found;
}

// Sends the signal that QLabel itself sends for a clicked link, so the same listeners serve both
// ways. A disabled label sends nothing.
void LinkLabel::activateLink(const QString &href)
{
    if (isEnabled())
        Q_EMIT linkActivated(href);
}

} // namespace qx::platform
