// A silent clip played inside a widget of its host: the file animation of the update window.
// The clip is an animated picture (GIF) read from a file or from a resource.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
class QMovie;
class QWidget;
QT_END_NAMESPACE

namespace qx::lookout {

class cAnimControl final
{
public:
    cAnimControl() = default;
    ~cAnimControl();
    cAnimControl(const cAnimControl &) = delete;
    cAnimControl &operator=(const cAnimControl &) = delete;

    // Plays frames From to To (-1: the last) Repeat times (-1: endlessly) of the open clip.
    void StartPlay(int From = 0, int To = -1, int Repeat = -1);
    void StopPlay();

    // Each source setter closes the clip, forgets the other source and opens the new one.
    QString Filename() const { return m_filename; }
    void setFilename(const QString &sFile);
    int ResourceId() const { return m_resourceId; }
    void setResourceId(int lId);
    QString ResourceFileName() const { return m_resourceFileName; }
    void setResourceFileName(const QString &sFileName);

    // Attaches the animation to the widget, filling it; raises error 45001 when the
    // animation cannot be made. A null owner is ignored.
    QWidget *Owner() const { return m_owner; }
    void setOwner(QWidget *oFormOrControl);

    // Style changes rebuild an existing animation and open its clip again.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool bState);
    bool Centre() const { return m_centre; }
    void setCentre(bool bState);
    bool AutoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool bState);

    // The clip's frame size as of its last successful open; 0 before.
    int Width() const { return m_animRect.width(); }
    int Height() const { return m_animRect.height(); }
    bool AnimOpen() const { return m_animOpen; }
    QLabel *hwnd() const { return m_window; }

private:
    void OpenAnimation();
    void CloseAnimation();
    bool CreateAnimWindow();
    void DestroyAnimWindow();
    void SizeToOwner();
    bool InitAnimClass();
    void rebuild();
    QString sourcePath() const;

    QString m_filename;
    QString m_resourceFileName;
    int m_resourceId = 0;
    QPointer<QWidget> m_owner;
    bool m_transparent = false;
    bool m_centre = false;
    bool m_autoPlay = false;
    QPointer<QLabel> m_window;
    QMovie *m_movie = nullptr; // owned by m_window
    bool m_animOpen = false;
    bool m_resLibLoaded = false;
    bool m_ctlInitDone = false;
    QRect m_animRect;
};

} // namespace qx::lookout
