#include "editor/editing_loop.h"
#include "screen/failure.h"
namespace qvs { void RunEditingLoop(Program&) { throw Failure("stub"); } }
