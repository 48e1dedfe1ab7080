#pragma once

#include <QString>

#include <stdexcept>

namespace HarbrixKit {

// A value that has no JSON form; the message says why.
class JSONEncodeError : public std::runtime_error
{
public:
    explicit JSONEncodeError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace HarbrixKit
