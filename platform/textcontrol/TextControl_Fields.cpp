// Fields, tables, pictures and the editing rules of the field lock.
#include "TextControl.h"

#include "DocumentContainer.h"
#include "DocumentLimits.h"
#include "FormatRuns.h"
#include "ImageName.h"
#include "TextControlError.h"
#include "TextFrames.h"
#include "TextProperties.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/OutsideFile.h>

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QVarLengthArray>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// A field is not an object of its own: it is a run of characters whose formats carry these
// properties, tied together by the id. Clearing all four turns field text into plain text without
// touching its font or colour. A missing id reads as 0, so 0 stands for no field throughout.
constexpr int FieldProperties[] = {TextProperty::FieldId,
                                   TextProperty::FieldKind,
                                   TextProperty::FieldData,
                                   TextProperty::FieldSetting};

// Works on a copy of the format, so font, colour and other properties of the run stay as they
// were.
QTextCharFormat withoutField(QTextCharFormat format)
{
    for (int property : FieldProperties)
        format.clearProperty(property);
    return format;
}

} // namespace

// Gives the format of the character that starts at the position, whereas a cursor's charFormat
// looks at the character before it. A negative position and a paragraph's end belong to no
// fragment and give an empty format, so a failed search's -1 can be passed in unchecked.
QTextCharFormat TextControl::charFormatAt(int position) const
{
    if (position < 0)
        return {};
    const QTextBlock block = document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            return fragment.charFormat();
    }
    return {};
}

// Qt starts a new fragment wherever the format changes, so a field with one bold word has several.
// This finds the fragment at the position and widens it over neighbours with the same id. With
// fragments 10 to 14, 14 to 18 and 18 to 20 and ids 3, 3 and 0, position 15 gives id 3, start 10
// and end 18; the end is exclusive. The search stays within one paragraph.
TextControl::FieldRange TextControl::fieldRangeAt(int position) const
{
    if (position < 0)
        return {};
    struct Piece
    {
        int start, end, id;
    };
    QVarLengthArray<Piece, 32> pieces;
    qsizetype hit = -1;
    const QTextBlock block = document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        pieces.append({fragment.position(),
                       fragment.position() + fragment.length(),
                       fragment.charFormat().intProperty(TextProperty::FieldId)});
        if (fragment.contains(position))
            hit = pieces.size() - 1;
    }
    // The index is tested first, because a position at the paragraph's end lies in no fragment and
    // leaves it at -1.
    if (hit < 0 || pieces[hit].id == 0)
        return {};
    const int id = pieces[hit].id;
    qsizetype first = hit;
    qsizetype last = hit;
    // Only adjoining pieces are joined: if other text lies between two runs with the same id, they
    // count as separate ranges.
    while (first > 0 && pieces[first - 1].id == id)
        --first;
    while (last + 1 < pieces.size() && pieces[last + 1].id == id)
        ++last;
    return {id, pieces[first].start, pieces[last].end};
}

// Walks the document from its start, so the first run wins when an id occurs more than once. Ids
// of 0 and below are turned away up front, since 0 would match the first fragment of plain text.
TextControl::FieldRange TextControl::fieldRangeById(int fieldId) const
{
    if (fieldId <= 0)
        return {};
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().intProperty(TextProperty::FieldId) == fieldId)
                return fieldRangeAt(fragment.position());
        }
    }
    return {};
}

// Only the id of the current field is remembered. Its range is looked up anew on each call, so
// edits that shift the text leave no stale positions; a field that has gone gives id 0.
TextControl::FieldRange TextControl::currentFieldRange() const
{
    return fieldRangeById(m_currentField);
}

// The character behind the caret is asked first and the one before it second, so between two
// adjoining fields the later one wins. For a field from 10 to 18, a caret at 18 still reports that
// field if no other starts there.
int TextControl::fieldAtInputPos() const
{
    const QTextCursor cursor = textCursor();
    const int position = cursor.position();
    if (const FieldRange range = fieldRangeAt(position); range.id != 0)
        return range.id;
    // The caret right behind a field's last character is still in the field.
    if (position > cursor.block().position())
        return fieldRangeAt(position - 1).id;
    return 0;
}

// Takes the id from the range found and not from the argument, so an id that is not in the text
// leaves no field current.
void TextControl::setFieldCurrent(int fieldId)
{
    m_currentField = fieldRangeById(fieldId).id;
}

// A field needs at least one character to carry its properties, so an empty text inserts an anchor
// mark instead. Such an anchor is refused in an empty document and where the caret is in or right
// behind a field. A selection is replaced by the new field.
bool TextControl::fieldInsert(const QString &fieldText)
{
    const bool anchor = fieldText.isEmpty();
    if (anchor && (document()->isEmpty() || fieldAtInputPos() != 0))
        return false;
    QTextCursor cursor = textCursor();
    QTextCharFormat format = withoutField(cursor.charFormat());
    // The counter moves on with each insert, so a field put right beside another gets a different
    // id and fieldRangeAt does not run the two together.
    const int id = m_nextFieldId++;
    format.setProperty(TextProperty::FieldId, id);
    format.setProperty(TextProperty::FieldKind, int(FieldPlain));
    format.setProperty(TextProperty::FieldData, QString());
    format.setProperty(TextProperty::FieldSetting, 0);
    cursor.insertText(anchor ? QString(QChar(TextProperty::AnchorMark))
                             : TextProperty::singleParagraph(fieldText),
                      format);
    setTextCursor(cursor);
    m_currentField = id;
    adjustTypingFormat(); // typing goes on behind the field, not in it
    return true;
}

// Takes the field away but leaves its characters in the text. The new formats are collected first
// and applied afterwards, because changing a format can split or merge the fragments that the loop
// is walking.
bool TextControl::fieldDelete()
{
    const FieldRange range = currentFieldRange();
    if (range.id == 0)
        return false;
    // Each run keeps its own character format; only the field marks go.
    FormatRuns runs;
    for (QTextBlock block = document()->findBlock(range.start);
         block.isValid() && block.position() < range.end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment to the field's range. For a field from 10 to 18, a fragment from
            // 18 to 25 gives start 18 and end 18 and drops out.
            const int start = std::max(fragment.position(), range.start);
            const int end = std::min(fragment.position() + fragment.length(), range.end);
            if (start < end)
                runs.append({start, end, withoutField(fragment.charFormat())});
        }
    }
    QTextCursor edit(document());
    // The edit block makes the whole removal one undo step, however many runs the field has.
    edit.beginEditBlock();
    ApplyFormatRuns(edit, runs);
    edit.endEditBlock();
    m_currentField = 0;
    return true;
}

QString TextControl::fieldText() const
{
    const FieldRange range = currentFieldRange();
    if (range.id == 0)
        return {};
    QTextCursor cursor(document());
    cursor.setPosition(range.start);
    cursor.setPosition(range.end, QTextCursor::KeepAnchor);
    // Qt gives a line break inside a paragraph as U+2028; callers get an ordinary newline.
    QString text = cursor.selectedText();
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Replaces the selected old text in one insert. The format is read from the field's first
// character before the text goes, so the field properties carry over and the whole new text takes
// that character's look.
void TextControl::setFieldText(const QString &fieldText)
{
    const FieldRange range = currentFieldRange();
    if (range.id == 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(range.start);
    cursor.setPosition(range.end, QTextCursor::KeepAnchor);
    // An empty text would leave nothing to carry the field: it is removed with its text.
    cursor.insertText(TextProperty::singleParagraph(fieldText), charFormatAt(range.start));
    if (fieldText.isEmpty())
        m_currentField = 0;
}

// Counts characters from 1, with 0 for no current field. A field over positions 10 to 18 reports
// start 11 and end 18.
int TextControl::fieldStart() const
{
    const FieldRange range = currentFieldRange();
    return range.id == 0 ? 0 : range.start + 1;
}

int TextControl::fieldEnd() const
{
    const FieldRange range = currentFieldRange();
    // The exclusive end counted from 0 is the same number as the last character counted from 1, so
    // nothing is added here.
    return range.id == 0 ? 0 : range.end;
}

// Reading the first character is enough, since setCurrentFieldProperty writes a value over the
// whole range.
int TextControl::currentFieldNumber(int property) const
{
    const FieldRange range = currentFieldRange();
    return range.id == 0 ? 0 : charFormatAt(range.start).intProperty(property);
}

void TextControl::setCurrentFieldProperty(int property, const QVariant &value)
{
    const FieldRange range = currentFieldRange();
    if (range.id == 0)
        return;
    // The modifier holds one property only. Merging it over the range leaves the fonts and the
    // other field properties of the runs alone.
    QTextCharFormat modifier;
    modifier.setProperty(property, value);
    QTextCursor cursor(document());
    cursor.setPosition(range.start);
    cursor.setPosition(range.end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(modifier);
}

QString TextControl::fieldData() const
{
    return charFormatAt(currentFieldRange().start).stringProperty(TextProperty::FieldData);
}

void TextControl::setFieldData(const QString &data)
{
    setCurrentFieldProperty(TextProperty::FieldData, data);
}

int TextControl::fieldKind() const
{
    return currentFieldNumber(TextProperty::FieldKind);
}

void TextControl::setFieldKind(int kind)
{
    setCurrentFieldProperty(TextProperty::FieldKind, kind);
}

int TextControl::fieldSetting() const
{
    return currentFieldNumber(TextProperty::FieldSetting);
}

void TextControl::setFieldSetting(int setting)
{
    setCurrentFieldProperty(TextProperty::FieldSetting, setting);
}

// Lists ids in the order of their first appearance. A field split into several fragments is listed
// once.
QList<int> TextControl::fieldIds() const
{
    QList<int> ids;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const int id = it.fragment().charFormat().intProperty(TextProperty::FieldId);
            if (id != 0 && !ids.contains(id))
                ids.append(id);
        }
    }
    return ids;
}

// Searches from the start of the document, not from the caret, for the first run whose kind and
// data both match exactly. On a hit the caret goes to the field's first character and the field
// becomes current; without one, neither changes.
bool TextControl::fieldGoTo(int kind, const QString &data)
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const int id = format.intProperty(TextProperty::FieldId);
            if (id == 0 || format.intProperty(TextProperty::FieldKind) != kind
                || format.stringProperty(TextProperty::FieldData) != data)
                continue;
            QTextCursor cursor(document());
            cursor.setPosition(fieldRangeAt(it.fragment().position()).start);
            setTextCursor(cursor);
            ensureCursorVisible();
            m_currentField = id;
            return true;
        }
    }
    return false;
}

// Under the field lock an edit must lie wholly inside one input field. With such a field from 10
// to 18, replacing 12 to 15 and typing at 18 are allowed, while an edit from 16 to 20 is refused.
// The out parameter may be null and is filled only when the answer is true.
bool TextControl::lockedEditAllowed(int from, int to, bool inserts, FieldRange *field) const
{
    // The input field under the edit's start, or the one that ends right there (typing at
    // the end of a field fills it).
    for (const FieldRange &range : {fieldRangeAt(from), fieldRangeAt(from - 1)}) {
        // A range that does not fit is passed over, not refused at once: at 18 the character
        // behind the caret may be plain text or another kind of field, while the input field that
        // ends there still takes the typing.
        if (range.id == 0 || from < range.start || to > range.end
            || charFormatAt(range.start).intProperty(TextProperty::FieldKind) != FieldInput)
            continue;
        if (!inserts && from == range.start && to == range.end)
            return false; // the field would vanish with its last character
        if (field)
            *field = range;
        return true;
    }
    return false;
}

// ---- pictures ----

QString TextControl::registerImage(const QByteArray &encoded, QImage *decoded)
{
    // Decoding doubles as the check of the bytes, and it comes first so that unreadable data
    // throws before anything is stored.
    if (!decoded->loadFromData(encoded)) {
        throw ComError(TextControlError::InvalidDocument,
                       u"The picture cannot be read: its format is unknown or it is damaged."_s,
                       u"TextControl"_s);
    }
    const QString name = imageResourceName(encoded);
    // Both forms are kept: the document shows the decoded image, and setObjectScale reads the
    // natural size from the encoded bytes.
    m_images.insert(name, encoded);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), *decoded);
    return name;
}

// Reads the file up to the size limit and hands its bytes to the overload below. Whatever stops
// the reading is raised as FileNotFound, with the reader's own message.
int TextControl::imageInsert(const QString &path, int position, int scaleX, int scaleY)
{
    const OutsideRead read = ReadOutsideFile(path, MaxPictureFileBytes);
    if (!read.ok())
        throw ComError(TextControlError::FileNotFound, read.Error, u"TextControl"_s);
    return imageInsert(read.Bytes, position, scaleX, scaleY);
}

namespace {

int clampedScale(int percent)
{
    // The lower bound of 1 keeps a picture from shrinking to nothing: 0 and negative percentages
    // become 1.
    return std::clamp(percent, 1, int(DocumentLimits::MaxPercent));
}

// The picture's size at a scale: pixels of the picture at 96 dpi, within the stored limits.
void applyScale(QTextImageFormat &format, const QSize &natural, int scaleX, int scaleY)
{
    // Dividing by 100.0 keeps fractions: 33 pixels at 50 percent become 16.5. Width and height are
    // limited separately.
    format.setWidth(std::min(DocumentLimits::MaxImageLength, natural.width() * scaleX / 100.0));
    format.setHeight(std::min(DocumentLimits::MaxImageLength, natural.height() * scaleY / 100.0));
    format.setProperty(TextProperty::ObjectScaleX, scaleX);
    format.setProperty(TextProperty::ObjectScaleY, scaleY);
}

} // namespace

// A negative position means the caret; another one is capped at the text's end and leaves the
// visible caret to itself. Returns the new object's id, or 0 if the document does not admit the
// picture; unreadable bytes throw.
int TextControl::imageInsert(const QByteArray &encoded, int position, int scaleX, int scaleY)
{
    QTextCursor cursor = textCursor();
    const bool atCaret = position < 0;
    if (!atCaret)
        cursor.setPosition(std::min(position, textLength()));
    DocumentAddition picture;
    picture.bytes = encoded.size();
    // Asked before decoding, so a refused picture leaves no resource behind and uses up no id.
    if (!admits(cursor, picture))
        return 0;
    QImage image;
    const QString name = registerImage(encoded, &image);
    const int id = m_nextObjectId++;
    // The width's scale is clamped first because a negative height scale takes it over: 0 and -1
    // become 1 and 1.
    scaleX = clampedScale(scaleX);
    scaleY = scaleY < 0 ? scaleX : clampedScale(scaleY);
    QTextImageFormat format;
    format.setName(name);
    applyScale(format, image.size(), scaleX, scaleY);
    format.setProperty(TextProperty::ObjectId, id);
    const QTextCharFormat typing = cursor.charFormat();
    cursor.insertImage(format);
    // Text typed behind the picture takes the text format, not the picture's properties.
    cursor.setCharFormat(typing);
    if (atCaret)
        setTextCursor(cursor);
    return id;
}

// A focused text frame comes first; AnyObject goes on to the text selection when there is none.
// Pictures and embedded windows are single characters, so they count as selected only when the
// selection is exactly one character long.
int TextControl::objectSelected(int kind) const
{
    if (kind == TextFrameObject || kind == AnyObject) {
        if (const int frame = m_frames->focused())
            return frame;
        if (kind == TextFrameObject)
            return 0;
    }
    if (kind != AnyObject && kind != PictureObject && kind != WindowObject)
        return 0;
    const QTextCursor cursor = textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() != 1)
        return 0;
    const QTextCharFormat format = charFormatAt(cursor.selectionStart());
    const bool picture = format.isImageFormat();
    const bool window = format.objectType() == TextProperty::EmbeddedObjectType;
    // The last condition matters for AnyObject, where an ordinary selected letter would otherwise
    // pass.
    if ((kind == PictureObject && !picture) || (kind == WindowObject && !window)
        || (!picture && !window))
        return 0;
    return format.intProperty(TextProperty::ObjectId);
}

// The character of an object by its id: a picture or an embedded window.
static int objectPosition(const QTextDocument &document, int objectId)
{
    // An object without an id reads as 0, so searching for 0 would find the wrong one.
    if (objectId <= 0)
        return -1;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() || format.objectType() == TextProperty::EmbeddedObjectType) {
                // Neighbouring pictures with different ids have different formats, so each has its
                // own fragment and the fragment's position is that of the object.
                if (format.intProperty(TextProperty::ObjectId) == objectId)
                    return fragment.position();
            }
        }
    }
    return -1;
}

// Gives 0 for an unknown id or an embedded window, and 100 for a picture that has no scale stored.
int TextControl::objectScaleX(int objectId) const
{
    const int at = objectPosition(*document(), objectId);
    const QTextCharFormat format = charFormatAt(at);
    if (at < 0 || !format.isImageFormat())
        return 0;
    return format.hasProperty(TextProperty::ObjectScaleX)
                   ? format.intProperty(TextProperty::ObjectScaleX)
                   : 100;
}

int TextControl::objectScaleY(int objectId) const
{
    const int at = objectPosition(*document(), objectId);
    const QTextCharFormat format = charFormatAt(at);
    if (at < 0 || !format.isImageFormat())
        return 0;
    return format.hasProperty(TextProperty::ObjectScaleY)
                   ? format.intProperty(TextProperty::ObjectScaleY)
                   : 100;
}

// Returns the encoded bytes, found by the resource name in the picture's format; unknown ids and
// embedded windows give an empty array.
QByteArray TextControl::objectPicture(int objectId) const
{
    const int at = objectPosition(*document(), objectId);
    const QTextCharFormat format = charFormatAt(at);
    if (at < 0 || !format.isImageFormat())
        return {};
    // Pictures that came in through Qt's own paths get their bytes here.
    return collectImages().value(format.toImageFormat().name());
}

// Scales from the natural size and not from the present one, so repeated calls do not add up: a
// 200 pixel wide picture set to 50 and then to 100 percent is 200 pixels wide again.
bool TextControl::setObjectScale(int objectId, int scaleX, int scaleY)
{
    const int at = objectPosition(*document(), objectId);
    if (at < 0 || m_editMode != Editable)
        return false;
    QTextImageFormat format = charFormatAt(at).toImageFormat();
    // An embedded window has an id too, but its format does not convert to an image format and
    // ends here.
    if (!format.isValid())
        return false;
    QImage image;
    image.loadFromData(m_images.value(format.name()));
    QSize natural = image.size();
    if (natural.isEmpty()) {
        // A picture of Qt's own: its present size at its present scale.
        const int oldX = std::max(1, objectScaleX(objectId));
        const int oldY = std::max(1, objectScaleY(objectId));
        natural = QSize(int(format.width() * 100 / oldX), int(format.height() * 100 / oldY));
    }
    applyScale(format, natural, clampedScale(scaleX), clampedScale(scaleY));
    QTextCursor cursor(document());
    cursor.setPosition(at);
    cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
    // Replaces the character's whole format. It was copied from the old one, so the picture's name
    // and id stay.
    cursor.setCharFormat(format);
    return true;
}

} // namespace qx::platform
