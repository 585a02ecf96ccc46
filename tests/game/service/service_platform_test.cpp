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

class ServicePlatformTest : public ServiceTest {
protected:
    std::string pickedPath() { return harness().writablePath() + ServicePlatform::kPickedFile; }
    std::string pickedFile() {
        const auto data = engine::FileUtils::getInstance()->getDataFromFile(pickedPath());
        return std::string(data.begin(), data.end());
    }
    static std::vector<uint8_t> bytes(std::size_t n, char fill) { return std::vector<uint8_t>(n, static_cast<uint8_t>(fill)); }
    static std::string pictureCaption(ServiceFormLayer* form) {
        return form->getPictureButton() && form->getPictureButton()->getBtnName()
                   ? form->getPictureButton()->getBtnName()->getString()
                   : std::string();
    }
};

TEST_F(ServicePlatformTest, APickUpToOneMebibyteReachesTheOpenFormsLargerOnesAreRefused) {
    // With no form open the file is still written.
    ServicePlatform::storePickedImage(bytes(2, 'z'));
    EXPECT_EQ(pickedFile(), "zz");
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(pickedPath()));

    ServiceSubmitFAQ* form = keep(ServiceSubmitFAQ::create());
    SocketDataAndLoad::Instance()->addChild(form);

    ServicePlatform::storePickedImage(bytes(ServicePlatform::kMaxPickedBytes, 'a'));
    EXPECT_EQ(pickedFile(), std::string(ServicePlatform::kMaxPickedBytes, 'a'));
    EXPECT_EQ(form->getPicturePath(), pickedPath());
    ASSERT_NE(form->getViewButton(), nullptr);
    EXPECT_EQ(pictureCaption(form), "图片已选");
    EXPECT_TRUE(harness().logContains("---*** 删除临时文件失败:" + pickedPath() + " ***---"));  // nothing to replace yet
    EXPECT_TRUE(harness().logContains("---*** 图片大小为:1048576 ***---"));

    // One byte more: a toast, the earlier pick and the form stay as they were.
    const uint64_t viewButton = form->getViewButton()->objectId();
    ServicePlatform::storePickedImage(bytes(ServicePlatform::kMaxPickedBytes + 1, 'b'));
    EXPECT_TRUE(hasToast("图片过大，请压缩后再提交!"));
    EXPECT_EQ(pickedFile(), std::string(ServicePlatform::kMaxPickedBytes, 'a'));
    EXPECT_EQ(form->getViewButton()->objectId(), viewButton);

    // Nothing picked: nothing happens.
    ServicePlatform::storePickedImage({});
    ServicePlatform::queuePickedImage({});
    harness().stepFrames(2);
    EXPECT_EQ(pickedFile(), std::string(ServicePlatform::kMaxPickedBytes, 'a'));

    // A second pick replaces the first.
    ServicePlatform::storePickedImage(bytes(10, 'c'));
    EXPECT_EQ(pickedFile(), "cccccccccc");
    EXPECT_TRUE(harness().logContains("---*** 删除临时文件成功:" + pickedPath() + " ***---"));
    ASSERT_NE(form->getViewButton(), nullptr);
    EXPECT_NE(form->getViewButton()->objectId(), viewButton);
}

TEST_F(ServicePlatformTest, BytesFromAnotherThreadWaitForTheNextFrame) {
    ServiceSubmitFAQ* submit = keep(ServiceSubmitFAQ::create());
    ServiceAgainSubmitQLayer* followUp = keep(ServiceAgainSubmitQLayer::create());
    followUp->showQuestion(engine::Dictionary::create());
    SocketDataAndLoad::Instance()->addChild(submit);
    SocketDataAndLoad::Instance()->addChild(followUp);

    std::thread shell([] { ServicePlatform::queuePickedImage(std::vector<uint8_t>{1, 2, 3}); });
    shell.join();
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(pickedPath()));
    EXPECT_EQ(submit->getPicturePath(), "");
    harness().stepFrames(1);
    EXPECT_EQ(pickedFile(), "\x01\x02\x03");
    // Both open forms hear of it.
    EXPECT_EQ(submit->getPicturePath(), pickedPath());
    EXPECT_EQ(followUp->getPicturePath(), pickedPath());
}

TEST_F(ServicePlatformTest, AFileThatCannotBeWrittenToastsAndKeepsTheOldChoice) {
    ServiceSubmitFAQ* form = keep(ServiceSubmitFAQ::create());
    ServicePlatform::storePickedImage(bytes(3, 'x'));
    ASSERT_EQ(form->getPicturePath(), pickedPath());
    // A folder in the file's place: the write fails.
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(pickedPath()));
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(pickedPath()));
    const uint64_t viewButton = form->getViewButton()->objectId();
    ServicePlatform::storePickedImage(bytes(3, 'y'));
    EXPECT_TRUE(hasToast("图片保存失败，请重新选择!"));
    EXPECT_EQ(form->getViewButton()->objectId(), viewButton);
}

} // namespace
} // namespace servicetest
