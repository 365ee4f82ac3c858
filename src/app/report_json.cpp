/*
 * Turns a report into text, its keys in insertion order, non-ASCII unescaped.
 */
#include "app/report_json.h"

#include <nlohmann/json.hpp>

namespace kelvora {

std::string ReportJsonText(const nlohmann::ordered_json& document) {
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

}  // namespace kelvora
