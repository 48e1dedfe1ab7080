#pragma once

#include <memory>

class QObject;

namespace Platform {
class NotificationCenter;
}

namespace HarbrixUI {

// Tells the maker's other apps that this one holds the notch, and answers
// their queries while it does. Going away posts nothing.
class NotchClaimer
{
public:
    explicit NotchClaimer(Platform::NotificationCenter &center);
    ~NotchClaimer();

    NotchClaimer(const NotchClaimer &) = delete;
    NotchClaimer &operator=(const NotchClaimer &) = delete;

    [[nodiscard]] bool isClaimed() const { return m_claimed; }
    // Setting the state it already has posts nothing.
    void setClaimed(bool claimed);

private:
    Platform::NotificationCenter &m_center;
    bool m_claimed = false;
    std::unique_ptr<QObject> m_token;
};

} // namespace HarbrixUI
