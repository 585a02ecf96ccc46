/*
 * Turns picture file names into sprites and hands them to the initialiser of the sprite-based base
 * class, which checks, stores and shows them. The shorter create passes an empty disabled name, so
 * both overloads share one path.
 */
#include "engine/menu/MenuItemImage.h"

#include "engine/sprites/Sprite.h"

namespace engine {

namespace {
// A sprite of the file, or null for an empty name.
Sprite* picture(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage, Ref* target,
                                     SEL_MenuHandler selector) {
    return create(normalImage, selectedImage, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, Ref* target, SEL_MenuHandler selector) {
    // The item is deleted directly on failure because nothing else holds it yet; autorelease comes
    // only after a successful init.
    auto* item = new MenuItemImage();
    if (item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, Ref* target, SEL_MenuHandler selector) {
    // An empty normal name becomes null here and makes the base initialiser fail; for the other
    // two names null just leaves the slot empty.
    return initWithNormalSprite(picture(normalImage), picture(selectedImage), picture(disabledImage), target,
                                selector);
}

} // namespace engine
