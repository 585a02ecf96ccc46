/*
 * Keeps up to three nodes as children of the menu item and makes one visible according to the
 * enabled and selected flags. The setters go through replaceImage, which swaps the child and then
 * calls updateImages; state changes call the base class first and then updateImages, so the choice
 * uses the new flags.
 */
#include "engine/menu/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    auto* item = new MenuItemSprite();
    if (item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    // The null test runs first, so a missing normal image fails before the target is set up.
    if (!normal || !initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    // Without this early return, setting the current image again would detach it and add it back.
    // It also covers null given to an empty slot.
    if (image == slot) return;
    // An image shows in one place only; held while it moves.
    RefPtr<Node> moving(image);
    if (image && image->getParent()) image->removeFromParentAndCleanup(false);
    // The old image is removed only while it is still this item's child; one that has since moved
    // to another parent is left there.
    if (slot && slot->getParent() == this) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) return;
    replaceImage(m_normal, image);
    // Only the normal image sets the size, so the item keeps it while another image is shown.
    setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabled, image); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::updateImages() {
    Node* shown = m_normal;
    // A disabled item without a disabled image falls through to the normal one even when it is
    // selected, because the second test requires m_enabled.
    if (!m_enabled && m_disabled) {
        shown = m_disabled;
    } else if (m_enabled && m_selected && m_selectedImage) {
        shown = m_selectedImage;
    }
    for (Node* image : {m_normal.get(), m_selectedImage.get(), m_disabled.get()}) {
        if (image) image->setVisible(image == shown);
    }
}

} // namespace engine

