#include "shell/AppLauncher.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/resources/FileLocator.h"
#include "shell/AdUser.h"
#include "shell/MainScene.h"

namespace shell {

bool isShortScreen(engine::Size framePixels) {
    if (!(framePixels.width > 0)) return false;
    const float ratio = framePixels.height / framePixels.width;
    return double(ratio) < 2.03;
}

LanguageChoice chooseLanguage(std::string_view deviceLanguage) {
    if (deviceLanguage.size() >= 2 && (deviceLanguage[0] == 'z' || deviceLanguage[0] == 'Z') &&
        (deviceLanguage[1] == 'h' || deviceLanguage[1] == 'H') &&
        (deviceLanguage.size() == 2 || deviceLanguage[2] == '-' || deviceLanguage[2] == '_'))
        return {kLanguageChinese, "zh-Hans.lproj"};
    return {kLanguageEnglish, "en.lproj"};
}

std::vector<std::string> resourceFolders(const std::string& languageFolder) {
    return {languageFolder, "fonts", "sounds", "sprite", "tileMaps", "pathMaps", "sdMaps"};
}

AppLauncher::AppLauncher(std::string deviceLanguage) : deviceLanguage_(std::move(deviceLanguage)) {
    engine::log(engine::LogLevel::Debug, "main", "app launcher made");
}

AppLauncher::~AppLauncher() {
    engine::AudioPlayer::instance().shutDown();
}

bool AppLauncher::applicationDidFinishLaunching() {
    engine::ScreenRunner& screens = engine::ScreenRunner::instance();
    // The window exists already (the program makes it before calling us) and there is no
    // frame-rate display to switch off.
    screens.setFrameInterval(1.0 / 60);
    screens.setDesignResolution(kDesignSize.width, kDesignSize.height);

    GameModel* model = GameModel::shareModel();
    if (isShortScreen(screens.frameSize())) {
        model->isShortScreen = true;
        screens.setDesignResolution(kShortDesignSize.width, kShortDesignSize.height);
    }

    const LanguageChoice language = chooseLanguage(deviceLanguage_);
    model->languageCode = language.code;
    engine::FileLocator::instance().setSearchFolders(resourceFolders(language.folder));

    model->loadGame();
    AdUser::listenForRewards();

    MainScene* list = MainScene::createScene();
    if (!list) {
        engine::log(engine::LogLevel::Error, "game", "the game list could not be built");
        return false;
    }
    screens.runFirst(list);
    return true;
}

void AppLauncher::applicationDidEnterBackground() {
    engine::ScreenRunner::instance().stopLoop();
    engine::AudioPlayer::instance().pauseAll();
    GameModel::shareModel()->saveGame();
}

void AppLauncher::applicationWillEnterForeground() {
    engine::ScreenRunner::instance().startLoop();
    engine::AudioPlayer::instance().resumeAll();
}

}  // namespace shell
