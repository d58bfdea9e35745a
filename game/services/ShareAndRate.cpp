/*
 * Builds the store address and uses it in two ways: rating opens it directly, while sharing makes
 * it the message text and hands it to the share sheet from a routine.
 */
#include "game/services/ShareAndRate.h"

#include "engine/core/Log.h"
#include "engine/services/ShareFacility.h"
#include "game/state/Globals.h"

namespace game {

namespace {
bool onAndroid() {
    return Globals.platform == Globals::PLATFORMS::ANDROID;
}
}  // namespace

std::string storePageAddress() {
    return "market://details?id=" + Globals.gameURLAndroid;
}

// The name is copied when the component is built, so a later change of Globals.gameName does not
// reach subject.
ShareAndRate::ShareAndRate() : subject(Globals.gameName) {}

void ShareAndRate::RateUs() {
    engine::log::info("Open Rate url ");
    if (onAndroid()) Globals.loadURL(storePageAddress());
}

void ShareAndRate::OnAndroidTextSharingClick() {
    startRoutine(ShareAndroidText());
}

engine::Routine ShareAndRate::ShareAndroidText() {
    if (onAndroid()) body = storePageAddress();
    co_await engine::endOfFrame();
    engine::services::ShareFacility::shared().shareText(subject, body, "Share Via");
}

}  // namespace game
