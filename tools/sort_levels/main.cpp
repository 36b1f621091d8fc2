// Writes the ball sort level tables: `sort_levels OUTPUT` writes the header, and
// `sort_levels --check FILE` fails when FILE differs from what the generator makes.

#include "tools/GeneratedHeader.h"
#include "tools/sort_levels/SortLevelGenerator.h"

int main(int argc, char** argv) {
    return tools::writeOrCheckGeneratedHeader(argc, argv, "sort_levels", [] {
        return sort_levels::levelHeader(sort_levels::generateLevels());
    });
}
