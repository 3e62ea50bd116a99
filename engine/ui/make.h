// Finishing a new node inside a class's own create(): constructors stay
// protected, so engine::create<T>() (a free function) cannot reach them.
#pragma once

namespace engine::ui {

// Runs init(); on failure releases the object and returns null, otherwise
// hands it to the frame pool (the create() ownership rule, ref.h).
template <class T>
T* finishCreate(T* object) {
  if (!object->init()) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine::ui
