#pragma once

#include <QString>

#include <stdexcept>

namespace Platform {

// The platform's own error for a failed change on disk or in the system:
// an errno value (0 when none applies), what was attempted and on which path.
class SystemError : public std::runtime_error
{
public:
    SystemError(int code, const QString &message, const QString &path = {})
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_message(message)
        , m_path(path)
    {}

    // Builds the error from the current errno.
    [[nodiscard]] static SystemError fromErrno(const QString &action, const QString &path);

    [[nodiscard]] int code() const { return m_code; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QString path() const { return m_path; }

private:
    int m_code;
    QString m_message;
    QString m_path;
};

} // namespace Platform
