/*
 * Plays a GIF clip in a label laid over an owner widget. The source setters and the style setters
 * may come in any order before the owner: without a label they only store their values, and
 * setOwner() then builds the label and opens the clip. Later changes close the clip and open it
 * again, style changes with a new label as well. The label belongs to the owner and the movie to
 * the label, so the QPointer members turn null when the owner goes.
 */
#include "cAnimControl.h"

#include <platform/runtime/ComError.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QResource>

using namespace Qt::Literals::StringLiterals;

namespace qx::lookout {

cAnimControl::~cAnimControl()
{
    DestroyAnimWindow();
}

void cAnimControl::StartPlay(int From, int To, int Repeat)
{
    Q_UNUSED(To);
    Q_UNUSED(Repeat);
    if (!m_animOpen || !m_window || !m_movie)
        return;
    m_movie->jumpToFrame(From);
    m_movie->start();
}

void cAnimControl::StopPlay()
{
    if (m_animOpen && m_window && m_movie)
        m_movie->stop();
}

void cAnimControl::setFilename(const QString &sFile)
{
    CloseAnimation();
    m_resourceId = 0;
    m_resourceFileName.clear();
    m_filename = sFile;
    OpenAnimation();
}

void cAnimControl::setResourceId(int lId)
{
    CloseAnimation();
    m_filename.clear();
    m_resourceId = lId;
    OpenAnimation();
}

void cAnimControl::setResourceFileName(const QString &sFileName)
{
    // The clip is closed while m_resourceFileName still holds the old name, because
    // CloseAnimation() unregisters the resource file by that name.
    CloseAnimation();
    m_filename.clear();
    m_resourceFileName = sFileName;
    OpenAnimation();
}

void cAnimControl::setOwner(QWidget *oFormOrControl)
{
    if (!oFormOrControl)
        return;
    m_owner = oFormOrControl;
    if (!CreateAnimWindow())
        throw platform::ComError(45001,
                                 u"Could not create Animation Control."_s,
                                 QCoreApplication::applicationName() + u".cAnimControl"_s);
    OpenAnimation();
}

void cAnimControl::setTransparent(bool bState)
{
    if (bState == m_transparent)
        return;
    m_transparent = bState;
    rebuild();
}

void cAnimControl::setCentre(bool bState)
{
    if (bState == m_centre)
        return;
    m_centre = bState;
    rebuild();
}

void cAnimControl::setAutoPlay(bool bState)
{
    if (bState == m_autoPlay)
        return;
    m_autoPlay = bState;
    rebuild();
}

// The attributes are set only while a label is created, so a changed style needs a new one;
// without a label the new value just waits for setOwner().
void cAnimControl::rebuild()
{
    if (m_window && CreateAnimWindow())
        OpenAnimation();
}

// A resource id other than 0 wins over the file name: id 7 gives ":/anim/7". An empty result means
// that nothing is opened.
QString cAnimControl::sourcePath() const
{
    if (m_resourceId != 0)
        return u":/anim/%1"_s.arg(m_resourceId);
    return m_filename;
}

void cAnimControl::OpenAnimation()
{
    if (!m_window)
        return;
    if (m_resourceId != 0 && !m_resourceFileName.isEmpty() && !m_resLibLoaded) {
        m_resLibLoaded = QResource::registerResource(m_resourceFileName);
        if (!m_resLibLoaded)
            return;
    }
    const QString path = sourcePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    auto *movie = new QMovie(path, "gif", m_window);
    // A clip counts as open only when its first frame decodes.
    if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull()) {
        delete movie;
        return;
    }
    m_movie = movie;
    // The size comes from the first frame, decoded by the check above, and stays readable after
    // the clip is closed.
    m_animRect = QRect(QPoint(0, 0), m_movie->currentImage().size());
    m_window->setMovie(m_movie);
    m_window->show();
    SizeToOwner();
    m_animOpen = true;
    if (m_autoPlay)
        m_movie->start();
}

void cAnimControl::CloseAnimation()
{
    if (m_window) {
        // StopPlay() acts only while m_animOpen is set, so the flag is cleared last; the label
        // lets go of the movie before it is deleted.
        StopPlay();
        m_window->setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
        m_window->hide();
    }
    if (m_resLibLoaded) {
        QResource::unregisterResource(m_resourceFileName);
        m_resLibLoaded = false;
    }
    m_animOpen = false;
}

bool cAnimControl::CreateAnimWindow()
{
    DestroyAnimWindow();
    if (!InitAnimClass() || !m_owner)
        return false;
    m_window = new QLabel(m_owner);
    m_window->setObjectName(u"FileAnim"_s);
    m_window->setAttribute(Qt::WA_TranslucentBackground, m_transparent);
    m_window->setAutoFillBackground(!m_transparent);
    m_window->setAlignment(m_centre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    SizeToOwner();
    m_window->show();
    return true;
}

void cAnimControl::DestroyAnimWindow()
{
    if (!m_window)
        return;
    CloseAnimation();
    delete m_window;
    m_window = nullptr;
}

void cAnimControl::SizeToOwner()
{
    if (m_window && m_owner)
        m_window->setGeometry(m_owner->rect());
}

// Only a found reader is remembered; after a miss the next call asks again.
bool cAnimControl::InitAnimClass()
{
    // The clip needs the GIF reader of the image plug-ins.
    if (!m_ctlInitDone)
        m_ctlInitDone = QImageReader::supportedImageFormats().contains("gif");
    return m_ctlInitDone;
}

} // namespace qx::lookout
