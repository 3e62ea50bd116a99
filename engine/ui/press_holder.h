// Something that holds a press a scroll view may take over for a drag: a
// widget or a menu inside the scroll view. On cancelPress() it lets go of the
// touch as cancelled (no tap) and ignores the rest of it.
#pragma once

namespace engine::ui {

class PressHolder {
 public:
  virtual ~PressHolder() = default;
  virtual void cancelPress() = 0;
};

}  // namespace engine::ui
