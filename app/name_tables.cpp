#include "app/name_tables.h"
namespace qvs { void FillNameTables(NameTables&) {} }
