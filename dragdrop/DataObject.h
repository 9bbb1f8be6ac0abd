// The data of one drag as the host reads it: text, pictures or bytes by clipboard format
// number, the offered formats, and the dropped files by their full names.
#pragma once

#include <platform/com/DragDropTypes.h>

#include <QMimeData>
#include <QPointer>

#include <optional>

namespace qx::dragdrop {

class DataObjectFiles final : public platform::com::_DataObjectFiles
{
public:
    explicit DataObjectFiles(QStringList FileCollection);
    QString Item(int Index) const override;
    int Count() const override;

protected:
    const QStringList &names() const override { return m_names; }

private:
    QStringList m_names;
};

class DataObject final : public platform::com::_DataObject
{
public:
    explicit DataObject(const QMimeData *source);

    QVariant GetData(int format) const override;
    bool GetFormat(int format) const override;
    const platform::com::_DataObjectFiles &Files() const override;
    QList<int> GetFormats() const override;

    // The MIME type of a format number for this source ("" when it offers none of it).
    QString MimeTypeOf(int format) const;

private:
    QPointer<const QMimeData> m_source;
    mutable std::optional<DataObjectFiles> m_files; // built on the first read
};

// Text up to the first zero, never past the data.
QString TextUpToZero(const QByteArray &bytes);
QString TextUpToZero(const QString &text);

} // namespace qx::dragdrop
