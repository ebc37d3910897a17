// SPDX-License-Identifier: MIT
#include "online/ui/LayeredForm.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::onlineui;

namespace {

const QColor kKey(212, 208, 200);

// A window painted in the key colour with an opaque disc in the middle and, at (0, 0), one
// pixel a single step away from the key.
class Painted : public QWidget {
public:
    Painted() { resize(40, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kKey);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 90));
        p.drawEllipse(QRect(10, 5, 20, 20)); // no anti-aliasing: hard edge
        p.fillRect(QRect(0, 0, 1, 1), QColor(212, 208, 201));
    }
};

QImage rendered(QWidget& w) {
    QImage shot(w.size(), QImage::Format_RGB32);
    w.render(&shot, QPoint(), QRegion(w.rect()), QWidget::DrawChildren | QWidget::IgnoreMask);
    return shot;
}

TtrLayeredForm* layered(QWidget& w) {
    auto made = TtrLayeredForm::Create(&w);
    EXPECT_TRUE(made.ok());
    return made.ok() ? *made : nullptr;
}

// Every pixel of the window is in the shape exactly when it differs from the key.
void expectShapeLeavesOutKey(QWidget& w) {
    const QImage shot = rendered(w);
    const QRegion shape = w.mask();
    int cut = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const bool key = (shot.pixel(x, y) & 0xffffff) == (kKey.rgb() & 0xffffff);
            cut += key;
            ASSERT_EQ(shape.contains(QPoint(x, y)), !key) << x << "," << y;
        }
    EXPECT_GT(cut, 0);
}

} // namespace

TEST(LayeredForm, CreationNeedsAFormWithoutAnotherOne) {
    QWidget form;
    QWidget child(&form);
    QObject plain;
    const struct {
        QObject* owner;
        int code;
    } refused[] = {{&child, lfeNotAForm}, {&plain, lfeNotAForm}, {nullptr, lfeNotAForm}};
    for (const auto& r : refused) {
        auto made = TtrLayeredForm::Create(r.owner);
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.error().code, r.code);
        EXPECT_EQ(made.error().message, "Control parent must be a form!");
    }

    auto first = TtrLayeredForm::Create(&form);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ((*first)->parent(), &form);
    EXPECT_EQ((*first)->Alpha(), 255);
    EXPECT_EQ((*first)->ColorKey(), QColor(0, 0, 0));
    EXPECT_EQ((*first)->LayerType(), ltNone);
    auto second = TtrLayeredForm::Create(&form);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().code, lfeSecondInstance);
    EXPECT_EQ(second.error().message, "Only one instance of TLayeredForm allowed on form");
    EXPECT_EQ(form.findChildren<TtrLayeredForm*>().size(), 1);
}

TEST(LayeredForm, ColorKeyLeavesOutExactlyTheKeyPixels) {
    Painted form;
    TtrLayeredForm* l = layered(form);
    ASSERT_TRUE(l);
    l->SetAlpha(0);
    l->SetColorKey(kKey);
    EXPECT_TRUE(form.mask().isEmpty()); // only kept until a mode is chosen
    l->SetLayerType(ltColorKey);
    EXPECT_EQ(form.windowOpacity(), 1.0); // the alpha plays no part in colour-key mode
    expectShapeLeavesOutKey(form);
    EXPECT_TRUE(form.mask().contains(QPoint(0, 0))); // one step off the key stays

    // Alpha changes while keyed show nothing.
    const QRegion keyed = form.mask();
    l->SetAlpha(128);
    EXPECT_EQ(form.mask(), keyed);
    EXPECT_EQ(form.windowOpacity(), 1.0);
}

TEST(LayeredForm, NoneRemovesTheShapeAndKeyBringsTheStoredKeyBack) {
    Painted form;
    TtrLayeredForm* l = layered(form);
    ASSERT_TRUE(l);
    l->SetColorKey(kKey);
    l->SetLayerType(ltColorKey);
    const QRegion keyed = form.mask();
    ASSERT_FALSE(keyed.isEmpty());

    l->SetLayerType(ltNone);
    EXPECT_TRUE(form.mask().isEmpty());
    l->SetLayerType(ltColorKey);
    EXPECT_EQ(form.mask(), keyed);
}

TEST(LayeredForm, AlphaBlendSetsTheOpacityOnlyInItsMode) {
    Painted form;
    TtrLayeredForm* l = layered(form);
    ASSERT_TRUE(l);
    l->SetAlpha(51);
    EXPECT_EQ(form.windowOpacity(), 1.0);
    l->SetLayerType(ltAlphaBlend);
    EXPECT_NEAR(form.windowOpacity(), 0.2, 0.01);
    EXPECT_TRUE(form.mask().isEmpty());
    l->SetAlpha(255);
    EXPECT_EQ(form.windowOpacity(), 1.0);
    l->SetColorKey(kKey); // kept for later, not applied
    EXPECT_TRUE(form.mask().isEmpty());
}

TEST(LayeredForm, ShapeFollowsAResize) {
    Painted form;
    TtrLayeredForm* l = layered(form);
    ASSERT_TRUE(l);
    l->SetColorKey(kKey);
    l->SetLayerType(ltColorKey);
    form.show(); // a hidden window gets its resize event only when shown
    form.resize(60, 40);
    expectShapeLeavesOutKey(form);
}
