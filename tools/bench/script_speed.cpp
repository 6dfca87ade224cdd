// qvs-bench-script [RUNS]: how fast the scripted host runs a long session:
// a 108-star galaxy, a thousand stars selected and edited through menus
// and typed entries, then saved. Writes the galaxy and the script to a
// scratch folder, runs the script RUNS times (default 5) exactly as
// qvsedit-run does, and prints input polls, virtual time, wall time, polls
// per second and virtual seconds per second of each run, then the medians.
// Also leaves the script and a copy of the galaxy there, for timing the
// whole qvsedit-run process.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "savegame/save_image.h"
#include "hosts/script/script_host.h"

namespace {

constexpr int kStars = 108;
constexpr int kColumns = 12;
constexpr int kEdits = 1000;

struct Star {
  int x, y;
};

// A grid 50 units apart: every star far enough from the others.
Star StarAt(int s) { return {20 + 50 * ((s - 1) % kColumns), 20 + 50 * ((s - 1) / kColumns)}; }

qvs::SaveImage MakeGalaxy() {
  qvs::SaveImage image;
  image.SetStarCount(kStars);
  for (int e = 1; e <= 6; ++e) image.SetEmpireName(e, "Empire " + std::to_string(e));
  for (int s = 1; s <= kStars; ++s) {
    const std::string name = "Star" + std::to_string(s) + std::string(1, '\0');
    image.SetStarName(s, name);
    image.SetStarField(s, qvs::StarField::StarX, static_cast<std::int16_t>(StarAt(s).x));
    image.SetStarField(s, qvs::StarField::StarY, static_cast<std::int16_t>(StarAt(s).y));
    image.SetStarField(s, qvs::StarField::StarColour, static_cast<std::int16_t>(s % 6));
    image.SetStarField(s, qvs::StarField::PlanetSize, 60);
    image.SetStarField(s, qvs::StarField::PlanetType, static_cast<std::int16_t>(s % 14));
    image.SetStarField(s, qvs::StarField::Owner, static_cast<std::int16_t>(s <= 6 ? s - 1 : -1));
  }
  return image;
}

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The map's own scale: bounds start at 100/0 and take in every star.
std::pair<int, int> PixelOf(int s) {
  int min_x = 100, max_x = 0, min_y = 100, max_y = 0;
  for (int i = 1; i <= kStars; ++i) {
    min_x = std::min(min_x, StarAt(i).x);
    max_x = std::max(max_x, StarAt(i).x);
    min_y = std::min(min_y, StarAt(i).y);
    max_y = std::max(max_y, StarAt(i).y);
  }
  const float sx = 480.0f / static_cast<float>(max_x - min_x);
  const float sy = 460.0f / static_cast<float>(max_y - min_y);
  return {RoundHalfEven(double(sx) * (StarAt(s).x - min_x) + 10),
          RoundHalfEven(double(sy) * (StarAt(s).y - min_y) + 10)};
}

int RowY(int row) { return 16 * (row - 1) + 8; }

std::string MakeScript() {
  std::ostringstream script;
  script << "key 2\n";
  for (int i = 0; i < kEdits; ++i) {
    auto [px, py] = PixelOf(i % kStars + 1);
    script << "click " << px << " " << py << "\n";
    switch (i % 4) {
      case 0:  // environment, from its menu
        script << "click 560 " << RowY(6) << "\nclick 560 " << RowY(4 + i % 4) << "\n";
        break;
      case 1:  // planet type, from its menu
        script << "click 560 " << RowY(5) << "\nclick 560 " << RowY(4 + i % 14) << "\n";
        break;
      case 2:  // size, typed
        script << "click 560 " << RowY(4) << "\ntype " << 10 + i % 190 << "\nkey Enter\n";
        break;
      default:  // name, typed with a correction
        script << "click 560 " << RowY(2) << "\ntype N" << i << "x\nkey Backspace Enter\n";
        break;
    }
  }
  script << "key s\nkey Space\n";
  return script.str();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const auto dir =
      std::filesystem::temp_directory_path() / ("qvs-bench-script-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "game");
  const qvs::SaveImage galaxy = MakeGalaxy();
  const std::string script = MakeScript();
  std::ofstream(dir / "session.script") << script;
  galaxy.WriteTo(dir, "galaxy.gam");

  std::vector<double> rates, virtual_rates;
  for (int run = 0; run < runs; ++run) {
    galaxy.WriteTo(dir / "game");
    qvs::RunOptions options;
    options.dir = dir / "game";
    const auto start = std::chrono::steady_clock::now();
    qvs::RunResult result = qvs::RunScript(script, options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.end != qvs::RunEnd::Quit) {
      std::cerr << "qvs-bench-script: the session did not end by saving: "
                << qvs::RunEndName(result.end) << "\n"
                << result.report;
      return 1;
    }
    rates.push_back(static_cast<double>(result.polls) / seconds);
    virtual_rates.push_back(static_cast<double>(result.elapsed_ms) / 1000.0 / seconds);
    std::cout << "run " << run + 1 << ": " << result.polls << " polls, " << result.elapsed_ms
              << " virtual ms, " << seconds << " s, " << rates.back() << " polls/s, "
              << virtual_rates.back() << " virtual s/s\n";
  }
  std::sort(rates.begin(), rates.end());
  std::sort(virtual_rates.begin(), virtual_rates.end());
  std::cout << "median " << rates[rates.size() / 2] << " polls/s\n";
  std::cout << "median-virtual " << virtual_rates[virtual_rates.size() / 2] << " virtual-s/s\n";
  std::cout << "files " << dir.string() << "\n";
  return 0;
}
