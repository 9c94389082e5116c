// The comma-separated data files of tests/data as the tools read them: no
// quoting, a header row, lines that may end in "\r".
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> split_fields(const std::string &line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
        if (!field.empty() && field.back() == '\r') field.pop_back();
        fields.push_back(field);
    }
    return fields;
}

// Index of the header's column `name`, or -1.
inline int column_of(const std::vector<std::string> &header, const char *name) {
    for (size_t k = 0; k < header.size(); ++k) {
        if (header[k] == name) return static_cast<int>(k);
    }
    return -1;
}
