#pragma once
// The system message box. There is no modal dialog on our hosts: the box is
// written to the log as "MessageBox [title] message" and recorded, and the
// caller carries on at once. Tests read the records; only the newest
// MessageBox::maxRecords are kept.
//
// May be called from any thread.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// A null title or message counts as empty text.
void messageBox(const char* msg, const char* title);

struct MessageBoxRecord {
    std::string title;
    std::string message;
};

class MessageBox {
public:
    static constexpr std::size_t maxRecords = 100;
    static void show(const std::string& message, const std::string& title);
    // Oldest first.
    static std::vector<MessageBoxRecord> records();
    static void clearRecords();
};

} // namespace engine
