#pragma once

#include <QString>

#include <concepts>

namespace HarbrixKit {

// A value that names itself in test output: its ordinary description and a
// further one for test reports.
template<typename T>
concept SelfDescribing = requires(const T &value) {
    { value.description() } -> std::same_as<QString>;
    { value.testDescription() } -> std::same_as<QString>;
};

} // namespace HarbrixKit
