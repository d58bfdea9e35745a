#pragma once
// Reading a server answer's body into its record in the handlers of the start, settings and
// store screens.
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/WebRequests.h"

namespace game {

// The record of the answer's body, or nothing: a body that is not the record has its error
// line written by the reader, an empty one gets "No <what> answer to read".
template <class Record>
std::optional<Record> readAnswer(const engine::net::WebRequest& www, const std::string& what) {
    auto read = Record::CreateFromJSON(www.body());
    if (!read) {
        if (!read.failed) engine::log::error("No " + what + " answer to read");
        return std::nullopt;
    }
    return std::move(read.record);
}

}  // namespace game
