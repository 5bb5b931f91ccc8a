#pragma once

#include <exception>
#include <utility>
#include <vector>

namespace VT {

// Several failures carried as one, such as the errors an environment probe collected.
class AggregateException : public std::exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> innerExceptions)
        : _innerExceptions(std::move(innerExceptions)) {}

    const char* what() const noexcept override { return "One or more errors occurred."; }
    const std::vector<std::exception_ptr>& InnerExceptions() const { return _innerExceptions; }

private:
    std::vector<std::exception_ptr> _innerExceptions;
};

} // namespace VT
