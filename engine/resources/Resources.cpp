/*
 * Finds, reads and caches files below one content root. Load requests reach LoadAs, which picks
 * the loader registered for the asset's type; the loaders here call Find to turn an extensionless
 * path into a file and ReadFile to fetch it within a size limit. Find checks the path's text first
 * and then where the file really lies. Templates requested through Template are cached until the
 * root changes or the cache is cleared.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonLimits.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::filesystem::path& RootPath() {
    // Relative, so until SetRoot is called it depends on the working directory.
    static std::filesystem::path root = "content";
    return root;
}
std::unordered_map<std::string, std::shared_ptr<ObjectTemplate>>& TemplateCache() {
    static std::unordered_map<std::string, std::shared_ptr<ObjectTemplate>> cache;
    return cache;
}

std::shared_ptr<Asset> LoadText(std::string_view path) {
    auto file = Resources::Find(path, {".json", ".txt"});
    if (!file) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    if (!Resources::ReadFile(*file, asset->Text, Resources::MAX_JSON_FILE_BYTES)) return nullptr;
    asset->Path = std::string(path);
    return asset;
}

std::shared_ptr<Asset> LoadTemplate(std::string_view path) {
    auto file = Resources::Find(path, {".json"});
    if (!file) return nullptr;
    std::string text;
    if (!Resources::ReadFile(*file, text, Resources::MAX_JSON_FILE_BYTES)) return nullptr;
    auto asset = std::make_shared<ObjectTemplate>();
    asset->Path = std::string(path);
    asset->File = file->string();
    std::string error;
    // The text goes through the object limit here, while LoadText hands over its text unparsed.
    if (!ParseContentJson(text, asset->Root, error)) {
        Log::Error("[content] " + asset->File + ": (file): " + error);
        return nullptr;
    }
    if (!asset->Root.is_object()) {
        Log::Error("[content] " + asset->File + ": (file): a template must be one object");
        return nullptr;
    }
    return asset;
}

// Runs during static initialisation, so both kinds can be loaded without any setup call.
[[maybe_unused]] const bool g_builtinLoaders = [] {
    Resources::RegisterLoader<TextAsset>(LoadText);
    Resources::RegisterLoader<ObjectTemplate>(LoadTemplate);
    return true;
}();
} // namespace

std::unordered_map<std::type_index, std::function<std::shared_ptr<Asset>(std::string_view)>>& Resources::Loaders() {
    // Local to the function so that the first call constructs it, even one made while other
    // statics are still being initialised.
    static std::unordered_map<std::type_index, std::function<std::shared_ptr<Asset>(std::string_view)>> loaders;
    return loaders;
}

void Resources::SetRoot(const std::filesystem::path& root) {
    RootPath() = root;
    // Cache keys are paths relative to the root, so old entries would answer for files of the new
    // root.
    ClearTemplateCache();
}

const std::filesystem::path& Resources::Root() { return RootPath(); }

bool Resources::IsSafePath(std::string_view path) {
    // A backslash separates folders on Windows and would slip past the split on '/' below; a colon
    // can name a drive there.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, equal to the
    // size, and finds an empty segment, which is refused. For "a/b" start becomes 4 after "b" and
    // the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Resources::IsInsideRoot(const std::filesystem::path& file) {
    // The text of a path says nothing about where its links lead: compare real paths.
    std::error_code ec;
    const auto root = std::filesystem::canonical(RootPath(), ec);
    // canonical fails for a path that does not exist, and that counts as outside.
    if (ec) return false;
    const auto real = std::filesystem::canonical(file, ec);
    if (ec) return false;
    // Compares whole path components, not characters: with the root /game/content, the file
    // /game/content2/a differs at the last root component and is refused, though the text begins
    // the same. The second condition refuses the root folder itself.
    auto [rootEnd, realEnd] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end() && realEnd != real.end();
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path,
                                                     std::initializer_list<const char*> extensions) {
    if (!IsSafePath(path)) {
        Log::Error("[content] refused resource path '" + std::string(path) +
                   "': it must stay inside the resource folder");
        return std::nullopt;
    }
    // The order of the extensions is the priority: the first regular file wins. A missing file is
    // not logged here, so callers decide whether that matters.
    for (const char* ext : extensions) {
        std::filesystem::path file = RootPath() / (std::string(path) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (!IsInsideRoot(file)) {
            Log::Error("[content] refused resource '" + std::string(path) +
                       "': it is a link to a file outside the resource folder");
            // Ends the search instead of trying the next extension.
            return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

bool Resources::ReadFile(const std::filesystem::path& file, std::string& out, uintmax_t maxBytes) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // A file of exactly maxBytes is accepted. If the size cannot be read, the open below decides
    // and reports.
    if (!ec && size > maxBytes) {
        Log::Error("[content] refused " + file.string() + ": " + std::to_string(size) + " bytes, more than the " +
                   std::to_string(maxBytes) + " a file of its kind may have");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("[content] cannot read " + file.string());
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string and still succeeds. On the failure paths above, out
    // keeps its old content.
    out = ss.str();
    return true;
}

std::shared_ptr<Asset> Resources::LoadAs(std::type_index kind, std::string_view path) {
    auto it = Loaders().find(kind);
    if (it == Loaders().end()) {
        Log::Error("[content] no loader for the kind of resource '" + std::string(path) + "'");
        return nullptr;
    }
    return it->second(path);
}

std::shared_ptr<ObjectTemplate> Resources::Template(std::string_view path) {
    auto& cache = TemplateCache();
    auto key = std::string(path);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto t = Load<ObjectTemplate>(path);
    // A null result is cached too, so a missing or broken template is searched for and reported
    // once, and a file added later is picked up after ClearTemplateCache. Callers asking for the
    // same path share one object.
    cache[key] = t;
    return t;
}

void Resources::ClearTemplateCache() { TemplateCache().clear(); }

} // namespace engine

DM_RESET_STATICS(&engine::Resources::ClearTemplateCache);
