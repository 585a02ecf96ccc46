#pragma once
// One of the eighteen fighter cards of the battle playback: a portrait on a
// quality back with an hp bar, reacting to the report's state words with
// sounds, numbers and animations. The card's position is its centre.
//
// The playback owns the cards for its whole life, fills their properties
// from every parse and then calls init(), which builds the children afresh.
// Lasting loops (buffs, full rage) are one per pack per card; each holds one
// use of its pack in the playback's pack list while it is on the card.

#include <map>
#include <string>

#include "engine/nodes/Node.h"

namespace engine {
class Action;
class FiniteTimeAction;
class Sprite;
class Touch;
}
class GameFight;

class FightRole : public engine::Node {
public:
    static constexpr int kBackTag = 111;
    static constexpr int kPortraitTag = 1;
    static constexpr int kHpFrameTag = 112;
    static constexpr int kHpBarTag = 1;
    static constexpr int kBuffTag = 128;
    static constexpr int kFullRageTag = 127;
    static constexpr int kGestureZ = 2;
    static constexpr int kNumberTag = 126;
    static constexpr int kNumberZ = 1000;
    static constexpr int kFullRage = 100;
    static constexpr const char* kFullRagePack = "fight/zhuangtai/sq_full.xml";
    static constexpr const char* kFullRageAnimation = "sq_full";

    static FightRole* create();
    // The pack of a buff word's loop, "fight/zhuangtai/jc_<word>.xml" with
    // the animation "jc_<word>"; empty for a word that is no buff.
    static std::string buffPack(const std::string& word);

    // ---- properties ------------------------------------------------------------------
    virtual const std::string& getName() const { return m_name; }
    virtual void setName(const std::string& name) { m_name = name; }
    virtual int getHpMax() const { return m_hpMax; }
    virtual void setHpMax(int hpMax) { m_hpMax = hpMax; }
    // 0 side A (lower half), 1 side B (upper half).
    virtual int getIsAtt() const { return m_isAtt; }
    virtual void setIsAtt(int isAtt) { m_isAtt = isAtt; }
    virtual float getHp() const { return m_hp; }
    virtual void setHp(float hp) { m_hp = hp; }
    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }
    virtual int getLevel() const { return m_level; }
    virtual void setLevel(int level) { m_level = level; }
    virtual int getQuality() const { return m_quality; }
    virtual void setQuality(int quality) { m_quality = quality; }
    virtual const std::string& getImage() const { return m_image; }
    virtual void setImage(const std::string& image) { m_image = image; }

    int getRage() const { return m_rage; }
    // The report names a general on this place (an empty place stays hidden).
    bool isFilled() const { return m_filled; }
    void setFilled(bool filled) { m_filled = filled; }

    // Keeps the owner, rage 0, and builds the children from the properties.
    void init(GameFight* owner);
    // Takes every child off and forgets the loops (the playback leaves).
    void clearChildren();

    // One state word, then the info panel again when it shows this card.
    void doState(const std::string& state, int value);
    void changeHp(int value, bool heal);
    void addMp(int value);
    void subMp(int value);
    // A lasting animation of a pack: one per pack on a card (a second add of
    // the same pack does nothing). loop false plays it once and then takes
    // it off again.
    void addBuffEffect(const std::string& pack, const std::string& name, int tag, bool loop);
    // Takes the pack's animation off; its use of the pack goes with it.
    // Nothing when the card carries none.
    void removeBuffEffect(const std::string& pack, int tag);
    bool hasBuffEffect(const std::string& pack) const { return m_loops.count(pack) != 0; }
    // Fades out when hp has reached 0, then hides.
    void checkIsDie();
    void hide();
    // The action on the back and a copy on the portrait, theirs stopped
    // first. Without an action: the "Assert error" box.
    void stopAndRunAction(engine::FiniteTimeAction* action);
    bool isInTextField(engine::Touch* touch) const;

    engine::Sprite* getBack() const { return m_back; }
    engine::Sprite* getPortrait() const;
    engine::Node* getHpBar() const;

    std::string typeName() const override { return "FightRole"; }
    std::string queryText() const override { return m_name; }

private:
    FightRole() = default;
    void buildChildren();
    // A word sprite on the card running its sequence, then removed.
    void showWord(const char* image, engine::FiniteTimeAction* sequence, float startScale, bool fadeIn);
    void showNumber(int value, bool heal);
    void updateHpBar();
    float hpRatio() const;
    void refreshInfo();
    void onLoopEnd(engine::Node* loop);

    std::string m_name;
    int m_hpMax = 0;
    int m_isAtt = 0;
    float m_hp = 0;
    int m_id = 0;
    int m_level = 0;
    int m_quality = 0;
    std::string m_image;
    int m_rage = 0;
    bool m_filled = false;
    GameFight* m_owner = nullptr;  // the playback; it outlives its cards
    engine::Sprite* m_back = nullptr;  // a child
    // Pack -> its loop on this card (children).
    std::map<std::string, engine::Node*> m_loops;
};
