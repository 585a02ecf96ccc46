/*
 * Checks that a message box call returns at once and leaves a log line and a record, with null
 * texts stored as empty strings and the record list limited in size.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"

using namespace engine;

TEST(MessageBox, IsLoggedRecordedAndNeverBlocks) {
    std::vector<std::string> logs;
    Log::setSink([&](const std::string& l) { logs.push_back(l); });
    MessageBox::clearRecords();
    messageBox("Classes/ui/GameLabelTTF function:initWithString line:425", "Assert error");
    messageBox(nullptr, nullptr);
    // Detached before the first ASSERT: a failing ASSERT returns, and the sink would keep a
    // reference to the destroyed local vector.
    Log::setSink(nullptr);

    auto records = MessageBox::records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].title, "Assert error");
    EXPECT_EQ(records[0].message, "Classes/ui/GameLabelTTF function:initWithString line:425");
    EXPECT_EQ(records[1].title, "");
    EXPECT_EQ(records[1].message, "");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], "MessageBox [Assert error] Classes/ui/GameLabelTTF function:initWithString line:425");

    // Only the newest boxes are kept.
    Log::setSink([](const std::string&) {});
    // Five more boxes than fit push out numbers 0 to 4, so the oldest one kept says 5.
    for (std::size_t i = 0; i < MessageBox::maxRecords + 5; ++i) messageBox(std::to_string(i).c_str(), "t");
    Log::setSink(nullptr);
    records = MessageBox::records();
    ASSERT_EQ(records.size(), MessageBox::maxRecords);
    EXPECT_EQ(records.front().message, "5");
    MessageBox::clearRecords();
    EXPECT_TRUE(MessageBox::records().empty());
}
