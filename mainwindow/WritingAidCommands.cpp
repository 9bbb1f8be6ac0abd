/*
 * Starts the word count or the spell check on a text memo. Run is the gate for both: it goes on
 * only with a memo window that has an editor and whose current node is a text memo, which is why
 * spellCheck can dereference rtfText unchecked. Other keys do nothing.
 */
#include "WritingAidCommands.h"

#include <core/Global.h>
#include <features/templates/frmSpellCheck.h>
#include <features/templates/frmWordCount.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/textcontrol/TextControl.h>

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace qx::WritingAidCommands {

namespace {

void spellCheck(frmMemo &memo, platform::spell::SpellDictionaryKeeper &dictionaries, QWidget *parent)
{
    platform::TextControl &editor = *memo.rtfText;
    // The QPointer turns null when the window is destroyed, and the key is a copy, so stillTheSame
    // can compare against the starting memo at any later time.
    const QPointer<frmMemo> window(&memo);
    const QString key = memo.aktNode.Key;
    SpellCheckTarget target;
    target.editor = &editor;
    // Another memo in the window, or another window in front: the check ends.
    target.stillTheSame = [window, key] {
        return window && Global::CurrentMemoWindow == window && window->aktNode.Key == key;
    };
    // Worked out once, before the check starts; all three conditions must hold for the text to be
    // changeable.
    target.mayChange = memo.rEdit && !memo.isReadOnly()
                       && editor.editMode() == platform::TextControl::Editable;
    frmSpellCheck::Init(target, dictionaries, parent);
}

} // namespace

void Run(const QString &key,
         frmMemo *memo,
         platform::spell::SpellDictionaryKeeper &dictionaries,
         QWidget *parent)
{
    if (!memo || !memo->rtfText || memo->aktNode.Picture != MemoContent::TextMemo)
        return;
    if (key == u"WordCount") {
        frmWordCount dialog(*memo->rtfText, parent);
        dialog.Init();
    } else if (key == u"SpellCheck") {
        spellCheck(*memo, dictionaries, parent);
    }
}

} // namespace qx::WritingAidCommands
