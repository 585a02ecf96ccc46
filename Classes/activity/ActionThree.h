#pragma once
// The exam ("作弊三国杀", tab 5 of the activity centre). An exam has two
// server steps: starting it (50201 ["1"]) draws a cheating skill, using the
// skill (50201 ["2"]) gives the result. The page shows the rules with a
// start button, the skill with a use button, or the result with a continue
// button; the server keeps the exam's state (50200), so a page opened in the
// middle of an exam resumes at its step. The exams left today only gate the
// start button here.

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"

class BaseButton;
class InputMessage;
class MessageRoutes;

class ActionThree : public GameLayer {
public:
    static constexpr int kStateMsg = 50200;
    static constexpr int kStepMsg = 50201;
    enum Stage { kNoStage = 0, kStart = 1, kUseSkill = 2 };

    // Sends 50200. Null when the page cannot be made.
    static ActionThree* create();
    ~ActionThree() override;

    void onEnter() override;
    void onExit() override;

    void sendEnterWhatLayer(InputMessage* message);  // 50200
    void selectLayer(InputMessage* message);         // 50201
    // The rules and "开始考试".
    void enterFirstLayer();
    // The skill drawn and "使用技能".
    void enterSecondLayer(InputMessage* message);
    // The result and "继续考试".
    void enterThirdLayer(InputMessage* message);
    // "开始考试" and "继续考试".
    void examCallBack(engine::Ref* sender = nullptr, unsigned int event = 0);
    // "使用技能".
    void useSkillCallBack(engine::Ref* sender = nullptr, unsigned int event = 0);

    int getStage() const { return m_stage; }
    int getExamsLeft() const { return m_examsLeft; }
    engine::Node* getContent() const { return m_content; }
    engine::LabelTTF* getNoExamsLabel() const { return m_noExamsLabel; }
    engine::LabelTTF* getResultText() const { return m_resultText; }
    BaseButton* getButton() const { return m_button; }

    std::string typeName() const override { return "ActionThree"; }

private:
    static const MessageRoutes& routes();
    ActionThree() = default;
    bool init() override;
    // "desc" under the picture and one button in the start button's place.
    void showStep(InputMessage* message, const char* caption, engine::SEL_EventHandler handler);
    void addButton(const char* caption, engine::SEL_EventHandler handler);
    float pictureBottom() const;

    int m_stage = kNoStage;
    engine::RefPtr<engine::Scale9Sprite> m_frame;
    engine::RefPtr<engine::Sprite> m_picture;
    engine::RefPtr<engine::Node> m_content;
    engine::RefPtr<engine::LabelTTF> m_resultText;
    engine::RefPtr<engine::LabelTTF> m_noExamsLabel;
    int m_examsLeft = 0;
    engine::RefPtr<BaseButton> m_button;
};
