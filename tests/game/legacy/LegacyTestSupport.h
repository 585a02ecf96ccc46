#pragma once
// What the dormant screens' tests share: classes without a create function
// built the way their set-up asks, and a folder listing to see that nothing
// new appeared.

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

namespace legacytest {

// A screen made with its constructor and its set-up, auto-released; null
// when the set-up fails.
template <class T>
T* build(bool (T::*setUp)() = &T::init) {
    auto* node = new T();
    if (!(node->*setUp)()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Every entry below folder: its relative path ("x", "d/", "d/f") and, for a
// file, its contents ("->" and the target for a link).
inline void listInto(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            char target[512] = {0};
            const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
            out[prefix + name] = "->" + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        } else if (S_ISDIR(st.st_mode)) {
            out[prefix + name + "/"] = "";
            listInto(path, prefix + name + "/", out);
        } else {
            std::ifstream f(path, std::ios::binary);
            out[prefix + name] = std::string(std::istreambuf_iterator<char>(f), {});
        }
    }
    ::closedir(dir);
}

inline std::map<std::string, std::string> listing(const std::string& folder) {
    std::map<std::string, std::string> out;
    listInto(folder, "", out);
    return out;
}

} // namespace legacytest
