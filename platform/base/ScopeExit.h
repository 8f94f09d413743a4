// Runs a piece of code when the scope it was made in ends, also when an exception passes:
// for undoing a temporary change (a counter, a pushed entry, a disabled state) on every path.
#pragma once

#include <utility>

namespace platform {

template <class F>
class TScopeExit {
public:
    explicit TScopeExit(F Run) : Run(std::move(Run)) {}
    ~TScopeExit() { Run(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F Run;
};

} // namespace platform
