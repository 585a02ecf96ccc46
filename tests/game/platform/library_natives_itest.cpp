// libgame.so, the library the shell loads, in a Java VM of its own: every
// native the shell declares resolves by its exported name and reaches its
// function with its arguments (seen in the library's log), with no login
// screen up.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "support/JvmFixture.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program. run copies the test's own environment from it for
// the child.
extern char** environ;

namespace {

// The path of a loaded shared object whose name holds part.
std::string loadedLibrary(const char* part) {
    std::string found;
    // The callback is a plain function that captures nothing, so the search text and the place for
    // the result travel together through its one data pointer.
    std::pair<const char*, std::string*> query(part, &found);
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* q = static_cast<std::pair<const char*, std::string*>*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, q->first)) {
                *q->second = info->dlpi_name;
                // A nonzero return ends the walk, so the first match wins; with no match the
                // result stays empty.
                return 1;
            }
            return 0;
        },
        &query);
    return found;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs argv with the extra environment, output to outPath; the exit status,
// or -1 when it had to be killed.
int run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, const std::string& outPath) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& x : extraEnv) {
            // The name is compared together with its '=', so an extra "HOME=..." replaces HOME but
            // leaves a variable such as HOMEDIR alone. Dropping the old entry avoids two values
            // for one name.
            if (entry.rfind(x.substr(0, x.find('=') + 1), 0) == 0) replaced = true;
        }
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args, envp;
    // The pointers refer to the strings in argv and env, so neither may change until the child has
    // been spawned. Both arrays need a closing null.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the open on 1, so errors follow the output into the same file; the other way
    // round they would go to the test's own output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // -2 tells a child that never started from one that was killed or died by a signal, which
    // gives -1.
    if (rc != 0) return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int status = 0;
    // WNOHANG returns 0 while the child runs, so the loop can keep an eye on the 90 second limit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise stay behind as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The fixture's Java VM serves only to find the Java installation; the library is loaded by a
// second VM in a child process.
class LibraryNativesTest : public testsupport::JvmFixture {};

} // namespace

TEST_F(LibraryNativesTest, EveryNativeOfTheGameLibraryResolvesAndReachesItsFunction) {
    const std::filesystem::path library =
        std::filesystem::path(TEST_JAVA_CLASSES_DIR).parent_path().parent_path() / "libgame.so";
    ASSERT_TRUE(std::filesystem::exists(library)) << library << " is not built";
    std::string javaHome;
    // Asking the running VM for its home makes the child use the same Java installation as the
    // test.
    ASSERT_TRUE(engine::JniHelper::callStaticStringMethod(javaHome, "java/lang/System", "getProperty",
                                                          "(Ljava/lang/String;)Ljava/lang/String;", "java.home"));
    const std::string java = javaHome + "/bin/java";

    testsupport::TempDir home;
    const std::string overridePath = home.path() + "/platform_override.json";
    const std::string base = "http://127.0.0.1:9/platform/";
    std::ofstream(overridePath) << R"({"productionPlatformBase": ")" << base << R"("})";

    // A temporary HOME keeps the child away from the user's files, and the settings file points
    // its platform base at this machine.
    std::vector<std::string> env = {"HOME=" + home.path(), "GAME_PLATFORM_SETTINGS=" + overridePath};
#if defined(__SANITIZE_ADDRESS__)
    // A sanitized library needs its runtime loaded first; LeakSanitizer
    // cannot stop a JVM's threads.
    const std::string asan = loadedLibrary("libasan.so");
    ASSERT_FALSE(asan.empty());
    env.push_back("LD_PRELOAD=" + asan);
    // handle_segv=0 leaves SIGSEGV to the Java VM, which uses that signal in normal running.
    env.push_back("ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0");
#else
    (void)&loadedLibrary;
#endif
    const std::string out = home.path() + "/driver.log";
    const int status = run({java, "-Xcheck:jni", "-Xmx64m", "-cp", TEST_JAVA_CLASSES_DIR,
                            "logintest.LibraryNativesDriver", library.string(), base},
                           env, out);
    const std::string log = readAll(out);
    ASSERT_EQ(status, 0) << log;
    // A zero exit status is not enough; the driver must also report that it checked all 11
    // natives.
    EXPECT_NE(log.find("natives checked 11, bad 0"), std::string::npos) << log;
    // Each native's own line, with the arguments it was given.
    EXPECT_NE(log.find("native get server id"), std::string::npos) << log;
    EXPECT_NE(log.find("native get user id"), std::string::npos) << log;
    // The arguments show up in the log, and the non-ASCII name has to come through from Java
    // unharmed.
    EXPECT_NE(log.find("开始游戏....lib-user,<11>,张飞"), std::string::npos) << log;
    EXPECT_NE(log.find("channel login without a login screen, dropped"), std::string::npos) << log;
    EXPECT_NE(log.find("account login without a login screen, dropped"), std::string::npos) << log;
    EXPECT_NE(log.find("native logout"), std::string::npos) << log;
    EXPECT_NE(log.find("no root stack, nothing to go back to"), std::string::npos) << log;
    // The one search that must fail: this text may not appear anywhere in the child's output or
    // errors.
    EXPECT_EQ(log.find("lib-session"), std::string::npos) << log;
}
