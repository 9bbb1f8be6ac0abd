// The commands "SpellCheck" and "WordCount" on the text memo of the current memo window.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class frmMemo;

namespace platform::spell {
class SpellDictionaryKeeper;
}

namespace WritingAidCommands {

// Runs the command on the memo's text; a memo window without a text memo does nothing. The
// spell check takes its dictionary from dictionaries, which keep it for the program run.
void Run(const QString &key,
         frmMemo *memo,
         platform::spell::SpellDictionaryKeeper &dictionaries,
         QWidget *parent);

} // namespace WritingAidCommands
} // namespace qx
