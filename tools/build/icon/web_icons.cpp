// qvs-web-icons OUTDIR: writes the editor's icon for the web app's
// manifest into OUTDIR: icon-192.png, icon-512.png and icon.svg. Run by
// tools/web-build, natively, before the site is assembled.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "hosts/images/app_icon.h"
#include "hosts/images/png_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qvs-web-icons OUTDIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (int size : {192, 512}) {
    std::string why;
    const auto path = out / ("icon-" + std::to_string(size) + ".png");
    if (!qvs::WritePng(path, qvs::IconImage(size), &why)) {
      std::cerr << "qvs-web-icons: " << why << "\n";
      return 1;
    }
  }
  std::ofstream svg(out / "icon.svg", std::ios::binary);
  svg << qvs::IconSvg();
  if (!svg.flush()) {
    std::cerr << "qvs-web-icons: cannot write " << (out / "icon.svg").string() << "\n";
    return 1;
  }
  return 0;
}
