// The main window's side of its memo windows: docking them, the four document events, and the
// memo databases opened when the window loads.
#include "frmMDI.h"

#include "FontNameTool.h"
#include "StartDatabases.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalWindows.h>
#include <core/ModSubClass.h>
#include <database/frmPasswort.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <tree/MemoTree.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

constexpr int MsgExclamation = 48;
constexpr int MsgYesNoCancel = 3;
constexpr int AnswerCancel = 2;
constexpr int AnswerYes = 6;

} // namespace

void frmMDI::wireDocuments()
{
    m_memoAdapters = std::make_unique<MemoWindowAdapters>();
    MemoWindowAccess access;
    access.current = [this] { return m_memoAdapters->of(Global::CurrentMemoWindow); };
    access.loaded = [this] {
        QList<IMemoWindow *> windows;
        for (const QString &key : Documents->keys())
            if (frmMemo *f = memoWindow(key))
                windows << m_memoAdapters->of(f);
        return windows;
    };
    access.makeCurrent = [this](IMemoWindow &window) {
        if (frmMemo *f = static_cast<MemoWindowAdapter &>(window).window()) {
            Global::CurrentMemoWindow = f;
            for (const QString &key : Documents->keys())
                if (memoWindow(key) == f)
                    Documents->activate(key);
        }
    };
    access.ofDocument = [this](const QString &key) { return m_memoAdapters->of(memoWindow(key)); };
    setMemoWindowAccess(std::move(access));
    connect(Documents,
            &platform::DocumentHost::ActiveDocumentChanged,
            this,
            &frmMDI::Documents_ActiveDocumentChanged);
    connect(Documents,
            &platform::DocumentHost::DocumentClosing,
            this,
            &frmMDI::Documents_DocumentClosing);
    connect(Documents,
            &platform::DocumentHost::DocumentClosed,
            this,
            &frmMDI::Documents_DocumentClosed);
    connect(Documents,
            &platform::DocumentHost::DocumentAdded,
            this,
            &frmMDI::Documents_DocumentAdded);
}

frmMemo *frmMDI::memoWindow(const QString &key) const
{
    return qobject_cast<frmMemo *>(Documents->document(key));
}

bool frmMDI::DockMemoWindow(frmMemo *f)
{
    if (!f)
        return false;
    Global::CurrentMemoWindow = f;
    if (!f->DB) {
        // A window without its database is never shown as a document.
        Global::CurrentMemoWindow = nullptr;
        delete f;
        return false;
    }
    if (CommandTool *fonts = f->DockFormat->tool(u"FontName"_s)) {
        // Every screen font, or the user's own font file ("UseAllFonts").
        FontNameTool::Fill(*fonts, /*emptyFirst*/ false);
    }
    const QString key = platform::DocumentHost::documentKey(u' '
                                                            + QString::number(f->WindowHandle()));
    if (Documents->contains(key)) {
        Documents->activate(key);
        return true;
    }
    Documents->addDocument(key, f, f->windowTitle());
    Documents->activate(key);
    return true;
}

void frmMDI::Documents_ActiveDocumentChanged(const QString &key)
{
    Dock_ActiveDocumentChanged(key);
    frmMemo *f = memoWindow(key);
    if (!f)
        return; // the last document closed: its closing already cleared the current window
    Global::CurrentMemoWindow = f;
    // The bars are shared: what another window set in between says nothing about this one.
    f->SetRechte(true);
    Dock->tool(u"PageLayout"_s)->setChecked(f->ViewMode == 2 ? 1 : 0);
    Dock->tool(u"TextWrap"_s)->setChecked(f->TextWrap == 0 ? 0 : 1);
    Dock->tool(u"TableGridShow"_s)->setChecked(f->TableGrid ? 1 : 0);
    Dock->tool(u"SubArchiv"_s)->setVisible(f->IsSQLDB);
    Dock->tool(u"SubAttach"_s)->setVisible(!f->IsSQLDB);
    f->memoTree().NodeHistorie().RefreshButtonState();
    f->SetStatusMemoText(u"-.-"_s);
    // The commands follow the element and the rights of the window now current.
    EnableDisableIcons(false);
}

void frmMDI::Documents_DocumentClosing(const QString &key, bool &cancel)
{
    if (Documents->isCloseExempt(key))
        return;
    frmMemo *f = memoWindow(key);
    if (!f)
        return;
    // A cell still being typed into counts as a change: the question must come.
    if (!f->hasUnsavedChanges() || !f->aktNode) {
        f->hide();
        return;
    }
    Dock->setRedraw(true);
    const int answer = Global::ShowMsg(u"Would you like to save the changes in '"_s
                                               + f->aktNode.Text + u"'?"_s,
                                       MsgYesNoCancel,
                                       u"Changes in "_s + f->windowTitle() + u" Database"_s,
                                       {},
                                       0,
                                       0,
                                       {},
                                       false,
                                       img32x32(u"MsgSave"_s));
    if (answer == AnswerCancel) {
        cancel = true;
    } else if (answer == AnswerYes && !f->saveBeforeClosing()) {
        // Changes that could not be stored keep their document open.
        cancel = true;
    }
}

void frmMDI::Documents_DocumentClosed(const QString &key)
{
    frmMemo *closing = memoWindow(key);
    if (Documents->count() == 1) {
        // The command layout follows once the document is removed (Dock_DocumentRemoved).
        Global::CurrentMemoWindow = nullptr;
    } else {
        if (Documents->count() == 2)
            Dock->tool(u"mnuFenster"_s)->setVisible(false);
        // The closing one is still counted. When it is the active one, the host announces the
        // next active document once it is gone.
        if (const QString active = Documents->activeKey(); active != key)
            Global::CurrentMemoWindow = memoWindow(active);
    }
    if (closing)
        closing->Form_QueryUnload();
}

void frmMDI::Documents_DocumentAdded(const QString &)
{
    Dock_DocumentAdded();
    EnableDisableIcons(false);
    if (Documents->count() == 2)
        Dock->tool(u"mnuFenster"_s)->setVisible(true);
}

void frmMDI::OpenStartDatabases()
{
    StartDatabases::Actions actions;
    actions.readSetting = m_settings.read;
    actions.fileExists = [](const QString &path) {
        return FileHandling::FileExists(path, false);
    };
    actions.openFile = [this](const QString &path) {
        OeffneMemo(path);
    };
    actions.openServer = [this](const QString &id) {
        if (OpenSQLMemoDBHook)
            OpenSQLMemoDBHook(id, false);
    };
    actions.jumpToLink = [this](const QString &link) {
        // A link from the command line or a link file reaches the database only well-formed.
        if (const QString problem = ModSubClass::MemoLinkProblem(link); !problem.isEmpty())
            ModSubClass::ReportRefusedMemoLink(link, problem);
        else if (Jump2BookmarkHook)
            Jump2BookmarkHook(link, /*fromOutside*/ true);
    };
    actions.reportMissingFile = [this](const QString &path) {
        Dock->setRedraw(true);
        Global::ShowMsg(u"The Memo Database was not found."_s,
                        MsgExclamation,
                        u"Error while opening..."_s,
                        {},
                        0,
                        0,
                        u"Meanwhile, the file has been deleted or has been moved.<br><br>Path: '"_s
                                + path.toHtmlEscaped() + u"'"_s);
    };
    StartDatabases::Open(Global::StartArgument, actions);
}

void frmMDI::MarkupClick(const QString &tag)
{
    Global::Trap(u"Selection dialog"_s, [&] {
        if (tag == u"NeuMemo" || tag == u"NeuMemoGrid" || tag == u"NeuMemoCode") {
            if (frmMemo *memo = Global::CurrentMemoWindow)
                memo->memoTree().EditTree(tag, Dock->tool(tag));
        } else if (tag == u"NeuMemoAusDok") {
            Dock_CommandClick(Dock->tool(tag));
        } else if (tag == u"Pass") {
            frmPasswort::Init(u"MemoPassCheck"_s, QString(), QString());
        } else if (frmMemo *memo = Global::CurrentMemoWindow) {
            memo->ShowRights();
        }
    });
}

} // namespace qx
