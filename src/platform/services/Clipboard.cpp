// The recording clipboard's part of the state dump.
#include "platform/services/Clipboard.h"

#include <nlohmann/json.hpp>

namespace hb::platform {

void RecordingClipboard::dump(nlohmann::json& out) const { out = texts; }

}  // namespace hb::platform
