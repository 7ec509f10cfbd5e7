// Case files of the table tests: blank lines and '#' comments between the cases, every other
// line part of a case. A line that its reader does not know fails the test with its number.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// A line of a case file and its number, counted from 1.
struct CaseLine {
    int number;
    std::string text;
};

// Fails the test at a line of a case file that its reader does not know.
inline void RefuseCaseLine(const std::string& file, const CaseLine& line, const std::string& why)
{
    ADD_FAILURE() << file << " line " << line.number << ": " << why << ": " << line.text;
}

// The lines of a case file in the test program's own tests/ folder, blank lines and comments
// left out; a file that cannot be read fails the test.
inline std::vector<CaseLine> ReadCaseLines(const std::string& file)
{
    std::ifstream in(std::string(VYN_TEST_DATA) + "/" + file);
    if (!in) ADD_FAILURE() << file << ": cannot be read";
    std::vector<CaseLine> lines;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n)
        if (!text.empty() && text[0] != '#') lines.push_back({n, text});
    return lines;
}

// A case of two keyed lines, "<first key>: text" then "<second key>: text".
struct CasePair {
    int line;  // the number of the first line
    std::string first;
    std::string key;  // which of the second keys the case has
    std::string second;
};

// The cases of a file of keyed pairs: a line under the first key, then a line under one of the
// second keys. Any other line, a second line without its first and a first line without its
// second fail the test.
inline std::vector<CasePair> ReadCasePairs(const std::string& file, const std::string& first,
                                           const std::vector<std::string>& seconds)
{
    auto valueOf = [](const std::string& text, const std::string& key, std::string* value) {
        if (text.compare(0, key.size(), key) != 0 || text.compare(key.size(), 2, ": ") != 0) return false;
        *value = text.substr(key.size() + 2);
        return true;
    };
    std::vector<CasePair> cases;
    CaseLine opened{0, ""};
    CasePair pending;
    for (const CaseLine& line : ReadCaseLines(file)) {
        std::string value;
        if (valueOf(line.text, first, &value)) {
            if (opened.number) RefuseCaseLine(file, opened, "no second line after it");
            opened = line;
            pending = {line.number, value, "", ""};
            continue;
        }
        auto key = std::find_if(seconds.begin(), seconds.end(),
                                [&](const std::string& k) { return valueOf(line.text, k, &value); });
        if (key == seconds.end()) {
            RefuseCaseLine(file, line, "unknown line");
        } else if (!opened.number) {
            RefuseCaseLine(file, line, "no \"" + first + ":\" line before it");
        } else {
            pending.key = *key;
            pending.second = value;
            cases.push_back(pending);
            opened = {0, ""};
        }
    }
    if (opened.number) RefuseCaseLine(file, opened, "no second line after it");
    return cases;
}
