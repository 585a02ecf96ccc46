/*
 * Checks JniHelper without a Java VM: lookups and calls return false and leave their out
 * parameters alone, while string conversions yield an empty string or null.
 */
#include "engine/jni/JniHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

// No VM in this process: every lookup and call is "not found".
TEST(JniHelperWithoutVm, EveryLookupAndCallFails) {
    // The VM pointer is shared by the whole process, so it is saved here and put back at the end.
    // Clearing it first makes the result independent of earlier tests.
    JavaVM* before = JniHelper::getJavaVM();
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);

    JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "java/lang/System", "currentTimeMillis", "()J"));
    EXPECT_FALSE(JniHelper::getMethodInfo(info, "java/lang/Object", "hashCode", "()I"));
    EXPECT_EQ(info.env, nullptr);

    std::string text = "default";
    int number = 7;
    EXPECT_FALSE(JniHelper::callStaticVoidMethod("a/B", "c", "()V"));
    EXPECT_FALSE(JniHelper::callStaticStringMethod(text, "a/B", "c", "(Ljava/lang/String;)Ljava/lang/String;", "x"));
    EXPECT_FALSE(JniHelper::callStaticIntMethod(number, "a/B", "c", "()I"));
    EXPECT_EQ(text, "default");
    EXPECT_EQ(number, 7);

    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    EXPECT_EQ(JniHelper::string2jstring("text"), nullptr);
    JniHelper::setJavaVM(before);
}

} // namespace
