/*
 * Drains waiting keys through ReadKey, then polls until one arrives.
 */
#include "screen/any_key.h"

#include "screen/services.h"

namespace qvs {

void WaitForAnyKey(Pc& pc) {
  while (!ReadKey(pc).empty()) {
  }
  while (ReadKey(pc).empty()) {
  }
}

}  // namespace qvs
