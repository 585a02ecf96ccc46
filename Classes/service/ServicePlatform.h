#pragma once
// The road of a screenshot from the Java shell's picker to the open forms.
//
// pickImage asks the shell to show its picker; the shell answers later
// through the native setBtnVisible, which only copies the picked bytes and
// queues them for the rendering thread (the shell may call from any
// thread). There the size rule applies, the bytes must be a PNG or JPEG
// picture that decodes, they replace "tmpfile.jpg" in the writable folder
// (written aside and renamed, so a failed write leaves the earlier pick in
// place), and the open ticket and follow-up forms are told its path. A
// refused pick leaves the file and the forms as they were, so nothing of it
// is uploaded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ServicePlatform {
public:
    static constexpr std::size_t kMaxPickedBytes = 1048576;
    static constexpr const char* kPickedFile = "tmpfile.jpg";
    static constexpr const char* kRefusedText = "图片过大，请压缩后再提交!";

    // The shell's "askImage"; nothing when it cannot be reached.
    static void pickImage();
    // Any thread: hands the picked bytes to the rendering thread's next
    // frame (storePickedImage). Empty bytes are dropped.
    static void queuePickedImage(std::vector<uint8_t> bytes);
    // Rendering thread: refuses more than kMaxPickedBytes, and anything but a
    // picture, with the kRefusedText toast; writes the file (a toast when it
    // cannot), then selectImgCallBack.
    static void storePickedImage(const std::vector<uint8_t>& bytes);
    // A PNG or a JPEG by its first bytes, and one that decodes.
    static bool isPicture(const std::vector<uint8_t>& bytes);
    // Applies the size rule to the written file and hands its path to the
    // open forms (either, both or neither).
    static void selectImgCallBack(const std::string& path);
};
