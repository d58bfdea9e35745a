#pragma once
// The argument types of the request runners: form fields in the order they are to be sent,
// and request headers.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/Form.h"

namespace game {

// Text form fields, sent in this order (a repeated name is sent as often as it appears).
using FormFields = std::vector<std::pair<std::string, std::string>>;
// Integer form fields, sent as decimal text in this order.
using IntFormFields = std::vector<std::pair<std::string, int>>;
// Request headers by name.
using RequestHeaders = std::map<std::string, std::string>;

// The form of a POST: every text field, then every integer field as decimal text.
inline engine::net::Form buildForm(const FormFields& fields, const IntFormFields& intFields = {}) {
    engine::net::Form form;
    for (const auto& [name, value] : fields) form.add(name, value);
    for (const auto& [name, value] : intFields) form.add(name, std::to_string(value));
    return form;
}

}  // namespace game
