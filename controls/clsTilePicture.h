// clsTilePicture: fills a target's background with copies of one picture laid edge to edge
// from the target's scale origin; after the target grew, only the tiles of the gained strips.
#pragma once

#include <QPixmap>

namespace qx {

// The members of a target that the tiling uses, in the target's scale units.
class TileTarget
{
public:
    enum class Kind { Form, PictureBox, UserControl, UserDocument, PropertyPage, MDIForm, Other };

    virtual ~TileTarget() = default;
    virtual Kind TargetKind() const = 0;
    virtual float ScaleLeft() const = 0;
    virtual float ScaleTop() const = 0;
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
    // A length given in HIMETRIC (hundredths of a millimetre) in the target's scale units.
    virtual double ScaleX(double himetric) const = 0;
    virtual double ScaleY(double himetric) const = 0;
    virtual void PaintPicture(const QPixmap &picture, float x, float y, float width, float height)
            = 0;
    // The target's own background picture.
    virtual QPixmap Picture() const = 0;
};

class clsTilePicture final
{
public:
    // "TWQXkit2.clsTilePicture".
    static QString ProgID();

    TileTarget *Object() const { return mObject; }
    // Null clears the target. A multiple-document parent form or a target of no supported
    // kind raises error 380 and keeps the previous one.
    void setObject(TileTarget *target);
    QPixmap Picture() const { return mPicture; }
    // The tile size stays what Init computed.
    void setPicture(const QPixmap &picture) { mPicture = picture; }

    // Sets the target, the picture (the target's own without one) and the tile size, read
    // back through the user's number format: under a decimal comma the fraction is lost.
    void Init(TileTarget *target, const QPixmap &picture = {});
    // Paints what the last Resize asked for: everything, or the tiles reaching the gained
    // strips. A tile side below one unit paints nothing, as its loop could not advance.
    void Paint();
    // Records which dimensions have grown since the last Paint.
    void Resize();

    float TileWidth() const { return mTileWidth; }
    float TileHeight() const { return mTileHeight; }
    int RepaintKind() const { return mRepaintKind; }

    // A picture's width and height in HIMETRIC: its pixels at its own resolution.
    static double HimetricWidth(const QPixmap &picture);
    static double HimetricHeight(const QPixmap &picture);

private:
    void TileArea(float xFrom, float yFrom, float widthMode, float heightMode);
    TileTarget &target() const;

    TileTarget *mObject = nullptr;
    QPixmap mPicture;
    float mTileWidth = 0;
    float mTileHeight = 0;
    float mLastWidth = 0;
    float mLastHeight = 0;
    int mRepaintKind = 0;
};

} // namespace qx
