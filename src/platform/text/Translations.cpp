/*
 * Picks the language to show and looks texts up in its catalogue. choose() turns the request into
 * codes and hands them to use(), which replaces language_ and catalogue_ together once a catalogue
 * has been read and parsed. English needs no catalogue, so it is the end of every fallback. tr()
 * and trWith() reach the same state through the engine's service.
 */
#include "platform/text/Translations.h"

#include "platform/core/Engine.h"
#include "platform/text/Language.h"

namespace hb::platform {

Translations::Translations(CatalogueReader read, std::vector<std::string> systemLanguages, LogSink log)
    : read_(std::move(read)), system_(std::move(systemLanguages)), log_(std::move(log)) {}

std::string Translations::catalogueAsset(std::string_view language) {
  return "locale/" + std::string(language) + "/LC_MESSAGES/huebrush.mo";
}

void Translations::choose(std::string_view choice) {
  choice_ = languageCodeOf(choice);
  if (choice_.empty() && !choice.empty() && log_)
    log_("translations: \"" + std::string(choice) + "\" is not a language; following the system's languages");
  if (!choice_.empty()) {
    // A failed explicit choice goes straight to English; the system's languages are not tried.
    // choice_ keeps the requested code.
    if (!use(choice_, false)) use(std::string(kEnglish), true);
    return;
  }
  // English ends this search too: with {"fr", "en", "de"} and no French catalogue, "de" is never
  // reached.
  for (const std::string& code : system_)
    if (use(code, true)) return;
  use(std::string(kEnglish), true);
}

bool Translations::use(const std::string& code, bool quietWhenMissing) {
  if (code == kEnglish) {
    language_ = code;
    catalogue_.reset();
    return true;
  }
  if (!read_) return false;
  auto bytes = read_(code);
  if (!bytes) {
    const bool missing = bytes.code() == std::errc::no_such_file_or_directory;
    if (log_ && !(missing && quietWhenMissing))
      log_("translations: no catalogue for \"" + code + "\" (" + bytes.error() + "); showing English");
    return false;
  }
  auto parsed = Catalogue::parse(*bytes);
  if (!parsed) {
    if (log_) log_("translations: the catalogue for \"" + code + "\" is " + parsed.error() + "; showing English");
    return false;
  }
  // Nothing is changed before this point, so a failed call leaves the previous language in place
  // until the caller picks another.
  language_ = code;
  catalogue_ = std::move(parsed).value();
  return true;
}

std::string Translations::translate(std::string_view english) const {
  if (catalogue_)
    if (const std::string* t = catalogue_->find(english)) return *t;
  return std::string(english);
}

std::string tr(const Engine& engine, std::string_view english) {
  const Translations* t = engine.services().get<Translations>();
  return t ? t->translate(english) : std::string(english);
}

std::string trWith(const Engine& engine, std::string_view english, std::string_view value) {
  std::string text = tr(engine, english);
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace hb::platform
