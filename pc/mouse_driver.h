#pragma once
// The PC mouse driver (interrupt 33h) as far as the program uses it:
// functions 1 (show), 2 (hide) and 3 (read), with the driver's own
// show/hide counter.
#include <cstdint>

#include "pc/display.h"

namespace qvs {

namespace button {
inline constexpr int Left = 1, Right = 2, Middle = 4;
}

class MouseDriver {
 public:
  // Registers in and out, as the driver sees them.
  void Call(std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx);

  void Show() {
    if (counter_ < 0) ++counter_;
  }
  void Hide() { --counter_; }
  bool PointerShown() const { return counter_ == 0; }
  int Counter() const { return counter_; }

  // Set by the host from the real (or scripted) pointing device.
  void SetPosition(int x, int y);
  void SetButtons(int buttons) { buttons_ = buttons & 7; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Buttons() const { return buttons_; }

 private:
  int counter_ = -1;  // hidden, as right after the driver loads
  int x_ = kScreenWidth / 2;
  int y_ = kScreenHeight / 2;
  int buttons_ = 0;
};

}  // namespace qvs
