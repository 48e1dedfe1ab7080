#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace Platform {

// The distributed notification centre as a seam. The live centre speaks
// DistributedNotification over the session bus; tests pass one of their own.
class NotificationCenter
{
public:
    using Handler = std::function<void(const QString &object)>;

    virtual ~NotificationCenter() = default;

    virtual void post(const QString &name, const QString &object) = 0;
    // Calls the handler on the GUI thread for each notification of that name
    // until the returned token is destroyed.
    [[nodiscard]] virtual std::unique_ptr<QObject> observe(const QString &name, Handler handler) = 0;

    [[nodiscard]] static NotificationCenter &live();
};

} // namespace Platform
