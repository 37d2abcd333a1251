#pragma once
// At start, the debris of an earlier run that died is removed: the temporary files of atomic
// writes and partial downloads, the private folders of catalogue downloads, and the old entries a
// replacement kept aside (put back when the replacement did not take their place). Only the
// program's own names count (platform/files/own_temporary_names.h), only those whose owner the
// kernel says is gone, only in the folders the program writes into, and only what it writes there:
// - the program folder and the profile folder: any of the program's temporaries;
// - the proposed download folder: a download's private folders and kept entries;
// - the folder of each library in TopicList.ini, and of the library the bar opens from the
//   command line (listed or not): the temporaries of the library's own files ("Words.abc", its
//   settings "Words.ini", a download's "Words.*" entries) and a download's private folders, never
//   those of any other name;
// - in each of these folders, an old entry a replacement kept aside, whatever the list says (it is
//   put back, or stays under a visible name when another entry holds its own).
// - a download's set found new in place is registered in TopicList.ini, as the download would
//   have registered it, before its journal goes.
// What was left under a visible name is told to the learner, in one message, the one time it is
// left so (a visible name is never taken for the program's again), in the language of the library
// the bar opens, else the interface language.

#include "platform/files/entry_swap.h"

#include <QString>

// Returns how many files and folders were removed or put back. `openedLibrary` is the path of the
// library the bar opens (empty when none).
int RemoveStaleDownloadFiles(const QString& openedLibrary = {});

// Tells the learner which entries a replacement left under a visible name, and why; nothing when
// there are none. `stopped`: settled after a run that was stopped, else by the download's own
// roll-back or finish. In the current interface language.
void TellLeftVisible(const platform::LeftVisible& left, bool stopped);

// The note a download's journal carries so that a start finishing it registers its library, and
// its registration (what platform::AfterCommit does with it).
QString RegistrationNote(const QString& code, const QString& name);
bool RegisterFromNote(const QString& folder, const QString& note);
