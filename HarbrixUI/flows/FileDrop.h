#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class QMimeData;

namespace HarbrixUI {

// A drop target's model: it reads the files out of a drop, keeps those its
// owner accepts and hands them over once per drop, and tells whether the
// last drop was refused and whether files hover over the target now.
//
// Only local files that exist are read; other addresses and unreadable items
// are skipped. A drop of more than FileDrop::most items is refused whole,
// unread, so a huge drop never stalls the program.
class FileDrop final : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype most = 10000;

    FileDrop(std::function<bool(const QUrl &file)> accepts, std::function<void(const QList<QUrl> &files)> take,
             QObject *parent = nullptr);

    [[nodiscard]] bool refused() const { return m_refused; }
    [[nodiscard]] bool targeted() const { return m_targeted; }
    void setTargeted(bool targeted);

    // Whether a drag carrying `data` brings anything that may be a file.
    [[nodiscard]] static bool carriesFiles(const QMimeData *data);

    // Receives the local files of a drop, in drop order.
    void receive(const QMimeData *data);
    // The same for the addresses a drop brought.
    void receiveDropped(const QList<QUrl> &addresses);
    // Keeps the files the owner accepts and hands them over.
    void receive(const QList<QUrl> &files);

signals:
    void refusedChanged(bool refused);
    void targetedChanged(bool targeted);

private:
    void setRefused(bool refused);

    std::function<bool(const QUrl &)> m_accepts;
    std::function<void(const QList<QUrl> &)> m_take;
    bool m_refused = false;
    bool m_targeted = false;
};

} // namespace HarbrixUI
