#pragma once

#include <memory>

/// Keeps the one instance of a manager: made on first use, dropped on demand. A manager makes
/// its constructor private and befriends SingleInstance<itself>.
template <typename T>
class SingleInstance {
public:
    static T& get() {
        std::unique_ptr<T>& s = slot();
        if (!s) s.reset(new T());
        return *s;
    }
    /// The instance if there is one, without making it.
    static T* existing() { return slot().get(); }
    static void drop() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
