#pragma once
// Reading the Prometheus text format back, for the metrics tests.
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace kelvora::test {

// The samples of an exposition text: "name{labels}" (as written) to its value's text.
inline std::map<std::string, std::string> Samples(const std::string& text) {
    std::map<std::string, std::string> samples;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.rfind(' ');
        samples[line.substr(0, space)] = line.substr(space + 1);
    }
    return samples;
}

inline double Number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace kelvora::test
