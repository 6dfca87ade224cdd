// qvs-make-icons OUTDIR: writes the editor's icon into OUTDIR as the
// hicolor icon theme lays it out (PNG from 16x16 to 256x256, and SVG),
// for `cmake --install` to put in place. Run at build time.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "hosts/common/app_icon.h"
#include "hosts/common/png_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qvs-make-icons OUTDIR\n";
    return 2;
  }
  const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
  std::error_code ec;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string box = std::to_string(size) + "x" + std::to_string(size);
    const auto folder = theme / box / "apps";
    std::filesystem::create_directories(folder, ec);
    std::string why;
    if (!qvs::WritePng(folder / "qvsedit.png", qvs::IconImage(size), &why)) {
      std::cerr << "qvs-make-icons: " << why << "\n";
      return 1;
    }
  }
  const auto scalable = theme / "scalable" / "apps";
  std::filesystem::create_directories(scalable, ec);
  std::ofstream svg(scalable / "qvsedit.svg", std::ios::binary);
  svg << qvs::IconSvg();
  if (!svg.flush()) {
    std::cerr << "qvs-make-icons: cannot write " << (scalable / "qvsedit.svg").string() << "\n";
    return 1;
  }
  return 0;
}
