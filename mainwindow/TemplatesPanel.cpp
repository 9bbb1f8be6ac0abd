/*
 * Connects the templates panel to one memo window through a host object, so that the panel works
 * against an interface and not against the window itself. The host keeps no copy of the window's
 * state: each question reads the current element, selection or lock at that moment. What the panel
 * inserts goes to the editor that fits the current element's type. Both windows are held by
 * guarded pointers, and once one is gone the calls that need it answer with zero, false or empty
 * content, or do nothing.
 */
#include "TemplatesPanel.h"

#include "TemplateCommands.h"
#include "frmMDI.h"

#include <core/MainWindowHook.h>
#include <editors/calc/CalcMemoEditor.h>
#include <features/templates/TemplateFiles.h>
#include <features/templates/TemplatesPanelHost.h>
#include <features/templates/sidVor.h>
#include <memosession/MemoContent.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/TreePictures.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <QPointer>

namespace qx {

namespace {

namespace MC = MemoContent;

class MemoWindowTemplatesHost final : public TemplatesPanelHost
{
public:
    MemoWindowTemplatesHost(frmMDI *main, frmMemo &window)
        : m_main(main)
        , m_window(&window)
    {}

    int currentType() override
    {
        // An empty key means that no element is current; the type is then 0.
        return m_window && !m_window->aktNode.Key.isEmpty() ? m_window->aktNode.Picture : 0;
    }
    bool mayEdit() override { return m_window && m_window->rEdit; }
    bool documentLocked() override
    {
        // The lock is the checked state of the main window's "DokLock" tool; without main window
        // or tool the document counts as unlocked.
        const platform::CommandTool *lock = m_main ? m_main->Dock->tool(QStringLiteral("DokLock"))
                                                   : nullptr;
        return lock && lock->Checked() != 0;
    }
    bool hasTextSelection() override { return m_window && m_window->rtfText->selLength() > 0; }
    QByteArray templateContent(bool selectionOnly) override
    {
        if (!m_window)
            return {};
        // Only the text case heeds selectionOnly; calculation and code memos are always given
        // whole.
        switch (currentType()) {
        case MC::TextMemo:
            return m_window->rtfText->saveToMemory(platform::TextControl::FormatStorageUnicode,
                                                   selectionOnly);
        case MC::CalcMemo:
            return m_window->calc().contentRows().Content.toByteArray();
        // Takes each remaining type, 0 included, as code. Content without a header gets a default
        // one, so that the template bytes are always built from a header and the code.
        default: {
            const MC::CodeContentFile code = MC::ReadCodeContentFile(
                    m_window->MemoDocumentContent());
            return TemplateFiles::CodeTemplateBytes(code.Header.value_or(MC::CodeMemoHeader{}),
                                                    code.Code);
        }
        }
    }
    bool insertTextDocument(const QByteArray &document) override
    {
        // False tells the panel that nothing was inserted, be it that the window is gone or that
        // the text control refused the document.
        return m_window && m_window->rtfText->insertFromMemory(document);
    }
    void insertPlainText(const QString &text) override
    {
        if (!m_window)
            return;
        // Any type but text goes to the code editor, so the caller has to see to it that such an
        // editor is the current one.
        if (currentType() == MC::TextMemo)
            m_window->rtfText->setSelText(text);
        else
            m_window->synText->setSelText(text);
    }
    bool newMemoFromTemplate(int type, const QString &path) override
    {
        return m_window && TemplateCommands::NewMemoFromTemplateFile(*m_window, type, path);
    }
    void setSidePaneTitle(const QString &title) override
    {
        // The pane is looked up on each call and may be absent; the title is then dropped.
        if (platform::Pane *pane = m_window ? m_window->Panes->FindPane(MemoWindowPanes::SidePaneId)
                                            : nullptr)
            pane->setTitle(title);
    }
    QIcon typePicture(int type) override { return TreePictures::picture(type); }
    QWidget *dialogOwner() override { return Global::MainWindow(); }

private:
    // QPointer becomes null when its object is destroyed, which is what the null checks above rely
    // on.
    QPointer<frmMDI> m_main;
    QPointer<frmMemo> m_window;
};

} // namespace

namespace TemplatesPanel {

QWidget *Create(frmMDI *main, frmMemo &window)
{
    // The panel takes over the host, while the panel itself is made without a parent here and
    // belongs to the caller.
    return new sidVor(std::make_unique<MemoWindowTemplatesHost>(main, window));
}

} // namespace TemplatesPanel
} // namespace qx
