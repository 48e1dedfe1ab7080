/*
 * A notification centre for tests. It records each post, and it calls the handlers observing a
 * name only when the test calls deliver.
 */
#pragma once

#include "Platform/NotificationCenter.h"

#include <QList>
#include <QObject>

#include <memory>

// Keeps what is posted; delivers notifications to the observers still held.
class RecordingCenter final : public Platform::NotificationCenter
{
public:
    void post(const QString &name, const QString &object) override { posts.append({name, object}); }

    // The caller owns the returned token. Destroying it removes the observer, so dropping the
    // token ends the observation.
    std::unique_ptr<QObject> observe(const QString &name, Handler handler) override
    {
        auto token = std::make_unique<QObject>();
        observers.append({name, token.get(), std::move(handler)});
        QObject::connect(token.get(), &QObject::destroyed, [this](QObject *gone) {
            observers.removeIf([gone](const Observer &o) { return o.token == gone; });
        });
        return token;
    }

    void deliver(const QString &name, const QString &object)
    {
        // Handlers may add or drop observers while delivery runs, so delivery iterates over a copy
        // of the list.
        const QList<Observer> now = observers;
        for (const Observer &o : now) {
            if (o.name == name)
                o.handler(object);
        }
    }

    struct Observer
    {
        QString name;
        // This field is used only for comparison to find the observer to remove. The caller owns
        // the object.
        QObject *token;
        Handler handler;
    };
    QList<std::pair<QString, QString>> posts;
    QList<Observer> observers;
};
