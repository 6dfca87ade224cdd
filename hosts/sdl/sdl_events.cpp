/*
 * Turns one SDL key symbol into a KeyPress in stages, the first match winning. Modifiers are
 * filled in before any return, so every result carries them. Keypad digits, period and Enter are
 * then matched by scancode, and the rest by keycode, which follows the user's layout. The repeat
 * flag is not part of the keysym, so the caller sets it.
 */
#include "hosts/sdl/sdl_events.h"

namespace qvs {

KeyPress PressOf(const SDL_Keysym& keysym) {
  KeyPress press;
  press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
  // KMOD_MODE is AltGr, which therefore counts as Alt here.
  press.alt = (keysym.mod & (KMOD_ALT | KMOD_MODE)) != 0;
  press.shift = (keysym.mod & KMOD_SHIFT) != 0;
  press.num_lock = (keysym.mod & KMOD_NUM) != 0;
  // The keypad by its place on the keyboard, whatever Num Lock makes of it.
  switch (keysym.scancode) {
    // SDL numbers keypad 0 after keypad 9, so it cannot share the subtraction used for 1 to 9,
    // where KP_7 gives 1 + 6 = 7.
    case SDL_SCANCODE_KP_0:
      press.key = HostKey::KeypadDigit;
      press.index = 0;
      return press;
    case SDL_SCANCODE_KP_1:
    case SDL_SCANCODE_KP_2:
    case SDL_SCANCODE_KP_3:
    case SDL_SCANCODE_KP_4:
    case SDL_SCANCODE_KP_5:
    case SDL_SCANCODE_KP_6:
    case SDL_SCANCODE_KP_7:
    case SDL_SCANCODE_KP_8:
    case SDL_SCANCODE_KP_9:
      press.key = HostKey::KeypadDigit;
      press.index = 1 + (keysym.scancode - SDL_SCANCODE_KP_1);
      return press;
    case SDL_SCANCODE_KP_PERIOD:
      press.key = HostKey::KeypadPeriod;
      return press;
    case SDL_SCANCODE_KP_ENTER:
      press.key = HostKey::KeypadEnter;
      return press;
    default:
      break;
  }
  SDL_Keycode sym = keysym.sym;
  // SDL's letter keycodes are the lower-case characters whatever Shift does, so index runs from 0
  // for A to 25 for Z.
  if (sym >= SDLK_a && sym <= SDLK_z) {
    press.key = HostKey::Letter;
    press.index = static_cast<int>(sym - SDLK_a);
    return press;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    // Relies on HostKey listing F1 to F12 consecutively, as SDL does; an entry put between them
    // would shift the keys after it.
    press.key = static_cast<HostKey>(static_cast<int>(HostKey::F1) + (sym - SDLK_F1));
    return press;
  }
  switch (sym) {
    case SDLK_SPACE:
      press.key = HostKey::Space;
      return press;
    case SDLK_APPLICATION:
    case SDLK_MENU:
      press.key = HostKey::Menu;
      return press;
    case SDLK_RETURN:
      press.key = HostKey::Enter;
      break;
    // Reached when the keycode says keypad Enter but the scancode was another key's, as a remapped
    // keyboard can send.
    case SDLK_KP_ENTER:
      press.key = HostKey::KeypadEnter;
      break;
    case SDLK_BACKSPACE:
      press.key = HostKey::Backspace;
      break;
    case SDLK_ESCAPE:
      press.key = HostKey::Escape;
      break;
    case SDLK_TAB:
      press.key = HostKey::Tab;
      break;
    case SDLK_HOME:
      press.key = HostKey::Home;
      break;
    case SDLK_UP:
      press.key = HostKey::Up;
      break;
    case SDLK_PAGEUP:
      press.key = HostKey::PageUp;
      break;
    case SDLK_LEFT:
      press.key = HostKey::Left;
      break;
    case SDLK_RIGHT:
      press.key = HostKey::Right;
      break;
    case SDLK_END:
      press.key = HostKey::End;
      break;
    case SDLK_DOWN:
      press.key = HostKey::Down;
      break;
    case SDLK_PAGEDOWN:
      press.key = HostKey::PageDown;
      break;
    case SDLK_INSERT:
      press.key = HostKey::Insert;
      break;
    case SDLK_DELETE:
      press.key = HostKey::Delete;
      break;
    case SDLK_PRINTSCREEN:
      press.key = HostKey::PrintScreen;
      break;
    default:
      // Keys without a case, keypad plus and minus among them, still return a press with its
      // modifiers.
      press.key = HostKey::Other;
      break;
  }
  return press;
}

}  // namespace qvs
