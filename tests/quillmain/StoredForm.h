// A form memo written by the program itself (SampleDocument's form: three input fields, two
// single-line ones and a larger one, with tables, pictures and a frame), then opened again
// from the tree. Its id.
#pragma once

#include <platform/textcontrol/SampleDocument.h>

#include <database/MemoSchema.h>
#include <platform/textcontrol/TextControl.h>

#include <support/RunningProgram.h>

namespace qx::test {

inline QString storeFormMemo(RunningProgram &program)
{
    const QString id = program.newTextMemo();
    platform::TextControl &editor = program.editor();
    editor.setFocus();
    fillFormDocument(editor);
    program.pressKey(QKeySequence::Save);
    program.clickNode(MemoSchema::RootID);
    program.clickNode(id);
    return id;
}

} // namespace qx::test
