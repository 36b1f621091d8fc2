/*
 * Parses a dump into JSON and searches its flat list of nodes by pattern. The searches come down
 * to matches() run over nodesOf(), and they return pointers into the caller's dump, so that dump
 * has to outlive the results. A dump that could not be read simply yields no matches.
 */
#include "tests/support/Dump.h"

#include <fstream>

#include "engine/storage/SettingsStore.h"

namespace testsupport {

json readDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

bool matches(const json& node, const json& pattern) {
    if (!node.is_object()) return false;
    for (const auto& [key, value] : pattern.items()) {
        // The value must be equal as a whole and the key present, so a null in the pattern does
        // not match a missing key. An empty pattern matches every object.
        const auto it = node.find(key);
        if (it == node.end() || *it != value) return false;
    }
    return true;
}

namespace {

// The dump's nodes; none when it is not a dump.
const json& nodesOf(const json& dump) {
    // Static, because a reference to it is returned and has to stay valid after the call.
    static const json none = json::array();
    if (!dump.is_object()) return none;
    const auto it = dump.find("nodes");
    return it != dump.end() && it->is_array() ? *it : none;
}

}  // namespace

const json* findNode(const json& dump, const json& pattern) {
    for (const json& node : nodesOf(dump))
        if (matches(node, pattern)) return &node;
    return nullptr;
}

const json* findNode(const json& dump, const std::string& key, const json& value) {
    return findNode(dump, json{{key, value}});
}

std::vector<const json*> findNodes(const json& dump, const json& pattern) {
    std::vector<const json*> found;
    for (const json& node : nodesOf(dump))
        if (matches(node, pattern)) found.push_back(&node);
    return found;
}

std::vector<const json*> findNodes(const json& dump, const std::string& key, const json& value) {
    return findNodes(dump, json{{key, value}});
}

std::vector<const json*> childrenOf(const json& dump, int id) {
    return findNodes(dump, "parent", id);
}

Point boxCentre(const json& node) {
    // at() throws when the box is missing or too short. A box of [10, 20, 30, 40] gives (25, 40).
    const json& box = node.at("box");
    return {box.at(0).get<double>() + box.at(2).get<double>() / 2,
            box.at(1).get<double>() + box.at(3).get<double>() / 2};
}

int storedInt(const std::filesystem::path& dataDir, const std::string& key, int fallback) {
    engine::SettingsStore store(dataDir);
    return store.getInt(key, fallback);
}

}  // namespace testsupport
