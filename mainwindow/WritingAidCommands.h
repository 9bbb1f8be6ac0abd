// The commands "SpellCheck" and "WordCount" on the text memo of the current memo window.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class frmMemo;

namespace WritingAidCommands {

// Runs the command on the memo's text; a memo window without a text memo does nothing.
void Run(const QString &key, frmMemo *memo, QWidget *parent);

} // namespace WritingAidCommands
} // namespace qx
