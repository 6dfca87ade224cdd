// qvs-make-icons OUTDIR: writes the editor's icon into OUTDIR as the
// hicolor icon theme lays it out (PNG from 16x16 to 256x256, and SVG),
// for `cmake --install` to put in place, and the same pictures as
// OUTDIR/qvsedit.ico for the Windows programs' icon resource. Run at
// build time.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/images/app_icon.h"
#include "hosts/images/ico_file.h"
#include "hosts/images/png_file.h"

namespace {

bool WriteText(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (out.flush()) return true;
  std::cerr << "qvs-make-icons: cannot write " << file.string() << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qvs-make-icons OUTDIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::filesystem::path theme = out / "hicolor";
  std::error_code ec;
  std::vector<qvs::IcoPicture> pictures;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string box = std::to_string(size) + "x" + std::to_string(size);
    const auto folder = theme / box / "apps";
    std::filesystem::create_directories(folder, ec);
    std::string why;
    if (!qvs::WritePng(folder / "qvsedit.png", qvs::IconImage(size), &why)) {
      std::cerr << "qvs-make-icons: " << why << "\n";
      return 1;
    }
    std::ifstream png(folder / "qvsedit.png", std::ios::binary);
    pictures.push_back(
        {size, std::string(std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>())});
  }
  const auto scalable = theme / "scalable" / "apps";
  std::filesystem::create_directories(scalable, ec);
  if (!WriteText(scalable / "qvsedit.svg", qvs::IconSvg())) return 1;
  if (!WriteText(out / "qvsedit.ico", qvs::IcoFile(pictures))) return 1;
  return 0;
}
