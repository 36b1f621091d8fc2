/*
 * Decides whether the picture can stay as it is by asking each source of change in turn, where one
 * busy source is enough to say no.
 */
#include "engine/desktop/StillWindow.h"

#include "engine/core/ActionRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenRunner.h"
#include "engine/host/HostBridge.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

bool nothingWillMove(const ScreenRunner& screens) {
    if (screens.isTransitionRunning() || screens.hasPendingChange()) return false;
    if (ActionRunner::instance().anyRunning() || Scheduler::instance().anyRunning()) return false;
    if (HostBridge::instance().queuedReports() > 0) return false;
    if (TouchDispatcher::instance().activeTouchCount() > 0) return false;
    // With no running screen the cast gives null, which counts as still.
    const auto* physics = dynamic_cast<const PhysicsScreen*>(screens.runningScreen());
    return !(physics && physics->world());
}

}  // namespace engine
