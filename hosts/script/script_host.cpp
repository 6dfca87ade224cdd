#include "hosts/script/script_host.h"
namespace qvs { ScriptHost::ScriptHost(Script s, bool v) : script_(std::move(s)), has_vga_(v) {} void ScriptHost::Poll(Pc&) {} void ScriptHost::Pause(Pc&, double) {} void ScriptHost::Tone(Pc&, int, double) {} void ScriptHost::Advance(Pc&, std::int64_t) {} RunResult RunScript(std::string_view, const RunOptions&) { return {}; } }
