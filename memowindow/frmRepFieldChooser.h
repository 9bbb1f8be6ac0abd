// The field chooser window of the memo window's list view: one window for the whole program;
// the memo window that asks for it attaches it to its own list.
#pragma once

#include <QWidget>

namespace qx::platform {
class ReportFieldChooser;
}

namespace qx {

class frmRepFieldChooser final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(frmRepFieldChooser)

public:
    // The window while it is shown, else a new one; owned by owner, ended by its closing.
    static frmRepFieldChooser *Open(QWidget &owner);
    // The window while it is shown.
    static frmRepFieldChooser *Current();

    platform::ReportFieldChooser *Chooser = nullptr;

private:
    explicit frmRepFieldChooser(QWidget &owner);
    void Form_Load();
};

} // namespace qx
