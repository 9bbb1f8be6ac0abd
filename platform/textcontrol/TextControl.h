// The rich-text editor of text memos: positions, attributes, fields, tables, embedded input
// fields and pictures, text frames, edit modes, undo grouping, the normal and the page view
// with zoom, notifications and storage to bytes, on QTextEdit.
#pragma once

#include "DocumentContent.h"
#include "PageSettings.h"

#include <platform/print/PdfSecurity.h>

#include <QHash>
#include <QPointer>
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>

#include <memory>
#include <array>
#include <optional>

#include <QPageLayout>

QT_BEGIN_NAMESPACE
class QPagedPaintDevice;
class QScrollBar;
class QTextBlock;
class QTextCharFormat;
class QTextList;
class QTimer;
QT_END_NAMESPACE

namespace qx::platform {

class EmbeddedWindows;
class PageLayout;
class PagePainter;
class TextFrames;
class TextTables;
struct PageParts;

// Positions are 0-based character positions of the document; a paragraph end counts one
// character, and tables and frames count one position per cell or frame border, as in
// QTextDocument. Lengths and coordinates that cross the control's boundary are twips, colours
// Windows colour values (0x00BBGGRR).
//
// A field is a run of characters inside one paragraph whose character format carries the field's
// id, kind, data and setting (TextProperties.h), so fields travel with copy, paste, undo and
// storage like any other formatting. Kind 1 is a link (data = target), kind 8 an input field,
// which stays editable while the rest of the text is locked (edit mode 1).
//
// Pictures and embedded windows are objects: one character each, with an object id that stays
// with it. An embedded window (an input field's own editor) lies over its character on the
// viewport; its text is stored with the document, and a loaded document asks its owner for
// the windows (InputFieldWindowWanted). Text frames stand at a fixed place of the text area,
// over the text; header and footer are shown in the page view, where the text is broken into
// pages as printing breaks it.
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
    // Page number fields show, on each printed page, its number (3) or the page count (7).
    enum FieldKindValue {
        FieldPlain = 0,
        FieldLink = 1,
        FieldPageNumber = 3,
        FieldLinkTarget = 4,
        FieldPageCount = 7,
        FieldInput = 8
    };
    enum ObjectKind { AnyObject = 0, WindowObject = 1, TextFrameObject = 2, PictureObject = 4 };
    enum ViewModeValue { NormalNoWrap = 0, PageView = 2, NormalWrap = 3 };
    // Header and footer kinds, summed in headerFooter().
    enum HeaderFooterKind { Header = 1, FirstHeader = 2, Footer = 4, FirstFooter = 8 };
    enum MousePointerValue { PointerDefault = 0, PointerArrow = 1, PointerCross = 2 };
    static constexpr int MinZoom = 10;
    static constexpr int MaxZoom = 400;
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
    // A selection that takes in a table cell's end mark (the character behind the cell's
    // text) counts it: an empty cell selected is one character.
    int selLength() const;
    void setSelLength(int length); // from the selection start
    QString selText() const;
    void setSelText(const QString &text);     // replaces the selection, caret behind the text
    int currentLine() const;                  // 1-based display line of the caret
    int currentColumn() const;                // 0-based column in that line
    int lineFromPosition(int position) const; // 1-based
    int lineStartPosition(int line) const;    // -1 past the last line
    int positionAtPoint(int xTwips, int yTwips) const; // viewport twips, as mouse events give
    // The same, but -1 when the point lies on no line of text (beside or below the text).
    int positionOnLineAt(int xTwips, int yTwips) const;
    // These hide QTextEdit's own, which do not know the page view and the zoom: viewport
    // coordinates.
    QRect cursorRect(const QTextCursor &cursor) const;
    QRect cursorRect() const;
    QTextCursor cursorForPosition(const QPoint &viewportPos) const;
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
    // The frame value of the caret's paragraph: with FrameLineBelow a line is drawn below it,
    // FrameNone draws none whatever else the value holds.
    enum ParagraphFrameBits { FrameLineBelow = 8, FrameNone = 2048 };
    int paragraphFrame() const;
    void setParagraphFrame(int frameValue);
    QString styleName() const;
    // A style of the document's styles also gives the paragraphs its formats.
    void setStyleName(const QString &name);
    const QList<TextStyle> &styles() const { return m_styles; }
    void setStyles(const QList<TextStyle> &styles) { m_styles = styles; }
    // The same, as a user's edit (the styles dialog): one undo step.
    void editStyles(const QList<TextStyle> &styles);
    // Indents of the first selected paragraph, twips (first line relative to the left indent).
    struct Indents
    {
        int Left = 0;
        int Right = 0;
        int FirstLine = 0;
    };
    Indents paragraphIndents() const;
    void setParagraphIndents(const Indents &indents);
    // Tab stops of the first selected paragraph (positions in twips from the left of the
    // text); setting applies to every selected paragraph. At most MaxTabs.
    static constexpr int MaxTabs = 14;
    struct TabStop
    {
        int Position = 0;
        QTextOption::TabType Type = QTextOption::LeftTab;
        friend bool operator==(const TabStop &, const TabStop &) = default;
    };
    QList<TabStop> tabStops() const;
    void setTabStops(const QList<TabStop> &tabs);
    // The position of tab mark index (1-based) of the current paragraph, twips; 0: none.
    int tabPosition(int index) const;

    // Fields. Field ids are positive; 0 means none. Start and end are 1-based (end = position
    // of the last character).
    int fieldAtInputPos() const;
    int fieldCurrent() const { return m_currentField; }
    void setFieldCurrent(int fieldId);
    // At the selection. An empty text inserts an invisible field (a link target); it is refused
    // in an empty document and where the caret is in a field already.
    bool fieldInsert(const QString &fieldText);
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
    // Puts the caret on the first field of kind whose data is data and makes it the current
    // field; false when there is none.
    bool fieldGoTo(int kind, const QString &data);

    // Tables (TextTables.h); tableInsert is tables().insert.
    TextTables &tables() const { return *m_tables; }
    int tableInsert(int rows, int columns, int position = -1); // -1: at the caret
    // Dotted lines where tables draw none; on the screen only.
    bool tableGridLines() const { return m_gridLines; }
    void setTableGridLines(bool on);

    // A picture file past this is no picture a memo takes.
    static constexpr qint64 MaxPictureFileBytes = qint64(64) * 1024 * 1024;
    // Inserts a picture file at the position (-1: caret), scaled in percent horizontally and
    // vertically; returns its object id. Throws ComError for a file that is no readable picture
    // (no regular file among them, or one past MaxPictureFileBytes).
    int imageInsert(const QString &path, int position = -1, int scaleX = 100, int scaleY = -1);
    int imageInsert(const QByteArray &encoded, int position = -1, int scaleX = 100, int scaleY = -1);
    // Scale of a picture in percent (0 for no such picture); setting it is one undo step.
    int objectScaleX(int objectId) const;
    int objectScaleY(int objectId) const;
    bool setObjectScale(int objectId, int scaleX, int scaleY);
    // The encoded bytes of a picture as the document stores them (empty for no such picture).
    QByteArray objectPicture(int objectId) const;
    // The id of the selected object of a kind (0 none): a picture or window selected in the
    // text, or the text frame whose text has the focus.
    int objectSelected(int kind) const;
    // Embeds window at the position (-1: the caret) and returns its object id; the control
    // shows it there at its present size and deletes it with its character. The window's text
    // (when it is a TextControl) is stored with the document.
    int objectInsertAsWindow(QWidget *window, int position = -1);
    bool objectRemove(int objectId); // an embedded window or a picture
    QWidget *objectWindow(int objectId) const;
    QList<int> embeddedWindowIds() const; // in text order
    // The texts of the embedded input fields, in text order.
    QStringList embeddedTexts() const;

    // Text frames (TextFrames.h).
    TextFrames &frames() const { return *m_frames; }
    // Inserts a text frame at left, top (twips from the top-left of the text area of the first
    // page) of width x height, with a border of borderWidth and the four distances of its text
    // from the border; returns its id. One undo step.
    int textFrameInsert(int left,
                        int top,
                        int width,
                        int height,
                        int borderWidth = 15,
                        int distanceLeft = 20,
                        int distanceTop = 20,
                        int distanceRight = 20,
                        int distanceBottom = 20);

    // Storage. saveToMemory writes formats 1, 3, 4, 5, 7, 8 and 12 (a PDF protected by
    // pdfSecurity()); loadFromMemory reads 1, 3, 4, 7 and 8 and
    // replaces the content (the undo history starts empty). An own-format document loads by the
    // tag stored in it, whichever of 3, 7 or 8 is asked for. Both throw ComError; a failed load
    // leaves the content as it was.
    QByteArray saveToMemory(int format, bool selectionOnly = false) const;
    void loadFromMemory(const QByteArray &bytes, int format);
    // Inserts a document saved in the own format at the caret as a paste would, with new ids
    // for its tables, fields and objects; false while the text is not editable and when the
    // memo could not be stored with it (admits() said why). Throws ComError for bytes it
    // cannot read, having changed nothing.
    bool insertFromMemory(const QByteArray &bytes);
    // The one check of every edit that adds content: why the memo could no longer be stored
    // once the addition is made at the cursor; empty when it still fits. In the editor of a
    // text frame or input field it is the memo around it that is checked.
    QString budgetRefusal(const QTextCursor &at, const DocumentAddition &addition) const;
    // As budgetRefusal; a refusal is reported through Error (TextControlError::
    // DocumentTooLarge) with a message naming the limit, and the edit must not be made.
    bool admits(const QTextCursor &at, const DocumentAddition &addition);
    void resetContents();            // empty document, defaults of a new memo
    // The width the content takes at the control's width, twips: for content that does not
    // wrap (a control wider than it), its natural width.
    int contentWidth() const;
    // What a PDF export protects the document with; kept in memory only, for one export.
    using PdfSecurity = print::PdfSecurity;
    const PdfSecurity &pdfSecurity() const { return m_pdfSecurity; }
    void setPdfSecurity(const PdfSecurity &security) { m_pdfSecurity = security; }
    QString plainTextExport() const; // the text without picture placeholders
    QString htmlExport() const;      // self-contained: pictures as data: URIs
    // HTML whose pictures are files beside it: each is named baseName, "_", its number and
    // its kind's suffix, and pictures maps those names to the bytes to write.
    QString htmlExportWithPictureFiles(const QString &baseName,
                                       QHash<QString, QByteArray> &pictures) const;
    // The same two of a document stored in an own format, read without a control: nothing is
    // laid out, so that an export of many memos does not lay each one out. Throw as
    // loadFromMemory does.
    static QString StoredPlainText(const QByteArray &bytes, int format);
    static QString StoredHtmlWithPictureFiles(const QByteArray &bytes,
                                              int format,
                                              const QString &baseName,
                                              QHash<QString, QByteArray> &pictures);
    // A plain text in an own storage format, as loadFromMemory(format 1) followed by
    // saveToMemory(format) would give it from a reset control, with its plain-text copy, but
    // without a layout and without touching this control's content: an import of many texts
    // lays none of them out. The body is stored uncompressed, for the database's storage to
    // compress it once (DocumentContainer::compressed). Throws ComError for a text a memo
    // cannot hold.
    struct StoredText
    {
        QByteArray Bytes;
        QString PlainText;
    };
    StoredText storedFromPlainText(const QString &text, int format) const;

    const PageSettings &pageSettings() const { return m_page; }
    void setPageSettings(const PageSettings &page);
    // The same, as a user's edit (the rulers): one undo step.
    void editPageSettings(const PageSettings &page);
    std::optional<int> pageColor() const { return m_pageColor; }
    void setPageColor(std::optional<int> color) { m_pageColor = color; }
    int backColor() const;
    void setBackColor(int color);
    // The view's colour entries of the design style: 0 the area around the pages, 1 and 2
    // its shades. 0 until set.
    void setViewColor(int entry, int color);
    int viewColor(int entry) const { return entry >= 0 && entry < 3 ? m_viewColors[entry] : 0; }
    // Header and footer texts of the printed page; created on first use with create.
    QTextDocument *headerDocument(bool create = false);
    QTextDocument *footerDocument(bool create = false);
    // Of the first page only; without them the first page shows the others'.
    QTextDocument *firstHeaderDocument(bool create = false);
    QTextDocument *firstFooterDocument(bool create = false);
    // The kinds present (HeaderFooterKind summed); setting adds the missing ones and removes
    // the others.
    int headerFooter() const;
    void setHeaderFooter(int kinds);
    // Edits a header or footer in the page view (0 ends it); the kind being edited.
    bool activateHeaderFooter(int kind);
    int headerFooterActive() const { return m_activeHeaderFooter; }
    // How far the part of kind (one HeaderFooterKind) stands from the sheet's edge, twips;
    // kept with the document whether the part exists or not.
    int headerFooterDistance(int kind) const;
    void setHeaderFooterDistance(int kind, int twips);

    // View. Zoom in percent (MinZoom..MaxZoom); view mode ViewModeValue.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    int viewMode() const { return m_viewMode; }
    void setViewMode(int mode);
    // Tabs, blanks and paragraph ends shown as marks; kept across loaded documents.
    bool showControlChars() const { return m_showControlChars; }
    void setShowControlChars(bool on);
    // Scroll position of the view, twips.
    int scrollPosX() const;
    int scrollPosY() const;
    void setScrollPos(int xTwips, int yTwips);
    int pageCount() const;
    int currentPage() const; // 1-based page of the caret
    // Where a document point (pixels, as QTextDocument lays out) is on the viewport, and back.
    QPointF documentToViewport(const QPointF &documentPos) const;
    QPointF viewportToDocument(const QPointF &viewportPos) const;
    // The view's origin of twips positions in mouse events: the top-left corner of the text
    // area of the first page (page view) or of the text (normal view), in viewport pixels.
    QPointF textOrigin() const;
    // For the rulers, in viewport pixels: the sheet of page index (0-based; empty outside the
    // page view), the text area of that page (or of the text in the normal view), and the
    // column edges of the table at the caret.
    QRectF pageRect(int index) const;
    QRectF textArea(int index) const;
    QList<qreal> tableColumnEdges() const;
    int mousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    // Prints the document on device, page by page as the page view shows it.
    struct PrintOptions
    {
        int FirstPage = 1; // counted from 1
        int LastPage = 0;  // 0: the last one
        int PaperColor = 0xFFFFFF;
    };
    // False when the device took no pages (a printer that failed).
    bool print(QPagedPaintDevice &device, const PrintOptions &options) const;
    bool print(QPagedPaintDevice &device) const { return print(device, PrintOptions()); }
    // The number of pages that print makes, and the paper it sets on the device.
    int printedPageCount() const;
    QPageLayout printPageLayout() const;

    // Editing.
    int editMode() const { return m_editMode; }
    // Drops from other programs: 1 raises OLEDragOver and OLEDragDrop and leaves the drop to
    // their receiver, 0 takes them as a paste at the mouse.
    int oleDropMode() const { return m_oleDropMode; }
    void setOLEDropMode(int mode) { m_oleDropMode = mode; }
    void setEditMode(int mode);
    void clip(int action);
    bool canCopy() const;
    bool canUndo() const;
    bool canRedo() const;
    // One step back or forward in the part being edited (a header, footer or text frame), else
    // in the text, else in another part: they hide QTextEdit's, which know only the text.
    void undo();
    void redo();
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
    // Also for a press on an embedded window: its object id stands for the field.
    void FieldClicked(int fieldId);
    void ObjectClicked(int objectId);
    void ObjectDblClicked(int objectId);
    // An embedded window is needed for the object fieldId (a loaded or pasted document, an
    // undone deletion): the receiver sets window (direct connections only), or the control
    // makes a text control of its own. The window's text is set by the control.
    void InputFieldWindowWanted(int fieldId, QWidget *&window);
    // The character of an embedded window is gone and its window deleted.
    void ObjectRemoved(int objectId);
    void ZoomChanged();
    // Zoom, view mode, scroll position, page settings or the caret's paragraph changed what
    // the rulers show.
    void ViewChanged();
    // A failure the control met on its own (a paste it could not read); setting cancelDisplay
    // keeps it quiet, otherwise it goes to qWarning.
    void Error(int number, const QString &description, bool &cancelDisplay);
    // Drops in OLE drop mode 1 (direct connections only): Effect brings the allowed effects (1
    // copy, 2 move, 4 link, added up) and takes the one chosen, 0 refusing; Shift 1 Shift, 2
    // Ctrl, 4 Alt; X, Y in viewport twips. State 0 entering, 1 leaving (Data null), 2 over.
    void OLEDragOver(const QMimeData *Data, int &Effect, int Shift, double X, double Y, int State);
    void OLEDragDrop(const QMimeData *Data, int &Effect, int Shift, double X, double Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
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
    // A picture the document does not hold comes from the program's resources or not at all.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    friend class EmbeddedWindows;
    friend class TextFrames;
    friend class TextTables;

    struct FieldRange
    {
        int id = 0;    // 0: no field
        int start = 0; // first character
        int end = 0;   // behind the last character
    };

    void applyContent(DocumentContent &&content);
    // A text of format 1 or 4 read into a document with this control's defaults, checked
    // against the limits of what can be stored.
    DocumentContent foreignContent(const QString &text, int format) const;
    QTextDocument *stepTarget(bool forward) const;
    // A copy of the text laid out at the page's text width, as it prints.
    std::unique_ptr<QTextDocument> printCopy() const;
    QByteArray pdfOf() const; // unprotected
    void renumberAfterLoad();
    void oleDragOver(QDragMoveEvent &event, int state);
    // Every text the document is stored with: body, headers, footers, input fields, frames.
    QList<const QTextDocument *> storedParts() const;
    DocumentParts partsToSave(const QTextDocument *body, bool selectionOnly) const;
    PageParts pageParts(const QTextDocument *body) const;
    // A text control that shows a part of another one (an input field, a text frame, a
    // header): no page view, no windows or frames of its own.
    bool isPartEditor() const { return m_partEditor; }
    void makePartEditor();
    // Takes document as its own content (an input field's loaded text).
    void adoptDocument(std::unique_ptr<QTextDocument> document);
    // Shows and edits a document that another owner keeps (a frame's or header's text);
    // null shows an empty one of its own.
    void showDocument(QTextDocument *document);
    void onContentsChange(int from, int removed, int added);

    // TextControl_View.cpp
    // A control that was never shown has a document without a width, which Qt does not lay
    // out: it gets the viewport's.
    void ensureLaidOut() const;
    bool customView() const;
    void updateView();
    void updateTextWidth();
    void updateScrollBars();
    void layoutScrollBars();
    void invalidatePages();
    const PageLayout &pages() const;
    QSizeF viewSize() const; // unscaled
    QPointF pageTopLeft(int index) const; // unscaled view coordinates
    qreal scale() const { return m_zoom / 100.0; }
    QPointF scrollOffset() const;
    void paintCustomView(QPainter &painter, const QRect &region);
    void paintGridLines(QPainter &painter, const QTextDocument &document, const QRectF &clip) const;
    QAbstractTextDocumentLayout::PaintContext bodyPaintContext(bool withCaret) const;
    // A mouse position as QTextEdit expects it for the document point under viewportPos.
    QPointF editPosition(const QPointF &viewportPos) const;
    QMouseEvent mappedMouse(const QMouseEvent &event) const;
    void scrollWhileSelecting(const QMouseEvent &event);
    // The header or footer kind whose margin the viewport point lies in; 0 none.
    int headerFooterAt(const QPointF &viewportPos) const;
    void placeHeaderFooterEditor();
    void scrollToHeaderFooterEditor();
    void ensureCaretVisible();
    // Scroll bars, windows over the text and (with caret) the caret's visibility, once the
    // present edits are over.
    void scheduleViewUpdate(bool caret);
    void placeOverlays();
    void blinkCaret();
    QRectF documentCursorRect(const QTextCursor &cursor) const;
    void connectDocument();
    // The document's layout: its handlers of pictures and input fields, and the view's updates.
    void connectLayout();
    // A document whose tables grew past what Qt's layout handles quickly gets the own layout:
    // ahead of an edit that brings such tables, and after any other change that made them.
    void layOutAhead(const QTextCursor &at, const DocumentAddition &addition);
    void switchLayoutWhenSuited();
    void switchLayout();
    // Deletes a document the control showed, and gives a large one's memory back.
    void releaseDocument(QTextDocument *document);
    void applyControlChars();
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
    void editByKey(QKeyEvent *event); // after the key notifications

    // Keeps the picture's bytes and returns its resource name; throws for unreadable bytes.
    QString registerImage(const QByteArray &encoded, QImage *decoded);
    // Gives pasted fields, objects and tables ids of their own; objectIds maps the old ones.
    void renumberIds(QTextDocument &document, QHash<int, int> *objectIds);
    // false when the memo could not be stored with it (said through Error).
    bool insertOwnDocument(const QByteArray &bytes, QTextCursor &cursor);
    // The memo's own control: this one, or the one whose frame or input field this edits.
    TextControl &memoControl() const;
    // Says through the memo control's Error why an addition is refused.
    void reportRefusal(const QString &refusal);
    // Shows the scroll bar before an addition that surely makes the text taller than the view
    // is laid out, so that it is not laid out once more at the narrower width.
    void showScrollBarAhead(const DocumentAddition &addition);
    // HTML or plain text of another program, as a paste or drop brings it.
    void insertForeign(const QMimeData &source, QTextCursor &cursor);
    QHash<QString, QByteArray> collectImages() const;

    int m_editMode = Editable;
    int m_oleDropMode = 0;
    bool m_formatSelection = false;
    bool m_bulkUpdate = false;
    bool m_loading = false;
    bool m_layoutSwitching = false;
    int m_undoGroupDepth = 0;
    QTextCursor m_undoGroupCursor;
    // Anchor and position of the selection that setSelLength made to take in a cell's end mark;
    // it counts only while the selection is still that one.
    std::optional<std::pair<int, int>> m_cellMarkSelection;
    int m_currentField = 0;
    int m_nextFieldId = 1;
    int m_nextObjectId = 1;
    QPoint m_pressPos;
    QHash<int, QVariant> m_numberingAttributes;
    QHash<int, QVariant> m_bulletAttributes;
    mutable QHash<QString, QByteArray> m_images; // also filled by saves, see collectImages
    PageSettings m_page;
    std::optional<int> m_pageColor;
    std::array<int, 3> m_viewColors{};
    QTextDocument *m_header = nullptr;
    QTextDocument *m_footer = nullptr;
    QTextDocument *m_firstHeader = nullptr;
    QTextDocument *m_firstFooter = nullptr;
    QList<TextStyle> m_styles;
    PdfSecurity m_pdfSecurity;
    bool m_partEditor = false;
    QMargins m_partMargins; // a part editor's space around its text

    std::unique_ptr<TextTables> m_tables;
    std::unique_ptr<EmbeddedWindows> m_windows;
    std::unique_ptr<TextFrames> m_frames;
    bool m_gridLines = true;

    int m_zoom = 100;
    int m_viewMode = NormalWrap;
    int m_mousePointer = PointerDefault;
    bool m_showControlChars = false;
    int m_activeHeaderFooter = 0;
    HeaderFooterDistances m_headerFooterDistances;
    QPointer<TextControl> m_headerFooterEditor;
    mutable std::unique_ptr<PageLayout> m_pages;
    mutable bool m_pagesValid = false;
    QScrollBar *m_viewScrollV = nullptr; // the custom view's own scroll bars
    QScrollBar *m_viewScrollH = nullptr;
    QTimer *m_caretTimer = nullptr;
    bool m_caretShown = true;
    bool m_viewUpdatePending = false;
    bool m_caretUpdatePending = false;
};

} // namespace qx::platform
