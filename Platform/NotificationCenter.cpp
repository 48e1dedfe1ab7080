/*
 * Supplies the process-wide live NotificationCenter, which forwards posts to
 * DistributedNotification and returns one DistributedObserver per observation as its token.
 */
#include "Platform/NotificationCenter.h"

#include "Platform/DistributedNotification.h"

namespace Platform {

namespace {

class LiveCenter final : public NotificationCenter
{
public:
    void post(const QString &name, const QString &object) override
    {
        DistributedNotification::post(name, object);
    }

    std::unique_ptr<QObject> observe(const QString &name, Handler handler) override
    {
        auto observer = std::make_unique<DistributedObserver>(name);
        // The observer is also the connection's context, so destroying the token disconnects the
        // handler.
        QObject::connect(observer.get(), &DistributedObserver::received, observer.get(), std::move(handler));
        return observer;
    }
};

} // namespace

NotificationCenter &NotificationCenter::live()
{
    static LiveCenter center;
    return center;
}

} // namespace Platform
