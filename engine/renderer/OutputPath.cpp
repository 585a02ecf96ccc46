/*
 * Turns a requested picture name into the path to write to, or into an empty string when it is
 * refused.
 */
#include "engine/renderer/OutputPath.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

std::string pictureOutputPath(const std::string& path, const char* who) {
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || (!files->isAbsolutePath(path) && FileUtils::escapesFolder(path))) {
        log("%s: refused picture path \"%s\"", who, path.c_str());
        return std::string();
    }
    // The join adds no separator of its own.
    return files->isAbsolutePath(path) ? path : files->getWritablePath() + path;
}

} // namespace engine
