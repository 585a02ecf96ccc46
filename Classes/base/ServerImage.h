#pragma once
// Pictures named by the server ("bigPic", "cutPic", ...): the name is put
// into a fixed folder and format, and only a bare name may go there. A name
// with a folder separator, "..", a NUL or a control byte is treated like a
// missing picture, so the server cannot point a screen at any other file.

#include <string>

namespace engine {
class Sprite;
}

class ServerImage {
public:
    // True for a non-empty name without "/", "\\", "..", NUL or bytes below 0x20.
    static bool isBareName(const std::string& name);
    // format holds one "%s". The formatted path, or "" for a name that is not bare.
    static std::string path(const char* format, const std::string& name);
    // The formatted path, or the same folder's "missing" for a name that is
    // not bare: for pictures loaded by name (buttons), shown as missing.
    static std::string pathOrMissing(const char* format, const std::string& name);
    // The picture of the formatted path; a name that is not bare gives what a
    // missing file gives (the placeholder while placeholders are on, else null).
    static engine::Sprite* sprite(const char* format, const std::string& name);
    // The same for a sprite frame named by the server ("%s.png").
    static engine::Sprite* frameSprite(const char* format, const std::string& name);
};
