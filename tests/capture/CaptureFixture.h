// A capture class on a fake screen: a picture whose every pixel tells where it came from.
#pragma once

#include <capture/CaptState.h>
#include <capture/clsScrCapt.h>
#include <capture/frmCapt.h>
#include <support/CaptureWindowDriver.h>

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace qx::test {

class CaptureFixture : public ::testing::Test
{
protected:
    CaptureFixture()
    {
        capture.setScreenSource([this] { return screen; });
        caller.resize(200, 100);
        caller.show();
        capture::Capt().CaptWatermark.clear();
    }

    // Red is the column, green the row: a captured pixel names its place on the screen.
    static QImage PositionScreen(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
        return image;
    }

    // A capture to a picture that the script ends.
    int captureWith(const std::function<void(QWidget &)> &script, QImage &picture)
    {
        CaptureWindowDriver driver(script);
        return capture.Capture2Picture(&caller, picture, english);
    }

    QImage screen = PositionScreen(QGuiApplication::primaryScreen()->geometry().size());
    capture::clsScrCapt capture;
    QWidget caller;
    bool english = true;
};

} // namespace qx::test
