#pragma once

#include <QObject>
#include <QString>

namespace Platform {

// Notifications between the user's applications, as D-Bus session signals:
// "a.b.c.name" is the member "name" of interface "a.b.c" on path "/", with one
// string argument, the object.
namespace DistributedNotification {

// Posts on the session bus; false when the name cannot form a signal or no
// session bus answers.
bool post(const QString &name, const QString &object = {});

} // namespace DistributedNotification

// Receives one notification name for as long as it lives.
class DistributedObserver : public QObject
{
    Q_OBJECT

public:
    explicit DistributedObserver(const QString &name, QObject *parent = nullptr);
    ~DistributedObserver() override;

    [[nodiscard]] bool isListening() const { return m_listening; }

signals:
    void received(const QString &object);

private slots:
    void deliver(const QString &object);

private:
    QString m_interface;
    QString m_member;
    bool m_listening = false;
};

} // namespace Platform
