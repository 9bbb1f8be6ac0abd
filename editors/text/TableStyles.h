// The styles and labellings of the table insertion dialog: the five colours of each style, the
// label sequences of the header row and header column, and the routine that gives a table of a
// text editor its style and labels.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace qx::platform {
class TextControl;
}

namespace qx::TableStyles {

// Windows colours (&HBBGGRR).
struct StyleColors
{
    int headerRowBack = 0xFFFFFF;
    int columnLabelText = 0x000000;
    int headerColumnBack = 0xFFFFFF;
    int rowLabelText = 0x000000;
    int cornerBack = 0xFFFFFF;
};

// The nine style names in list order.
QStringList StyleNames();
// Of the style named exactly so; "Simple" for any other name (an empty choice too).
StyleColors ColorsOf(const QString &style);

enum class LabelKind { Empty, Letters, Numbers, Days, Months, Weekdays, Dates, Hours };
struct Labeling
{
    LabelKind rows = LabelKind::Empty;    // column 1
    LabelKind columns = LabelKind::Empty; // row 1
};

// The seventeen labelling choices in list order.
QStringList LabelingChoices();
// Of the choice named exactly so; no labels for any other text.
Labeling LabelingOf(const QString &choice);
// The k-th label (k from 1) of a kind; dates count from today.
QString Label(LabelKind kind, int k, const QDate &today);

// Backgrounds of the header row, the header column and the corner, then the column labels
// (bold) and the row labels, each in its colour. Empty label cells carry the colour and
// weight for what is typed into them later. progress(done) runs after each label cell, of
// rows + columns - 1 in all.
void ApplyTableStyle(platform::TextControl &editor,
                     int tableId,
                     int rows,
                     int cols,
                     const QString &style,
                     const Labeling &labeling,
                     const QDate &today,
                     const std::function<void(int done)> &progress = {});

} // namespace qx::TableStyles
