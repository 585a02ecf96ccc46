#pragma once
// A menu item drawn by images: the normal one, and optionally one while the
// finger is on it and one while it is disabled (without those the normal
// image stays). The images are children at the item's origin; the item
// takes the normal image's content size.

#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // Null when normal is null.
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);

    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);

    // Each replaces the image it names; null removes it (the normal image
    // cannot be removed).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    std::string typeName() const override { return "MenuItemSprite"; }

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    // Shows the image for the item's state.
    void updateImages();

    RefPtr<Node> m_normal;
    RefPtr<Node> m_selectedImage;
    RefPtr<Node> m_disabled;
};

} // namespace engine
