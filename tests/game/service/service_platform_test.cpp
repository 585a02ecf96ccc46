// The picked screenshot's road from the shell's bytes to the open forms.
#include "service/ServicePlatform.h"

#include <thread>

#include "engine/labels/LabelTTF.h"
#include "engine/platform/FileUtils.h"
#include "game/service/ServiceTestSupport.h"
#include "service/ServiceAgainSubmitQLayer.h"
#include "service/ServiceSubmitFAQ.h"
#include "ui/BaseButton.h"

namespace servicetest {
namespace {

// Feeds picked image bytes straight to ServicePlatform, without Java, and checks the file, the
// open forms, the toasts and the log. storePickedImage acts at once, while queuePickedImage may be
// called from another thread and takes effect on the next frame. An accepted picture replaces the
// file at one fixed path, and the open forms then take that path and get a new view button. A
// refused one leaves file and forms as they were. Since the path is the same for each pick, the
// tests compare the view button's object id to tell whether a form was told again.
class ServicePlatformTest : public ServiceTest {
protected:
    std::string pickedPath() { return harness().writablePath() + ServicePlatform::kPickedFile; }
    std::string pickedFile() {
        const auto data = engine::FileUtils::getInstance()->getDataFromFile(pickedPath());
        return std::string(data.begin(), data.end());
    }
    static std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
    // Gives an empty string when the button or its caption is missing, so that a comparison fails
    // with a message where a null pointer would crash the test.
    static std::string pictureCaption(ServiceFormLayer* form) {
        return form->getPictureButton() && form->getPictureButton()->getBtnName()
                   ? form->getPictureButton()->getBtnName()->getString()
                   : std::string();
    }
};

TEST_F(ServicePlatformTest, APickUpToOneMebibyteReachesTheOpenFormsLargerOnesAreRefused) {
    // With no form open the file is still written.
    const std::string small = pngBytes(2, 2);
    ServicePlatform::storePickedImage(bytes(small));
    EXPECT_EQ(pickedFile(), small);
    // The file has to go before the next store, because the log line about a failed removal
    // further down depends on there being nothing to replace.
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(pickedPath()));

    ServiceSubmitFAQ* form = keep(ServiceSubmitFAQ::create());
    SocketDataAndLoad::Instance()->addChild(form);

    // The limit is inclusive: a picture of exactly 1024 * 1024 = 1048576 bytes is taken, and
    // 1048577 bytes are refused below.
    const std::string largest = pngOfSize(ServicePlatform::kMaxPickedBytes);
    ASSERT_EQ(largest.size(), ServicePlatform::kMaxPickedBytes);
    ServicePlatform::storePickedImage(bytes(largest));
    EXPECT_EQ(pickedFile(), largest);
    EXPECT_EQ(form->getPicturePath(), pickedPath());
    ASSERT_NE(form->getViewButton(), nullptr);
    EXPECT_EQ(pictureCaption(form), "图片已选");
    EXPECT_TRUE(harness().logContains("---*** 删除临时文件失败:" + pickedPath() + " ***---"));  // nothing to replace yet
    EXPECT_TRUE(harness().logContains("---*** 图片大小为:1048576 ***---"));

    // One byte more: a toast, the earlier pick and the form stay as they were.
    const uint64_t viewButton = form->getViewButton()->objectId();
    ServicePlatform::storePickedImage(bytes(pngOfSize(ServicePlatform::kMaxPickedBytes + 1)));
    EXPECT_TRUE(hasToast("图片过大，请压缩后再提交!"));
    EXPECT_EQ(pickedFile(), largest);
    EXPECT_EQ(form->getViewButton()->objectId(), viewButton);

    // Nothing picked: nothing happens.
    ServicePlatform::storePickedImage({});
    // The queued variant needs frames to run, so the file is compared after stepping and not right
    // here.
    ServicePlatform::queuePickedImage({});
    harness().stepFrames(2);
    EXPECT_EQ(pickedFile(), largest);

    // A second pick replaces the first.
    const std::string second = pngBytes(3, 1);
    ServicePlatform::storePickedImage(bytes(second));
    EXPECT_EQ(pickedFile(), second);
    EXPECT_TRUE(harness().logContains("---*** 删除临时文件成功:" + pickedPath() + " ***---"));
    ASSERT_NE(form->getViewButton(), nullptr);
    // A new id means the form built its view button anew for the second picture, although path and
    // caption are unchanged.
    EXPECT_NE(form->getViewButton()->objectId(), viewButton);
}

TEST_F(ServicePlatformTest, BytesFromAnotherThreadWaitForTheNextFrame) {
    ServiceSubmitFAQ* submit = keep(ServiceSubmitFAQ::create());
    ServiceAgainSubmitQLayer* followUp = keep(ServiceAgainSubmitQLayer::create());
    followUp->showQuestion(engine::Dictionary::create());
    SocketDataAndLoad::Instance()->addChild(submit);
    SocketDataAndLoad::Instance()->addChild(followUp);

    const std::string shot = pngBytes();
    // The bytes are captured by reference, which holds because the thread is joined while shot is
    // still alive.
    std::thread shell([&shot] { ServicePlatform::queuePickedImage(bytes(shot)); });
    shell.join();
    // The other thread has finished by now, yet neither the file nor the form has changed: the
    // writing itself is put off, not just the notice to the forms.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(pickedPath()));
    EXPECT_EQ(submit->getPicturePath(), "");
    harness().stepFrames(1);
    EXPECT_EQ(pickedFile(), shot);
    // Both open forms hear of it.
    EXPECT_EQ(submit->getPicturePath(), pickedPath());
    EXPECT_EQ(followUp->getPicturePath(), pickedPath());
}

TEST_F(ServicePlatformTest, AFileThatCannotBeWrittenToastsAndKeepsTheOldChoice) {
    ServiceSubmitFAQ* form = keep(ServiceSubmitFAQ::create());
    ServicePlatform::storePickedImage(bytes(pngBytes()));
    ASSERT_EQ(form->getPicturePath(), pickedPath());
    // A folder in the file's place: the write fails.
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(pickedPath()));
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(pickedPath()));
    // The earlier choice is recognised by its button, since the file behind it has just been taken
    // away.
    const uint64_t viewButton = form->getViewButton()->objectId();
    ServicePlatform::storePickedImage(bytes(pngBytes(3, 3)));
    EXPECT_TRUE(hasToast("图片保存失败，请重新选择!"));
    // The same button object is still there, so the failed write did not reach the form as a new
    // pick.
    EXPECT_EQ(form->getViewButton()->objectId(), viewButton);
}

TEST_F(ServicePlatformTest, AnythingButAPictureIsRefusedAndNothingOfItIsKept) {
    const std::string png = pngBytes(6, 6);
    // Starts with the JPEG marker bytes but has no valid content after them. The length 4 keeps
    // the literal to exactly those bytes.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, 'j');
    // Two kinds of refusal are covered: data with a foreign beginning, and data that begins like a
    // PNG or JPEG but is broken further on. The second kind fails if the check looks at the
    // leading bytes alone; for instance, png.substr(0, 8) is a complete PNG signature.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a text file", "just some words, no picture"},
        {"a GIF", "GIF89a" + std::string(100, '\0')},
        {"a web page", "<html><body>picture</body></html>"},
        {"a PNG's first bytes over garbage", png.substr(0, 8) + std::string(300, 'g')},
        {"half a PNG", png.substr(0, png.size() / 2)},
        {"a JPEG's first bytes over garbage", jpeg},
    };
    ServiceSubmitFAQ* form = keep(ServiceSubmitFAQ::create());
    SocketDataAndLoad::Instance()->addChild(form);
    // The pass without an earlier pick has to come first, because nothing removes the stored
    // picture between the passes.
    for (bool earlierPick : {false, true}) {
        if (earlierPick) ServicePlatform::storePickedImage(bytes(png));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (earlierPick ? ", after a picture" : ""));
            // Toast and log of the previous case read the same, so both are cleared; otherwise a
            // case could pass on what the one before it left.
            waitToastsGone();
            harness().log().clear();
            ServicePlatform::storePickedImage(bytes(c.bytes));
            EXPECT_TRUE(hasToast("图片过大，请压缩后再提交!"));
            EXPECT_TRUE(harness().logContains("is no PNG or JPEG picture"));
            // The form keeps what it had: nothing of the refused file is uploaded.
            if (earlierPick) {
                EXPECT_EQ(pickedFile(), png);
                EXPECT_EQ(form->getPicturePath(), pickedPath());
            } else {
                EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(pickedPath()));
                EXPECT_EQ(form->getPicturePath(), "");
                // The view button exists once a picture has been accepted, so a form that never
                // had one shows none.
                EXPECT_EQ(form->getViewButton(), nullptr);
            }
        }
    }
}

} // namespace
} // namespace servicetest
