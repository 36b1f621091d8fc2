// Writes the pin circle level tables: `pin_levels OUTPUT` writes the header, and
// `pin_levels --check FILE` fails when FILE differs from what the generator makes.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/pin_levels/PinLevelGenerator.h"

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: pin_levels OUTPUT | pin_levels --check FILE\n";
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::string header = pin_levels::levelHeader(pin_levels::generateLevels());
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
