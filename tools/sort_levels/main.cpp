// Writes the ball sort level tables: `sort_levels OUTPUT` writes the header, and
// `sort_levels --check FILE` fails when FILE differs from what the generator makes.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/sort_levels/SortLevelGenerator.h"

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: sort_levels OUTPUT | sort_levels --check FILE\n";
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::string header = sort_levels::levelHeader(sort_levels::generateLevels());
    if (check) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream current;
        current << in.rdbuf();
        if (current.str() == header) return 0;
        std::cerr << path << " is not what the generator makes; regenerate it\n";
        return 1;
    }
    std::ofstream out(path, std::ios::binary);
    out << header;
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
