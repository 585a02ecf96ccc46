#pragma once
// The application delegate's base. The game derives its delegate from it and
// registers a factory; the host makes the delegate once per process, at the
// renderer's first start, and runs it. The engine never names the game's
// class: the factory is the only link.
//
// The newest application made is the instance (null again once it is
// destroyed); the host owns the one it made for the life of the process.

#include <functional>

namespace engine {

class Application {
public:
    using Factory = std::function<Application*()>;

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Null while no application exists.
    static Application* getInstance();

    // The game's hook; replaces an earlier one, null removes it.
    static void setFactory(Factory factory);
    static bool hasFactory();
    // A new application from the factory; null (logged) without a factory or
    // when it gives none. The caller owns the result.
    static Application* createFromFactory();

    // Launch: the game builds its first scene here.
    virtual bool applicationDidFinishLaunching() = 0;
    // The device left the screen (home key, another app) and came back.
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Calls applicationDidFinishLaunching the first time and returns its
    // result; later calls launch nothing and return false (logged).
    bool run();
    bool hasLaunched() const { return m_launched; }

private:
    bool m_launched = false;
};

} // namespace engine
