// qvs-crash-states: every state a power cut may leave in a save folder,
// built from the system calls of one save (strace -f -y -xx), each laid
// out, recovered by a start of the program and checked.
//
//   qvs-crash-states TRACE DIR ORIGINAL SAVED RUN RECOVERY SAVE WORK
//                    [--model weak|ext4] [--sample N] [--seed S]
//
// TRACE was recorded in the folder DIR, holding ORIGINAL as SAVE7.GAM and
// nothing else; SAVED is what the save leaves when nothing stops it. RUN
// is qvsedit-run, RECOVERY a script that only starts and quits, SAVE one
// that writes (to see a journal left behind block it).
//
// The persistence models. A crash after call k keeps every call made
// durable before it and any of those not yet durable:
//  - weak (the weakest POSIX allows): a file's writes are durable once the
//    file is fsynced; a name made, moved or removed once its folder is.
//    Until then any subset of them may have reached the disk, in any
//    combination, each write whole, torn (one longer than a sector: its
//    first sector only, the rest zeros) or not at all.
//  - ext4 (data=ordered): the names, and the writes that make a file
//    longer, reach the disk in the order they were made (a prefix of
//    them), and an fsync of any file commits every one before it; writes
//    inside a file's old length may reach it in any combination until
//    that file is fsynced. Writes are not torn.
// For each state: SAVE7.GAM must be the old or the new galaxy, whole;
// SAVE7.BAK, if there, the old one; a journal left behind must end the
// start with a failure naming it and block a save; and a second start
// must change nothing.
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Layout = std::map<std::string, Bytes>;  // a folder: names and their bytes

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

[[noreturn]] void Die(const std::string& why) {
  std::cerr << "qvs-crash-states: " << why << "\n";
  std::exit(2);
}

// --- The trace ---------------------------------------------------------

enum class Kind { Create, Write, Rename, Unlink, SyncFile, SyncFolder };

struct Op {
  Kind kind;
  std::string name, to;  // Create, Unlink: name; Rename: name -> to
  int inode = -1;        // Create, Write, SyncFile
  std::int64_t pos = 0;  // Write
  Bytes bytes;           // Write
  bool extends = false;  // Write: past the file's length when made
};

// strace -xx writes every string as \xHH.
Bytes Unhex(const std::string& text) {
  Bytes out;
  for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
    if (text.compare(i, 2, "\\x") != 0) Die("not -xx output: " + text.substr(0, 40));
    out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i + 2, 2), nullptr, 16)));
  }
  return out;
}
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The quoted strings and <paths> of a call, in order, and its arguments.
struct Call {
  std::string name;
  std::vector<std::string> strings;  // "..." decoded
  std::vector<std::string> paths;    // <...> decoded
  std::vector<std::string> args;     // the raw arguments, split at top-level commas
  long long result = -1;
};

std::optional<Call> Parse(const std::string& line) {
  // "PID name(args) = result"
  std::size_t at = line.find(' ');
  if (at == std::string::npos) return std::nullopt;
  while (at + 1 < line.size() && line[at + 1] == ' ') ++at;  // pids are padded
  const std::size_t open = line.find('(', at);
  if (open == std::string::npos) return std::nullopt;
  Call call;
  call.name = line.substr(at + 1, open - at - 1);
  const std::size_t equals = line.rfind(") = ");
  if (equals == std::string::npos || line.find("resumed>") != std::string::npos ||
      line.find("<unfinished") != std::string::npos)
    return std::nullopt;
  call.result = std::atoll(line.c_str() + equals + 4);
  const std::string args = line.substr(open + 1, equals - open - 1);
  std::string current;
  int depth = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const char c = args[i];
    if (c == '"') {
      // -xx: no quote inside; a string cut by -s ends in "...
      const std::size_t close = args.find('"', i + 1);
      call.strings.push_back(AsText(Unhex(args.substr(i + 1, close - i - 1))));
      current += args.substr(i, close - i + 1);
      i = close;
      continue;
    }
    if (c == '<') {
      const std::size_t close = args.find('>', i);
      call.paths.push_back(AsText(Unhex(args.substr(i + 1, close - i - 1))));
      current += args.substr(i, close - i + 1);
      i = close;
      continue;
    }
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') --depth;
    if (c == ',' && depth == 0) {
      call.args.push_back(current);
      current.clear();
      while (i + 1 < args.size() && args[i + 1] == ' ') ++i;
      continue;
    }
    current += c;
  }
  call.args.push_back(current);
  // The result's <path>, for openat.
  const std::size_t result_path = line.find('<', equals);
  if (result_path != std::string::npos) {
    const std::size_t close = line.find('>', result_path);
    call.paths.push_back(AsText(Unhex(line.substr(result_path + 1, close - result_path - 1))));
  }
  return call;
}

int FdOf(const std::string& arg) { return std::atoi(arg.c_str()); }

// The calls that touch the folder, as operations on names and inodes.
struct Trace {
  std::vector<Op> ops;
  Layout before;
};

Trace ReadTrace(const fs::path& trace_path, const std::string& dir, const Bytes& original) {
  std::ifstream in(trace_path);
  if (!in) Die("cannot read " + trace_path.string());
  const std::string prefix = dir + "/";
  auto in_dir = [&](const std::string& path) -> std::optional<std::string> {
    if (path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string name = path.substr(prefix.size());
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    return name;
  };
  Trace trace;
  trace.before["SAVE7.GAM"] = original;
  std::map<std::string, int> names = {{"SAVE7.GAM", 0}};
  std::map<int, std::int64_t> length = {{0, static_cast<std::int64_t>(original.size())}};
  std::map<int, int> fds;  // fd -> inode; -2 the folder
  std::map<int, std::int64_t> offsets;
  int next_inode = 1;
  std::string line;
  while (std::getline(in, line)) {
    const std::optional<Call> parsed = Parse(line);
    if (!parsed || parsed->result < 0) continue;
    const Call& call = *parsed;
    if (call.name == "openat" && call.strings.size() == 1 && !call.paths.empty()) {
      const std::string& opened = call.paths.back();
      const int fd = static_cast<int>(call.result);
      const bool creates =
          call.args.size() > 2 && call.args[2].find("O_CREAT") != std::string::npos;
      if (opened == dir) {
        fds[fd] = -2;
      } else if (const auto name = in_dir(opened)) {
        auto found = names.find(*name);
        if (found == names.end()) {
          if (!creates) continue;
          const int inode = next_inode++;
          names[*name] = inode;
          length[inode] = 0;
          trace.ops.push_back({Kind::Create, *name, "", inode, 0, {}, false});
          fds[fd] = inode;
        } else {
          fds[fd] = found->second;
        }
        offsets[fd] = 0;
      }
    } else if ((call.name == "pwrite64" || call.name == "write") && call.strings.size() == 1) {
      const auto fd = fds.find(FdOf(call.args[0]));
      if (fd == fds.end() || fd->second < 0) continue;
      Op op{Kind::Write, "", "", fd->second, 0, {}, false};
      op.bytes.assign(call.strings[0].begin(), call.strings[0].end());
      op.bytes.resize(static_cast<std::size_t>(call.result));
      op.pos = call.name == "pwrite64" ? std::atoll(call.args[3].c_str()) : offsets[fd->first];
      if (call.name == "write") offsets[fd->first] += call.result;
      const std::int64_t end = op.pos + call.result;
      op.extends = end > length[op.inode];
      if (op.extends) length[op.inode] = end;
      trace.ops.push_back(std::move(op));
    } else if (call.name == "fsync" || call.name == "fdatasync") {
      const auto fd = fds.find(FdOf(call.args[0]));
      if (fd == fds.end()) continue;
      if (fd->second == -2)
        trace.ops.push_back({Kind::SyncFolder, "", "", -1, 0, {}, false});
      else
        trace.ops.push_back({Kind::SyncFile, "", "", fd->second, 0, {}, false});
    } else if (call.name == "close") {
      fds.erase(FdOf(call.args[0]));
    } else if (call.name == "rename" || call.name == "renameat" || call.name == "renameat2") {
      if (call.strings.size() < 2) continue;
      const auto from = in_dir(call.strings[0]), to = in_dir(call.strings[1]);
      if (!from || !to) continue;
      names[*to] = names[*from];
      names.erase(*from);
      trace.ops.push_back({Kind::Rename, *from, *to, -1, 0, {}, false});
    } else if (call.name == "unlink" || call.name == "unlinkat") {
      if (call.strings.empty()) continue;
      const auto name = in_dir(call.strings[0]);
      if (!name) continue;
      names.erase(*name);
      trace.ops.push_back({Kind::Unlink, *name, "", -1, 0, {}, false});
    }
  }
  return trace;
}

// --- The states a crash leaves -------------------------------------------

bool IsName(const Op& op) {
  return op.kind == Kind::Create || op.kind == Kind::Rename || op.kind == Kind::Unlink;
}

// A disk writes a sector whole or not at all.
constexpr std::size_t kSector = 512;

// How much of an op reached the disk.
enum Kept : std::uint8_t { kLost = 0, kWhole = 1, kTorn = 2 };

// The folder after applying `kept` of the first ops, in order, to `before`.
Layout Apply(const Trace& trace, const std::vector<std::uint8_t>& kept) {
  std::map<std::string, int> names = {{"SAVE7.GAM", 0}};
  std::map<int, Bytes> inodes = {{0, trace.before.at("SAVE7.GAM")}};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (!kept[i]) continue;
    const Op& op = trace.ops[i];
    switch (op.kind) {
      case Kind::Create:
        if (!names.count(op.name)) names[op.name] = op.inode;
        inodes.try_emplace(op.inode);
        break;
      case Kind::Write: {
        Bytes& data = inodes[op.inode];
        const auto end = static_cast<std::size_t>(op.pos) + op.bytes.size();
        if (data.size() < end) data.resize(end);
        // Torn: its first sector reached the disk, the length all of it,
        // the rest reads as zeros.
        const std::size_t reached = kept[i] == kTorn ? kSector : op.bytes.size();
        std::copy_n(op.bytes.begin(), reached, data.begin() + op.pos);
        break;
      }
      case Kind::Rename:
        if (names.count(op.name)) {
          names[op.to] = names[op.name];
          names.erase(op.name);
        }
        break;
      case Kind::Unlink:
        names.erase(op.name);
        break;
      case Kind::SyncFile:
      case Kind::SyncFolder:
        break;
    }
  }
  Layout layout;
  for (const auto& [name, inode] : names) layout[name] = inodes[inode];
  return layout;
}

// Every state after a crash following the first `prefix` ops.
void StatesAfter(const Trace& trace, std::size_t prefix, bool ext4, std::mt19937& random,
                 std::vector<Layout>& out) {
  std::vector<std::uint8_t> durable(prefix, kLost);
  for (std::size_t i = 0; i < prefix; ++i) {
    const Op& op = trace.ops[i];
    if (op.kind == Kind::SyncFile) {
      for (std::size_t j = 0; j < i; ++j) {
        const Op& earlier = trace.ops[j];
        if (earlier.kind == Kind::Write && earlier.inode == op.inode) durable[j] = kWhole;
        // ext4's fsync commits its journal: every name and length before it.
        if (ext4 && (IsName(earlier) || (earlier.kind == Kind::Write && earlier.extends)))
          durable[j] = kWhole;
      }
    } else if (op.kind == Kind::SyncFolder) {
      for (std::size_t j = 0; j < i; ++j)
        if (IsName(trace.ops[j]) || (ext4 && trace.ops[j].extends)) durable[j] = kWhole;
    }
    if (op.kind == Kind::SyncFile || op.kind == Kind::SyncFolder) durable[i] = kWhole;
  }
  // The ones still in the air: free (any subset), or ordered (a prefix).
  std::vector<std::size_t> free, ordered;
  for (std::size_t i = 0; i < prefix; ++i) {
    if (durable[i]) continue;
    const Op& op = trace.ops[i];
    if (ext4 && (IsName(op) || (op.kind == Kind::Write && op.extends)))
      ordered.push_back(i);
    else
      free.push_back(i);
  }
  // In the weakest model a write may also be torn.
  std::vector<std::uint64_t> choices;
  std::uint64_t total = 1;
  for (std::size_t i : free) {
    const Op& op = trace.ops[i];
    choices.push_back(!ext4 && op.kind == Kind::Write && op.bytes.size() > kSector ? 3 : 2);
    total = total > 4096 ? total : total * choices.back();
  }
  constexpr std::uint64_t kMostCombinations = 4096;  // beyond: that many at random
  const bool every = total <= kMostCombinations;
  const std::uint64_t combinations = every ? total : kMostCombinations;
  for (std::size_t cut = 0; cut <= ordered.size(); ++cut) {
    for (std::uint64_t c = 0; c < combinations; ++c) {
      std::vector<std::uint8_t> kept = durable;
      for (std::size_t k = 0; k < cut; ++k) kept[ordered[k]] = kWhole;
      std::uint64_t rest = c;
      for (std::size_t k = 0; k < free.size(); ++k) {
        kept[free[k]] =
            static_cast<std::uint8_t>(every ? rest % choices[k] : random() % choices[k]);
        rest /= choices[k];
      }
      out.push_back(Apply(trace, kept));
    }
  }
}

// --- Checking one state ----------------------------------------------------

struct Run {
  int status = -1;
  std::string error;
};

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

Run RunIn(const std::string& program, const fs::path& dir, const std::string& script,
          const fs::path& work) {
  const fs::path err = work / "stderr";
  const std::string command = Quoted(program) + " --status --dir " + Quoted(dir.string()) + " " +
                              Quoted(script) + " >/dev/null 2>" + Quoted(err.string());
  const int raw = std::system(command.c_str());
  Run run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  run.error = AsText(ReadBytes(err));
  return run;
}

Layout Look(const fs::path& dir) {
  Layout layout;
  for (const auto& entry : fs::directory_iterator(dir))
    layout[entry.path().filename().string()] = ReadBytes(entry.path());
  return layout;
}

std::string Describe(const Layout& layout) {
  std::string text;
  for (const auto& [name, bytes] : layout)
    text += " " + name + "(" + std::to_string(bytes.size()) + ")";
  return text;
}

struct Checker {
  std::string program, recovery, save;
  Bytes original, saved;
  fs::path work;

  // Empty when the state passes; else what is wrong.
  std::string Check(const Layout& state) {
    const fs::path dir = work / "state";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : state) WriteBytes(dir / name, bytes);
    const Run first = RunIn(program, dir, recovery, work);
    const Layout after = Look(dir);
    const auto game = after.find("SAVE7.GAM");
    if (game == after.end()) return "SAVE7.GAM is gone";
    const bool old = game->second == original, whole_new = game->second == saved;
    if (!old && !whole_new) return "SAVE7.GAM is neither galaxy: " + first.error;
    if (const auto bak = after.find("SAVE7.BAK"); bak != after.end() && bak->second != original)
      return "SAVE7.BAK is not the galaxy from before";
    const bool journal = after.count("SAVE7.JNL") > 0;
    if (journal) {
      if (first.status != 1 || first.error.find("SAVE7.JNL") == std::string::npos)
        return "a journal is left, yet the start said (status " + std::to_string(first.status) +
               "): " + first.error;
      const Run save_run = RunIn(program, dir, save, work);
      if (save_run.status != 1 || save_run.error.find("SAVE7.JNL") == std::string::npos)
        return "a save went on beside a journal left behind: " + save_run.error;
      if (Look(dir) != after) return "a save refused beside a journal changed the folder";
    } else if (first.status != 0) {
      return "the start failed with no journal left: " + first.error;
    }
    // What the start said must be what it found.
    if (first.error.find("restored") != std::string::npos && !old)
      return "said restored, but the file is not the old galaxy";
    if (first.error.find("whole, as saved") != std::string::npos && !whole_new)
      return "said whole, as saved, but it is not";
    if (first.error.find("as it was") != std::string::npos && !old)
      return "said as it was, but it is not";
    const Run second = RunIn(program, dir, recovery, work);
    if (Look(dir) != after) return "a second start changed the folder";
    if (second.status != first.status) return "a second start ended otherwise: " + second.error;
    return "";
  }
};

std::uint64_t Fingerprint(const Layout& layout) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&](std::uint8_t b) { hash = (hash ^ b) * 1099511628211ull; };
  for (const auto& [name, bytes] : layout) {
    for (char c : name) add(static_cast<std::uint8_t>(c));
    add(0);
    for (std::size_t i = 0; i < 8; ++i) add(static_cast<std::uint8_t>(bytes.size() >> (8 * i)));
    for (std::uint8_t b : bytes) add(b);
  }
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string model = "weak";
  std::optional<std::size_t> sample;
  unsigned seed = 1;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--model" && i + 1 < args.size()) {
      model = args[++i];
    } else if (args[i] == "--sample" && i + 1 < args.size()) {
      sample = std::stoul(args[++i]);
    } else if (args[i] == "--seed" && i + 1 < args.size()) {
      seed = static_cast<unsigned>(std::stoul(args[++i]));
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 8 || (model != "weak" && model != "ext4")) {
    std::cerr << "usage: qvs-crash-states TRACE DIR ORIGINAL SAVED RUN RECOVERY SAVE WORK"
                 " [--model weak|ext4] [--sample N] [--seed S]\n";
    return 2;
  }
  Checker checker{positional[4],
                  positional[5],
                  positional[6],
                  ReadBytes(positional[2]),
                  ReadBytes(positional[3]),
                  positional[7]};
  fs::create_directories(checker.work);
  const Trace trace = ReadTrace(positional[0], positional[1], checker.original);
  // strace names files by their absolute paths.
  if (!fs::path(positional[1]).is_absolute()) Die("the folder must be given by its absolute path");
  if (std::none_of(trace.ops.begin(), trace.ops.end(),
                   [](const Op& op) { return op.kind == Kind::Write && op.inode == 0; }))
    Die("the trace writes nothing into SAVE7.GAM in " + positional[1] + "; it would prove nothing");

  if (std::getenv("QVS_CRASH_STATES_LIST")) {
    static const char* const kKinds[] = {"create", "write", "rename",
                                         "unlink", "fsync", "fsync folder"};
    for (const Op& op : trace.ops)
      std::cout << kKinds[static_cast<int>(op.kind)] << " " << op.name << op.to << " inode "
                << op.inode << " at " << op.pos << "+" << op.bytes.size()
                << (op.extends ? " extending" : "") << "\n";
  }
  std::mt19937 random(seed);
  std::vector<Layout> unique;
  std::set<std::uint64_t> seen;
  std::size_t built = 0;
  for (std::size_t prefix = 0; prefix <= trace.ops.size(); ++prefix) {
    std::vector<Layout> states;
    StatesAfter(trace, prefix, model == "ext4", random, states);
    built += states.size();
    if (std::getenv("QVS_CRASH_STATES_LIST"))
      std::cout << "after " << prefix << " calls: " << states.size() << " states\n";
    for (Layout& state : states)
      if (seen.insert(Fingerprint(state)).second) unique.push_back(std::move(state));
  }
  std::vector<std::size_t> order(unique.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (sample && *sample < order.size()) {
    std::shuffle(order.begin(), order.end(), random);
    order.resize(*sample);
  }
  int failures = 0;
  for (std::size_t i : order) {
    const std::string wrong = checker.Check(unique[i]);
    if (wrong.empty()) continue;
    ++failures;
    std::cerr << "FAIL (" << model << "): state" << Describe(unique[i]) << ": " << wrong << "\n";
    if (failures >= 5) break;
  }
  std::cout << "crash states (" << model << "): " << trace.ops.size() << " calls, " << built
            << " states built, " << unique.size() << " different, " << order.size() << " tried"
            << (failures ? ", " + std::to_string(failures) + " wrong" : std::string()) << "\n";
  return failures ? 1 : 0;
}
