// SPDX-License-Identifier: MIT
#pragma once
// TtrLayeredForm: turns the top-level window that owns it into a layered window, either
// uniformly translucent (ltAlphaBlend: the window's opacity, which needs a compositing
// window manager; without one the window stays opaque) or with one colour cut out
// (ltColorKey: every pixel of the rendered window that equals ColorKey exactly is left out
// of the window's shape, an X11 SHAPE mask that works without a compositor, so the desktop
// shows and the pointer reaches through those pixels).
//
// At most one per window. The owner (a QObject parent) must stay alive as long as the
// component; the component is deleted with it.
//
// Setting LayerType to a different value applies the mode at once; Alpha is applied when the
// mode is ltAlphaBlend, ColorKey when it is ltColorKey; otherwise they are only kept. The
// colour-key shape is cut from the window as it renders when applied, and again when the
// window is shown or resized and on Refresh() (after content that changes the outline). A
// window made wholly of the key colour has nothing left to cut to and stays whole.
#include "platform/Result.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRegion>

#include <cstdint>

class QWidget;

namespace kalvor::onlineui {

enum TLayerType { ltNone, ltAlphaBlend, ltColorKey };

// The two creation errors (Error::code), with their messages.
enum ELayeredFormError { lfeNotAForm = 1, lfeSecondInstance = 2 };
inline constexpr const char* kNotAFormMessage = "Control parent must be a form!";
inline constexpr const char* kSecondInstanceMessage =
    "Only one instance of TLayeredForm allowed on form";

class TtrLayeredForm : public QObject {
    Q_OBJECT
public:
    // Creates the component on `owner`, which must be a top-level QWidget holding no other
    // TtrLayeredForm; otherwise nothing is created and the error tells which rule failed.
    // The owner owns the result.
    static Result<TtrLayeredForm*> Create(QObject* owner);

    std::uint8_t Alpha() const { return alpha_; }
    QColor ColorKey() const { return key_; }
    TLayerType LayerType() const { return type_; }
    void SetAlpha(std::uint8_t alpha);
    void SetColorKey(const QColor& key);
    void SetLayerType(TLayerType type);

    // Cuts the colour-key shape again from the window as it renders now (ltColorKey only).
    void Refresh();

    // The part of `image` whose pixels differ from `key` (alpha ignored), in image pixels.
    static QRegion ShapeWithout(const QImage& image, const QColor& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TtrLayeredForm(QWidget& form);
    void apply();

    QWidget& form_;
    std::uint8_t alpha_ = 255;
    QColor key_{0, 0, 0};
    TLayerType type_ = ltNone;
    bool cutting_ = false;
};

} // namespace kalvor::onlineui
