#pragma once
// Writes resource packs (".pak") from a folder tree or from a list of items. Without the
// engine: the command "tarnvale-pack", the content build and the tests share it.

#include <cstdint>
#include <string>
#include <vector>

namespace PackBuilder {

struct Options {
    uint32_t key = 0;       // ordering key: the greatest key wins among packs holding a path
    bool scrambled = false; // names lower-cased and scrambled, tags masked
};

// One resource, or an empty folder. `path` is relative with '/' separators; its last part is
// "name.ext" and the extension gives the tag ("mission.dat", "mission.txt"). A path ending in
// '/' only makes sure the folder exists. Folders are implied by the paths of their contents.
struct Item {
    std::string path;
    std::string bytes;
};

// ASCII capitals lowered, every other byte kept, as pack lookups fold case.
std::string LowerAscii(std::string text);

// The tag text for an extension ("trtd", "txt", ...), empty when the extension is not a
// resource type.
std::string TagForExtension(const std::string& ext);

// Builds the pack bytes. On refusal returns false, leaves `out` empty and sets `error` to a
// message that names the offending file.
bool Build(const std::vector<Item>& items, const Options& options, std::vector<uint8_t>& out,
           std::string& error);

// Reads every file under `sourceDir` as an item (paths relative to it).
bool CollectDir(const std::string& sourceDir, std::vector<Item>& items, std::string& error);

// Writes the bytes to `path` through a temporary file renamed over it, so a failed write
// never leaves a half pack behind.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// CollectDir, Build and WriteFile in one.
bool BuildFromDir(const std::string& sourceDir, const std::string& outPath, const Options& options,
                  std::string& error);

} // namespace PackBuilder
