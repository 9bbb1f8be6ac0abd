// The parts of a document beside its text: headers and footers with their editing in the page
// view, embedded windows, text frames and the page settings as an edit.
#include "TextControl.h"

#include "DocumentLimits.h"
#include "EmbeddedWindows.h"
#include "PageLayout.h"
#include "PagePainter.h"
#include "TextFrames.h"
#include "TextProperties.h"

#include <platform/runtime/SafeResources.h>
#include <platform/runtime/Twips.h>

#include <QAbstractUndoItem>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// Keeps the header and footer documents beside the body text, lets one at a time be edited through
// a child TextControl laid over the page, and turns page setting and style edits into undo steps.
// activateHeaderFooter() opens and closes that child; placeHeaderFooterEditor() computes its
// rectangle from the page layout, zoom and scroll position, so it has to run again when one of
// these changes. m_activeHeaderFooter and m_headerFooterEditor change together, and the editor
// must let go of a part before that part is deleted. Embedded windows and text frames are handed
// on to m_windows and m_frames after the checks made here.
std::unique_ptr<QTextDocument> partLike(const QTextDocument &model)
{
    auto part = std::make_unique<SafeTextDocument>();
    part->setDefaultFont(model.defaultFont());
    part->setDocumentMargin(model.documentMargin());
    part->setIndentWidth(model.indentWidth());
    return part;
}

// A change of a setting that the document keeps beside its text (page settings, styles) as a
// step of the document's undo.
template<typename Value, void (TextControl::*Set)(const Value &)>
class SettingStep final : public QAbstractUndoItem
{
public:
    // Holds both values because appendUndoItem() does not run redo(): the caller has already
    // applied the new value when the step is made.
    SettingStep(TextControl &control, const Value &before, const Value &after)
        : m_control(&control)
        , m_before(before)
        , m_after(after)
    {}

    // Goes through the plain setter. editPageSettings() or editStyles() would append another step
    // in the middle of the undo.
    void undo() override
    {
        // The pointer turns null when the control is destroyed, and the step then does nothing.
        if (m_control)
            (m_control->*Set)(m_before);
    }

    void redo() override
    {
        if (m_control)
            (m_control->*Set)(m_after);
    }

private:
    QPointer<TextControl> m_control;
    Value m_before;
    Value m_after;
};

} // namespace

// ---- headers and footers ----

QTextDocument *TextControl::headerDocument(bool create)
{
    // Without create, a missing header stays missing and null is returned. The control owns the
    // part and may delete it in setHeaderFooter() or on a load, so callers should not keep the
    // pointer.
    if (!m_header && create) {
        m_header = partLike(*document()).release();
        m_header->setParent(this);
    }
    return m_header;
}

QTextDocument *TextControl::footerDocument(bool create)
{
    if (!m_footer && create) {
        m_footer = partLike(*document()).release();
        m_footer->setParent(this);
    }
    return m_footer;
}

// Until this part exists, headerFooterAt() answers with the ordinary header on the first page too.
QTextDocument *TextControl::firstHeaderDocument(bool create)
{
    if (!m_firstHeader && create) {
        m_firstHeader = partLike(*document()).release();
        m_firstHeader->setParent(this);
    }
    return m_firstHeader;
}

QTextDocument *TextControl::firstFooterDocument(bool create)
{
    if (!m_firstFooter && create) {
        m_firstFooter = partLike(*document()).release();
        m_firstFooter->setParent(this);
    }
    return m_firstFooter;
}

// The set is read from the parts that exist, not from a flag: a header and a first footer give
// Header | FirstFooter.
int TextControl::headerFooter() const
{
    return (m_header ? Header : 0) | (m_firstHeader ? FirstHeader : 0) | (m_footer ? Footer : 0)
           | (m_firstFooter ? FirstFooter : 0);
}

// Makes the existing parts match the bits in kinds: a missing part is created empty, a part whose
// bit is absent is deleted with its text, and the others keep their content. To add a footer, pass
// headerFooter() | Footer.
void TextControl::setHeaderFooter(int kinds)
{
    const struct
    {
        int kind;
        QTextDocument *TextControl::*part;
    } parts[] = {{Header, &TextControl::m_header},
                 {FirstHeader, &TextControl::m_firstHeader},
                 {Footer, &TextControl::m_footer},
                 {FirstFooter, &TextControl::m_firstFooter}};
    // Has to come before the loop, which may delete the document the open editor is showing.
    if ((kinds & m_activeHeaderFooter) == 0)
        activateHeaderFooter(0);
    for (const auto &p : parts) {
        // A reference to the member itself, so that the new or null pointer is stored in the
        // control.
        QTextDocument *&part = this->*(p.part);
        if ((kinds & p.kind) && !part) {
            part = partLike(*document()).release();
            part->setParent(this);
        } else if (!(kinds & p.kind) && part) {
            delete part;
            part = nullptr;
        }
    }
    viewport()->update();
}

namespace {

// The distance of a part, of a const or a changeable set; null for no part.
template<typename Distances>
auto distanceOf(Distances &distances, int kind) -> decltype(&distances.Header)
{
    switch (kind) {
    case TextControl::Header:
        return &distances.Header;
    case TextControl::FirstHeader:
        return &distances.FirstHeader;
    case TextControl::Footer:
        return &distances.Footer;
    case TextControl::FirstFooter:
        return &distances.FirstFooter;
    default:
        // Also reached by a combination such as Header | Footer. Reading then gives 0 and setting
        // is ignored.
        return nullptr;
    }
}

} // namespace

int TextControl::headerFooterDistance(int kind) const
{
    const int *distance = distanceOf(m_headerFooterDistances, kind);
    return distance ? *distance : 0;
}

void TextControl::setHeaderFooterDistance(int kind, int twips)
{
    int *distance = distanceOf(m_headerFooterDistances, kind);
    if (!distance)
        return;
    *distance = std::clamp(twips, 0, DocumentLimits::MaxPageTwips);
    // The distances go into the page parts that the editor's rectangle is computed from, so an
    // open editor moves along.
    placeHeaderFooterEditor();
    viewport()->update();
}

// Kind 0 closes the open editor and works in every view mode. Another kind needs an existing part,
// the page view and a control that is not itself a part editor; when refused, an editor already
// open stays as it is.
bool TextControl::activateHeaderFooter(int kind)
{
    QTextDocument *part = kind == Header        ? m_header
                          : kind == FirstHeader ? m_firstHeader
                          : kind == Footer      ? m_footer
                          : kind == FirstFooter ? m_firstFooter
                                                : nullptr;
    if (kind != 0 && (!part || m_viewMode != PageView || m_partEditor))
        return false;
    if (m_headerFooterEditor) {
        m_headerFooterEditor->hide();
        // Gives the editor a blank document of its own. deleteLater() keeps the editor alive until
        // the event loop runs, while the part may be deleted right after this call. The part
        // survives the exchange because its parent is this control, not the editor.
        m_headerFooterEditor->showDocument(nullptr);
        m_headerFooterEditor->deleteLater();
        m_headerFooterEditor = nullptr;
    }
    m_activeHeaderFooter = part ? kind : 0;
    if (part) {
        // The viewport must be the parent: memoControl() climbs two parents from a part editor to
        // find the memo whose size limits count for its text.
        auto *editor = new TextControl(viewport());
        editor->setObjectName(u"HeaderFooter"_s);
        editor->makePartEditor();
        editor->setFrameStyle(QFrame::Box | QFrame::Plain);
        editor->setLineWidth(1);
        editor->showDocument(part);
        editor->setZoom(m_zoom);
        editor->setEditMode(m_editMode);
        connect(editor, &TextControl::Change, this, &TextControl::Change);
        m_headerFooterEditor = editor;
        // Placed before scrolling, which reads the editor's geometry.
        placeHeaderFooterEditor();
        scrollToHeaderFooterEditor();
        editor->show();
        editor->setFocus();
    } else {
        setFocus();
    }
    viewport()->update();
    Q_EMIT EditingStateChanged();
    return true;
}

void TextControl::placeHeaderFooterEditor()
{
    if (!m_headerFooterEditor)
        return;
    const PageLayout &layout = pages();
    const PageParts parts = pageParts(document());
    const PagePainter painter(layout, parts);
    const bool first = m_activeHeaderFooter == FirstHeader || m_activeHeaderFooter == FirstFooter;
    // Turns the page number into an index: page 3 gives 2, and 0 stays at 0.
    int page = first ? 0 : std::max(0, currentPage() - 1);
    // With a first header and three pages, a caret on the first page puts the ordinary header's
    // editor on index 1. A document of one page has no such page and keeps index 0.
    if (!first && page == 0 && layout.pageCount() > 1
        && (m_activeHeaderFooter == Header ? m_firstHeader : m_firstFooter))
        page = 1; // the first page shows its own
    const bool header = m_activeHeaderFooter == Header || m_activeHeaderFooter == FirstHeader;
    const QRectF area = header ? painter.headerRect(page) : painter.footerRect(page);
    // Page coordinates are scaled first, then the scroll offset in pixels is taken off. With scale
    // 2, page at (10, 20), area at (5, 10) and scroll (0, 40), the result is (30, 20).
    const QPointF topLeft = (pageTopLeft(page) + area.topLeft()) * scale() - scrollOffset();
    m_headerFooterEditor->setGeometry(
            QRectF(topLeft, area.size() * scale()).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void TextControl::scrollToHeaderFooterEditor()
{
    // The part opened comes into view as a caret would: a footer sits a page below the top.
    const QRect shown = viewport()->rect();
    const QRect at = m_headerFooterEditor->geometry();
    // A part taller than the view could never fit, so it is left where it is, as is one already in
    // full view.
    if (at.height() > shown.height() || (at.top() >= shown.top() && at.bottom() <= shown.bottom()))
        return;
    const int margin = 8;
    // In a view 400 pixels high the bottom is 399: a footer ending at 900 scrolls by 509, a header
    // starting at -30 by -38.
    const int delta = at.top() < shown.top() ? at.top() - margin : at.bottom() - shown.bottom() + margin;
    m_viewScrollV->setValue(m_viewScrollV->value() + delta);
    // The geometry is in viewport pixels and is out of date once the scroll value has changed.
    placeHeaderFooterEditor();
}

// Gives the kind to pass to activateHeaderFooter(), or 0 in the text area, between the sheets and
// in a margin that has no part.
int TextControl::headerFooterAt(const QPointF &viewportPos) const
{
    const PageLayout &layout = pages();
    // The reverse of the conversion in placeHeaderFooterEditor(); both must change together.
    const QPointF unscaled = (viewportPos + scrollOffset()) / scale();
    for (int page = 0; page < layout.pageCount(); ++page) {
        const QRectF sheet(pageTopLeft(page), layout.pageSize());
        if (!sheet.contains(unscaled))
            continue;
        const qreal y = unscaled.y() - sheet.top();
        if (y < layout.margins().top())
            return page == 0 && m_firstHeader ? int(FirstHeader) : (m_header ? int(Header) : 0);
        if (y > sheet.height() - layout.margins().bottom())
            return page == 0 && m_firstFooter ? int(FirstFooter) : (m_footer ? int(Footer) : 0);
        return 0;
    }
    return 0;
}

// ---- page settings ----

void TextControl::editPageSettings(const PageSettings &page)
{
    // An unchanged value leaves no empty undo step and emits no Change.
    if (page == m_page || m_editMode != Editable)
        return;
    // Copied before the setter replaces m_page; the undo step needs the old value.
    const PageSettings before = m_page;
    setPageSettings(page);
    if (document()->isUndoRedoEnabled()) {
        document()->appendUndoItem(
                new SettingStep<PageSettings, &TextControl::setPageSettings>(*this, before, page));
    }
    Q_EMIT Change();
}

void TextControl::editStyles(const QList<TextStyle> &styles)
{
    if (styles == m_styles || m_editMode != Editable)
        return;
    const QList<TextStyle> before = m_styles;
    setStyles(styles);
    if (document()->isUndoRedoEnabled()) {
        document()->appendUndoItem(
                new SettingStep<QList<TextStyle>, &TextControl::setStyles>(*this, before, styles));
    }
    Q_EMIT Change();
}

// ---- embedded windows ----

int TextControl::objectInsertAsWindow(QWidget *window, int position)
{
    if (!window || m_partEditor || m_editMode != Editable)
        return 0;
    QTextCursor at = textCursor();
    // Affects just a copy of the caret, used to check the limits at the right place. In a text of
    // 120 characters, position 500 is checked at 120; a negative position means the caret.
    if (position >= 0)
        at.setPosition(std::clamp(position, 0, textLength()));
    DocumentAddition field;
    field.embeddedObjects = 1;
    // On refusal admits() has already reported the reason, so 0 is all that is left to return.
    if (!admits(at, field))
        return 0;
    return m_windows->insert(window, position);
}

bool TextControl::objectRemove(int objectId)
{
    if (m_windows->window(objectId))
        return m_windows->remove(objectId);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The image test is needed because the characters of embedded windows carry an
            // ObjectId as well.
            if (fragment.charFormat().isImageFormat()
                && fragment.charFormat().intProperty(TextProperty::ObjectId) == objectId) {
                QTextCursor cursor(document());
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + 1, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                // Leaves at once, as the removal has changed the blocks and fragments being
                // walked.
                return true;
            }
        }
    }
    return false;
}

QWidget *TextControl::objectWindow(int objectId) const
{
    return m_windows->window(objectId);
}

QList<int> TextControl::embeddedWindowIds() const
{
    return m_windows->ids();
}

// Runs in the order of embeddedWindowIds(). A window without a text document adds an empty string,
// so that the two lists keep matching by index.
QStringList TextControl::embeddedTexts() const
{
    QStringList texts;
    for (const int id : m_windows->ids()) {
        const QTextDocument *content = m_windows->content(id);
        texts.append(content ? content->toPlainText() : QString());
    }
    return texts;
}

// ---- text frames ----

int TextControl::textFrameInsert(int left,
                                 int top,
                                 int width,
                                 int height,
                                 int borderWidth,
                                 int distanceLeft,
                                 int distanceTop,
                                 int distanceRight,
                                 int distanceBottom)
{
    if (m_partEditor)
        return 0;
    // Only the position is held at 0 or above here; the sizes and distances go on as given.
    return m_frames->insert(TextFrameGeometry{std::max(0, left),
                                              std::max(0, top),
                                              width,
                                              height,
                                              borderWidth,
                                              distanceLeft,
                                              distanceTop,
                                              distanceRight,
                                              distanceBottom});
}

} // namespace qx::platform
