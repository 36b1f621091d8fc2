#pragma once
// Picture digits from the atlas: a registry of digit styles by name, each the ten frames of
// one style (`NumberSeries`), and the nodes that show a number in a style.

#include <string>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"
#include "engine/core/Node.h"
#include "engine/core/RefMap.h"
#include "games/flight/rules/FlightDigits.h"

namespace flight {

// The ten frames of one digit style, digit 0 first.
class NumberSeries : public engine::Counted {
  public:
    static NumberSeries* create();
    ~NumberSeries() override = default;
    virtual bool init();

    // Appends the atlas frames `format` % i for i = base .. base + 9 (a missing one is
    // logged and leaves its digit empty).
    void loadNumber(const char* format, int base);
    // The frame of one digit, or null.
    engine::SpriteFrame* at(int digit) const;

  private:
    // Retains its frames; a digit whose frame is missing holds null.
    std::vector<engine::Strong<engine::SpriteFrame>> numberSeries;
};

class FlightNumber {
  public:
    static FlightNumber* getInstance();
    static void destroyInstance();

    virtual ~FlightNumber() = default;
    // Registers the style `name` from the frames `format` % base .. base + 9, replacing a
    // style registered under that name before.
    virtual bool loadNumber(const char* name, const char* format, int base);
    virtual bool init() { return true; }

    // A node showing n >= 0 in the style `name`, its digits placed by `alignment`, under
    // end-of-frame release; null for a style never registered or a missing digit.
    engine::Node* convert(const char* name, int number, _gravity alignment);

  private:
    FlightNumber() = default;

    engine::RefMap<NumberSeries> numberContainer;
};

}  // namespace flight
