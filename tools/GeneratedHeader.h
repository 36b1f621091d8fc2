#pragma once
// The command line of a level generator whose output is a committed header:
// `NAME OUTPUT` writes the header, and `NAME --check FILE` fails when FILE differs from what
// the generator makes (a CTest runs the check, so the committed tables never drift).

#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

namespace tools {

inline int writeOrCheckGeneratedHeader(int argc, char** argv, const std::string& name,
                                       const std::function<std::string()>& makeHeader) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: " << name << " OUTPUT | " << name << " --check FILE\n";
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::string header = makeHeader();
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

}  // namespace tools
