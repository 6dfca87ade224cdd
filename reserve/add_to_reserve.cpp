#include "reserve/add_to_reserve.h"
namespace qvs { void AddToReserve(Program&) {} }
