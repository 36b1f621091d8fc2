#pragma once
// Reading what the program's "dump FILE" script line writes: an object with "screen",
// "frame", "visible", "host", "sounds" and "nodes", each node with "id", "parent", "type",
// "name", "tag", "z", "frame", "text", "x", "y", "box" ([x, y, width, height] in the world),
// "visible", "opacity" and "enabled". And reading the settings store a run left.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

using nlohmann::json;

// The dump in `file`; a discarded value (is_discarded()) when it is missing or not JSON.
json readDump(const std::filesystem::path& file);

// Whether `node` has every key of the object `pattern` with the same value, e.g.
// {{"type", "ImageButton"}, {"tag", 3}}.
bool matches(const json& node, const json& pattern);

// The first node of the dump that matches; null when there is none (or no dump).
const json* findNode(const json& dump, const json& pattern);
const json* findNode(const json& dump, const std::string& key, const json& value);
// Every node that matches, in the dump's order.
std::vector<const json*> findNodes(const json& dump, const json& pattern);
std::vector<const json*> findNodes(const json& dump, const std::string& key, const json& value);
// The nodes whose parent is the node `id`, in the dump's order.
std::vector<const json*> childrenOf(const json& dump, int id);
// The nodes found point into the dump, so a dump about to go away is refused.
const json* findNode(json&& dump, const json& pattern) = delete;
const json* findNode(json&& dump, const std::string& key, const json& value) = delete;
std::vector<const json*> findNodes(json&& dump, const json& pattern) = delete;
std::vector<const json*> findNodes(json&& dump, const std::string& key, const json& value) = delete;
std::vector<const json*> childrenOf(json&& dump, int id) = delete;

struct Point {
    double x = 0, y = 0;
};
// The middle of a node's box: where a tap reaches it.
Point boxCentre(const json& node);

// The integer the settings store in `dataDir` holds under `key`, else `fallback`.
int storedInt(const std::filesystem::path& dataDir, const std::string& key, int fallback);

}  // namespace testsupport
