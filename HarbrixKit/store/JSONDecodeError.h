#pragma once

#include <QString>

#include <stdexcept>

namespace HarbrixKit {

// Bytes that are not the JSON form of the expected value; the message says why.
class JSONDecodeError : public std::runtime_error
{
public:
    explicit JSONDecodeError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace HarbrixKit
