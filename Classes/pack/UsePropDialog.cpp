/*
 * Writes the offer as two rows of white and green pieces, keeping the key's prop id so that
 * confirm can send it later. showInfo must run first, since it sets that id and adds the button.
 */
#include "pack/UsePropDialog.h"

#include "engine/director/Director.h"
#include "socket/GameCommand.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

void UsePropDialog::showInfo(int cost, const char* keyName, int keyPropId) {
    m_keyPropId = keyPropId;
    const std::string key = keyName ? keyName : "";
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Each piece: (text, green).
    const std::pair<std::string, bool> lines[2][5] = {
        {{ScreenParts::tr("你当前没有"), false}, {key, true}, {ScreenParts::tr("，确定花费"), false},
         {std::to_string(cost), true}, {ScreenParts::tr("元宝,"), false}},
        {{ScreenParts::tr("购买一把"), false}, {key, true}, {ScreenParts::tr("并开启宝箱？"), false}, {"", false}, {"", false}},
    };
    for (int i = 0; i < 2; ++i) {
        VariableLabelTTF* row = VariableLabelTTF::create();
        for (const auto& [text, green] : lines[i]) {
            // The second row has three pieces and is padded to five with empty ones, which are
            // skipped here, as is a null key name.
            if (!text.empty())
                row->addTTF(text, ScreenParts::kFont, 12, green ? engine::colors::green : engine::colors::white);
        }
        // Row 0 sits 10 above the window centre and row 1 sits 10 below it.
        row->setPosition(win.width / 2 - 110, win.height / 2 + 10 - 20 * i);
        addChild(row);
    }
    addSureButton();
}

void UsePropDialog::confirm() { GameCommand::send(kBuyMsg, {GameCommand::unsignedArg(m_keyPropId), "1"}); }
