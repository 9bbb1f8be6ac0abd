// The text frames of a text control: texts at a fixed place of the text area, over the text,
// each edited in a small editor of its own that lies over the frame's place. Inserting,
// moving and removing a frame are steps of the control's undo; a frame's text has its own.
#pragma once

#include "DocumentContent.h"
#include "PagePainter.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace qx::platform {

class TextControl;

class TextFrames final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TextFrames)

public:
    explicit TextFrames(TextControl &control);
    ~TextFrames() override;

    // A frame's id, or 0 when the control is not editable or holds as many frames as a
    // stored document may.
    int insert(const TextFrameGeometry &geometry);
    bool remove(int frameId);
    QList<int> ids() const;
    std::optional<TextFrameGeometry> geometry(int frameId) const;
    bool setGeometry(int frameId, const TextFrameGeometry &geometry);
    QTextDocument *content(int frameId) const;
    // The frame whose text has the focus; 0 none.
    int focused() const;

    // After a load: the frames of the document before go.
    void reset(std::vector<StoredTextFrame> &&frames);
    QList<DocumentParts::Frame> partsToSave() const;
    QList<PageParts::Frame> partsToPaint() const;
    QList<const QTextDocument *> contents() const;

    void place();
    void setZoom(int percent);
    bool canUndo() const;
    void setUndoRecording(bool on);

private:
    class Step;
    struct Frame
    {
        int id = 0;
        TextFrameGeometry geometry;
        std::unique_ptr<QTextDocument> content;
        QPointer<TextControl> editor;
    };

    Frame *find(int frameId) const;
    void add(int frameId, const TextFrameGeometry &geometry, std::unique_ptr<QTextDocument> content);
    std::unique_ptr<QTextDocument> take(int frameId);
    void move(int frameId, const TextFrameGeometry &geometry);
    void createEditor(Frame &frame);
    void styleEditor(Frame &frame);
    void pushStep(std::unique_ptr<Step> step);

    TextControl &m_control;
    std::vector<std::unique_ptr<Frame>> m_frames;
    int m_nextId = 1;
};

} // namespace qx::platform
