// The registry behind the program's JSON state dump: named sections that services and game
// code add (analytics events, shares, toasts, ...) so that the dump grows with them without the
// program knowing each one. The program provides one through engine.services().
#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hb::platform {

class DumpSections {
 public:
  using Writer = std::function<void(nlohmann::json& section)>;

  // Adds or replaces the section `name`; the writer fills the section's JSON when a dump is
  // taken and must not outlive what it reads (remove it first).
  void add(std::string name, Writer writer) { sections_[std::move(name)] = std::move(writer); }
  void remove(std::string_view name) {
    if (auto it = sections_.find(name); it != sections_.end()) sections_.erase(it);
  }
  bool has(std::string_view name) const { return sections_.find(name) != sections_.end(); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [n, w] : sections_) out.push_back(n);
    return out;
  }
  // Every section as a member of `out`, in name order.
  void writeAll(nlohmann::json& out) const {
    for (auto& [n, w] : sections_) {
      nlohmann::json section = nlohmann::json::object();
      w(section);
      out[n] = std::move(section);
    }
  }

 private:
  std::map<std::string, Writer, std::less<>> sections_;
};

}  // namespace hb::platform
