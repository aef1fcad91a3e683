/*
 * Supplies the default behaviour of scene objects: leaves ignore child calls, and draw only
 * updates the transform and draws the object itself. Display reports climb to the tree's root and
 * are recorded in its DisplayChanges.
 */
#include "wf/scene/Object.h"

#include "wf/scene/CompositeObject.h"

namespace wf {

bool Object::update(float) {
    return !finished;
}

void Object::draw(int32_t pass) {
    updateTransform(pass);
    drawSelf();
}

void Object::drawSelf() {}
void Object::addChild(Object*) {}
void Object::insertChild(Object*, uint32_t) {}
void Object::removeChild(Object*) {}
void Object::pause() {
    paused = true;
}
void Object::resume() {
    paused = false;
}
bool Object::updateTransform(int32_t) {
    return false;
}
const CompositeObject* Object::asComposite() const {
    return nullptr;
}
CompositeObject* Object::asComposite() {
    return nullptr;
}
void Object::onAttached() {}

void Object::setVisible(bool value) {
    if (value != visible) {
        visible = value;
        setNeedsDisplay();
    }
}

namespace {

CompositeObject* rootOf(Object* object) {
    // An object whose topmost ancestor is not a container, such as a detached leaf, finds no root
    // and records nothing.
    while (object->parent() != nullptr) {
        object = object->parent();
    }
    return object->asComposite();
}

} // namespace

void Object::setNeedsDisplay() {
    if (CompositeObject* root = rootOf(this)) {
        root->displayChanges().markChanged();
    }
}

void Object::expectDisplayChangeIn(float seconds) {
    if (CompositeObject* root = rootOf(this)) {
        root->displayChanges().expectChangeIn(seconds);
    }
}

void Object::setZOrder(int32_t z) {
    if (z == zOrderValue) {
        return;
    }
    zOrderValue = z;
    // A detached object has no list to re-sort.
    if (parentLink) {
        parentLink->markNeedsSort();
    }
}

} // namespace wf
