/*
 * Reduces locale names to bare language codes and collects them in order of preference. Both list
 * builders pass their names through addCode, which drops unreadable names and repeats, so callers
 * only ever see codes of two or three lower-case letters.
 */
#include "platform/text/Language.h"

#include <algorithm>

namespace hb::platform {

std::string languageCodeOf(std::string_view locale) {
  // Tested before the cut below, which would leave the single letter "C" and fail the length
  // check.
  if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "en";
  const std::size_t end = locale.find_first_of("_-.@");
  std::string_view lang = locale.substr(0, end);
  std::string code;
  for (char ch : lang) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch < 'a' || ch > 'z') return {};
    code.push_back(ch);
  }
  return code.size() >= 2 && code.size() <= 3 ? code : std::string{};
}

namespace {

void addCode(std::vector<std::string>& out, std::string_view locale) {
  std::string code = languageCodeOf(locale);
  if (!code.empty() && std::find(out.begin(), out.end(), code) == out.end()) out.push_back(std::move(code));
}

}  // namespace

std::vector<std::string> languagesFromList(std::string_view list, char separator) {
  std::vector<std::string> out;
  while (!list.empty()) {
    const std::size_t end = list.find(separator);
    addCode(out, list.substr(0, end));
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
  }
  return out;
}

std::vector<std::string> languagesFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  const char* list = getenv("LANGUAGE");
  std::vector<std::string> out = languagesFromList(list ? list : "", ':');
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    // An empty variable counts as unset. The first non-empty one ends the search even if
    // unreadable: LC_ALL="123" hides LANG="de_DE".
    if (value && *value) {
      addCode(out, value);
      break;
    }
  }
  return out;
}

}  // namespace hb::platform
