// The picker road through a real JVM and the test activity: askImage, then
// setBtnVisible taking the bytes from getBitmapByte.
#include "service/ServicePlatform.h"

#include <thread>

#include "engine/jni/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "game/service/ServiceTestSupport.h"
#include "platform/ShellNatives.h"
#include "service/ServiceSubmitFAQ.h"
#include "support/JvmFixture.h"

namespace servicetest {
namespace {

// Drives the image picker through JNI: native code asks a Java activity for a picture, and the
// shell's callback brings the bytes back. The activity records the calls it gets, and a test reads
// that record through takeCalls to check both the calls and their order. The answer of
// getBitmapByte comes from a static Java field which the fixture fills beforehand. The callback
// runs on a thread of its own, so its effect on the file and the form shows after the test has
// stepped a frame. Static fields of the activity outlive a test, which is why set-up and tear-down
// put them back.
const char* const kActivity = "com/trom/rux/TarvoProject";

class ServicePlatformJvmTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        JavaVM* vm = testsupport::JvmFixture::sharedVm();
        ASSERT_NE(vm, nullptr);
        // JniHelper needs the VM before any call through it, so this comes ahead of the reset
        // below.
        engine::JniHelper::setJavaVM(vm);
        ASSERT_TRUE(engine::JniHelper::callStaticVoidMethod(kActivity, "reset", "()V"));
    }
    void TearDown() override {
        // The length is given explicitly, so exactly four bytes go in. This replaces a null or
        // empty array that a test may have left in the static field.
        setBitmap(std::string("\x89PNG", 4), false);
        // Reading the record also empties it, so calls left over from this test cannot show up in
        // the next one.
        takeCalls();
        ServiceTest::TearDown();
    }
    // The test activity's answer to getBitmapByte.
    void setBitmap(const std::string& bytes, bool null) {
        JNIEnv* env = engine::JniHelper::getEnv();
        jclass cls = env->FindClass(kActivity);
        ASSERT_NE(cls, nullptr);
        jbyteArray array = nullptr;
        // With null set the array stays nullptr and the field becomes Java null. With null unset
        // and no bytes it becomes an array of length zero, which is a different case for the
        // reader.
        if (!null) {
            array = env->NewByteArray(static_cast<jsize>(bytes.size()));
            env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                    reinterpret_cast<const jbyte*>(bytes.data()));
        }
        env->SetStaticObjectField(cls, env->GetStaticFieldID(cls, "bitmap", "[B"), array);
        // On a natively attached thread local references stay until it detaches, so they are
        // released by hand.
        if (array) env->DeleteLocalRef(array);
        env->DeleteLocalRef(cls);
    }
    std::string takeCalls() {
        std::string out;
        engine::JniHelper::callStaticStringMethod(out, kActivity, "takeCalls", "()Ljava/lang/String;");
        return out;
    }
    // The shell's call, from a thread of its own.
    void shellPicked() {
        // A JNIEnv belongs to one thread, so getEnv is called inside the lambda and not captured
        // from the test's thread.
        std::thread shell([] { Java_com_trom_rux_TarvoProject_setBtnVisible(engine::JniHelper::getEnv(), nullptr); });
        // After the join the shell's call has returned, so whatever is still missing is waiting
        // for a frame.
        shell.join();
    }
    std::string picked() {
        const auto data =
            engine::FileUtils::getInstance()->getDataFromFile(harness().writablePath() + ServicePlatform::kPickedFile);
        return std::string(data.begin(), data.end());
    }
};

TEST_F(ServicePlatformJvmTest, TheShellIsAskedAndItsBytesBecomeThePickedFile) {
    ServiceSubmitFAQ* form = keep(ServiceSubmitFAQ::create());
    SocketDataAndLoad::Instance()->addChild(form);
    // Drops the calls made so far, so that the next reading holds those of pickImage alone.
    takeCalls();

    ServicePlatform::pickImage();
    EXPECT_EQ(takeCalls(), "rtnActivity()\naskImage()");

    const std::string shot = pngBytes(3, 3);
    setBitmap(shot, false);
    shellPicked();
    // The bytes are fetched from Java during the shell's call itself; what waits for the frame is
    // storing them.
    EXPECT_EQ(takeCalls(), "rtnActivity()\ngetBitmapByte()");
    EXPECT_EQ(form->getPicturePath(), "");  // not before the rendering thread's frame
    harness().stepFrames(1);
    EXPECT_EQ(picked(), shot);
    EXPECT_EQ(form->getPicturePath(), harness().writablePath() + ServicePlatform::kPickedFile);

    // A null array, or an empty one, changes nothing.
    for (bool null : {true, false}) {
        setBitmap("", null);
        shellPicked();
        // Frames are stepped so that anything wrongly queued would have run before the file is
        // compared.
        harness().stepFrames(2);
        EXPECT_EQ(picked(), shot);
    }
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ServicePlatformJvmTest, WithoutTheActivityNothingHappens) {
    ASSERT_TRUE(engine::JniHelper::callStaticVoidMethod(kActivity, "reset", "()V"));
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass cls = env->FindClass(kActivity);
    env->SetStaticIntField(cls, env->GetStaticFieldID(cls, "mode", "I"), 1);  // rtnActivity gives null
    env->DeleteLocalRef(cls);
    ServicePlatform::pickImage();
    shellPicked();
    harness().stepFrames(2);
    // One request comes from pickImage and one from the shell's call. Neither askImage nor
    // getBitmapByte follows, as there is no activity to call them on.
    EXPECT_EQ(takeCalls(), "rtnActivity()\nrtnActivity()");
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(harness().writablePath() + ServicePlatform::kPickedFile));
    // The mode is a static field in a shared JVM, so it has to be put back for the tests after
    // this one.
    EXPECT_TRUE(engine::JniHelper::callStaticVoidMethod(kActivity, "reset", "()V"));
}

} // namespace
} // namespace servicetest
