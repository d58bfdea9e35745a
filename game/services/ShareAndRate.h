#pragma once
// The game's store page and the invitation to play, on the object named "shareAndReviewObj".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// "market://details?id=" followed by the game's store id (Globals.gameURLAndroid).
std::string storePageAddress();

class ShareAndRate : public engine::Component {
  public:
    // Subject and text of the invitation; the text is the store page on Android and keeps
    // its last value (empty at first) elsewhere.
    std::string subject;
    std::string body;

    // subject starts as Globals.gameName.
    ShareAndRate();

    // Logs "Open Rate url " and opens the store page, on Android only.
    void RateUs();
    // Starts ShareAndroidText on this object.
    void OnAndroidTextSharingClick();
    // On Android the text becomes the store page; at the end of the frame the share sheet
    // gets the subject and text, with the app picker titled "Share Via".
    engine::Routine ShareAndroidText();
    // Sharing elsewhere has no behaviour of its own.
    void OniOSTextSharingClick() {}
    void shareMessage() {}
};

}  // namespace game
