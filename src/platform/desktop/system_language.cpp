/*
 * Takes the first of SDL's preferred locales or, failing that, the first usable POSIX locale
 * variable, and brings either to one form with a dash before the region.
 */
#include "platform/desktop/system_language.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

std::string SystemLanguage() {
  std::string language;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) {
      language = locales[0].language;
      if (locales[0].country) language += std::string("-") + locales[0].country;
    }
    SDL_free(locales);
  }
  if (language.empty()) {
    // LANG as "zh_TW.UTF-8": language, then region, then the encoding.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX") {
        language = value;
        break;
      }
    }
    language = language.substr(0, language.find('.'));
    std::replace(language.begin(), language.end(), '_', '-');
  }
  auto dash = language.find('-');
  // Only the part before the dash is lowered: "ZH_TW.UTF-8" has become "ZH-TW" by here and leaves
  // as "zh-TW". With no dash, min picks the whole length.
  std::transform(language.begin(), language.begin() + static_cast<long>(std::min(dash, language.size())),
                 language.begin(), [](unsigned char c) { return std::tolower(c); });
  return language;
}

}  // namespace platform
