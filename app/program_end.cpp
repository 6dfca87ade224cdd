#include "app/program_end.h"
#include "screen/failure.h"
namespace qvs { void QuitProgram(Program&) { throw ProgramEnded{EndKind::Quit}; } void MissingFileExit(Program&) { throw ProgramEnded{EndKind::MissingFile}; } void ErrorExit(Program&) {} }
