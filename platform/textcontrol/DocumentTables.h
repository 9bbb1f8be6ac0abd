// Every table of a document, nested ones included.
#pragma once

#include <QList>

QT_BEGIN_NAMESPACE
class QTextDocument;
class QTextTable;
QT_END_NAMESPACE

namespace qx::platform {

// In text order: a table before the tables inside it, those before the next one.
QList<QTextTable *> TablesOf(const QTextDocument &document);

} // namespace qx::platform
