#pragma once
// The game list, the app's home screen: fifteen game buttons with icons and names on two
// pages of a pager moved by hand, a logo above and two page dots below. A tap opens the
// game's first screen at once. Every way back from a game builds a new list, and building
// one is when the app asks for interstitial ads and store reviews, by the return counter.
//
// Each game wires its button in with one line of the game catalog (shell/catalog), through
// `setFirstScreen`; a button whose game is not in the catalog opens nothing.

#include <array>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"

namespace engine {
class ImageButton;
class MenuItem;
class ScrollView;
class Sprite;
}  // namespace engine

namespace shell {

// Tags of the game buttons, in list order.
enum GameTag : int {
    kTagSliding = 1,
    kTagTile,
    kTagHex,
    kTagFlight,
    kTagSort,
    kTagDot,
    kTagSudoku,
    kTagPath,
    kTagMine,
    kTagPin,
    kTagBlock,
    kTagPop,
    kTagLines,
    kTagFour,
    kTagSolitaire,
};
inline constexpr int kGameCount = 15;

// What building a list with this return count asks of the host.
struct ReturnCadence {
    bool interstitial = false;
    bool review = false;
    bool operator==(const ReturnCadence&) const = default;
};
ReturnCadence cadenceFor(int32_t returnCount);

class MainScene : public engine::Screen {
  public:
    // Makes a game's first screen: its screen under end-of-frame release, or null when it
    // cannot be built.
    using FirstScreen = engine::Screen* (*)();

    static constexpr float kColumnOffset = 232;
    static constexpr float kRowGap = 48;
    static constexpr float kFontSize = 56;
    static constexpr float kPageTime = 0.25f;
    // A drag shorter than this share of the visible width snaps back.
    static constexpr float kSwipeShare = 0.15f;

    static MainScene* createScene();
    bool init() override;

    void menuStartCallback(engine::MenuItem* sender);
    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    // Settles the pager on a page after a drag of `dx` (0: back to the page it was on).
    void adjustScrollView(float dx);

    int32_t currentPage() const { return pageIndex; }
    engine::ScrollView* pager() const { return scrollView_; }
    // Where the button of `tag` sits on the pager's content (its centre).
    engine::Vec2 buttonPosition(int tag) const;

    // The catalog's wiring of a game's first screen; null unwires it.
    static void setFirstScreen(int tag, FirstScreen make);
    static FirstScreen firstScreen(int tag);

  private:
    engine::ImageButton* makeButton(int tag, const std::string& font);
    void showPage(int32_t page);

    std::array<engine::ImageButton*, kGameCount> itemButtons{};
    engine::Vec2 touchStart;
    engine::Vec2 offsetAtTouchStart;
    int32_t pageIndex = 0;
    std::array<engine::Sprite*, 2> pageDots{};

    engine::ScrollView* scrollView_ = nullptr;
    engine::Size visible_;
    engine::Size buttonSize_;
};

}  // namespace shell
