/*
 * Backs the tests' system services with POSIX calls: a uniquely named temporary folder, changes to
 * the environment, a silenced child process and two error texts. RunTool hands the child environ,
 * so it sees what PutEnvironment set earlier.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/system.h"

extern char** environ;

namespace qvs::test {

std::filesystem::path MakeFreshDirectory(const std::string& prefix) {
  // mkdtemp overwrites the X's in this buffer with the name it made, so the same string is the
  // result.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a folder like " + pattern + ": " + std::strerror(errno));
  return pattern;
}

void PutEnvironment(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

int RunTool(const std::filesystem::path& program,
            const std::vector<std::filesystem::path>& arguments) {
  std::vector<std::string> words{program.string()};
  for (const auto& argument : arguments) words.push_back(argument.string());
  std::vector<char*> argv;
  // These pointers lead into words, which must be filled first: growing it later could move the
  // strings.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // A signal can break off the wait; only then is it tried again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Exit status 3 returns 3; a child ended by a signal returns -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DirectoryInTheWayReason() { return std::strerror(EISDIR); }

std::string MissingFileReason() { return std::strerror(ENOENT); }

}  // namespace qvs::test
