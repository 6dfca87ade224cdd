#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/folder_dialog.h"
#include "os/portal_folder_dialog.h"

extern char** environ;

namespace qvs {

namespace {

struct Run {
  bool started = false;
  int status = -1;  // the exit status; -1 when it did not exit
  std::string output;
};

// Runs a dialog program (found on PATH) to its end, reading its standard
// output; its standard error (toolkit chatter) goes nowhere.
Run RunDialog(const std::vector<std::string>& arguments) {
  Run run;
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  if (spawned == 0) {
    run.started = true;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(pipe_ends[0], buffer, sizeof buffer);
      if (got > 0) {
        // A path is short; a program that writes on and on is cut off.
        if (run.output.size() < 64 * 1024) run.output.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        break;
      }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  ::close(pipe_ends[0]);
  return run;
}

struct Tool {
  std::vector<std::string> arguments;
};

std::string StartFolder() {
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? std::string(home) + "/" : std::string("/");
}

}  // namespace

std::optional<std::filesystem::path> AskDesktopForFolder() {
  // Without a display no dialog shows; the program starts as it would.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return std::nullopt;
  PortalAnswer portal = AskPortalForFolder(kFolderDialogTitle);
  if (portal.kind == PortalAnswer::Kind::Chosen) return portal.folder;
  if (portal.kind == PortalAnswer::Kind::Cancelled) return std::nullopt;
  const Tool tools[] = {
      {{"zenity", "--file-selection", "--directory", "--title", kFolderDialogTitle, "--filename",
        StartFolder()}},
      {{"kdialog", "--getexistingdirectory", StartFolder(), "--title", kFolderDialogTitle}},
  };
  for (const Tool& tool : tools) {
    Run run = RunDialog(tool.arguments);
    // Not installed (the shell's 127 for a program not found): the next one.
    if (!run.started || run.status == 127) continue;
    if (run.status != 0) return std::nullopt;  // Cancel, or the dialog failed
    while (!run.output.empty() && (run.output.back() == '\n' || run.output.back() == '\r'))
      run.output.pop_back();
    if (run.output.empty() || run.output[0] != '/') return std::nullopt;
    return std::filesystem::path(run.output);
  }
  return std::nullopt;
}

}  // namespace qvs
