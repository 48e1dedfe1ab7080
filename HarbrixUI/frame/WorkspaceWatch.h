#pragma once

#include <QObject>

#include <memory>

namespace HarbrixUI {

// Tells when the desktop switches to another workspace: a change of the X11
// root window's _NET_CURRENT_DESKTOP. Without an X display it never tells.
class WorkspaceWatch final : public QObject
{
    Q_OBJECT

public:
    // The given X display, else $DISPLAY.
    explicit WorkspaceWatch(const QByteArray &display = {}, QObject *parent = nullptr);
    ~WorkspaceWatch() override;

    [[nodiscard]] bool isWatching() const;

signals:
    void switched();

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace HarbrixUI
