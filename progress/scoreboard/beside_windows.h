#pragma once
// Work on a long text (ranking a score list of millions of lines) done on a thread of its own
// while the window thread goes on handling its events: the windows keep painting and the Stop
// button is heard. The work is handed a stop flag it looks at often; its result is handed back.

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace scoreboard {

using StoppableWork = std::function<std::optional<QString>(const std::atomic<bool>& stop)>;

// Runs `work` beside the windows and returns its result. `stopped` is asked every few
// milliseconds; once it is true (or the program is ending) the work's flag is set, and the call
// returns nothing as soon as the work has given up. Without an application the work runs here.
std::optional<QString> RunBesideWindows(const StoppableWork& work, const std::function<bool()>& stopped);

}  // namespace scoreboard
