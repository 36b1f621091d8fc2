/*
 * Builds a screen that shows the engine's drawable kinds at fixed places, a plain second screen to
 * switch to, and the application object that starts them. Each screen's init first draws the
 * pictures into the shared image and frame caches, because the helpers that make sprites and
 * buttons look frames up there by name. The tap count is shared by a button, the reward handler
 * and the app: it is loaded from the settings at start, changed in memory while screens run, and
 * written back when the app goes to the background. A weak reference to the current counter label
 * lets code outside the screen refresh its text.
 */
#include "app/NodeKindDemo.h"

#include <cmath>
#include <string>

#include "app/NodeKindLayout.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/host/HostBridge.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "engine/system/Random.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace nodekinds {

using namespace engine;

namespace {

constexpr const char* kFont = "arial.ttf";

// --- Pictures drawn in code ---------------------------------------------------------------

void fill(Image& image, int x0, int y0, int w, int h, Color c, uint8_t alpha = 255) {
    // The rectangle must lie wholly inside the image, since the loops write each pixel without
    // clipping.
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // Pixels take four bytes each and rows follow one another without padding: in the
            // 160-wide arrow, x 80 on row 1 starts at byte (160 + 80) * 4 = 960.
            uint8_t* p = image.pixels().data() + (size_t(y) * image.width() + x) * 4;
            // The colour is stored as given, not multiplied by its alpha.
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = alpha;
        }
}

// Registers a picture as an image file and as one frame over all of it.
SpriteFrame* addPicture(const std::string& name, Strong<Image> image) {
    // From here on the image that the cache returns is used, so the frame refers to what the cache
    // holds.
    Image* kept = ImageCache::instance().add(name, image);
    if (!kept) return nullptr;
    const Rect all{0, 0, float(kept->width()), float(kept->height())};
    // Image and frame share one name, so it serves both picture() and the classes that take an
    // image's name, such as Slider and CharMapLabel.
    SpriteFrameCache::instance().add(name, SpriteFrameCache::makeFrame(kept, all, name));
    return SpriteFrameCache::instance().frame(name);
}

// makePictures relies on this giving null for a name that has not been registered yet.
SpriteFrame* picture(const char* name) {
    return SpriteFrameCache::instance().frame(name);
}

void makePictures() {
    // The arrow's frame stands for the whole set: both screens call this from init, and once the
    // arrow is registered a further call leaves at once.
    if (picture("demo_arrow.png")) return;  // made once a run
    // An arrow pointing right: a green shaft and a yellow head, so turns and flips show.
    auto arrow = makeStrong<Image>(160, 40);
    fill(*arrow, 0, 0, 80, 40, kGreen);
    fill(*arrow, 80, 0, 80, 40, kYellow);
    addPicture("demo_arrow.png", arrow);

    auto white = makeStrong<Image>(32, 32);
    fill(*white, 0, 0, 32, 32, Color::white());
    addPicture("demo_white.png", white);

    // A sheet of two frames side by side.
    auto sheet = makeStrong<Image>(64, 32);
    fill(*sheet, 0, 0, 32, 32, kRed);
    fill(*sheet, 32, 0, 32, 32, kBlue);
    // Registered by hand rather than through addPicture, because this image needs two frames of 32
    // x 32 instead of one over all of it.
    Image* kept = ImageCache::instance().add("demo_sheet.png", sheet);
    SpriteFrameCache::instance().add(
        "demo_sheet_red.png",
        SpriteFrameCache::makeFrame(kept, {0, 0, 32, 32}, "demo_sheet_red.png"));
    SpriteFrameCache::instance().add(
        "demo_sheet_blue.png",
        SpriteFrameCache::makeFrame(kept, {32, 0, 32, 32}, "demo_sheet_blue.png"));

    // A panel with a dark 16-pixel border, for nine-slices and buttons.
    auto panel = makeStrong<Image>(48, 48);
    fill(*panel, 0, 0, 48, 48, {20, 20, 20});
    fill(*panel, 16, 16, 16, 16, {230, 230, 230});
    addPicture("demo_panel.png", panel);

    // Ten cells of 40 x 60 for the digits 0-9, each its own colour.
    auto digits = makeStrong<Image>(400, 60);
    // The colours stay within a byte over the whole range: digit 4 gets {100, 155, 128}, and digit
    // 9 gets {225, 30, 128}.
    for (int d = 0; d < 10; ++d)
        fill(*digits, d * 40, 0, 40, 60, {uint8_t(25 * d), uint8_t(255 - 25 * d), 128});
    addPicture("demo_digits.png", digits);

    // A soft round dot for particles.
    auto dot = makeStrong<Image>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The half-pixel offsets measure from each pixel's centre to the dot's middle at (8,
            // 8), as a fraction of the radius 8. Pixel (7, 7) has d of about 0.09 and alpha 232.
            const float d = std::hypot(x + 0.5f - 8, y + 0.5f - 8) / 8;
            // The corners lie outside the circle: at (0, 0) d is about 1.33, so 1 - d is negative.
            // The clamp turns that into alpha 0, as converting a negative float of that size to
            // uint8_t is undefined.
            fill(*dot, x, y, 1, 1, Color::white(), uint8_t(std::clamp(1 - d, 0.0f, 1.0f) * 255));
        }
    addPicture("demo_dot.png", dot);

    auto bar = makeStrong<Image>(200, 40);
    fill(*bar, 0, 0, 200, 40, kOrange);
    addPicture("demo_bar.png", bar);

    // A slider's track, fill and round thumb.
    auto track = makeStrong<Image>(400, 20);
    fill(*track, 0, 0, 400, 20, kTrack);
    addPicture("demo_track.png", track);
    auto filled = makeStrong<Image>(400, 20);
    fill(*filled, 0, 0, 400, 20, kOrange);
    addPicture("demo_fill.png", filled);
    auto thumb = makeStrong<Image>(48, 48);
    // A pixel is painted when its centre lies within 24 of the image's middle; the rest keep what
    // the new image holds.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (std::hypot(x + 0.5f - 24, y + 0.5f - 24) <= 24)
                fill(*thumb, x, y, 1, 1, Color::white());
    addPicture("demo_thumb.png", thumb);

    auto disc = makeStrong<Image>(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if (std::hypot(x + 0.5f - 60, y + 0.5f - 60) <= 60) fill(*disc, x, y, 1, 1, kCyan);
    addPicture("demo_disc.png", disc);
}

// Returns null when no sprite could be made, so callers test the result before changing it. Adding
// it to a parent is left to them as well.
Sprite* sprite(const char* frame, Vec2 at, const char* name) {
    Sprite* s = Sprite::create(picture(frame));
    if (!s) return nullptr;
    s->setPosition(at);
    s->setName(name);
    return s;
}

// The rectangle's origin becomes the layer's position, so a caller that has a centre converts it
// with around() first.
ColorLayer* block(Color c, uint8_t alpha, Rect r, const char* name) {
    ColorLayer* layer = ColorLayer::create(c, alpha, r.size.width, r.size.height);
    layer->setPosition(r.origin);
    layer->setName(name);
    return layer;
}

// Turns a centre into a corner and a size: a 240 x 240 block around (200, 1800) gets the origin
// (80, 1680).
Rect around(Vec2 centre, float w, float h) {
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

// The caption is a child of the face, so it moves with it, and sits at (120, 35), half of the
// face's 240 x 70. A change of the face's size has to change that position too. If the label
// cannot be made, the button is still returned, without text.
ImageButton* button(const char* text, Vec2 at, const char* name, MenuItem::Callback callback) {
    NineSliceSprite* face = NineSliceSprite::createWithFrame(picture("demo_panel.png"));
    face->setContentSize({240, 70});
    ImageButton* item = ImageButton::create(face, nullptr, nullptr, std::move(callback));
    item->setPressedScale(0.98f);
    if (TextLabel* label = TextLabel::create(text, kFont, 36)) {
        label->setColor({20, 20, 20});
        label->setPosition(120, 35);
        face->addChild(label);
    }
    item->setPosition(at);
    item->setName(name);
    return item;
}

}  // namespace

// Handing out a reference to one static lets the button, the reward handler and the app change the
// same number. It outlives the screens, so a screen built later goes on from it.
int& tapCount() {
    static int taps = 0;
    return taps;
}

namespace {
// The counter of the node-kind screen that runs, if one does.
Weak<TextLabel>& shownCounter() {
    // The reference is weak so that it does not keep a label alive once its screen is gone;
    // showCount tests it before each use.
    static Weak<TextLabel> counter;
    return counter;
}
void showCount() {
    // Without a label only the text update is skipped. The number has already changed, and the
    // next node-kind screen reads it when it makes its counter.
    if (TextLabel* counter = shownCounter().get()) counter->setText(std::to_string(tapCount()));
}
}  // namespace

// --- The node-kind screen -----------------------------------------------------------------

NodeKindScreen* NodeKindScreen::createScene() {
    return engine::create<NodeKindScreen>();
}

bool NodeKindScreen::init() {
    makePictures();
    // Order -1 keeps the background behind the cells, which are added at the default order. At
    // 2200 units tall it also lies behind the two labels at y 2030, above the 2000-unit design
    // height.
    addChild(block(kBackground, 255, {0, 0, 1000, 2200}, "background"), -1);
    addCells();
    addControls();
    addButtons();
    return true;
}

void NodeKindScreen::addCells() {
    // Row 0: a colour layer; opacity (half-transparent blue over white); a turn of 90°
    // clockwise (the arrow points down).
    addChild(block(kRed, 255, around(kColorLayer, 240, 240), "colour"));
    addChild(block(Color::white(), 255, around(kOpacity, 240, 240), "opacity-under"));
    // The blue covers only the right half of the white square, x 500 to 620 of 380 to 620, so the
    // mixed colour can be compared with plain white beside it. It has to be added after the white
    // to be drawn over it.
    addChild(block(kBlue, 128, {kOpacity.x, kOpacity.y - 120, 120, 240}, "opacity"));
    if (Sprite* s = sprite("demo_arrow.png", kRotation, "rotation")) {
        s->setRotation(90);
        addChild(s);
    }

    // Row 1: per-axis scale with a flip (the head on the left, 120 x 80); a tint; a frame
    // cut from a sheet, scaled up.
    if (Sprite* s = sprite("demo_arrow.png", kScaleFlip, "scale-flip")) {
        s->setScale(0.75f, 2.0f);
        s->setFlippedX(true);
        addChild(s);
    }
    if (Sprite* s = sprite("demo_white.png", kTint, "tint")) {
        s->setScale(5);
        s->setColor(kOrange);
        addChild(s);
    }
    if (Sprite* s = sprite("demo_sheet_blue.png", kSheetFrame, "sheet-frame")) {
        s->setScale(5);
        addChild(s);
    }

    // Row 2: a nine-slice stretched to 240 x 120; a TrueType label; a bitmap-font label
    // over a character-map label.
    if (NineSliceSprite* n = NineSliceSprite::createWithFrame(picture("demo_panel.png"))) {
        n->setContentSize({240, 120});
        n->setPosition(kNineSlice);
        n->setName("nine-slice");
        addChild(n);
    }
    // A kind that cannot be made, for instance because its font does not load, leaves its cell
    // empty while the rest of the screen is still built.
    if (TextLabel* t = TextLabel::create("Aa", kFont, 120)) {
        t->setPosition(kTrueType);
        t->setName("truetype");
        addChild(t);
    }
    if (BitmapFontLabel* b = BitmapFontLabel::create("123", "line_fonts1.fnt")) {
        b->setPosition(kBitmapLabels + Vec2{0, 70});
        b->setName("bitmap-font");
        addChild(b);
    }
    // Characters map to cells counted from '0', so '4' is cut at x 160 and '2' at x 80 of the
    // digit strip. The cell size here must match the 40 x 60 used in makePictures.
    if (CharMapLabel* c = CharMapLabel::create("42", "demo_digits.png", 40, 60, U'0')) {
        c->setPosition(kBitmapLabels + Vec2{0, -60});
        c->setScale(2);
        c->setName("char-map");
        addChild(c);
    }

    // Row 3: a draw node (a thick segment with round ends, a dot, a ring, a polygon); a bar
    // at half and a radial quarter; fire.
    if (DrawNode* d = DrawNode::create()) {
        d->setPosition(kDrawNode);
        d->setName("draw-node");
        // Draw nodes take colour parts from 0 to 1 rather than bytes, so 220 becomes about 0.86.
        const Color4F cyan{kCyan.r / 255.0f, kCyan.g / 255.0f, kCyan.b / 255.0f, 1};
        // Shapes are given in the node's own space, with (0, 0) at the cell's centre. A cell
        // reaches 150 units each way, which bounds the coordinates used here.
        d->drawSegment({-100, -60}, {100, 60}, 14, cyan);
        d->drawDot({-100, 90}, 18, {1, 0.86f, 0, 1});
        d->drawCircle({100, -90}, 36, 8, {1, 1, 1, 1});
        d->drawPolygon({{-130, -130}, {-60, -130}, {-95, -70}}, {0.9f, 0, 0.9f, 1}, 0, {});
        addChild(d);
    }
    if (ProgressBar* bar = ProgressBar::create(Sprite::create(picture("demo_bar.png")))) {
        bar->setType(ProgressBar::Type::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(50);
        bar->setPosition(kProgress + Vec2{0, 80});
        bar->setName("progress-bar");
        addChild(bar);
    }
    if (ProgressBar* radial = ProgressBar::create(Sprite::create(picture("demo_disc.png")))) {
        radial->setType(ProgressBar::Type::Radial);
        radial->setPercentage(25);
        radial->setPosition(kProgress + Vec2{0, -50});
        radial->setName("progress-radial");
        addChild(radial);
    }
    if (ParticleEffect* fire = ParticleEffect::createFire(60)) {
        fire->setPicture(picture("demo_dot.png"));
        fire->setPosition(kParticles + Vec2{0, -100});
        fire->setName("particles");
        addChild(fire);
    }

    // Row 4: a render texture (red, and green over a clear strip, under a blue top stripe,
    // upright); a scroll
    // view that clips a layer larger than its view.
    if (RenderTexture* texture = RenderTexture::create(200, 100)) {
        // This tree is never added to the screen, so the strong reference is what holds it until
        // it has been drawn into the texture.
        Strong<Node> scene(Node::create());
        scene->addChild(block(kRed, 255, {0, 0, 100, 100}, "rt-red"));
        // Green spans y 20 to 80 and blue starts at 80, so on the right half the lowest 20 units
        // stay uncovered. That is the clear strip, and it shows if the picture ends up upside
        // down.
        scene->addChild(block(kGreen, 255, {100, 20, 100, 60}, "rt-green"));
        scene->addChild(block(kBlue, 255, {0, 80, 200, 20}, "rt-blue"));
        // Clearing with alpha 0 leaves uncovered pixels transparent. The visit has to fall between
        // this call and end(), and the frame is taken only after end().
        texture->beginWithClear(Color::black(), 0);
        texture->visit(scene.get());
        texture->end();
        if (Sprite* s = Sprite::create(texture->frame())) {
            s->setPosition(kRenderTexture);
            s->setName("render-texture");
            addChild(s);
        }
    }
    if (ScrollView* view = ScrollView::create({200, 200})) {
        // The view is placed by its corner, so half of its 200 x 200 size is taken off to centre
        // it on the cell.
        view->setPosition(kScrollView - Vec2{100, 100});
        view->setClipping(true);
        view->setName("scroll-view");
        // The block runs from -100 to 300 in the container against a view of 0 to 200, so it
        // overhangs by 100 on each side and would show around the view if clipping failed.
        view->container()->addChild(block(kMagenta, 255, {-100, -100, 400, 400}, "scrolled"));
        addChild(view);
    }
}

void NodeKindScreen::addControls() {
    // A slider at a quarter: the fill to the thumb, the track beyond it.
    if (Slider* slider = Slider::create("demo_track.png", "demo_fill.png", "demo_thumb.png")) {
        // The range is set before the value, so that 25 is taken against 0 to 100 and the thumb
        // stands at a quarter.
        slider->setMinimum(0);
        slider->setMaximum(100);
        slider->setValue(25);
        slider->setPosition(kSlider);
        slider->setName("slider");
        addChild(slider);
    }
    // An edit box over a nine-slice, holding a number.
    NineSliceSprite* field = NineSliceSprite::createWithFrame(picture("demo_panel.png"));
    if (EditBox* box = EditBox::create({556, 120}, field)) {
        box->setInputMode(EditBox::InputMode::Numeric);
        box->setMaxLength(6);
        box->setTextColor({20, 20, 20});
        box->setText("2048");
        box->setPosition(kEditBox);
        box->setName("edit-box");
        addChild(box);
    }
}

void NodeKindScreen::addButtons() {
    ButtonMenu* menu = ButtonMenu::create();
    menu->setName("menu");
    // A tap counts, sounds and tells the host; a rewarded ad adds ten.
    menu->addItem(button("Count", kButtons + Vec2{0, 100}, "count", [](MenuItem*) {
        // The button callbacks capture nothing, so they hold no pointer to a screen that may be
        // gone; they reach shared state through tapCount() and shownCounter().
        ++tapCount();
        AudioPlayer::instance().play("s_button.mp3");
        HostBridge::instance().call("AppActivity", "vibrator", {});
        showCount();
    }));
    menu->addItem(button("Fade", kButtons, "fade", [](MenuItem*) {
        ScreenRunner::instance().replace(SecondScreen::createScene(), Transition::fade(0.5));
    }));
    menu->addItem(button("Slide", kButtons - Vec2{0, 100}, "slide", [](MenuItem*) {
        ScreenRunner::instance().replace(SecondScreen::createScene(),
                                         Transition::slideFromBottom(0.25));
    }));
    // Order 1 puts the menu in front of the cells and controls.
    addChild(menu, 1);
    counter_ = TextLabel::create(std::to_string(tapCount()), kFont, 40);
    if (counter_) {
        counter_->setPosition(kButtons + Vec2{0, 170});
        counter_->setName("counter");
        addChild(counter_);
        // The newest screen's label takes the place of any earlier one, so later counts show on
        // the screen built last.
        shownCounter() = counter_;
    }
    // The first draw of the random stream the program seeded (--seed repeats it).
    if (TextLabel* draw = TextLabel::create(std::to_string(random::u32()), kFont, 30)) {
        // Each node-kind screen that is built takes another number from the stream, so after Back
        // this label shows a later draw.
        draw->setPosition(150, 2030);
        draw->setName("random");
        addChild(draw);
    }
    // The device language the program reported.
    if (TextLabel* language =
            TextLabel::create(isDeviceLanguageChinese() ? "zh" : "en", kFont, 30)) {
        language->setPosition(900, 2030);
        language->setName("language");
        addChild(language);
    }
}

// --- The second screen --------------------------------------------------------------------

SecondScreen* SecondScreen::createScene() {
    return engine::create<SecondScreen>();
}

bool SecondScreen::init() {
    // The button below needs the panel frame. Calling this here lets the screen be opened on its
    // own, without the node-kind screen before it.
    makePictures();
    addChild(block(kSecondScreen, 255, {0, 0, 1000, 2200}, "second"));
    ButtonMenu* menu = ButtonMenu::create();
    menu->addItem(button("Back", {500, 1000}, "back", [](MenuItem*) {
        // Back builds a new node-kind screen instead of returning to the old one: the slider and
        // edit box start again at 25 and 2048, while the count carries on.
        ScreenRunner::instance().replace(NodeKindScreen::createScene(), Transition::fade(0.5));
    }));
    addChild(menu);
    return true;
}

// --- The app ------------------------------------------------------------------------------

NodeKindApp::~NodeKindApp() {
    AudioPlayer::instance().shutDown();
}

bool NodeKindApp::started() {
    ScreenRunner& screens = ScreenRunner::instance();
    setFrameStatsShown(false);
    screens.setFrameInterval(1.0 / 60);
    screens.setDesignResolution(1000, 2000);
    // Set before the first screen is built, because its labels and controls ask for their files by
    // bare name.
    FileLocator::instance().setSearchFolders(
        {isDeviceLanguageChinese() ? "zh-Hans.lproj" : "en.lproj", "fonts", "sounds", "sprite",
         "tileMaps", "pathMaps", "sdMaps"});
    // Read before the first screen is made, so that its counter opens with the stored number, or 0
    // when none is stored.
    tapCount() = SettingsStore::instance().getInt(kTapsKey, 0);
    HostBridge::instance().setRewardHandler([] {
        tapCount() += 10;
        showCount();
    });
    NodeKindScreen* first = NodeKindScreen::createScene();
    // A false result tells the caller that the start failed; no screen has been run by then.
    if (!first) return false;
    screens.runFirst(first);
    return true;
}

// The count is saved here and not on each tap, so this call is what carries it over to the next
// run.
void NodeKindApp::enteredBackground() {
    ScreenRunner::instance().stopLoop();
    AudioPlayer::instance().pauseAll();
    SettingsStore::instance().setInt(kTapsKey, tapCount());
}

// Undoes the stop and the pause of enteredBackground. The count stayed in memory, so it is not
// read again.
void NodeKindApp::willEnterForeground() {
    ScreenRunner::instance().startLoop();
    AudioPlayer::instance().resumeAll();
}

std::unique_ptr<Application> makeNodeKindApp() {
    return std::make_unique<NodeKindApp>();
}

}  // namespace nodekinds
