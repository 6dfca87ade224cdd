// The CPU time a browser spends, read from /proc: a process and all its
// descendants (renderers, GPU and utility processes alike).
import { readFileSync, readdirSync } from "node:fs";

// CPU seconds of `root` and its descendants alive now.
export function treeCpuSeconds(root) {
  const children = new Map();
  const times = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue;  // ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
    times.set(Number(entry), Number(fields[11]) + Number(fields[12]));  // utime + stime
  }
  let ticks = 0;
  for (const stack = [root]; stack.length > 0;) {
    const pid = stack.pop();
    ticks += times.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return ticks / 100;  // USER_HZ
}
