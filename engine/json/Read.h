#pragma once
// The outcome of reading a JSON body into a record (see engine/json/Record.h for the rules).
// Kept apart from Record.h so that headers declaring records need no JSON library.
#include <optional>
#include <string>

namespace engine::json {

// The outcome of reading a body: a record, no record (empty body), or a failure.
template <class R>
struct Read {
    std::optional<R> record;
    bool failed = false;
    std::string error;

    explicit operator bool() const { return record.has_value(); }
    // Access to the record; throws std::bad_optional_access when there is none.
    R& operator*() { return record.value(); }
    const R& operator*() const { return record.value(); }
    R* operator->() { return &record.value(); }
    const R* operator->() const { return &record.value(); }
};

}  // namespace engine::json
