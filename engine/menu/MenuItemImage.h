#pragma once
// A menu item drawn by picture files: the normal picture, and optionally
// one while the finger is on it and one while it is disabled (an empty name
// leaves that state on the normal picture). The pictures are loaded like
// any sprite's file, so a missing one is a placeholder while placeholders
// are on.

#include <string>

#include "engine/menu/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    // Null when the normal picture cannot be loaded.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage, Ref* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Ref* target, SEL_MenuHandler selector);

    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, Ref* target, SEL_MenuHandler selector);

    std::string typeName() const override { return "MenuItemImage"; }
};

} // namespace engine
