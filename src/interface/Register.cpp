/*
 * Adds the interface behaviours to the registry, each under a string equal to its class name.
 * Calls set up outside the code use such names, as in UiSound.Play, so a class renamed in C++ must
 * keep its string unless those uses change too.
 */
#include "game/Registration.h"

#include "interface/ColliderLook.h"
#include "interface/ContactSounds.h"
#include "interface/DeviceHint.h"
#include "interface/FinishedMarks.h"
#include "interface/LoadingBar.h"
#include "interface/MenuCursor.h"
#include "interface/RowLayout.h"
#include "interface/SettingsPanel.h"
#include "interface/Shake.h"
#include "interface/UiSound.h"
#include "platform/objects/Registry.h"

namespace game {

void registerInterface(hp::Registry& registry) {
    registry.add<LoadingBar>("LoadingBar");
    registry.add<SettingsPanel>("SettingsPanel");
    registry.add<MenuCursor>("MenuCursor");
    registry.add<UiSound>("UiSound");
    registry.add<ContactSounds>("ContactSounds");
    registry.add<ColliderLook>("ColliderLook");
    registry.add<DeviceHint>("DeviceHint");
    registry.add<Shake>("Shake");
    registry.add<FinishedMarks>("FinishedMarks");
    registry.add<RowLayout>("RowLayout");
}

} // namespace game
