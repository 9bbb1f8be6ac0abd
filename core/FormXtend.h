// The form extender: turns the extended window's activation, system commands and the mouse
// moving over it into events, and carries the single-instance hand-over (ModSubClass).
#pragma once

#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class FormXtend final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(FormXtend)

public:
    // theCommand values of SysCommand.
    enum SysCommandCode {
        ScMinimize = 1,
        ScMaximize = 2,
        ScRestore = 3,
        ScClose = 4,
    };

    explicit FormXtend(QObject *parent = nullptr);
    // Ends whatever extension is in place, as stopping does.
    ~FormXtend() override;

    // Registers this object when none is, then extends the window (unless one is extended).
    void FormExtender_Start(QWidget *YourFormsHwnd);
    // Ends the extension and the registration, whichever object calls it.
    void FormExtender_Stop();

    // For the window's event translation only.
    void RaiseSysCommand(int code);
    void RaiseFormFocus(bool active);
    void RaiseGlobalMouseMove(QWidget *&hwndUnder);

Q_SIGNALS:
    // The widget under the mouse, its window's caption (at most 200 characters) and the
    // mouse position in screen pixels.
    void GlobalMouseMove(QWidget *hwndUnder,
                         const QString &windowCaption,
                         int mouseXpos,
                         int mouseYpos);
    // Declared for the main window's handler; nothing raises it.
    void MouseButtonInPDF(int button);
    void SysCommand(int theCommand);
    void FormFocus(bool bGotFocus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_filtering = false;
};

} // namespace qx
