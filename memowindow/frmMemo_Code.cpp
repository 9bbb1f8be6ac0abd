// The memo window's code memos: the code editor synText with its toolbar, loading a code memo
// into it, and drops on it.
#include "frmMemo.h"

#include "MemoWindowHooks.h"

#include <editors/code/CodeMemoCommands.h>
#include <editors/code/CodeMemoHost.h>
#include <editors/code/CodeMemoSettings.h>
#include <memosession/CodeMemoFind.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoPageSetup.h>
#include <memosession/MemoStorage.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalWindows.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/TabBar.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <QDateTime>
#include <QStackedWidget>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;

namespace {

// The code editor is built once by createCodeEditor, together with its search, a host and the
// command object that works on the window through that host. The other methods use these objects
// without a null check, so createCodeEditor has to run before any of them. Loading empties the
// editor, reads the text and then the stored settings, applies them and only at the end sets the
// edit state from rEdit. The editor's Tag and the window's status text mark a memo that has no
// stored text yet.
enum : int { ExclamationOk = 48 };

// Compared as well as shown: LoadCodeMemo sets it, and the textChanged handler looks for exactly
// this text. The first character typed turns it into "<New Code Memo>", after which the comparison
// fails and the status is left alone.
const QString EmptyMemoText = u"<Empty Memo>"_s;

} // namespace

// The memo window as its code memo commands see it.
class frmMemo::CodeHost final : public CodeMemoHost
{
public:
    explicit CodeHost(frmMemo &window)
        : m_w(window)
    {}

    MemoSession &session() override { return m_w; }
    platform::SyntaxEdit &synText() override { return *m_w.synText; }
    bool isCodeEditorShown() const override
    {
        // Goes by the stack's current page, not by visibility, so it also holds while the window
        // is hidden.
        return m_w.m_editorStack->currentWidget() == m_w.synText;
    }
    platform::CommandBars &DockFormat() override { return *m_w.DockFormat; }
    platform::CommandBars *mainDock() override
    {
        return MemoWindowHooks::MainCommandBars ? MemoWindowHooks::MainCommandBars() : nullptr;
    }
    bool MemoSave(bool ErzwingeInsert) override { return m_w.MemoSave(ErzwingeInsert); }
    void SaveButtonStatus(bool bEnabled) override { m_w.SaveButtonStatus(bEnabled); }
    void SetRechte(bool Erzwingen) override { m_w.SetRechte(Erzwingen); }
    void setWindowRedraw(bool on) override { Global::SetRedraw(&m_w, on ? 1 : 0); }
    void repaintMemoTabs() override { m_w.tabMemos->update(); }

private:
    frmMemo &m_w;
};

void frmMemo::createCodeEditor()
{
    synText = new platform::SyntaxEdit(m_editorStack);
    synText->setObjectName(u"synText"_s);
    m_editorStack->addWidget(synText);
    m_codeFind = std::make_unique<CodeMemoFind>(*synText);
    // Order matters: the commands take a reference to the host, and the host reaches synText,
    // which therefore exists already.
    m_codeHost = std::make_unique<CodeHost>(*this);
    m_code = std::make_unique<CodeMemoCommands>(*m_codeHost);
    CodeMemoSettings::SetUpToolbar(*m_codeHost);
    connect(synText, &platform::SyntaxEdit::CaretPositionChanged, this, [this](int line, int column) {
        m_code->synText_CaretPositionChanged(line, column);
    });
    connect(synText, &platform::SyntaxEdit::MouseDown, this, [this](int button, int shift, int x, int y) {
        // The handler gets a screen position, converted from the viewport's coordinates.
        m_code->synText_MouseDown(button, shift, synText->viewport()->mapToGlobal(QPoint(x, y)));
    });
    // A change that leaves the caret where it was (Delete) counts as well.
    connect(synText, &platform::SyntaxEdit::textChanged, this, [this] {
        if (aktNode.Picture != MC::CodeMemo || !AllowUpdateToolbar)
            return;
        UpdateCodeTB();
        // A memo that was never saved is empty only until the user writes into it.
        if (synText->Tag == MC::NewDocMarker && StatusMemoText == EmptyMemoText)
            SetStatusMemoText(u"<New Code Memo>"_s);
    });
}

void frmMemo::EditCode(platform::CommandTool &Command)
{
    m_code->EditCode(Command);
}

void frmMemo::CodeDockClick(platform::CommandTool &Command)
{
    m_code->CodeDockClick(Command);
}

void frmMemo::UpdateCodeTB()
{
    m_code->UpdateCodeTB();
}

void frmMemo::clearCodeEditor()
{
    // The read-only state is lifted for the clearing and then put back, so callers find it as they
    // left it.
    const bool readOnly = synText->isReadOnly();
    synText->setReadOnly(false);
    synText->clear();
    synText->setReadOnly(readOnly);
    synText->removeSelection();
    synText->clearLineColors();
    // Otherwise Undo could bring the previous memo's text into the next one.
    synText->EmptyUndoBuffer();
    // A leftover NewDocMarker would make a stored memo look like one that was never saved.
    synText->Tag.clear();
}

QByteArray frmMemo::codeMemoHeaderBytes() const
{
    return MC::CodeMemoHeaderBytes(CodeMemoSettings::Current(*m_codeHost));
}

void frmMemo::LoadCodeMemo(const MemoNode &node)
{
    SaveButtonStatus(false);
    // Drawing stays off until the content is complete; each way out of this method has to switch
    // it on again, the early return included.
    Global::SetRedraw(synText, 0);
    clearCodeEditor();
    // Until the content is in, the editor takes no edits that a save could store over it.
    synText->setReadOnly(true);
    // The font is set only when family or size differs; the family is compared without regard to
    // case.
    if (synText->codeFontName().compare(Global::StdFontNames[2], Qt::CaseInsensitive) != 0
        || synText->codeFont().pointSize() != Global::StdFontSizes[2])
        synText->setCodeFont(Global::StdFontNames[2], Global::StdFontSizes[2]);

    // Starts with the window's page standard. Stored settings that can be read replace the whole
    // header, these print settings included.
    MC::CodeMemoHeader header;
    CodeMemoSettings::setPrintSettings(
            header,
            CodeMemoSettings::PrintSettingsOf(MemoPageSetup::ReadPrintOptions(
                    MemoPageSetup::PageDialog::Code, PageSizeCodeList)));
    // Kept until the end, so the message appears when the memo is already shown with its final
    // edit state.
    std::optional<Failure> damaged;

    const std::optional<QString> code = MemoStorage::ReadPlainText(*this, node.DataKey);
    if (!code) {
        // No text can also mean that the element has been deleted. The editor then stays empty and
        // read-only, and its page is not brought to the front.
        if (!IsNodeStillExist(aktNode)) {
            Global::SetRedraw(synText, 1);
            return;
        }
        synText->Tag = MC::NewDocMarker;
        SetStatusMemoText(EmptyMemoText);
        header.SyntaxKey = Global::CodeSyntax;
        header.Suffix = Global::CodeSfx;
    } else {
        synText->setReadOnly(false);
        synText->setText(*code);
        // A memo without its settings row, or with damaged settings, shows its code with no
        // scheme and the window's page standard.
        if (const std::optional<QByteArray> stored = MemoStorage::ReadContent(*this, node.DataKey)) {
            const Result<MC::CodeMemoHeader> read = MC::ReadCodeMemoHeader(*stored);
            if (read)
                header = *read;
            else
                damaged = read.failure();
        }
    }
    CodeMemoSettings::Apply(*m_codeHost, header);
    Global::SetRedraw(synText, 1);
    // Done after the text is in, so that Undo cannot take the loaded content out again.
    synText->EmptyUndoBuffer();
    synText->setReadOnly(!rEdit);
    if (!rEdit)
        DokLockMode = -1;
    if (auto *bar = findChild<QToolBar *>(u"FormatCD"_s))
        bar->setEnabled(rEdit);
    showPage(synText);
    m_code->settingsStored();
    if (damaged)
        Global::ShowMsg(damaged->title, ExclamationOk, aktNode.Text, {}, 0, 0, damaged->detail);
}

} // namespace qx
