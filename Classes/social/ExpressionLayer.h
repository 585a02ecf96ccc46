#pragma once
// The emoticon picker of the speech dialogs: thirty emoticons in a scroll
// over the bottom of the window. Choosing one appends its code ("/@" and two
// digits) to the dialog's text label, while that text is at most 60 bytes.
//
// The dialog adds the picker to the running scene and removes it. The
// picker claims no touch itself; its cells and its scroll view are asked
// before the dialog, which claims every touch at the same priority.

#include <string>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "ui/VariableScrollLabel.h"

namespace engine {
class ScrollView;
}

class ExpressionLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr std::size_t kMaxTextBytes = 60;
    static constexpr const char* kGroup = "SELECT_EXPRESSION";
    static constexpr const char* kPlaceholder = "请输入聊天内容(最多60字)";

    // label: the text the codes go to (held while the picker lives).
    static ExpressionLayer* create(VariableScrollLabel* label);
    ~ExpressionLayer() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    // A cell's callback: appends the cell's code.
    void selectExpression(engine::Ref* sender, unsigned int event);
    // "%s/@%02d": text with the code of emoticon n.
    static std::string appendCode(const std::string& text, int n);

    engine::ScrollView* getScrollView() const { return m_scrollView; }

    std::string typeName() const override { return "ExpressionLayer"; }

private:
    ExpressionLayer() = default;
    bool initWithLabel(VariableScrollLabel* label);
    void registerScrollAgain(float dt);

    engine::ScrollView* m_scrollView = nullptr;  // a child
    engine::RefPtr<VariableScrollLabel> m_label;
};
