// Writes the pin circle level tables: `pin_levels OUTPUT` writes the header, and
// `pin_levels --check FILE` fails when FILE differs from what the generator makes.

#include "tools/GeneratedHeader.h"
#include "tools/pin_levels/PinLevelGenerator.h"

int main(int argc, char** argv) {
    return tools::writeOrCheckGeneratedHeader(argc, argv, "pin_levels", [] {
        return pin_levels::levelHeader(pin_levels::generateLevels());
    });
}
