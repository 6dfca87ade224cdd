/*
 * Answers driver calls from state the host sets: ax selects the function, and function 3 returns
 * buttons and position in bx, cx and dx.
 */
#include "pc/mouse_driver.h"

#include <algorithm>

#include "pc/display.h"

namespace qvs {

void MouseDriver::SetPosition(int x, int y) {
  // Keeps reads on the screen, x at most 639.
  x_ = std::clamp(x, 0, kScreenWidth - 1);
  y_ = std::clamp(y, 0, kScreenHeight - 1);
}

void MouseDriver::Call(std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx) {
  switch (ax) {
    case 1:
      Show();
      break;
    case 2:
      Hide();
      break;
    case 3:
      bx = static_cast<std::int16_t>(buttons_);
      cx = static_cast<std::int16_t>(x_);
      dx = static_cast<std::int16_t>(y_);
      break;
    default:
      break;  // functions the program never calls leave the registers alone
  }
}

}  // namespace qvs
