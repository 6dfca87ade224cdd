/*
 * Forks, rewires descriptors 0 to 2 in the child and executes argv[0] as a path, with no PATH
 * search. The parent meanwhile drains both output pipes until end of file and only then reaps the
 * child. A set-up or exec failure reaches the caller as exit status 127, while a failed pipe or
 * fork throws.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace qvs::test {

namespace {

void Pipe(int fds[2]) {
  // Close-on-exec keeps the spare pipe ends out of the new program; a write end left open there
  // would delay end of file in the parent.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// dup2 that also leaves `to` open across exec when `from` already is `to`.
bool MoveTo(int from, int to) {
  if (from < 0) return false;
  // Happens when the parent runs with descriptor 0 or 1 closed, so open returns that very number;
  // dup2 would then leave close-on-exec set.
  if (from == to) return ::fcntl(to, F_SETFD, 0) == 0;
  return ::dup2(from, to) == to;
}

// In the child: only async-signal-safe calls, then exec or _exit(127).
[[noreturn]] void BecomeChild(const std::vector<std::string>& argv, const ChildSetup& setup,
                              int out_write, int err_write, int no_reader_write) {
  const int in =
      ::open(setup.stdin_from ? setup.stdin_from->c_str() : "/dev/null", O_RDONLY | O_CLOEXEC);
  if (!MoveTo(in, 0)) ::_exit(127);
  ::dup2(err_write, 2);
  switch (setup.stdout_to) {
    case ChildSetup::Stdout::Captured:
      ::dup2(out_write, 1);
      break;
    case ChildSetup::Stdout::Closed:
      ::close(1);
      break;
    case ChildSetup::Stdout::DevFull: {
      const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
      if (!MoveTo(full, 1)) ::_exit(127);
      break;
    }
    case ChildSetup::Stdout::PipeWithNoReader:
      ::dup2(no_reader_write, 1);
      break;
  }
  if (setup.address_space_bytes) {
    const rlimit limit{*setup.address_space_bytes, *setup.address_space_bytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

}  // namespace

ChildEnd RunChild(const std::vector<std::string>& argv, const ChildSetup& setup) {
  int out[2], err[2], no_reader[2];
  Pipe(out);
  Pipe(err);
  Pipe(no_reader);
  ::close(no_reader[0]);  // nobody will ever read this one
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) BecomeChild(argv, setup, out[1], err[1], no_reader[1]);
  ::close(out[1]);
  ::close(err[1]);
  ::close(no_reader[1]);

  ChildEnd end;
  // Both pipes are polled together, since a child blocked on a full stderr pipe would never finish
  // its stdout.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&end.out, &end.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so the finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    end.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

}  // namespace qvs::test
