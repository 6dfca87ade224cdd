#include "hosts/common/screen_text.h"
namespace qvs { std::vector<std::string> ScreenRows(const Pc&) { return {}; } }
