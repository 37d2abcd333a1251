#pragma once
// The reader holds no capability: a reader started by a program running as root (or one that
// stands in a user namespace of its own, where it was lent every capability) gives up its
// effective, permitted, inheritable and ambient capabilities, and empties its bounding set where
// it may (that needs CAP_SETPCAP, which only a reader holding capabilities has; an unprivileged
// reader has none to regain, and it starts no program that could). Root's user id alone then opens
// nothing its file bound (Landlock or the private root) does not.

#include <string>

namespace reader {

// In plain system calls, as it runs in a forked child too. Empty on success, else what failed.
std::string DropCapabilities();

}  // namespace reader
