// The rich-text editor of text memos: positions, attributes, fields, edit modes, undo grouping,
// notifications and storage to bytes, on QTextEdit.
#pragma once

#include "PageSettings.h"

#include <QHash>
#include <QTextCursor>
#include <QTextEdit>

#include <optional>

QT_BEGIN_NAMESPACE
class QTextBlock;
class QTextCharFormat;
class QTextList;
QT_END_NAMESPACE

namespace qx::platform {

struct DocumentContent;

// Positions are 0-based character positions of the document; a paragraph end counts one
// character, and tables and frames count one position per cell or frame border, as in
// QTextDocument. Lengths and coordinates that cross the control's boundary are twips, colours
// Windows colour values (0x00BBGGRR).
//
// A field is a run of characters inside one paragraph whose character format carries the field's
// id, kind, data and setting (TextProperties.h), so fields travel with copy, paste, undo and
// storage like any other formatting. Kind 1 is a link (data = target), kind 8 an input field,
// which stays editable while the rest of the text is locked (edit mode 1).
class TextControl final : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(TextControl)

public:
    enum EditModeValue { Editable = 0, ReadAndSelect = 1, ReadOnly = 2 };
    enum ClipAction { ClipCut = 1, ClipCopy = 2, ClipPaste = 3, ClipDelete = 4 };
    // Document formats by number. 3 and 8 are the two storage formats of text memos (own
    // format with UTF-8 or UTF-16 text), 7 the own format for documents outside the database.
    enum DocumentFormat {
        FormatText = 1,
        FormatStorageAnsi = 3,
        FormatHtml = 4,
        FormatRtf = 5,
        FormatOwn = 7,
        FormatStorageUnicode = 8,
        FormatDoc = 9,
        FormatPdf = 12,
        FormatDocx = 13,
    };
    enum AttributeState { AttributeOff = 0, AttributeOn = 1, AttributeMixed = 2 };
    enum ParagraphAlignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignJustify = 3 };
    enum ListTypeValue { NoList = 1, BulletList = 2, NumberedList = 4 };
    enum FieldKindValue { FieldPlain = 0, FieldLink = 1, FieldInput = 8 };
    enum ObjectKind { AnyObject = 0, PictureObject = 4 };
    // Answers of FieldMouseOver's cursor argument.
    enum FieldCursor { FieldCursorDefault = 0, FieldCursorHand = 4 };
    // Flags of find(): 16 no message box of its own (always so here), 17 that and backwards.
    enum FindFlags { FindNoMessage = 16, FindBackwards = 1 };
    static constexpr const char *InternalMimeType = "application/x-qx-textcontrol";

    explicit TextControl(QWidget *parent = nullptr);
    ~TextControl() override;

    // The owner's marker text (the memo window keeps "<NewDoc>" here).
    QString Tag;

    // Text and positions.
    QString text() const; // a line feed per paragraph end
    void setText(const QString &plainText);
    int textLength() const;
    int selStart() const;
    void setSelStart(int position); // collapses the selection
    int selLength() const;
    void setSelLength(int length); // from the selection start
    QString selText() const;
    void setSelText(const QString &text);     // replaces the selection, caret behind the text
    int currentLine() const;                  // 1-based display line of the caret
    int currentColumn() const;                // 0-based column in that line
    int lineFromPosition(int position) const; // 1-based
    int lineStartPosition(int line) const;    // -1 past the last line
    int positionAtPoint(int xTwips, int yTwips) const;
    // Finds the text without regard to case from a position (-1: the current one, that is after
    // the selection, or before it backwards) and selects what it finds. Its position, or -1;
    // a miss leaves the selection as it was. The editor shows no message of its own.
    int find(const QString &text, int start = -1, int flags = FindNoMessage);

    // Character attributes of the selection (AttributeState when read).
    int fontBold() const;
    void setFontBold(bool on);
    int fontItalic() const;
    void setFontItalic(bool on);
    int fontStrikeout() const;
    void setFontStrikeout(bool on);
    int fontUnderline() const;
    void setFontUnderline(bool on);
    QString fontName() const; // empty when mixed
    void setFontName(const QString &family);
    double fontSize() const; // points, 0 when mixed
    void setFontSize(double points);
    int foreColor() const; // 0 when mixed
    void setForeColor(int color);
    int textBackColor() const; // 0xFFFFFF without highlight, 0 when mixed
    void setTextBackColor(int color);
    // Off: without a selection, character formatting applies to the word at the caret.
    bool formatSelection() const { return m_formatSelection; }
    void setFormatSelection(bool on) { m_formatSelection = on; }

    // Paragraphs of the selection.
    int paragraphAlignment() const; // ParagraphAlignment; of the first paragraph
    void setParagraphAlignment(int alignment);
    int listType() const; // ListTypeValue
    void setListType(int type);
    // Indexed list settings (numbered lists: 0 continue, 1 style 3..7, 2 separator character
    // code, 4 number indent, 7 restart, 9 text indent; bullets: 1 separator, 3 bullet indent,
    // 5 text indent; indents in twips). Set before the list type, they shape the list it makes.
    QVariant listAttribute(int index) const;
    void setListAttribute(int index, const QVariant &value);
    QVariant bulletAttribute(int index) const;
    void setBulletAttribute(int index, const QVariant &value);
    int paragraphFrame() const;
    void setParagraphFrame(int frameValue);
    QString styleName() const;
    void setStyleName(const QString &name);

    // Fields. Field ids are positive; 0 means none. Start and end are 1-based (end = position
    // of the last character).
    int fieldAtInputPos() const;
    int fieldCurrent() const { return m_currentField; }
    void setFieldCurrent(int fieldId);
    bool fieldInsert(const QString &fieldText); // at the selection; false for an empty text
    bool fieldDelete();                         // the current field; its text stays
    QString fieldText() const;
    void setFieldText(const QString &fieldText);
    int fieldStart() const;
    int fieldEnd() const;
    QString fieldData() const;
    void setFieldData(const QString &data);
    int fieldKind() const;
    void setFieldKind(int kind);
    int fieldSetting() const;
    void setFieldSetting(int setting);
    QList<int> fieldIds() const; // in text order

    // Tables and pictures.
    bool tableInsert(int rows, int columns, int position = -1); // -1: at the caret
    // Inserts a picture file at the position (-1: caret), scaled in percent; returns its object
    // id. Throws ComError for a file that is no readable picture.
    int imageInsert(const QString &path, int position = -1, int scalePercent = 100);
    int imageInsert(const QByteArray &encoded, int position = -1, int scalePercent = 100);
    int objectSelected(int kind) const;

    // Storage. saveToMemory writes formats 1, 3, 4, 7 and 8; loadFromMemory reads them and
    // replaces the content (the undo history starts empty). An own-format document loads by the
    // tag stored in it, whichever of 3, 7 or 8 is asked for. Both throw ComError; a failed load
    // leaves the content as it was.
    QByteArray saveToMemory(int format, bool selectionOnly = false) const;
    void loadFromMemory(const QByteArray &bytes, int format);
    void resetContents();            // empty document, defaults of a new memo
    QString plainTextExport() const; // the text without picture placeholders
    QString htmlExport() const;      // self-contained: pictures as data: URIs

    const PageSettings &pageSettings() const { return m_page; }
    void setPageSettings(const PageSettings &page) { m_page = page; }
    std::optional<int> pageColor() const { return m_pageColor; }
    void setPageColor(std::optional<int> color) { m_pageColor = color; }
    int backColor() const;
    void setBackColor(int color);
    // Header and footer texts of the printed page; created on first use with create.
    QTextDocument *headerDocument(bool create = false);
    QTextDocument *footerDocument(bool create = false);

    // Editing.
    int editMode() const { return m_editMode; }
    void setEditMode(int mode);
    void clip(int action);
    bool canCopy() const;
    bool canUndo() const;
    bool canRedo() const;
    void beginUndoGroup();
    void endUndoGroup();
    bool bulkUpdate() const { return m_bulkUpdate; }
    void setBulkUpdate(bool on); // paints once when switched off
    bool undoRecording() const;
    void setUndoRecording(bool on); // off empties the undo history

Q_SIGNALS:
    void PosChange();
    void Change();
    void EditingStateChanged();
    // Key notifications come first; a receiver consumes the key by setting the code to 0
    // (direct connections only). Codes are virtual-key codes, Shift 1 Shift, 2 Ctrl, 4 Alt.
    void KeyDown(int &keyCode, int shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &keyCode, int shift);
    // Buttons 1 left, 2 right, 4 middle; coordinates in twips.
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void LinkActivated(int fieldId, int fieldKind, const QString &target);
    void FieldMouseOver(int fieldId, int &cursorKind);
    void FieldClicked(int fieldId);
    void ObjectClicked(int objectId);
    void ObjectDblClicked(int objectId);
    // A failure the control met on its own (a paste it could not read); setting cancelDisplay
    // keeps it quiet, otherwise it goes to qWarning.
    void Error(int number, const QString &description, bool &cancelDisplay);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    struct FieldRange
    {
        int id = 0;    // 0: no field
        int start = 0; // first character
        int end = 0;   // behind the last character
    };

    void applyContent(DocumentContent &&content);
    void renumberAfterLoad();
    void onCursorPositionChanged();
    void adjustTypingFormat();
    void applyEditMode();

    QTextCharFormat charFormatAt(int position) const;
    FieldRange fieldRangeAt(int position) const;
    FieldRange fieldRangeById(int fieldId) const;
    FieldRange currentFieldRange() const;
    // One property of every character of the current field; 0 without a current field.
    int currentFieldNumber(int property) const;
    void setCurrentFieldProperty(int property, const QVariant &value);
    int hitField(const QPoint &viewportPos) const;
    int hitObject(const QPoint &viewportPos) const;

    QList<QTextCharFormat> selectionFormats() const;
    int attributeState(bool (*test)(const QTextCharFormat &)) const;
    void mergeSelectionFormat(const QTextCharFormat &modifier);
    QList<QTextBlock> selectedBlocks() const;
    QTextListFormat listFormatFromAttributes(int type) const;
    void applyList(int type);
    void removeList();

    // Edit mode 1: an edit is allowed only inside one input field and never empties it.
    bool lockedEditAllowed(int from, int to, bool inserts, FieldRange *field) const;
    bool handleLockedKey(QKeyEvent *event);
    // Ctrl+B, Ctrl+I and Ctrl+U switch bold, italic and underline of the selection, as in any
    // rich-text editor; false for other keys.
    bool formatByKey(QKeyEvent *event);
    void editByKey(QKeyEvent *event); // after the key notifications

    // Keeps the picture's bytes and returns its resource name; throws for unreadable bytes.
    QString registerImage(const QByteArray &encoded, QImage *decoded);
    void renumberIds(QTextDocument &document);
    QHash<QString, QByteArray> collectImages() const;

    int m_editMode = Editable;
    bool m_formatSelection = false;
    bool m_bulkUpdate = false;
    bool m_loading = false;
    int m_undoGroupDepth = 0;
    QTextCursor m_undoGroupCursor;
    int m_currentField = 0;
    int m_nextFieldId = 1;
    int m_nextObjectId = 1;
    QPoint m_pressPos;
    QHash<int, QVariant> m_numberingAttributes;
    QHash<int, QVariant> m_bulletAttributes;
    mutable QHash<QString, QByteArray> m_images; // also filled by saves, see collectImages
    PageSettings m_page;
    std::optional<int> m_pageColor;
    QTextDocument *m_header = nullptr;
    QTextDocument *m_footer = nullptr;
};

} // namespace qx::platform
