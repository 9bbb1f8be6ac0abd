// What rich text may load: the program's own resources and pictures held in memory. A name
// that points at a local file or the network (an <img> or a style sheet in a text that came
// from outside) is never opened: reading "/dev/zero" whole ends the program, a server learns
// that the text was shown.
#pragma once

#include <QStringList>
#include <QTextDocument>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QUrl;
QT_END_NAMESPACE

namespace qx::platform {

// The resource behind url for a text document that does not hold it itself: the bytes of a
// program resource (":/..." or "qrc:"), the payload of a "data:" address, and for anything
// else the missing-picture sign (a valid value, so that Qt does not go on to open the name).
QVariant safeResource(const QUrl &url);

// A text document that loads what it does not hold through safeResource. Qt's own reads
// files named by the markup; a text edit's document asks the edit (its loadResource).
class SafeTextDocument final : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// Gives every picture of document that is not among held the missing-picture sign, so that
// laying out a copy made by QTextDocument::clone (a plain document) opens no file.
void refuseOtherPictures(QTextDocument &document, const QStringList &held);

} // namespace qx::platform
