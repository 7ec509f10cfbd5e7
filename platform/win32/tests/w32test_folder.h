// A fresh folder for one test, removed with all it holds when the test ends, and the
// environment variables a test points into it, given back their old values then.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class W32TestFolder {
public:
    explicit W32TestFolder(const std::string& prefix = "vyn-test")
    {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~W32TestFolder()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    W32TestFolder(const W32TestFolder&) = delete;
    W32TestFolder& operator=(const W32TestFolder&) = delete;

    // The folder's path; empty when it could not be made.
    const std::string& Path() const { return path_; }

    // Sets an environment variable until the folder goes.
    void SetEnv(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

private:
    std::string path_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
