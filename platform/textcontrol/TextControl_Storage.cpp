// Saving and loading the content, the internal clipboard format and the exports.
#include "TextControl.h"

#include "DocumentContainer.h"
#include "DocumentLimits.h"
#include "EmbeddedWindows.h"
#include "FlowLayout.h"
#include "ForeignHtml.h"
#include "FormatRuns.h"
#include "ImageName.h"
#include "PagePainter.h"
#include "RtfWriter.h"
#include "TableEdges.h"
#include "TextControlError.h"
#include "TextFrames.h"
#include "TextPictures.h"
#include "TextProperties.h"
#include "TextTables.h"

#include <platform/print/PdfProtection.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/SafeResources.h>
#include <platform/runtime/Twips.h>

#include <QBuffer>
#include <QFontMetricsF>

#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPdfWriter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

bool isOwnFormat(int format)
{
    return format == TextControl::FormatStorageAnsi || format == TextControl::FormatOwn
           || format == TextControl::FormatStorageUnicode;
}

void raiseWhenRefused(const QString &refusal)
{
    if (!refusal.isEmpty())
        throw ComError(TextControlError::DocumentTooLarge,
                       u"The document cannot be read: %1."_s.arg(refusal),
                       u"TextControl"_s);
}

[[noreturn]] void raiseUnsupported(int format)
{
    throw ComError(TextControlError::UnsupportedFormat,
                   u"The document format %1 cannot be used by the text editor."_s.arg(format),
                   u"TextControl"_s);
}

// Whether the document's text runs surely past height pixels: each paragraph and each row of a
// table takes at least a line of the default font. Counting stops there.
bool surelyTallerThan(const QTextDocument &document, qreal height)
{
    const qreal line = QFontMetricsF(document.defaultFont()).height();
    if (line <= 0)
        return false;
    const qreal lines = height / line;
    qreal counted = 0;
    for (auto it = document.rootFrame()->begin(); !it.atEnd() && counted <= lines; ++it) {
        const auto *table = qobject_cast<const QTextTable *>(it.currentFrame());
        counted += table ? table->rows() : 1;
    }
    return counted > lines;
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QStringList imageNames(const QTextDocument &document)
{
    QStringList names;
    for (const QTextFormat &format : document.allFormats()) {
        if (format.isImageFormat())
            names.append(format.toImageFormat().name());
    }
    return names;
}

QString withoutPictures(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(QChar(TextProperty::AnchorMark));
    return text;
}

QString plainTextOf(const QTextDocument &document)
{
    return withoutPictures(document.toPlainText());
}

// Qt writes a paragraph with a line below it as the line alone and drops its text.
bool hasLinedText(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.length() > 1
            && block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            return true;
    return false;
}

// The HTML of a document in which such a line is an empty paragraph of its own behind the text.
QString htmlKeepingLinedParagraphs(const QTextDocument &document)
{
    if (!hasLinedText(document))
        return document.toHtml();
    std::unique_ptr<QTextDocument> copy(document.clone());
    for (QTextBlock block = copy->lastBlock(); block.isValid(); block = block.previous()) {
        QTextBlockFormat format = block.blockFormat();
        if (block.length() <= 1
            || !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            continue;
        const QTextLength rule = format.lengthProperty(
                QTextFormat::BlockTrailingHorizontalRulerWidth);
        format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        QTextCursor edit(block);
        edit.setBlockFormat(format);
        edit.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat line;
        line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, rule);
        edit.insertBlock(line);
    }
    return copy->toHtml();
}

QString htmlOf(const QTextDocument &document, const QHash<QString, QByteArray> &images)
{
    QString html = htmlKeepingLinedParagraphs(document);
    QMimeDatabase mimeTypes;
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        const QString uri = u"data:%1;base64,%2"_s.arg(mimeTypes.mimeTypeForData(it.value()).name(),
                                                       QString::fromLatin1(it.value().toBase64()));
        html.replace(u"src=\""_s + it.key() + u'"', u"src=\""_s + uri + u'"');
    }
    html.remove(QChar(TextProperty::AnchorMark));
    return html;
}

std::unique_ptr<QTextDocument> emptyDocumentLike(const QTextDocument &model)
{
    auto document = std::make_unique<SafeTextDocument>();
    document->setDefaultFont(model.defaultFont());
    document->setDocumentMargin(model.documentMargin());
    document->setIndentWidth(model.indentWidth());
    return document;
}

// Pictures of an imported HTML text given as data: URIs become pictures of our own store.
void adoptDataUriImages(QTextDocument &document, QHash<QString, QByteArray> &images)
{
    FormatRuns renamed;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!fragment.charFormat().isImageFormat() || !format.name().startsWith(u"data:"_s))
                continue;
            const qsizetype comma = format.name().indexOf(u',');
            if (comma < 0 || !format.name().left(comma).endsWith(u";base64"_s))
                continue;
            const QByteArray bytes = QByteArray::fromBase64(format.name().mid(comma + 1).toLatin1());
            const QString name = imageResourceName(bytes);
            images.insert(name, bytes);
            document.addResource(QTextDocument::ImageResource, QUrl(name), bytes);
            format.setName(name);
            renamed.append({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    QTextCursor cursor(&document);
    ApplyFormatRuns(cursor, renamed);
}

// Qt lays out a paragraph as a whole, for minutes when it is long: a document of another
// program goes on in a new paragraph past the length that stored documents keep to.
void splitLongParagraphs(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        while (block.length() - 1 > DocumentLimits::MaxParagraphLength) {
            int at = block.position() + int(DocumentLimits::MaxParagraphLength);
            if (document.characterAt(at).isLowSurrogate())
                --at;
            QTextCursor cursor(&document);
            cursor.setPosition(at);
            cursor.insertBlock(block.blockFormat(), cursor.charFormat());
            block = cursor.block();
        }
    }
}

} // namespace

QVariant TextControl::loadResource(int, const QUrl &name)
{
    return safeResource(name);
}

QList<const QTextDocument *> TextControl::storedParts() const
{
    QList<const QTextDocument *> parts{document(), m_header, m_footer, m_firstHeader, m_firstFooter};
    for (const int id : m_windows->ids())
        parts.append(m_windows->content(id));
    parts.append(m_frames->contents());
    parts.removeAll(nullptr);
    return parts;
}

QString TextControl::budgetRefusal(const QTextCursor &at, const DocumentAddition &addition) const
{
    const TextControl &memo = memoControl();
    if (&memo != this)
        return memo.budgetRefusal(at, addition);
    return DocumentContainer::refusal(storedParts(), int(m_frames->ids().size()), at, addition);
}

TextControl &TextControl::memoControl() const
{
    // A frame's or input field's editor lies on its memo's view; its text is one of the memo's.
    if (m_partEditor && parentWidget()) {
        if (auto *memo = qobject_cast<TextControl *>(parentWidget()->parentWidget()))
            return *memo;
    }
    return const_cast<TextControl &>(*this);
}

bool TextControl::admits(const QTextCursor &at, const DocumentAddition &addition)
{
    const QString refusal = budgetRefusal(at, addition);
    if (refusal.isEmpty()) {
        showScrollBarAhead(addition);
        layOutAhead(at, addition);
        return true;
    }
    reportRefusal(refusal);
    return false;
}

void TextControl::layOutAhead(const QTextCursor &at, const DocumentAddition &addition)
{
    // Before the edit: Qt's layout would lay out what it brings once before any switch.
    if (qobject_cast<FlowLayout *>(document()->documentLayout()))
        return;
    FlowLayout::TableLoad load = FlowLayout::LoadOf(*document());
    const int around = FlowLayout::TablesAround(at.currentFrame());
    load.cells += qint64(addition.tableRows) * addition.tableColumns;
    if (addition.tableRows > 0 && !addition.growsTable)
        load.depth = std::max(load.depth, around + 1);
    if (addition.content) {
        const FlowLayout::TableLoad brought = FlowLayout::LoadOf(*addition.content);
        load.cells += brought.cells;
        if (brought.depth > 0)
            load.depth = std::max(load.depth, around + brought.depth);
    }
    if (FlowLayout::Suits(load))
        switchLayout();
}

void TextControl::showScrollBarAhead(const DocumentAddition &addition)
{
    if (verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded || verticalScrollBar()->isVisible())
        return;
    const qreal height = viewport()->height() / scale();
    const qreal line = QFontMetricsF(document()->defaultFont()).height();
    const bool taller = (addition.content && surelyTallerThan(*addition.content, height))
                        || (!addition.growsTable && line > 0 && addition.tableRows > height / line);
    if (!taller)
        return;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Back to as needed once the edit is laid out, when the bar stays because it is needed.
    QTimer::singleShot(0, this, [this] {
        if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    });
}

void TextControl::reportRefusal(const QString &refusal)
{
    bool cancelDisplay = false;
    const QString message = u"This cannot be added to the text: %1."_s.arg(refusal);
    Q_EMIT memoControl().Error(TextControlError::DocumentTooLarge, message, cancelDisplay);
    if (!cancelDisplay)
        qWarning("TextControl: %s", qPrintable(message));
}

DocumentParts TextControl::partsToSave(const QTextDocument *body, bool selectionOnly) const
{
    DocumentParts parts;
    parts.Body = body;
    parts.Page = m_page;
    parts.Distances = m_headerFooterDistances;
    parts.PageColor = m_pageColor;
    parts.Styles = m_styles;
    if (!selectionOnly) {
        parts.Header = m_header;
        parts.Footer = m_footer;
        parts.FirstHeader = m_firstHeader;
        parts.FirstFooter = m_firstFooter;
        parts.Frames = m_frames->partsToSave();
    }
    // The texts of the input fields that the saved body holds.
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() != TextProperty::EmbeddedObjectType)
                continue;
            const int id = format.intProperty(TextProperty::ObjectId);
            if (const QTextDocument *content = m_windows->content(id))
                parts.Embedded[id] = content;
        }
    }
    parts.Images = collectImages();
    return parts;
}

PageParts TextControl::pageParts(const QTextDocument *body) const
{
    PageParts parts;
    parts.Body = body;
    parts.Header = m_header;
    parts.Footer = m_footer;
    parts.FirstHeader = m_firstHeader;
    parts.FirstFooter = m_firstFooter;
    parts.Frames = m_frames->partsToPaint();
    parts.Distances = m_headerFooterDistances;
    parts.Paper = palette().color(QPalette::Base);
    return parts;
}

QHash<QString, QByteArray> TextControl::collectImages() const
{
    // Pictures that came in through Qt's own paths (HTML paste) are resources without bytes
    // of ours: they are encoded once and kept.
    for (const QTextDocument *part : storedParts()) {
        if (!part)
            continue;
        for (const QString &name : imageNames(*part)) {
            if (m_images.contains(name))
                continue;
            const QVariant resource = part->resource(QTextDocument::ImageResource, QUrl(name));
            if (resource.userType() == QMetaType::QByteArray)
                m_images.insert(name, resource.toByteArray());
            else if (resource.userType() == QMetaType::QImage)
                m_images.insert(name, encodePng(resource.value<QImage>()));
            else if (resource.userType() == QMetaType::QPixmap)
                m_images.insert(name, encodePng(resource.value<QPixmap>().toImage()));
        }
    }
    return m_images;
}

QByteArray TextControl::saveToMemory(int format, bool selectionOnly) const
{
    std::unique_ptr<QTextDocument> selection;
    const QTextDocument *body = document();
    if (selectionOnly) {
        selection = emptyDocumentLike(*document());
        QTextCursor(selection.get()).insertFragment(textCursor().selection());
        body = selection.get();
    }
    switch (format) {
    case FormatText:
        return plainTextOf(*body).toUtf8();
    case FormatHtml:
        return htmlOf(*body, collectImages()).toUtf8();
    case FormatRtf:
        return RtfWriter::Write(partsToSave(body, selectionOnly));
    case FormatPdf:
        if (selectionOnly)
            raiseUnsupported(format);
        return print::ProtectPdf(pdfOf(), m_pdfSecurity);
    case FormatStorageAnsi:
    case FormatOwn:
    case FormatStorageUnicode:
        return DocumentContainer::save(partsToSave(body, selectionOnly), format);
    default:
        raiseUnsupported(format);
    }
}

QByteArray TextControl::pdfOf() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(u"Quillbox"_s);
        if (!print(writer))
            throw ComError(TextControlError::InvalidDocument,
                           u"The PDF document could not be written."_s,
                           u"TextControl"_s);
    }
    return bytes;
}

DocumentContent TextControl::foreignContent(const QString &text, int format) const
{
    DocumentContent content;
    content.Body = emptyDocumentLike(*document());
    content.Body->setUndoRedoEnabled(false);
    if (format == FormatText) {
        content.Body->setPlainText(text);
    } else {
        raiseWhenRefused(ForeignHtml::Refusal(text));
        content.Body->setHtml(text);
        adoptDataUriImages(*content.Body, content.Images);
    }
    splitLongParagraphs(*content.Body);
    DocumentAddition whole;
    whole.content = content.Body.get();
    raiseWhenRefused(DocumentContainer::refusal({}, /*textFrames*/ 0, QTextCursor(), whole));
    content.Page = m_page;
    return content;
}

void TextControl::loadFromMemory(const QByteArray &bytes, int format)
{
    DocumentContent content;
    if (isOwnFormat(format))
        content = DocumentContainer::load(bytes);
    else if (format == FormatText || format == FormatHtml)
        content = foreignContent(QString::fromUtf8(bytes), format);
    else
        raiseUnsupported(format);
    applyContent(std::move(content));
}

TextControl::StoredText TextControl::storedFromPlainText(const QString &text, int format) const
{
    if (!isOwnFormat(format))
        raiseUnsupported(format);
    const DocumentContent content = foreignContent(text, FormatText);
    // What a reset control holds besides the loaded text: its page settings, nothing else.
    DocumentParts parts;
    parts.Body = content.Body.get();
    parts.Page = content.Page;
    return {DocumentContainer::save(parts, format, DocumentContainer::Compression::Stored),
            plainTextOf(*content.Body)};
}

int TextControl::contentWidth() const
{
    ensureLaidOut();
    const auto *layout = qobject_cast<const FlowLayout *>(document()->documentLayout());
    const qreal ideal = layout ? layout->idealWidth() : document()->idealWidth();
    const qreal width = ideal - 2 * document()->documentMargin();
    return int(std::lround(std::max(0.0, width) * TwipsPerPixel));
}

void TextControl::resetContents()
{
    DocumentContent content;
    content.Body = emptyDocumentLike(*document());
    content.Page = m_page;
    applyContent(std::move(content));
}

void TextControl::applyContent(DocumentContent &&content)
{
    const bool recording = undoRecording();
    QTextDocument *next = content.Body.release();
    // Table ids are set before the document has a layout and an undo stack: a format set
    // later would lay the whole document out a second time and be an undo step of its own.
    m_tables->renumber(*next, /*allNew*/ false);
    next->setParent(this);
    next->setUndoRedoEnabled(recording);
    next->setModified(false);

    m_loading = true;
    m_undoGroupDepth = 0;
    m_undoGroupCursor = QTextCursor();
    activateHeaderFooter(0);
    m_windows->reset(std::move(content.Embedded));
    QPointer<QTextDocument> previous = document();
    // Laid out once, at the width the view gives it: a document without a page size is not
    // laid out when it gets its layout, only when the view sets the width (a table is laid
    // out as a whole each time).
    m_page = content.Page;
    next->setPageSize(QSizeF(0, 0));
    // The scroll bar stays as it is until updateView() below: one that went with the
    // document before and came back with this one would lay it out twice more. A document
    // that surely needs it gets it before its layout, which then is the only one.
    if (m_viewScrollV && verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded) {
        const bool needed = verticalScrollBar()->isVisible()
                            || surelyTallerThan(*next, viewport()->height() / scale());
        setVerticalScrollBarPolicy(needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    // The input fields' characters take their size from the handler: registered before the
    // view lays the document out, or a visible editor lays them out with no size at all.
    FlowLayout::InstallIfSuited(*next);
    m_windows->attach(*next);
    setDocument(next);
    if (previous && previous->parent() == this)
        releaseDocument(previous.data());
    connectDocument();

    for (QTextDocument **part : {&m_header, &m_footer, &m_firstHeader, &m_firstFooter})
        delete *part;
    m_header = content.Header.release();
    m_footer = content.Footer.release();
    m_firstHeader = content.FirstHeader.release();
    m_firstFooter = content.FirstFooter.release();
    for (QTextDocument *part : {m_header, m_footer, m_firstHeader, m_firstFooter}) {
        if (part) {
            part->setParent(this);
            TextPictures::attach(*part);
        }
    }
    m_headerFooterDistances = content.Distances;
    m_pageColor = content.PageColor;
    m_images = std::move(content.Images);
    m_styles = std::move(content.Styles);
    m_currentField = 0;
    renumberAfterLoad();
    m_frames->reset(std::move(content.Frames));
    m_frames->setUndoRecording(recording);
    m_windows->reconcile();
    applyEditMode();
    updateView();
    m_loading = false;
    Q_EMIT ViewChanged();
}

void TextControl::releaseDocument(QTextDocument *document)
{
    // A large memo leaves its text, layout and undo steps in many small blocks that the
    // allocator keeps for itself; handing them back keeps a long session from growing.
    constexpr int LargeDocument = 64 * 1024;
    const bool large = document->characterCount() > LargeDocument;
    delete document;
#ifdef __GLIBC__
    if (large)
        malloc_trim(0);
#else
    Q_UNUSED(large);
#endif
}

void TextControl::connectDocument()
{
    QTextDocument *current = document();
    FlowLayout::InstallIfSuited(*current);
    connectLayout();
    applyControlChars();
    connect(current, &QTextDocument::contentsChange, this, &TextControl::onContentsChange);
    connect(current, &QTextDocument::contentsChanged, this, &TextControl::switchLayoutWhenSuited);
}

void TextControl::connectLayout()
{
    QTextDocument *current = document();
    m_windows->attach(*current);
    TextPictures::attach(*current);
    QAbstractTextDocumentLayout *layout = current->documentLayout();
    // Many edits in a row (a load, a paste, a replace-all) bring the view up to date once.
    connect(layout, &QAbstractTextDocumentLayout::update, this, [this] {
        invalidatePages();
        if (customView())
            viewport()->update();
        scheduleViewUpdate(false);
    });
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        invalidatePages();
        scheduleViewUpdate(false);
    });
}

void TextControl::switchLayoutWhenSuited()
{
    if (!qobject_cast<FlowLayout *>(document()->documentLayout()) && FlowLayout::Suits(*document()))
        switchLayout();
}

void TextControl::switchLayout()
{
    if (m_layoutSwitching)
        return;
    m_layoutSwitching = true;
    FlowLayout::Install(*document());
    connectLayout();
    m_layoutSwitching = false;
}

void TextControl::onContentsChange(int from, int removed, int added)
{
    Q_UNUSED(removed);
    invalidatePages();
    if (!m_partEditor)
        m_windows->reconcileChange(from, added);
}

void TextControl::placeOverlays()
{
    if (m_partEditor)
        return;
    m_windows->place();
    m_frames->place();
    placeHeaderFooterEditor();
}

void TextControl::makePartEditor()
{
    m_partEditor = true;
    updateView();
}

void TextControl::adoptDocument(std::unique_ptr<QTextDocument> content)
{
    if (!content)
        return;
    content->setParent(this);
    content->setUndoRedoEnabled(undoRecording());
    QPointer<QTextDocument> previous = document();
    m_loading = true;
    setDocument(content.release());
    if (previous && previous->parent() == this)
        delete previous.data();
    connectDocument();
    renumberAfterLoad();
    applyEditMode();
    m_loading = false;
}

void TextControl::showDocument(QTextDocument *shown)
{
    QPointer<QTextDocument> previous = document();
    m_loading = true;
    setDocument(shown ? shown : new SafeTextDocument(this));
    if (previous && previous->parent() == this && previous != document())
        delete previous.data();
    connectDocument();
    applyEditMode();
    m_loading = false;
}

void TextControl::renumberAfterLoad()
{
    int field = 0;
    int object = 0;
    // Only text of a format that carries an id can raise them: without such a format the walk
    // through all of the text is left out.
    const QList<QTextFormat> formats = document()->allFormats();
    const bool carriesIds = std::any_of(formats.cbegin(), formats.cend(), [](const QTextFormat &f) {
        return f.hasProperty(TextProperty::FieldId) || f.hasProperty(TextProperty::ObjectId);
    });
    for (QTextBlock block = document()->begin(); carriesIds && block.isValid();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            field = std::max(field, format.intProperty(TextProperty::FieldId));
            object = std::max(object, format.intProperty(TextProperty::ObjectId));
        }
    }
    m_nextFieldId = field + 1;
    m_nextObjectId = std::max(m_nextObjectId, object + 1);
}

void TextControl::renumberIds(QTextDocument &pasted, QHash<int, int> *objectIds)
{
    // Pasted fields and pictures get ids of their own, so that a field pasted twice is two
    // fields; runs of one field keep one id.
    QHash<int, int> fields;
    FormatRuns changes;
    for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const int field = format.intProperty(TextProperty::FieldId);
            const int object = format.intProperty(TextProperty::ObjectId);
            if (field == 0 && object == 0)
                continue;
            if (field != 0) {
                auto mapped = fields.constFind(field);
                if (mapped == fields.cend())
                    mapped = fields.insert(field, m_nextFieldId++);
                format.setProperty(TextProperty::FieldId, *mapped);
            }
            if (object != 0) {
                const int renumbered = m_nextObjectId++;
                format.setProperty(TextProperty::ObjectId, renumbered);
                (*objectIds)[object] = renumbered;
            }
            changes.append({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    QTextCursor cursor(&pasted);
    ApplyFormatRuns(cursor, changes);
    m_tables->renumber(pasted, /*allNew*/ true);
}

QString TextControl::plainTextExport() const
{
    return plainTextOf(*document());
}

QString TextControl::htmlExport() const
{
    return htmlOf(*document(), collectImages());
}

namespace {

// The HTML of document whose pictures (images, by resource name) become files beside it.
QString htmlWithPictureFiles(const QTextDocument &document,
                             const QHash<QString, QByteArray> &images,
                             const QString &baseName,
                             QHash<QString, QByteArray> &pictures)
{
    QString html = htmlKeepingLinedParagraphs(document);
    QMimeDatabase mimeTypes;
    int number = 0;
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        const QString source = u"src=\""_s + it.key() + u'"';
        if (!html.contains(source))
            continue;
        const QString suffix = mimeTypes.mimeTypeForData(it.value()).preferredSuffix();
        const QString name = baseName + u'_' + QString::number(++number)
                             + (suffix.isEmpty() ? QString() : u'.' + suffix);
        pictures.insert(name, it.value());
        html.replace(source, u"src=\""_s + QString(QUrl::toPercentEncoding(name)) + u'"');
    }
    html.remove(QChar(TextProperty::AnchorMark));
    return html;
}

// A document in an own format as it is stored, without a view.
DocumentContent storedContent(const QByteArray &bytes, int format)
{
    if (!isOwnFormat(format))
        raiseUnsupported(format);
    return DocumentContainer::load(bytes);
}

} // namespace

QString TextControl::htmlExportWithPictureFiles(const QString &baseName,
                                                QHash<QString, QByteArray> &pictures) const
{
    return htmlWithPictureFiles(*document(), collectImages(), baseName, pictures);
}

QString TextControl::StoredPlainText(const QByteArray &bytes, int format)
{
    return plainTextOf(*storedContent(bytes, format).Body);
}

QString TextControl::StoredHtmlWithPictureFiles(const QByteArray &bytes,
                                                int format,
                                                const QString &baseName,
                                                QHash<QString, QByteArray> &pictures)
{
    const DocumentContent content = storedContent(bytes, format);
    return htmlWithPictureFiles(*content.Body, content.Images, baseName, pictures);
}

// ---- clipboard ----

QMimeData *TextControl::createMimeDataFromSelection() const
{
    // Our own copy keeps fields, pictures and every format; other programs read the HTML or
    // the text. (Qt's own mime data lists a fixed set of formats and would hide ours.)
    const QTextDocumentFragment selection = textCursor().selection();
    auto *data = new QMimeData;
    data->setText(withoutPictures(selection.toPlainText()));
    SafeTextDocument selected;
    QTextCursor(&selected).insertFragment(selection);
    data->setHtml(hasLinedText(selected) ? htmlKeepingLinedParagraphs(selected)
                                         : selection.toHtml());
    try {
        data->setData(QString::fromLatin1(InternalMimeType), saveToMemory(FormatOwn, true));
    } catch (const ComError &) {
        // A selection too large for the own format still goes out as HTML and text.
    }
    return data;
}

bool TextControl::insertOwnDocument(const QByteArray &bytes, QTextCursor &cursor)
{
    DocumentContent pasted = DocumentContainer::load(bytes);
    DocumentAddition addition;
    addition.content = pasted.Body.get();
    for (const QByteArray &image : std::as_const(pasted.Images))
        addition.bytes += image.size();
    if (!admits(cursor, addition))
        return false;
    QHash<int, int> objectIds;
    renumberIds(*pasted.Body, &objectIds);
    for (auto &[id, content] : pasted.Embedded) {
        if (objectIds.contains(id))
            m_windows->expect(objectIds.value(id), std::move(content));
    }
    for (auto it = pasted.Images.cbegin(); it != pasted.Images.cend(); ++it) {
        m_images.insert(it.key(), it.value());
        document()->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    }
    cursor.insertFragment(QTextDocumentFragment(pasted.Body.get()));
    setTextCursor(cursor);
    return true;
}

bool TextControl::insertFromMemory(const QByteArray &bytes)
{
    if (m_editMode != Editable)
        return false;
    QTextCursor cursor = textCursor();
    return insertOwnDocument(bytes, cursor);
}

void TextControl::insertForeign(const QMimeData &source, QTextCursor &cursor)
{
    // As QTextEdit would insert it, but read within the limits and checked before the text
    // changes: nothing of a refused drop or paste arrives.
    QTextDocumentFragment fragment;
    DocumentAddition addition;
    QTextDocument read;
    if (source.hasHtml() && acceptRichText()) {
        const QString html = source.html();
        if (const QString refusal = ForeignHtml::Refusal(html); !refusal.isEmpty()) {
            reportRefusal(refusal);
            return;
        }
        QTextCursor(&read).insertFragment(QTextDocumentFragment::fromHtml(html, document()));
        TableEdges::AdoptAll(read);
        fragment = QTextDocumentFragment(&read);
        addition.content = &read;
    } else if (const QString text = source.text(); !text.isNull()) {
        fragment = QTextDocumentFragment::fromPlainText(text);
        addition.bytes = qint64(text.size()) * 3;
    } else {
        return;
    }
    if (!admits(cursor, addition))
        return;
    cursor.insertFragment(fragment);
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool TextControl::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(QString::fromLatin1(InternalMimeType)) || source->hasImage()
           || QTextEdit::canInsertFromMimeData(source);
}

void TextControl::insertFromMimeData(const QMimeData *source)
{
    if (m_editMode == ReadOnly)
        return;
    QTextCursor cursor = textCursor();
    if (m_editMode == ReadAndSelect) {
        // Locked text: plain text into an input field, nothing elsewhere.
        FieldRange field;
        if (source->hasText()
            && lockedEditAllowed(cursor.selectionStart(), cursor.selectionEnd(), true, &field)) {
            cursor.insertText(TextProperty::singleParagraph(source->text()),
                              charFormatAt(field.start));
            setTextCursor(cursor);
        }
        return;
    }
    // An event handler: what cannot be read is reported, and the plainer forms that came
    // with it are used instead.
    try {
        const QString internal = QString::fromLatin1(InternalMimeType);
        if (source->hasFormat(internal)) {
            insertOwnDocument(source->data(internal), cursor);
            return;
        }
        if (source->hasImage() && !source->hasHtml()) {
            const QImage image = qvariant_cast<QImage>(source->imageData());
            if (!image.isNull()) {
                imageInsert(encodePng(image));
                return;
            }
        }
    } catch (const ComError &error) {
        bool cancelDisplay = false;
        Q_EMIT Error(error.Number, error.Description, cancelDisplay);
        if (!cancelDisplay)
            qWarning("TextControl: %s", qPrintable(error.Description));
    }
    insertForeign(*source, cursor);
}

} // namespace qx::platform
