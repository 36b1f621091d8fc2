/*
 * Runs the start, background, foreground and quit steps on the engine's shared objects and the
 * model. The start fixes resolution, language and file lookup first, then loads the model, opens
 * the way for rewards and runs the first screen. Going to the background stops the loop and the
 * sound before saving; coming back undoes the two stops.
 */
#include "shell/AppLauncher.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/resources/FileLocator.h"
#include "shell/AdUser.h"
#include "shell/MainScene.h"
#include "shell/ShellConfig.h"

namespace shell {

bool isShortScreen(engine::Size framePixels) {
    // Written as a negated test so that a NaN width is refused along with zero and negative ones,
    // before the division.
    if (!(framePixels.width > 0)) return false;
    const float ratio = framePixels.height / framePixels.width;
    // A frame of 1080 by 2160 has the ratio 2.0 and counts as short; 1080 by 2340 gives about 2.17
    // and does not.
    return double(ratio) < 2.03;
}

LanguageChoice chooseLanguage(bool deviceIsChinese) {
    if (deviceIsChinese) return {kLanguageChinese, "zh-Hans.lproj"};
    return {kLanguageEnglish, "en.lproj"};
}

std::vector<std::string> resourceFolders(const std::string& languageFolder) {
    return {languageFolder, "fonts", "sounds", "sprite", "tileMaps", "pathMaps", "sdMaps"};
}

std::vector<std::string> startUpResources() {
    return {"en.lproj/language.plist", "zh-Hans.lproj/language.plist",
            "sprite/num1.plist",       "sprite/num1.png",
            "sprite/num2.plist",       "sprite/num2.png",
            "sprite/background.png",   "sprite/logo.png",
            "fonts/lato.ttf",          "fonts/heiti_s.ttf"};
}

AppLauncher::AppLauncher() {
    engine::log(engine::LogLevel::Debug, "main", "native library loaded: app launcher made");
}

AppLauncher::~AppLauncher() {
    engine::AudioPlayer::instance().shutDown();
}

void AppLauncher::prepareSurface(engine::SurfaceFormat& format) {
    format = engine::SurfaceFormat{8, 8, 8, 8, 24, 8, 0};
}

bool AppLauncher::started() {
    engine::ScreenRunner& screens = engine::ScreenRunner::instance();
    if (!engine::hasRenderWindow()) engine::createRenderWindow(config::kDisplayName);
    engine::setFrameStatsShown(false);
    screens.setFrameInterval(1.0 / 60);
    screens.setDesignResolution(kDesignSize.width, kDesignSize.height);

    GameModel* model = GameModel::shareModel();
    if (isShortScreen(screens.frameSize())) {
        model->isShortScreen = true;
        // Replaces the resolution set above: the height stays 2000 and the width grows from 1000
        // to 1200.
        screens.setDesignResolution(kShortDesignSize.width, kShortDesignSize.height);
    }

    const LanguageChoice language = chooseLanguage(engine::isDeviceLanguageChinese());
    model->languageCode = language.code;
    engine::FileLocator::instance().setSearchFolders(resourceFolders(language.folder));

    // Loading overwrites the stored fields of the model, so it has to come before rewards are let
    // in; a reward applied earlier would be lost from the model.
    model->loadGame();
    // What the host's native `setRewarded` runs, from here on.
    AdUser::listenForRewards();

    MainScene* list = MainScene::createScene();
    if (!list) {
        engine::log(engine::LogLevel::Error, "game", "the game list could not be built");
        return false;
    }
    screens.runFirst(list);
    return true;
}

void AppLauncher::enteredBackground() {
    engine::ScreenRunner::instance().stopLoop();
    engine::AudioPlayer::instance().pauseAll();
    // Goes out before the save, so that what a screen writes into the model on this notice is
    // saved too.
    engine::NotificationCenter::instance().post(config::kNoticeWillSave);
    GameModel::shareModel()->saveGame();
}

void AppLauncher::saveProgress() {
    GameModel::shareModel()->saveIfChanged();
}

void AppLauncher::willEnterForeground() {
    engine::ScreenRunner::instance().startLoop();
    engine::AudioPlayer::instance().resumeAll();
}

}  // namespace shell
