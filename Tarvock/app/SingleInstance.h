#pragma once

#include <QObject>
#include <QStringList>

namespace Tarvock {

// One running copy per user session: the first instance owns the session-bus
// name of its bundle identifier; a later start hands its launch arguments to
// it and ends. Without a session bus every start runs on its own.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quelmerid.harbrix.Instance")

public:
    explicit SingleInstance(const QString &busName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the name; false when another instance holds it.
    bool claim();
    // Hands the arguments to the instance that holds the name; false when
    // none answers.
    [[nodiscard]] bool handOver(const QStringList &arguments) const;

public slots:
    Q_SCRIPTABLE void Open(const QStringList &arguments);

signals:
    // A later start's arguments, in the running instance.
    void opened(const QStringList &arguments);

private:
    QString m_busName;
    bool m_owner = false;
};

} // namespace Tarvock
