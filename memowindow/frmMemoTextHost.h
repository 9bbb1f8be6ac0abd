// The memo window as its text memo editor sees it (private to the memo window's sources).
#pragma once

#include "frmMemo.h"

#include <editors/text/FormatBarHost.h>
#include <editors/text/TextMemoHost.h>

#include <QPointer>

QT_BEGIN_NAMESPACE
class QFrame;
QT_END_NAMESPACE

namespace qx {

class frmMemo::TextHost final
    : public TextMemoHost
    , public FormatBarHost
{
public:
    explicit TextHost(frmMemo &window)
        : m_w(window)
    {}

    MemoSession &session() override { return m_w; }
    platform::TextControl &rtfText() override { return *m_w.rtfText; }
    bool isTextEditorShown() const override;
    QList<platform::TextControl *> txIns() override;
    platform::TextControl *loadInputField() override;
    QString activeControlName() const override { return m_w.activeControlName(); }
    QString caption() const override { return m_w.windowTitle(); }
    platform::CommandBars &DockFormat() override { return *m_w.DockFormat; }
    platform::CommandBars *mainDock() override;
    void runMainCommand(platform::CommandTool &tool) override;
    void EnableDisableIcons(bool focusOnTree) override;
    bool MemoSave(bool ErzwingeInsert) override { return m_w.MemoSave(ErzwingeInsert); }
    void SaveButtonStatus(bool bEnabled) override { m_w.SaveButtonStatus(bEnabled); }
    void SetRechte(bool Erzwingen) override { m_w.SetRechte(Erzwingen); }
    void PaneResizeErzwingen() override;
    void endTreeLabelEdit() override;
    bool MemoChange() override { return m_w.MemoChange(m_w.aktNode); }
    void Jump2Node(int position) override;
    int zoomFactor() const override;
    void setZoomFactor(int percent) override;
    void insertTextFrame(int left, int top, int width, int height) override;
    int editedPart() const override;
    void setTableGridLines(bool shown) override;
    void setRulersEnabled(bool enabled) override;
    int rulerHeight() const override { return m_w.RulerHeight; }
    int rulerTextOffset() const override;
    void showGuideLine(int x, bool shown) override;

    void GridDockClick(platform::CommandTool &Command) override;
    void CodeDockClick(platform::CommandTool &Command) override;
    void PdfDockClick(platform::CommandTool &) override {}
    void StartBoxSearch() override { m_w.StartBoxSearch(); }
    bool SearchAssistant() override;
    void MemoTabPin() override;
    void MemoTabClose() override;
    void ShowPalette(platform::CommandTool &Command, int defaultColor) override;

private:
    frmMemo &m_w;
    QPointer<QFrame> m_guideLine; // linRul
};

} // namespace qx
