#pragma once

#include <exception>

namespace HarbrixKit {

// An error thrown as one case of a small enumeration, e.g. Failure<MakeError>.
template<typename Case>
class Failure : public std::exception
{
public:
    explicit Failure(Case value)
        : m_case(value)
    {}

    [[nodiscard]] Case error() const { return m_case; }
    const char *what() const noexcept override { return "HarbrixKit::Failure"; }

private:
    Case m_case;
};

} // namespace HarbrixKit
