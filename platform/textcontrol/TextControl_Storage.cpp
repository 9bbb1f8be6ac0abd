// Saving and loading the content, the internal clipboard format and the exports.
#include "TextControl.h"

#include "DocumentContainer.h"
#include "FormatRuns.h"
#include "ImageName.h"
#include "TextControlError.h"
#include "TextProperties.h"

#include <platform/runtime/ComError.h>

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

bool isOwnFormat(int format)
{
    return format == TextControl::FormatStorageAnsi || format == TextControl::FormatOwn
           || format == TextControl::FormatStorageUnicode;
}

[[noreturn]] void raiseUnsupported(int format)
{
    throw ComError(TextControlError::UnsupportedFormat,
                   u"The document format %1 cannot be used by the text editor."_s.arg(format),
                   u"TextControl"_s);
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
    return text;
}

QString plainTextOf(const QTextDocument &document)
{
    return withoutPictures(document.toPlainText());
}

QString htmlOf(const QTextDocument &document, const QHash<QString, QByteArray> &images)
{
    QString html = document.toHtml();
    QMimeDatabase mimeTypes;
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        const QString uri = u"data:%1;base64,%2"_s.arg(mimeTypes.mimeTypeForData(it.value()).name(),
                                                       QString::fromLatin1(it.value().toBase64()));
        html.replace(u"src=\""_s + it.key() + u'"', u"src=\""_s + uri + u'"');
    }
    return html;
}

std::unique_ptr<QTextDocument> emptyDocumentLike(const QTextDocument &model)
{
    auto document = std::make_unique<QTextDocument>();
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

} // namespace

QHash<QString, QByteArray> TextControl::collectImages() const
{
    // Pictures that came in through Qt's own paths (HTML paste) are resources without bytes
    // of ours: they are encoded once and kept.
    for (const QTextDocument *part : {document(), m_header, m_footer}) {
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
    case FormatStorageAnsi:
    case FormatOwn:
    case FormatStorageUnicode: {
        DocumentParts parts;
        parts.Body = body;
        parts.Header = selectionOnly ? nullptr : m_header;
        parts.Footer = selectionOnly ? nullptr : m_footer;
        parts.Page = m_page;
        parts.PageColor = m_pageColor;
        parts.Images = collectImages();
        return DocumentContainer::save(parts, format);
    }
    default:
        raiseUnsupported(format);
    }
}

void TextControl::loadFromMemory(const QByteArray &bytes, int format)
{
    DocumentContent content;
    if (isOwnFormat(format)) {
        content = DocumentContainer::load(bytes);
    } else if (format == FormatText || format == FormatHtml) {
        content.Body = emptyDocumentLike(*document());
        content.Body->setUndoRedoEnabled(false);
        if (format == FormatText) {
            content.Body->setPlainText(QString::fromUtf8(bytes));
        } else {
            content.Body->setHtml(QString::fromUtf8(bytes));
            adoptDataUriImages(*content.Body, content.Images);
        }
        content.Page = m_page;
    } else {
        raiseUnsupported(format);
    }
    applyContent(std::move(content));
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
    next->setParent(this);
    next->setUndoRedoEnabled(recording);
    next->setModified(false);

    m_loading = true;
    m_undoGroupDepth = 0;
    m_undoGroupCursor = QTextCursor();
    QPointer<QTextDocument> previous = document();
    setDocument(next);
    if (previous && previous->parent() == this)
        delete previous.data();

    delete m_header;
    delete m_footer;
    m_header = content.Header.release();
    m_footer = content.Footer.release();
    for (QTextDocument *part : {m_header, m_footer}) {
        if (part)
            part->setParent(this);
    }
    m_page = content.Page;
    m_pageColor = content.PageColor;
    m_images = std::move(content.Images);
    m_currentField = 0;
    renumberAfterLoad();
    applyEditMode();
    m_loading = false;
}

void TextControl::renumberAfterLoad()
{
    int field = 0;
    int object = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            field = std::max(field, format.intProperty(TextProperty::FieldId));
            object = std::max(object, format.intProperty(TextProperty::ObjectId));
        }
    }
    m_nextFieldId = field + 1;
    m_nextObjectId = object + 1;
}

void TextControl::renumberIds(QTextDocument &pasted)
{
    // Pasted fields and pictures get ids of their own, so that a field pasted twice is two
    // fields; runs of one field keep one id.
    QHash<int, int> fields;
    QHash<int, int> objects;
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
            if (object != 0)
                format.setProperty(TextProperty::ObjectId, m_nextObjectId++);
            changes.append({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    QTextCursor cursor(&pasted);
    ApplyFormatRuns(cursor, changes);
}

QString TextControl::plainTextExport() const
{
    return plainTextOf(*document());
}

QString TextControl::htmlExport() const
{
    return htmlOf(*document(), collectImages());
}

QTextDocument *TextControl::headerDocument(bool create)
{
    if (!m_header && create) {
        m_header = emptyDocumentLike(*document()).release();
        m_header->setParent(this);
    }
    return m_header;
}

QTextDocument *TextControl::footerDocument(bool create)
{
    if (!m_footer && create) {
        m_footer = emptyDocumentLike(*document()).release();
        m_footer->setParent(this);
    }
    return m_footer;
}

// ---- clipboard ----

QMimeData *TextControl::createMimeDataFromSelection() const
{
    // Our own copy keeps fields, pictures and every format; other programs read the HTML or
    // the text. (Qt's own mime data lists a fixed set of formats and would hide ours.)
    const QTextDocumentFragment selection = textCursor().selection();
    auto *data = new QMimeData;
    data->setText(withoutPictures(selection.toPlainText()));
    data->setHtml(selection.toHtml());
    try {
        data->setData(QString::fromLatin1(InternalMimeType), saveToMemory(FormatOwn, true));
    } catch (const ComError &) {
        // A selection too large for the own format still goes out as HTML and text.
    }
    return data;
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
            DocumentContent pasted = DocumentContainer::load(source->data(internal));
            renumberIds(*pasted.Body);
            for (auto it = pasted.Images.cbegin(); it != pasted.Images.cend(); ++it) {
                m_images.insert(it.key(), it.value());
                document()->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
            }
            cursor.insertFragment(QTextDocumentFragment(pasted.Body.get()));
            setTextCursor(cursor);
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
    QTextEdit::insertFromMimeData(source);
}

} // namespace qx::platform
