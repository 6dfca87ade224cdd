#include "app/program.h"
namespace qvs { EndKind RunProgram(Pc&, FileLayer&) { return EndKind::Quit; } }
