#pragma once
// The pin circle level entry over the title screen: a panel with a number box, OK and
// Cancel. The text turns red while its number is beyond the highest level reached; OK opens
// the number last confirmed in the box when it is 1 up to that level, and does nothing
// otherwise; Cancel gives the title screen its buttons back.

#include <string>

#include "engine/core/Layer.h"
#include "engine/ui/EditBox.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine

namespace pin {

class PinSelect : public engine::ColorLayer, public engine::EditBoxDelegate {
  public:
    static constexpr int kPanelTag = 3;
    static constexpr int kMenuTag = 2;
    static constexpr int kMaxDigits = 6;

    static PinSelect* createLayer();
    ~PinSelect() override;

    bool init() override;

    void menuOkCallback(engine::MenuItem* sender);
    void menuCancelCallback(engine::MenuItem* sender);

    // EditBoxDelegate
    void textChanged(engine::EditBox& box, const std::string& text) override;
    void editingConfirmed(engine::EditBox& box) override;

    // --- Read by tests -------------------------------------------------------------------
    engine::EditBox* editBox() const { return editBox_; }
    int confirmedLevel() const { return enteredLevel; }
    engine::Sprite* panel() const;

  private:
    engine::EditBox* editBox_ = nullptr;
    int enteredLevel = 0;
};

}  // namespace pin
