// Everything one text document consists of: the text with its formats, header and footer,
// page settings, page colour and the encoded pictures the text shows.
#pragma once

#include "PageSettings.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTextDocument>

#include <memory>
#include <optional>

namespace qx::platform {

struct DocumentContent
{
    std::unique_ptr<QTextDocument> Body;
    std::unique_ptr<QTextDocument> Header; // null: none
    std::unique_ptr<QTextDocument> Footer; // null: none
    PageSettings Page;
    std::optional<int> PageColor; // Windows colour 0x00BBGGRR; none: the editor's own
    // Picture bytes as inserted (PNG, JPEG, ...) by the image resource name used in the text.
    QHash<QString, QByteArray> Images;
};

// What a save reads: the same parts, borrowed from their owner.
struct DocumentParts
{
    const QTextDocument *Body = nullptr;
    const QTextDocument *Header = nullptr;
    const QTextDocument *Footer = nullptr;
    PageSettings Page;
    std::optional<int> PageColor;
    QHash<QString, QByteArray> Images;
};

} // namespace qx::platform
