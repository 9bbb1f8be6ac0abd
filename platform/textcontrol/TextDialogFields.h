// Input fields the text control's dialogs share: a length in centimetres or inches that the
// program keeps in twips, and a choice of colours kept as Windows colour values.
#pragma once

#include "TextControl.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>

namespace qx::platform {

class TwipsBox final : public QDoubleSpinBox
{
    Q_OBJECT

public:
    // A length from minimum to maximum twips.
    explicit TwipsBox(int minimum, int maximum, QWidget *parent = nullptr);

    int twips() const;
    void setTwips(int twips);
};

class ColorBox final : public QComboBox
{
    Q_OBJECT

public:
    // withNone adds a first entry for no colour (-1).
    ColorBox(bool withNone, QWidget *parent = nullptr);

    int color() const; // 0x00BBGGRR, -1 none
    void setColor(int color);
};

namespace TextDialogSupport {

// The OK and Cancel buttons of a dialog, wired to accept and reject it.
QDialogButtonBox *OkCancel(QDialog &dialog);

// Runs a change of the control as one undo step, with one repaint.
template<typename Change>
void AsOneStep(TextControl &control, Change change)
{
    control.beginUndoGroup();
    control.setBulkUpdate(true);
    change();
    control.setBulkUpdate(false);
    control.endUndoGroup();
}

} // namespace TextDialogSupport

} // namespace qx::platform
