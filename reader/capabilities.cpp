/*
 * Gives up every capability of the calling process with raw system calls. It reads its
 * capabilities with capget, empties the bounding set only while CAP_SETPCAP is effective, clears
 * the ambient set, then sets effective, permitted and inheritable to none with capset. Capset
 * comes last because dropping from the bounding set needs CAP_SETPCAP still held. Each failure
 * returns the call's name with errno's text.
 */
#include "reader/capabilities.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace reader {
namespace {

std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Tests the capability's bit in the effective mask of the 32-bit word that CAP_TO_INDEX selects.
bool Holds(const __user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3], int capability) {
  return (data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
}

}  // namespace

std::string DropCapabilities() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, held) != 0) return Failure("capget");
  if (Holds(held, CAP_SETPCAP)) {
    // The kernel answers EINVAL past its last capability.
    for (int capability = 0; ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) >= 0; ++capability) {
      if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return Failure("drop from the bounding set");
    }
  }
  // Kernels before 4.3 have no ambient set.
  if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) return Failure("ambient");
  const __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capset, &header, none) != 0) return Failure("capset");
  return {};
}

}  // namespace reader
