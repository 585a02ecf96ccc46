/*
 * Turns a record's image name into a file path, passing an empty path through untouched.
 */
#include "store/GoodsPicture.h"

#include "base/ServerImage.h"
#include "base/StrExt.h"

std::string GoodsPicture::path(const std::string& image) {
    std::string file = ServerImage::path("SC/%s.jpg", image);
    if (file.empty()) return file;
    return StrExt::replace_all_distinct(file, "SC/VIP", "HD/VIP");
}
