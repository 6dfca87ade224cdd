/*
 * Settles the character set as UTF-8 where possible, touching only LC_CTYPE.
 */
#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "os/desktop_locale.h"

namespace qvs {

void UseUtf8CharacterSet() {
  auto utf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  };
  if (std::setlocale(LC_CTYPE, "") && utf8()) return;
  // Also reached when the environment's locale loads but is not UTF-8.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") && utf8()) return;
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace qvs
