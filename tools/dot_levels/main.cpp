// Writes the dot-linking level tables: `dot_levels OUTPUT` writes the header,
// `dot_levels --check FILE` fails when FILE differs from what the generator makes, and
// `dot_levels --report` prints how often the bots win each level (`--report LEVEL` one level
// by the careful bot).

#include <cstdlib>
#include <iostream>
#include <string>

#include "games/dot/rules/DotBot.h"
#include "tools/GeneratedHeader.h"
#include "tools/dot_levels/DotLevelGenerator.h"

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    const bool report = (argc == 2 || argc == 3) && std::string(argv[1]) == "--report";
    if (argc != 2 && !check && !report) {
        std::cerr << "usage: dot_levels OUTPUT | dot_levels --check FILE | dot_levels --report "
                     "[LEVEL]\n";
        return 2;
    }
    const auto levels = dot_levels::generateLevels();
    if (report && argc == 3) {
        const int level = std::atoi(argv[2]);
        if (level < 0 || level >= static_cast<int>(levels.size())) {
            std::cerr << "no level " << argv[2] << "\n";
            return 2;
        }
        std::cout << level << ": careful "
                  << dot::DotBot::winsOf(levels[static_cast<size_t>(level)], 777, 100,
                                         dot::DotBot::itemsOn(level), dot::DotBotCare::Careful)
                  << " / 100" << std::endl;
        return 0;
    }
    if (report) {
        // Every level by the generator's quick bot; the rows set by hand also by the careful
        // bot, which plays each link a few turns ahead (too slow for every level).
        for (size_t l = 0; l < levels.size(); ++l) {
            const int level = static_cast<int>(l);
            const dot::DotItemCounts items = dot::DotBot::itemsOn(level);
            std::cout << l << ": " << dot::DotBot::winsOf(levels[l], 777, 100, items) << " / 100";
            if (dot_levels::parseGiven(level).rows != 0)
                std::cout << ", careful "
                          << dot::DotBot::winsOf(levels[l], 777, 100, items,
                                                 dot::DotBotCare::Careful)
                          << " / 100";
            std::cout << ", moves " << levels[l].moves << std::endl;
        }
        return 0;
    }
    return tools::writeOrCheckGeneratedHeader(argc, argv, "dot_levels",
                                              [&] { return dot_levels::levelHeader(levels); });
}
