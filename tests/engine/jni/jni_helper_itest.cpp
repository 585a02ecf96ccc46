/*
 * Runs JniHelper against a live Java VM, with the class enginetest/JniTarget answering the calls.
 * A call takes a JNI signature and C++ arguments, reports success as a bool and hands its result
 * back through an out parameter, which the failure tests expect to stay unchanged. The fixture
 * collects engine log lines in a locked buffer, so a test can also check what was reported. Local
 * references that the helper hands out belong to the test, which deletes them, and no Java
 * exception may still be pending when a test ends.
 */
#include "engine/jni/JniHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/JvmFixture.h"

using engine::JniHelper;
using engine::JniMethodInfo;
using ::testing::HasSubstr;

namespace {

// JNI class names use slashes; the dotted spelling is one of the failing cases further down.
const char* const kClass = "enginetest/JniTarget";

// GoogleTest builds a new fixture object for each test, so m_log starts empty every time.
class JniHelperTest : public testsupport::JvmFixture {
protected:
    void SetUp() override {
        JvmFixture::SetUp();
        // The sink captures this, so TearDown has to remove it before the fixture object is
        // destroyed. Otherwise a later log line would write into a dead m_log.
        engine::Log::setSink([this](const std::string& line) {
            // One test calls the helper from a second thread, so a line may arrive while the main
            // thread is reading the buffer.
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_log.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        // Most JNI calls are not allowed while an exception is pending. Checking here pins a
        // leftover on the test that caused it instead of on the next one.
        if (JNIEnv* e = env()) {
            EXPECT_FALSE(e->ExceptionCheck()) << "an exception was left pending";
        }
    }
    // Returns a snapshot; lines logged later need another call. Every line ends in a newline, so a
    // search for text without one cannot match across two lines.
    std::string logText() {
        std::lock_guard<std::mutex> lock(m_logMutex);
        std::string all;
        for (const auto& l : m_log) all += l + "\n";
        return all;
    }
    // The shell's activity getter pattern; the caller deletes the reference.
    jobject sharedInstance() {
        // ASSERT_TRUE works only in functions returning void, so a failure is merely recorded
        // here, and the null start value keeps the returned reference from being garbage.
        jobject obj = nullptr;
        EXPECT_TRUE(JniHelper::callStaticObjectMethod(obj, kClass, "instance", "()Ljava/lang/Object;"));
        return obj;
    }

    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

TEST_F(JniHelperTest, StaticMethodsOfEachKind) {
    std::string text;
    ASSERT_TRUE(JniHelper::callStaticStringMethod(text, kClass, "greet", "(Ljava/lang/String;)Ljava/lang/String;",
                                                  "world"));
    EXPECT_EQ(text, "hello world");

    int sum = 0;
    ASSERT_TRUE(JniHelper::callStaticIntMethod(sum, kClass, "add", "(II)I", 40, 2));
    EXPECT_EQ(sum, 42);

    bool isLong = false;
    // Four characters against 3 give true, two give false. The second call also shows that the out
    // parameter is overwritten, since it still holds true from the first. A std::string and a C
    // string both fit a Java String parameter.
    ASSERT_TRUE(JniHelper::callStaticBooleanMethod(isLong, kClass, "isLong", "(Ljava/lang/String;I)Z",
                                                   std::string("abcd"), 3));
    EXPECT_TRUE(isLong);
    ASSERT_TRUE(JniHelper::callStaticBooleanMethod(isLong, kClass, "isLong", "(Ljava/lang/String;I)Z", "ab", 3));
    EXPECT_FALSE(isLong);

    std::vector<uint8_t> bytes;
    // 300 elements run past the byte range, so the values wrap: index 299 holds 43. Java bytes are
    // signed, so 200 is -56 on that side and has to come back as 200.
    ASSERT_TRUE(JniHelper::callStaticByteArrayMethod(bytes, kClass, "bytes", "(I)[B", 300));
    ASSERT_EQ(bytes.size(), 300u);
    EXPECT_EQ(bytes[127], 127);
    EXPECT_EQ(bytes[200], 200) << "bytes arrive unsigned";
    EXPECT_EQ(bytes[299], 299 - 256);

    // A void method has no result to compare, so its effect is read back through lastNote.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kClass, "note", "(Ljava/lang/String;)V", "remember me"));
    ASSERT_TRUE(JniHelper::callStaticStringMethod(text, kClass, "lastNote", "()Ljava/lang/String;"));
    EXPECT_EQ(text, "remember me");

    // The lookup alone, as callers that make their own calls use it.
    JniMethodInfo info;
    // On success info carries the environment, a local reference to the class and the method ID.
    // The class reference is the caller's to delete, and a raw call through info needs its own
    // exception check.
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "add", "(II)I"));
    EXPECT_EQ(info.env->CallStaticIntMethod(info.classID, info.methodID, 2, 3), 5);
    EXPECT_FALSE(info.env->ExceptionCheck());
    info.env->DeleteLocalRef(info.classID);
}

TEST_F(JniHelperTest, InstanceMethodsOnAnObjectFromAStaticGetter) {
    jobject obj = sharedInstance();
    ASSERT_NE(obj, nullptr);

    ASSERT_TRUE(JniHelper::callVoidMethod(obj, kClass, "setName", "(Ljava/lang/String;)V", "赵云"));
    std::string name;
    ASSERT_TRUE(JniHelper::callStringMethod(name, obj, kClass, "getName", "()Ljava/lang/String;"));
    EXPECT_EQ(name, "赵云");
    int calls = 0;
    // The expected 2 stands for setName and getName. The raw call below expects 2 again, so
    // getCalls, hasName and nameBytes must not add to the count.
    ASSERT_TRUE(JniHelper::callIntMethod(calls, obj, kClass, "getCalls", "()I"));
    EXPECT_EQ(calls, 2);
    bool same = false;
    ASSERT_TRUE(JniHelper::callBooleanMethod(same, obj, kClass, "hasName", "(Ljava/lang/String;)Z", "赵云"));
    EXPECT_TRUE(same);
    std::vector<uint8_t> utf8;
    // In UTF-8 each of the two characters takes three bytes, so six bytes are expected.
    ASSERT_TRUE(JniHelper::callByteArrayMethod(utf8, obj, kClass, "nameBytes", "()[B"));
    EXPECT_EQ(std::string(utf8.begin(), utf8.end()), "赵云");
    jobject self = nullptr;
    // The class named may be a superclass of the object's own, and an object call accepts a method
    // whose declared return type is String.
    ASSERT_TRUE(JniHelper::callObjectMethod(self, obj, "java/lang/Object", "toString", "()Ljava/lang/String;"));
    EXPECT_NE(self, nullptr);
    env()->DeleteLocalRef(self);

    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getMethodInfo(info, kClass, "getCalls", "()I"));
    EXPECT_EQ(info.env->CallIntMethod(obj, info.methodID), 2);
    EXPECT_FALSE(info.env->ExceptionCheck());
    info.env->DeleteLocalRef(info.classID);

    // Not an instance of the class named: refused instead of undefined behaviour.
    jstring notTarget = JniHelper::string2jstring("plain string");
    EXPECT_FALSE(JniHelper::callStringMethod(name, notTarget, kClass, "getName", "()Ljava/lang/String;"));
    env()->DeleteLocalRef(notTarget);
    // No object: nothing is called.
    EXPECT_FALSE(JniHelper::callVoidMethod(nullptr, kClass, "setName", "(Ljava/lang/String;)V", "x"));
    env()->DeleteLocalRef(obj);
}

TEST_F(JniHelperTest, MissingClassOrMethodIsNotFoundWithNothingPending) {
    // One failing lookup; isStatic picks the static or the instance functions for both the lookup
    // and the call.
    struct Case {
        const char* name;
        const char* cls;
        const char* method;
        const char* sig;
        bool isStatic;
    };
    const Case cases[] = {
        {"missing class", "enginetest/NoSuchClass", "greet", "()Ljava/lang/String;", true},
        {"dotted class name", "enginetest.JniTarget", "lastNote", "()Ljava/lang/String;", true},
        {"missing method", kClass, "noSuchMethod", "()Ljava/lang/String;", true},
        {"other signature", kClass, "greet", "()Ljava/lang/String;", true},
        {"instance method looked up as static", kClass, "getName", "()Ljava/lang/String;", true},
        {"static method looked up as instance", kClass, "lastNote", "()Ljava/lang/String;", false},
        {"malformed signature", kClass, "lastNote", "Ljava/lang/String;", true},
    };
    jobject obj = sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JniMethodInfo info;
        if (c.isStatic) {
            EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, c.cls, c.method, c.sig));
        } else {
            EXPECT_FALSE(JniHelper::getMethodInfo(info, c.cls, c.method, c.sig));
        }
        // A failed class or method lookup in JNI leaves an error such as NoSuchMethodError
        // pending, so the helper has to clear it before returning false.
        EXPECT_FALSE(env()->ExceptionCheck());
        std::string text = "default";
        if (c.isStatic) {
            EXPECT_FALSE(JniHelper::callStaticStringMethod(text, c.cls, c.method, c.sig));
        } else {
            EXPECT_FALSE(JniHelper::callStringMethod(text, obj, c.cls, c.method, c.sig));
        }
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(text, "default") << "the caller's default stays";
    }
    JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, nullptr, "a", "()V"));
    env()->DeleteLocalRef(obj);
}

TEST_F(JniHelperTest, ThrowingMethodFailsAndIsCleared) {
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(kClass, "fail", "()V"));
    EXPECT_FALSE(env()->ExceptionCheck());
    // Starts at a value that shows whether a throwing call wrote to its out parameter.
    int number = -1;
    EXPECT_FALSE(JniHelper::callStaticIntMethod(number, kClass, "failInt", "()I"));
    EXPECT_EQ(number, -1);
    jobject obj = sharedInstance();
    EXPECT_FALSE(JniHelper::callVoidMethod(obj, kClass, "explode", "()V"));
    env()->DeleteLocalRef(obj);
    EXPECT_FALSE(env()->ExceptionCheck());

    // Taken after all three failures; each is expected as the exception's class name followed by
    // its message.
    const std::string log = logText();
    EXPECT_THAT(log, HasSubstr("java.lang.IllegalStateException: static failure"));
    EXPECT_THAT(log, HasSubstr("java.lang.IllegalArgumentException: no number"));
    EXPECT_THAT(log, HasSubstr("java.lang.UnsupportedOperationException: instance failure"));

    // An exception some other code left pending does not break the next call.
    env()->ThrowNew(env()->FindClass("java/lang/RuntimeException"), "left behind");
    std::string text;
    // The helper has to deal with the pending exception before its own lookup. It must be logged
    // too, which is why the log is read afresh below instead of reusing the earlier snapshot.
    EXPECT_TRUE(JniHelper::callStaticStringMethod(text, kClass, "greet", "(Ljava/lang/String;)Ljava/lang/String;", "x"));
    EXPECT_EQ(text, "hello x");
    EXPECT_THAT(logText(), HasSubstr("left behind"));
}

TEST_F(JniHelperTest, CallsThatDoNotFitTheSignatureAreRefused) {
    int number = 0;
    std::string text = "default";
    // Wrong return kind, wrong argument count, wrong argument type.
    EXPECT_FALSE(JniHelper::callStaticIntMethod(number, kClass, "greet", "(Ljava/lang/String;)Ljava/lang/String;", "x"));
    // JNI's variadic calls cannot check their arguments: a missing int would be read as garbage,
    // and a number passed for a String would be taken as a reference. The mismatch has to be found
    // from the signature beforehand.
    EXPECT_FALSE(JniHelper::callStaticIntMethod(number, kClass, "add", "(II)I", 1));
    EXPECT_FALSE(JniHelper::callStaticIntMethod(number, kClass, "add", "(II)I", 1, "two"));
    EXPECT_FALSE(JniHelper::callStaticStringMethod(text, kClass, "greet", "(Ljava/lang/String;)Ljava/lang/String;", 5));
    EXPECT_EQ(text, "default");
    EXPECT_FALSE(env()->ExceptionCheck());
}

TEST_F(JniHelperTest, TextCrossesTheBridgeAsUtf8) {
    // utf16Length counts Java chars, and codePoints lists the code points in hex, separated by
    // spaces.
    struct Case {
        const char* name;
        std::string utf8;
        int utf16Length;
        std::string codePoints;
    };
    // The emoji U+1F600 needs a surrogate pair, so with the "a" it makes 3 chars but only 2 code
    // points. Each undecodable byte becomes one U+FFFD: the two bytes left of a three-byte
    // character give two. The embedded NUL needs the explicit length 3, and "\xFF" "b" is split
    // because the hex escape would otherwise swallow the b.
    const Case cases[] = {
        {"ascii", "abc", 3, "61 62 63"},
        {"chinese", "元宝", 2, "5143 5b9d"},
        {"outside the BMP", "a\xF0\x9F\x98\x80", 3, "61 1f600"},
        {"embedded NUL", std::string("a\0b", 3), 3, "61 0 62"},
        {"invalid byte", "a\xFF" "b", 3, "61 fffd 62"},
        {"cut-off character", "a\xE5\xAE", 3, "61 fffd fffd"},
        {"empty", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int length = -1;
        ASSERT_TRUE(JniHelper::callStaticIntMethod(length, kClass, "utf16Length", "(Ljava/lang/String;)I", c.utf8));
        EXPECT_EQ(length, c.utf16Length);
        std::string points;
        ASSERT_TRUE(JniHelper::callStaticStringMethod(points, kClass, "describeCodePoints",
                                                      "(Ljava/lang/String;)Ljava/lang/String;", c.utf8));
        EXPECT_EQ(points, c.codePoints);
    }

    // Round trip without a Java method. JNI's own UTF functions use a modified UTF-8 that writes
    // the emoji as two three-byte surrogates, so its four-byte form is the part worth checking.
    jstring s = JniHelper::string2jstring("元宝 \xF0\x9F\x98\x80");
    EXPECT_EQ(JniHelper::jstring2string(s), "元宝 \xF0\x9F\x98\x80");
    env()->DeleteLocalRef(s);

    std::string text;
    ASSERT_TRUE(JniHelper::callStaticStringMethod(text, kClass, "supplementary", "()Ljava/lang/String;"));
    EXPECT_EQ(text, "a\xF0\x9F\x98\x80\xE5\xAE\x9D");
    // Text coming from Java can hold half a surrogate pair, which has no UTF-8 form; it is
    // expected as EF BF BD, the encoding of U+FFFD.
    ASSERT_TRUE(JniHelper::callStaticStringMethod(text, kClass, "loneSurrogate", "()Ljava/lang/String;"));
    EXPECT_EQ(text, "x\xEF\xBF\xBDy");
}

// A null result counts as success, unlike a failed call, so the out parameter is replaced by an
// empty value. The variables start non-empty to make that visible.
TEST_F(JniHelperTest, NullResultsAreEmptyValues) {
    std::string text = "default";
    ASSERT_TRUE(JniHelper::callStaticStringMethod(text, kClass, "nullString", "()Ljava/lang/String;"));
    EXPECT_EQ(text, "");
    std::vector<uint8_t> bytes = {1, 2};
    ASSERT_TRUE(JniHelper::callStaticByteArrayMethod(bytes, kClass, "nullBytes", "()[B"));
    EXPECT_TRUE(bytes.empty());
    // Any non-null pointer will do here; it is only there to be overwritten and is never used as a
    // reference.
    jobject obj = reinterpret_cast<jobject>(&text);
    ASSERT_TRUE(JniHelper::callStaticObjectMethod(obj, kClass, "nothing", "()Ljava/lang/Object;"));
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    // A null text argument arrives as null.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kClass, "note", "(Ljava/lang/String;)V", nullptr));
    ASSERT_TRUE(JniHelper::callStaticStringMethod(text, kClass, "lastNote", "()Ljava/lang/String;"));
    EXPECT_EQ(text, "");
}

TEST_F(JniHelperTest, OtherThreadsAreAttachedAndDetachedAgain) {
    std::string threadName;
    bool ok = false;
    std::thread worker([&] {
        JNIEnv* probe = nullptr;
        // Shows that the new thread starts out unknown to the VM, so the call below can only work
        // if the helper attaches it.
        EXPECT_EQ(JvmFixture::sharedVm()->GetEnv(reinterpret_cast<void**>(&probe), JNI_VERSION_1_4), JNI_EDETACHED);
        ok = JniHelper::callStaticStringMethod(threadName, kClass, "currentThreadName", "()Ljava/lang/String;");
    });
    // After the join, ok and threadName can be read without a lock, and whatever the thread does
    // on exit has finished.
    worker.join();
    ASSERT_TRUE(ok);
    ASSERT_FALSE(threadName.empty());
    bool exists = true;
    ASSERT_TRUE(JniHelper::callStaticBooleanMethod(exists, kClass, "threadExists", "(Ljava/lang/String;)Z",
                                                   threadName));
    EXPECT_FALSE(exists) << "the ended thread was detached";
}

TEST_F(JniHelperTest, RepeatedCallsLeaveNoLocalReferencesBehind) {
    // With -Xcheck:jni the VM warns on standard output when a thread holds
    // more local references than planned.
    jobject obj = sharedInstance();
    ::testing::internal::CaptureStdout();
    // Each round has three calls meant to succeed, one that throws and one that is not found, so
    // the early exits are covered as well. Over 200 rounds, even one reference lost per round
    // would pile up, because no return to Java frees them in between.
    for (int i = 0; i < 200; ++i) {
        std::string text;
        std::vector<uint8_t> bytes;
        int n = 0;
        JniHelper::callStaticStringMethod(text, kClass, "greet", "(Ljava/lang/String;)Ljava/lang/String;", "x");
        JniHelper::callStaticByteArrayMethod(bytes, kClass, "bytes", "(I)[B", 4);
        JniHelper::callStringMethod(text, obj, kClass, "getName", "()Ljava/lang/String;");
        JniHelper::callStaticIntMethod(n, kClass, "failInt", "()I");
        JniHelper::callStaticStringMethod(text, kClass, "noSuchMethod", "()Ljava/lang/String;");
    }
    // Ends the capture, so it comes before the check that may print a failure.
    const std::string out = ::testing::internal::GetCapturedStdout();
    env()->DeleteLocalRef(obj);
    EXPECT_THAT(out, ::testing::Not(HasSubstr("local refs"))) << out;
}

} // namespace
