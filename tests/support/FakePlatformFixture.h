#pragma once
// Tests of the login phase and the platform bridge: the connection scene
// running under the harness with a recording presenter, the platform
// configuration pointed at a FakePlatform, notifications recorded, and,
// on request, the Java VM with the test activity (tests/java
// com.trom.rux.TarvoProject) that records every call of the library, and
// the shell's own key store.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "socket/SocketDataAndLoad.h"
#include "support/FakePlatform.h"
#include "support/FakePlatformConfig.h"
#include "support/Harness.h"
#include "support/LinkFixture.h"
#include "support/RecordingGamePresenter.h"

namespace testsupport {

class FakePlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // true: the scene runs with the game's seams (root stack, which starts
    // with the login screen, and the real widgets); false: a bare scene with
    // a recording presenter.
    virtual bool gameScreens() const { return false; }

    Harness& harness() { return *m_harness; }
    SocketDataAndLoad* link() const { return SocketDataAndLoad::s_instance; }
    FakePlatform& platform() { return *m_platform; }
    FakePlatformConfig& config() { return *m_config; }

    // Hands the process's Java VM to the engine and resets the test
    // activity; false (with a failure) when no VM could be made.
    bool useJvm();
    // useJvm, with the shell's real key store keeping its key in the folder
    // name of this test's temporary folder (apart from the game's writable
    // folder); that folder's path, or "" without a VM. Called again with
    // another name, the key store moves there (another key).
    std::string useShellKeyStore(const std::string& name = "shell-keys");
    // The test activity's calls since the last take, one a line.
    std::string javaCalls();
    // Calls a static method of the test activity (or another class).
    void callJavaStatic(const char* method, const char* signature);
    void setJavaMode(int mode);

    // Frames of 1/60 s until pred holds, sleeping a little between them so
    // that HTTP and socket threads can move; false on time-out.
    [[nodiscard]] bool stepUntil(const std::function<bool()>& pred,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(8000));
    // A few frames with short sleeps (lets late replies arrive).
    void settle(int frames = 30);

    // Notification names posted since SetUp, in order.
    std::vector<std::string> posted() const;
    int postCount(const std::string& name) const;
    const std::vector<std::string>& toasts() const;
    const std::vector<std::string>& dialogs() const;
    bool toasted(const std::string& text) const;
    void clearToasts();

    LinkRecordingPresenter presenter;
    RecordingGamePresenter gamePresenter;

private:
    std::unique_ptr<Harness> m_harness;
    std::unique_ptr<FakePlatformConfig> m_config;
    std::unique_ptr<FakePlatform> m_platform;
};

} // namespace testsupport
