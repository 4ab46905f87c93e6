#pragma once
// Set-up shared by the fuzz harnesses: the real content folder, a quiet log.
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline void UseGameContent() {
    engine::Log::SetConsole(false);
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    engine::LayerTable::Load();
}

inline std::string Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

} // namespace fuzz
