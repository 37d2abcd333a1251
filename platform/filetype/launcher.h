#pragma once
// The launcher a file-type registration runs instead of the program itself. A desktop entry's
// Exec must quote a program path that holds a blank, an apostrophe or another reserved character,
// and not every opener honours the quotes: xdg-utils' generic opener (the one xdg-open uses
// without a desktop environment) takes the first blank-separated word of Exec, quotes and all, as
// the program's name. So the entry runs a small shell script of ours with a plain name, in a
// folder of the user's data folder, and the script starts the program with the file.
//
// The script names the program by its absolute path. When the program's folder is moved or
// removed, the script says so on standard error and ends with status 127; registering again from
// the new place rewrites it.

#include <QByteArray>
#include <QString>

namespace platform {

// True when `path` can stand in a desktop entry's Exec as it is: no blank or other character the
// Exec syntax reserves, no %, no control character.
bool NeedsNoExecQuoting(const QString& path);

// The text of the launcher script for `program`. When the program is gone, its message names it by
// `applicationName` and tells to run `registrar` (the registering program) from the new folder.
QByteArray LauncherScript(const QString& program, const QString& applicationName, const QString& registrar);

}  // namespace platform
