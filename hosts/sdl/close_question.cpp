/*
 * Puts the closing question in an SDL message box and turns the pressed button into an Answer. The
 * constructor hands Ask to the BoxThread, which carries the answer as an int. Current turns that
 * int back into an Answer, or gives Pending while there is none yet.
 */
#include "hosts/sdl/close_question.h"

#include "hosts/sdl/box_colours.h"

namespace qvs {

namespace {

enum ButtonId { kDiscard = 1, kKeepEditing = 2, kSaveAndQuit = 3 };

CloseQuestion::Answer Ask(SDL_Window* parent, bool offer_save) {
  // Save and quit last, at the right: it goes on to the save's own
  // screens, as S does.
  static constexpr SDL_MessageBoxButtonData kButtons[] = {
      {0, kDiscard, "Discard changes"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
       kKeepEditing, "Keep editing"},
      {0, kSaveAndQuit, "Save and quit"},
  };
  // Without the offer the button count is 2 instead of 3, which cuts off Save and quit. That works
  // only while it is the last entry in kButtons.
  const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
      parent,
      CloseQuestion::kTitle,
      offer_save ? "The changes to this galaxy are not saved yet.\n"
                   "Save and quit saves them as S in the editor does."
                 : "The changes to this galaxy are not saved yet.\n"
                   "Type S in the editor to save them.",
      static_cast<int>(std::size(kButtons)) - (offer_save ? 0 : 1),
      kButtons,
      &kQuestionColours,
  };
  // -1 is no ButtonId, so a box closed without a button falls through to KeepEditing.
  int button = -1;
  if (SDL_ShowMessageBox(&box, &button) != 0) return CloseQuestion::Answer::Unavailable;
  // Closing the box itself keeps the window, as Keep editing does.
  if (button == kDiscard) return CloseQuestion::Answer::Discard;
  if (button == kSaveAndQuit) return CloseQuestion::Answer::SaveAndQuit;
  return CloseQuestion::Answer::KeepEditing;
}

}  // namespace

CloseQuestion::CloseQuestion(SDL_Window* parent, bool offer_save)
    : box_([parent, offer_save] { return static_cast<int>(Ask(parent, offer_save)); }) {}

CloseQuestion::Answer CloseQuestion::Current() const {
  // The cast fits only the values Ask returned, so kPending is sifted out first.
  const int answer = box_.Answer();
  return answer == BoxThread::kPending ? Answer::Pending : static_cast<Answer>(answer);
}

}  // namespace qvs
