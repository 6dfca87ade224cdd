/*
 * Asks the backup question in an SDL message box on a BoxThread: Ask runs on that thread, its
 * Answer is stored there as an int, and Current turns it back.
 */
#include "hosts/sdl/backup_question.h"

#include "hosts/common/plain_text.h"
#include "hosts/sdl/box_colours.h"

namespace qvs {

namespace {

enum ButtonId { kSaveNothing = 1, kSaveWithoutBackup = 2 };

BackupQuestion::Answer Ask(SDL_Window* parent, const std::string& text) {
  // Saving nothing is what Enter, Escape and closing the box do: the
  // file stays as it was, the safe way.
  static constexpr SDL_MessageBoxButtonData kButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
       kSaveNothing, "Save nothing"},
      {0, kSaveWithoutBackup, "Save without a backup"},
  };
  const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
      parent,
      BackupQuestion::kTitle,
      text.c_str(),
      static_cast<int>(std::size(kButtons)),
      kButtons,
      &kQuestionColours,
  };
  int button = -1;
  if (SDL_ShowMessageBox(&box, &button) != 0) return BackupQuestion::Answer::Unavailable;
  // Only the one button saves without a backup; any other value, such as the initial -1, counts as
  // SaveNothing.
  return button == kSaveWithoutBackup ? BackupQuestion::Answer::SaveWithoutBackup
                                      : BackupQuestion::Answer::SaveNothing;
}

}  // namespace

// The lambda owns its text, because a thread still unanswered at destruction is detached and can
// outlive this object.
BackupQuestion::BackupQuestion(SDL_Window* parent, const std::string& why)
    : box_([parent, text = ValidUtf8(why + ".\n\nSave SAVE7.GAM without a backup?\nThe galaxy "
                                           "from before the save is then kept nowhere.")] {
        return static_cast<int>(Ask(parent, text));
      }) {}

BackupQuestion::Answer BackupQuestion::Current() const {
  const int answer = box_.Answer();
  // kPending is -1000, outside the enum's 0 to 3, so it is translated before the cast.
  return answer == BoxThread::kPending ? Answer::Pending : static_cast<Answer>(answer);
}

}  // namespace qvs
