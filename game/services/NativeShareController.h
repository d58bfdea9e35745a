#pragma once
// A second way to share a text, through the native share facility.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class NativeShareController : public engine::Component {
  public:
    // Logs "Share Clicked", waits for the end of the frame, logs "Share Clicked end" and
    // hands the share facility the subject `header` and the text `msg`.
    engine::Routine Share(std::string header, std::string msg);
};

}  // namespace game
