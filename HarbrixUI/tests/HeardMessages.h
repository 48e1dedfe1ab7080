#pragma once

#include <QStringList>
#include <QtGlobal>

#include <algorithm>

// Keeps every message Qt logs while it lives, such as a shortcut's
// "Ambiguous shortcut overload", and passes them on as before.
class HeardMessages
{
public:
    HeardMessages()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&HeardMessages::hear);
    }
    ~HeardMessages()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    [[nodiscard]] bool contains(const QString &part) const
    {
        return std::any_of(m_messages.cbegin(), m_messages.cend(),
                           [&part](const QString &message) { return message.contains(part); });
    }

private:
    static void hear(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_current->m_messages.append(message);
        if (s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline HeardMessages *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};
