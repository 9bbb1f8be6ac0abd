// The main window's quick search bar DockSuch: its box "cboSuche" finds in the open memo as the
// user types, "TextSucheNext" and "TextSuchePrev" find onward and backward, "Hitlist" hands the
// box's text to the memo window's match list. It keeps the placeholder over the empty box, the
// find tools' pictures ("SNo" after a miss) and the box's list of the texts found.
#pragma once

#include <memosession/MemoFind.h>

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

namespace qx::platform {
class CommandBars;
class CommandTool;
} // namespace qx::platform

namespace qx {

struct MemoWindowAccess;

class QuickSearch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(QuickSearch)

public:
    // The bar's widgets must exist: the box's focus and keys are watched from here on.
    QuickSearch(platform::CommandBars &DockSuch,
                const MemoWindowAccess &memoWindows,
                QObject *parent = nullptr);
    ~QuickSearch() override;

    // The bar's command: the box (an entry chosen from its list), the two find tools or the
    // hand-over to the match list.
    void DockSuch_CommandClick(platform::CommandTool &tool);
    // A key pressed and released in the box: the box finds again from the memo's top.
    void DockSuch_ToolKeyUp();
    // The box takes over the editor's selection (the active cell's text).
    void DockSuch_ToolGotFocus();
    // The box (and with it the bar) lost the focus.
    void DockSuch_ToolLostFocus();
    // A memo window's Ctrl+T: the focus into the box, its text selected; no find runs.
    void FocusBox();
    // Finds the box's text in the open memo's editor and shows the result on the bar.
    void FindInMemo(FindMode mode);

    QComboBox *box() const { return m_box; }
    // The hint over the empty box while it has no focus (picCboFocus).
    QWidget *placeholder() const { return m_placeholder; }
    // What a miss sounds like; the computer's beep unless replaced (tests).
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString boxText() const;
    void setBoxText(const QString &text);
    int currentElementType() const;
    IMemoFind *currentFind() const;
    void takeOverSelection();
    void enableHitlist(bool enabled);
    void updateHitlist();
    void showFindPictures(bool miss);
    void rememberFoundText(const QString &text);
    void createPlaceholder();
    void updatePlaceholder();

    platform::CommandBars &m_bars;
    const MemoWindowAccess &m_memoWindows;
    QPointer<platform::CommandTool> cboSuche;
    QPointer<QComboBox> m_box;
    QWidget *m_placeholder = nullptr;
    std::function<void()> m_beep;
    // Keys pressed in the box and not yet released: a release counts only after its press
    // there, so the keys of the Ctrl+T that brought the focus run no find.
    QSet<int> m_pressedKeys;
};

} // namespace qx
