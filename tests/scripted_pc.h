#pragma once
// A bare PC driven by a script, for the tests of the scripted host.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "screen/services.h"
#include "pc/host_stop.h"
#include "pc/pc.h"
#include "hosts/script/script.h"
#include "hosts/script/script_host.h"

namespace qvs::test {

inline Script ScriptOf(std::string_view text) {
  ScriptError error;
  auto script = ParseScript(text, &error);
  EXPECT_TRUE(script.has_value()) << error.Message();
  return script.value_or(Script{});
}

// A bare PC driven by a script, for the services the program uses.
struct Scripted {
  explicit Scripted(std::string_view text, bool vga = true,
                    VirtualClock clock = VirtualClock::JumpWhenIdle)
      : host(ScriptOf(text), clock), pc(host, DisplayAdapter{vga}) {}
  ScriptHost host;
  Pc pc;

  // Every key ReadKey hands over, with the virtual time it arrived at,
  // until the script runs out.
  std::vector<std::pair<std::int64_t, std::string>> KeysUntilExhausted() {
    std::vector<std::pair<std::int64_t, std::string>> keys;
    try {
      for (;;) {
        std::string key = ReadKey(pc);
        if (!key.empty()) keys.emplace_back(host.NowMs(), key);
      }
    } catch (const HostStop& stop) {
      EXPECT_EQ(stop.reason, HostStop::Reason::InputExhausted);
    }
    return keys;
  }
};

}  // namespace qvs::test
