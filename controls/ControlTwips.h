// A control's place and size in its container in twips. Widgets keep whole pixels, so a
// value set here is remembered and read back as it was set while the widget still stands
// where that value put it; a widget moved by other means reads as its pixels times 15.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::ControlTwips {

int Left(const QWidget &w);
int Top(const QWidget &w);
int Width(const QWidget &w);
int Height(const QWidget &w);

void setLeft(QWidget &w, int twips);
void setTop(QWidget &w, int twips);
void setWidth(QWidget &w, int twips);
void setHeight(QWidget &w, int twips);

} // namespace qx::ControlTwips
