// The English texts of the program's bars: one text table per bar, found by its bar key (the
// name of the form that holds the bar followed by the bar's name).
#pragma once

#include <QString>
#include <QStringList>

namespace qx::EnglishOnly {

// The table of the bar: entries "kind²key²letter²text³" (U+00B2, U+00B3), the last one ending
// the text. An unknown key warns "Error on DockSet" and gives the empty text.
QString GetBarTexts(const QString &barKey);

// The keys of the bars that have a table.
QStringList BarKeys();

} // namespace qx::EnglishOnly
