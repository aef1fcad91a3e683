/*
 * Tests AffineTransform composition order and inversion. It also tests how an element builds its
 * local and world transforms from pivot, scale, rotation, position and its parent. Transforms are
 * recomputed lazily in draw passes: a change marks an element dirty, and transformPass records the
 * pass that last recomputed it, which also covers descendants of a moved parent. The last test
 * checks world opacity multiplying down the tree. CountingElement counts position notifications,
 * and attach() adds a fresh element to a container.
 */
#include "wf/scene/AffineTransform.h"
#include "wf/scene/CompositeObject.h"
#include "wf/scene/Element.h"

#include "ph/AutoreleasePool.h"
#include "ph/Pointer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A float approximation of pi, so positions are compared with a 1e-4 tolerance.
const float Pi = 3.14159265f;

void expectNear(ph::Vector<float> actual, ph::Vector<float> expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

struct CountingElement : wf::Element {
    int notifications = 0;
    // Counts the notification, then calls the base so the element's own handling still runs.
    void positionChanged(ph::Vector<float> old) override {
        ++notifications;
        wf::Element::positionChanged(old);
    }
};

ph::Pointer<wf::Element> attach(wf::CompositeObject& container) {
    ph::Pointer<wf::Element> element = ph::adopt(new wf::Element());
    container.addChild(element.get());
    return element;
}

TEST(AffineTransform, ProductAppliesTheLeftOperandFirst) {
    const wf::AffineTransform scale = wf::AffineTransform::scaling(2, 3);
    const wf::AffineTransform move = wf::AffineTransform::translation(10, 20);
    // Scaling first gives (1, 1) to (2, 3) to (12, 23). Moving first gives (11, 21) to (22, 63).
    expectNear(scale.then(move).apply({1, 1}), {12, 23});
    expectNear(move.then(scale).apply({1, 1}), {22, 63});
}

TEST(AffineTransform, InverseUndoesAnyRegularTransform) {
    const wf::AffineTransform m = wf::AffineTransform::translation(-3, 4)
                                      .then(wf::AffineTransform::scaling(2, 0.5f))
                                      .then(wf::AffineTransform::rotation(0.7f))
                                      .then(wf::AffineTransform::translation(100, 50));
    // Translation, uneven scale, rotation and translation together still round-trip (7, -9).
    expectNear(m.inverse().apply(m.apply({7, -9})), {7, -9});
}

TEST(AffineTransform, SingularInverseIsNotFinite) {
    // A zero x scale has determinant zero, so the inverse's entries are not finite.
    const wf::AffineTransform flat = wf::AffineTransform::scaling(0, 1).inverse();
    EXPECT_FALSE(std::isfinite(flat.a));
}

TEST(ElementTransform, PivotScaleAndPositionPlaceThePivotAtThePosition) {
    wf::CompositeObject root;
    ph::Pointer<wf::Element> e = attach(root);
    e->setPivot({10, 0});
    e->setScale({2, 2});
    e->setPosition({100, 50});
    root.draw(1);
    // The pivot (10, 0) lands on the position (100, 50). One unit to its right lands two units
    // right, because of the scale of 2.
    expectNear(e->worldTransform().apply({10, 0}), {100, 50});
    expectNear(e->worldTransform().apply({11, 0}), {102, 50});
}

TEST(ElementTransform, RotationTurnsAboutThePivot) {
    wf::CompositeObject root;
    ph::Pointer<wf::Element> e = attach(root);
    e->setRotation(Pi / 2);
    e->setPosition({-200, 0});
    root.draw(1);
    // The corners of a 100 x 50 frame.
    expectNear(e->worldTransform().apply({0, 0}), {-200, 0});
    expectNear(e->worldTransform().apply({100, 0}), {-200, 100});
    expectNear(e->worldTransform().apply({100, 50}), {-250, 100});
    expectNear(e->worldTransform().apply({0, 50}), {-250, 0});
}

TEST(ElementTransform, NeutralInputsUnderTheRootGiveIdentity) {
    wf::CompositeObject root;
    ph::Pointer<wf::Element> e = attach(root);
    root.draw(1);
    EXPECT_EQ(e->localTransform(), wf::AffineTransform());
    EXPECT_EQ(e->worldTransform(), wf::AffineTransform());
}

TEST(ElementTransform, MovingAParentChangesEveryDescendantInTheNextDraw) {
    ph::AutoreleasePool pool;
    wf::CompositeObject root;
    ph::Pointer<wf::Element> parent = attach(root);
    ph::Pointer<wf::Element> child = attach(*parent);
    ph::Pointer<wf::Element> grandchild = attach(*child);
    child->setPosition({1, 2});
    grandchild->setPosition({10, 0});
    root.draw(1);
    root.draw(2);
    // Nothing changed in pass 2, so the grandchild keeps the stamp of pass 1.
    EXPECT_EQ(grandchild->transformPass(), 1) << "unchanged in pass 2";

    parent->setPosition({100, 0});
    root.draw(3);
    EXPECT_EQ(child->transformPass(), 3) << "changed although its own inputs did not";
    EXPECT_EQ(grandchild->transformPass(), 3);
    // The grandchild's origin is moved by 10 + 1 + 100 = 111 in x and 2 in y.
    expectNear(grandchild->worldTransform().apply({0, 0}), {111, 2});
}

TEST(ElementTransform, ChildIsPlacedInItsScaledParentsSpace) {
    ph::AutoreleasePool pool;
    wf::CompositeObject root;
    ph::Pointer<wf::Element> parent = attach(root);
    ph::Pointer<wf::Element> child = attach(*parent);
    parent->setScale({2, 2});
    child->setPosition({10, 0});
    root.draw(1);
    // The child's position of 10 is doubled by the parent's scale, giving 20.
    expectNear(child->worldTransform().apply({0, 0}), {20, 0});
}

TEST(ElementTransform, RotationAloneAfterADrawTakesEffectInTheNextDraw) {
    wf::CompositeObject root;
    ph::Pointer<wf::Element> e = attach(root);
    root.draw(1);
    // A rotation set after a draw only marks the element dirty. Pass 2 applies it: (1, 0) maps to
    // (0, 1).
    e->setRotation(Pi / 2);
    EXPECT_TRUE(e->isTransformDirty());
    root.draw(2);
    expectNear(e->worldTransform().apply({1, 0}), {0, 1});
}

TEST(ElementTransform, TransformParentReplacesTheParent) {
    ph::AutoreleasePool pool;
    wf::CompositeObject root;
    ph::Pointer<wf::Element> anchor = attach(root);
    ph::Pointer<wf::Element> follower = attach(root);
    anchor->setPosition({5, 6});
    root.draw(1);
    ASSERT_FALSE(follower->isTransformDirty());
    // Although the follower's tree parent is the root, setting a transform parent marks it dirty.
    // After pass 2 its origin lands on the anchor's (5, 6).
    follower->setTransformParent(anchor.get());
    EXPECT_TRUE(follower->isTransformDirty());
    root.draw(2);
    expectNear(follower->worldTransform().apply({0, 0}), {5, 6});
}

TEST(ElementTransform, SettingTheCurrentValueNotifiesNothing) {
    wf::CompositeObject root;
    ph::Pointer<CountingElement> e = ph::adopt(new CountingElement());
    root.addChild(e.get());
    e->setPosition({3, 4});
    root.draw(1);
    ASSERT_FALSE(e->isTransformDirty());
    // Setting the same value again leaves the count at 1, from the first set, and does not mark
    // the element dirty.
    e->setPosition({3, 4});
    EXPECT_EQ(e->notifications, 1);
    EXPECT_FALSE(e->isTransformDirty());
}

TEST(ElementOpacity, MultipliesDownTheTreeUnlessOwn) {
    wf::CompositeObject root;
    ph::Pointer<wf::Element> parent = attach(root);
    ph::Pointer<wf::Element> child = attach(*parent);
    parent->setOpacity(0.5f);
    child->setOpacity(0.5f);
    EXPECT_FLOAT_EQ(parent->worldOpacity(), 0.5f) << "the root contributes nothing";
    // 0.5 x 0.5 = 0.25 down the tree.
    EXPECT_FLOAT_EQ(child->worldOpacity(), 0.25f);
    // With OwnOpacity the parent's 0.5 is ignored, and the opacity scale then multiplies the
    // element's own value: 0.5 x 0.5 = 0.25.
    child->setFlags(wf::Element::OwnOpacity);
    EXPECT_FLOAT_EQ(child->worldOpacity(), 0.5f);
    child->setOpacityScale(0.5f);
    EXPECT_FLOAT_EQ(child->worldOpacity(), 0.25f);
}

} // namespace
