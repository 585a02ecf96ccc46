#pragma once
// Process-wide objects made on first use and kept for the life of the
// process: Singleton<T>::getInstance(). T needs a constructor that this
// template can reach (public, or private with `friend class Singleton<T>`).
// Rendering thread only, like everything that uses it.

template <class T>
class Singleton {
public:
    static T* getInstance() {
        // Never freed: objects of the engine may still point at it at exit.
        static T* instance = new T();
        return instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};
