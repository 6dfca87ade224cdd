#include "hosts/sdl/failure_box.h"

#include "hosts/common/plain_text.h"

namespace qvs {

namespace {

int Show(SDL_Window* parent, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kFailureBoxTitle, text.c_str(), parent);
}

}  // namespace

FailureBox::FailureBox(SDL_Window* parent, const std::string& reason)
    : box_([parent, text = ValidUtf8(reason)] { return Show(parent, text); }) {}

void ShowFailureAlone(const std::string& reason) { Show(nullptr, ValidUtf8(reason)); }

}  // namespace qvs
