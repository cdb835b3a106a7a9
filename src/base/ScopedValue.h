#pragma once

#include <type_traits>
#include <utility>

/// Gives a variable another value until the end of the scope:
///
///     const ScopedValue subStep(CFrameTimer::timeStep, 0.5f);
template <typename T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable(variable), saved(std::exchange(variable, std::move(value))) {}
    /// Only restores the present value at the end of the scope.
    explicit ScopedValue(T& variable) : variable(variable), saved(variable) {}
    ~ScopedValue() { variable = std::move(saved); }

    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable;
    T saved;
};

/// Runs a function at the end of the scope.
template <typename Function>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Function function) : function(std::move(function)) {}
    ~ScopeExit() { function(); }

    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Function function;
};
