/*
 * Picks the LC_CTYPE locale by trial: nl_langinfo reports on the locale in force, so each
 * candidate is set first and checked after, and the last call undoes a rejected one.
 */
#include "hosts/sdl/desktop_locale.h"

#include <clocale>
#include <cstring>

#if !defined(_WIN32)
#include <langinfo.h>
#endif

namespace qvs {

void UseUtf8CharacterSet() {
#if !defined(_WIN32)  // Windows takes UTF-8 titles whatever the locale
  auto utf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  };
  if (std::setlocale(LC_CTYPE, "") && utf8()) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") && utf8()) return;
  std::setlocale(LC_CTYPE, "C");
#endif
}

}  // namespace qvs
