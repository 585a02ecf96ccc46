#pragma once
// The picture of a goods record: "SC/<image>.jpg", except that VIP gift
// packs ("SC/VIP...") live under "HD/". The server names the picture, so
// only a bare name is used; any other is a missing picture.

#include <string>

class GoodsPicture {
public:
    // The file, or "" for a name that is not bare.
    static std::string path(const std::string& image);
};
