// SPDX-License-Identifier: MIT
#pragma once
// Errors as values at module boundaries: a reader returns either its value or an Error with
// a code the caller can test and a message the user can be shown. A result must be looked
// at: a caller that drops one on purpose writes (void) and says why.
#include <string>
#include <utility>
#include <variant>

namespace kalvor {

struct Error {
    int code = 0;        // module-specific; 0 never means success here
    std::string message; // UTF-8, for people
};

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(v_); }
    T& value() & { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

// A result that carries no value.
struct Ok {};
using Status = Result<Ok>;

} // namespace kalvor
