// restool: makes the resource root from the committed sources.
//   restool pictures|sounds|strings|fonts SOURCES ROOT [STAMP]
//   restool contact ROOT OUTPUT.png
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/restools/Build.h"
#include "tools/restools/Sheet.h"

int main(int argc, char** argv) {
    std::string step = argc > 1 ? argv[1] : "";
    try {
        if (step == "contact" && argc == 4) {
            restools::buildContactSheet(argv[2], argv[3]);
            return 0;
        }
        if (argc < 4 || argc > 5) {
            std::fprintf(stderr,
                         "usage: restool pictures|sounds|strings|fonts SOURCES ROOT [STAMP]\n"
                         "       restool contact ROOT OUTPUT.png\n");
            return 2;
        }
        std::filesystem::path sources = argv[2], root = argv[3];
        if (step == "pictures")
            restools::buildPictures(sources, root);
        else if (step == "sounds")
            restools::buildSounds(sources, root);
        else if (step == "strings")
            restools::buildStrings(sources, root);
        else if (step == "fonts")
            restools::buildFonts(sources, root);
        else {
            std::fprintf(stderr, "restool: unknown step '%s'\n", step.c_str());
            return 2;
        }
        // The stamp tells the build the step ran; the outputs themselves are left untouched
        // when unchanged.
        if (argc == 5) {
            std::filesystem::create_directories(std::filesystem::path(argv[4]).parent_path());
            std::FILE* f = std::fopen(argv[4], "w");
            if (f) std::fclose(f);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "restool %s: %s\n", step.c_str(), e.what());
        return 1;
    }
    return 0;
}
