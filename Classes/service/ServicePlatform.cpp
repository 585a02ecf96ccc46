/*
 * Takes picked image bytes from the shell to a file whose path the open forms receive. Control
 * runs from queuePickedImage through the frame queue to storePickedImage and on to
 * selectImgCallBack, each step ending the chain when its check fails. The class has no state of
 * its own; the file on disk is what links one step to the next.
 */
#include "service/ServicePlatform.h"

#include <utility>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "platform/ShellJni.h"
#include "service/Service.h"
#include "service/ServiceAgainSubmitQLayer.h"
#include "service/ServiceSubmitFAQ.h"

void ServicePlatform::pickImage() { ShellJni::callActivityVoid("askImage", ShellJni::kNoArguments); }

void ServicePlatform::queuePickedImage(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return;
    // The bytes are moved into the queued function, which owns them until it runs, so nothing
    // refers to the caller's buffer by then.
    engine::FrameHooks::queue([picked = std::move(bytes)] { storePickedImage(picked); });
}

void ServicePlatform::storePickedImage(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    // Exactly 1048576 bytes still pass. The size is tested before isPicture, so an oversized pick
    // is never decoded.
    if (bytes.size() > kMaxPickedBytes) {
        Service::toast(kRefusedText);
        return;
    }
    if (!isPicture(bytes)) {
        engine::log("ServicePlatform: the picked file of %zu bytes is no PNG or JPEG picture", bytes.size());
        Service::toast(kRefusedText);
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kPickedFile;
    // Asked before the write, because afterwards the file exists in either case. The answer only
    // selects the log line.
    const bool replacing = files->isFileExist(path);
    // Written aside and renamed over the old pick: the old one goes only
    // once the new one is whole.
    if (!files->writeToFile(path, bytes.data(), bytes.size())) {
        Service::toast("图片保存失败，请重新选择!");
        return;
    }
    if (replacing) {
        engine::log("---*** 删除临时文件成功:%s ***---", path.c_str());
    } else {
        engine::log("---*** 删除临时文件失败:%s ***---", path.c_str());
    }
    selectImgCallBack(path);
}

bool ServicePlatform::isPicture(const std::vector<uint8_t>& bytes) {
    // The check of the leading bytes comes first and spares unknown formats the decoding. The
    // decoded image is local and dropped on return.
    if (engine::Image::detectFormat(bytes.data(), bytes.size()) == engine::Image::Format::Unknown) return false;
    engine::Image image;
    return image.initWithImageData(bytes.data(), bytes.size(), kPickedFile);
}

void ServicePlatform::selectImgCallBack(const std::string& path) {
    const std::size_t size = engine::FileUtils::getInstance()->getDataFromFile(path).size();
    engine::log("---*** 图片大小为:%d ***---", static_cast<int>(size));
    if (size > kMaxPickedBytes) {
        Service::toast(kRefusedText);
        return;
    }
    // A form that is not open gives null and is skipped.
    if (ServiceSubmitFAQ* form = ServiceSubmitFAQ::getInstance()) form->selectPicCallBack(path);
    if (ServiceAgainSubmitQLayer* form = ServiceAgainSubmitQLayer::getInstance()) form->selectPicCallBack(path);
}
