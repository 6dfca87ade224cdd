/*
 * Gives the tests the Windows way of making a fresh folder, changing the environment, running a
 * tool to its end and wording two file errors. RunTool joins the quoted program and arguments into
 * one command line, starts the process with its output thrown away and returns its exit status. No
 * state is shared between the calls beyond the process's own environment.
 */
#include <windows.h>
#include <process.h>

#include <cstdlib>
#include <stdexcept>

#include "os/system_text.h"

#include "support/system.h"

namespace qvs::test {

namespace {

// One argument as the C runtime of the started program splits it back.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      // Held back, because what a backslash needs depends on the character after the run.
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

}  // namespace

std::filesystem::path MakeFreshDirectory(const std::string& prefix) {
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  // The process and a count: CreateDirectoryW refuses a name that exists.
  for (unsigned n = 0; n < 100000; ++n) {
    const std::filesystem::path dir =
        temp / (prefix + "-" + std::to_string(_getpid()) + "-" + std::to_string(n));
    if (CreateDirectoryW(dir.c_str(), nullptr)) return dir;
    // Only a taken name is worth another number; a different error ends the search at once.
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      throw std::runtime_error("cannot make a folder like " + dir.string() + ": " +
                               Win32ErrorText(GetLastError()));
  }
  throw std::runtime_error("cannot make a folder under " + temp.string() + ": every name is taken");
}

void PutEnvironment(const std::string& name, const std::optional<std::string>& value) {
  // An empty value removes the variable, as Windows has no empty ones.
  _putenv_s(name.c_str(), value ? value->c_str() : "");
}

int RunTool(const std::filesystem::path& program,
            const std::vector<std::filesystem::path>& arguments) {
  std::wstring command = Quoted(program.native());
  for (const auto& argument : arguments) command += L" " + Quoted(argument.native());

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE null_device = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = null_device;
  startup.hStdError = null_device;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write to the command line, hence data() on a buffer of our own.
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  // The started program holds its own inherited handle, so ours can go.
  if (null_device != INVALID_HANDLE_VALUE) CloseHandle(null_device);
  if (!started) return -1;
  // An exit code asked for before the program ends would be STILL_ACTIVE.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  const BOOL known = GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return known ? static_cast<int>(status) : -1;
}

// Windows answers an attempt to open a directory as a plain file with access denied.
std::string DirectoryInTheWayReason() { return Win32ErrorText(ERROR_ACCESS_DENIED); }

std::string MissingFileReason() { return Win32ErrorText(ERROR_FILE_NOT_FOUND); }

}  // namespace qvs::test
