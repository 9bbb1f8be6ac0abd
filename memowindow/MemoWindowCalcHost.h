// The memo window as the calculation memo editor sees it.
#pragma once

#include <editors/calc/CalcMemoHost.h>

namespace qx {

class frmMemo;

// Lets the calculation editor work through the CalcMemoHost interface without knowing the window's
// class. It holds the window by reference, so the window must outlive it.
class MemoWindowCalcHost final : public CalcMemoHost
{
public:
    explicit MemoWindowCalcHost(frmMemo &window)
        : m_window(window)
    {}

    MemoSession &session() override;
    platform::CommandBars &DockFormat() override;
    // A pointer where DockFormat gives a reference, so callers have to allow for null.
    platform::CommandBars *mainDock() override;
    void SaveButtonStatus(bool bEnabled) override;
    platform::grid::Workbook *SprGU() override;
    void SetRechte(bool Erzwingen) override;
    QString activeControlName() const override;
    bool MemoChange() override;
    void OpenDroppedMemoDatabase(const QMimeData *data, int &effect) override;
    void ViewFolder() override;
    void archAdd(const QString &sFile) override;

private:
    frmMemo &m_window;
};

} // namespace qx
